#pragma once
// Utility: the conversion utility's main window ("SU file utilities 1.2").
//
// Three tabs: "  General modules" (tool buttons and the help box Text1),
// "Field record conversion" (the option frames, Check1, Info / Quit) and
// "Info" (RichTextBox1: the manual, or the last batch run). Every control
// carries its name as objectName. Options and buttons open the windows and
// run the actions of the Hub's registry (UtilityTables.h says which); a
// control whose window or action is not registered is disabled, with the
// tool tip "Not available in this version". Controls shipped disabled or
// hidden stay so. Closing the window ends the program and closes every
// other window.

#include <QHash>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;

namespace conv {

class Hub;
struct ControlTarget;

class Utility : public QWidget {
    Q_OBJECT
public:
    enum Tab { GeneralModules = 0, FieldRecordConversion = 1, Info = 2 };

    explicit Utility(Hub& hub, QWidget* parent = nullptr);
    ~Utility() override;

    Hub& hub() { return hub_; }

    // A control by its name (nullptr when there is none).
    QWidget* control(const QString& name) const { return controls_.value(name); }
    QTabWidget* SSTab1() const { return SSTab1_; }
    QPlainTextEdit* Text1() const { return Text1_; }
    QTextEdit* RichTextBox1() const { return RichTextBox1_; }

    // Event procedures.
    void Form_Load();
    void Lance();
    void SSTab1_Click(int tab);
    void Info_Box();
    void Launch_Digitize();
    void Quit_Program();

    // Enables each shipped-enabled control whose target is registered and
    // disables the others (called again whenever the registry changes).
    void refreshAvailability();

    // The hover help of one control (as a mouse move over it does).
    void hover(const QString& name);
    // A mouse move over the free surface of a frame, or (empty) of the tab control.
    void resetHover(const QString& frame);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildGeneralModules(QWidget* page);
    void buildFieldRecordConversion(QWidget* page);
    void buildInfo(QWidget* page);
    void connectControls();
    void perform(const ControlTarget& t);
    bool available(const ControlTarget& t) const;
    void setBold(const QString& name, bool bold);
    void showWorkspace(const QString& text, bool bringForward);

    template <class T>
    T* add(QWidget* parent, const QString& name);

    Hub& hub_;
    QHash<QString, QWidget*> controls_;
    QHash<QString, bool> shippedEnabled_;
    QHash<QString, QString> shippedTips_;
    QTabWidget* SSTab1_ = nullptr;
    QPlainTextEdit* Text1_ = nullptr;
    QTextEdit* RichTextBox1_ = nullptr;
    bool keepWorkspace_ = false;   // the Info tab comes forward for a batch text
    bool quitting_ = false;
};

} // namespace conv
