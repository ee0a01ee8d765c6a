#pragma once
// The Parameters window of pressel3: the SU file, the velocity model file,
// the display type, the trace range, every dimension and option of the
// printed section, and the "OK  Display" button that draws it. Its box rules
// keep part of Print_State up to date while the user types; the box values
// themselves are what the drawing reads.

#include "pressel3/logic/PrintSettings.h"
#include "pressel3/logic/PrintState.h"
#include "pressel3/section/ParameterBoxes.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace suite { class Prompts; }

namespace p3 {

class Color_Choix;
class HistoryText;
class PageDocument;
class TriCheckBox;

class Parameters : public QDialog {
    Q_OBJECT
public:
    Parameters(Print_State& state, PageDocument& page, suite::Prompts& prompts,
               QWidget* owner = nullptr);

    // Hooks to the preview window: its "Active SU File" box, and bringing
    // it to the front after a drawing.
    std::function<void(const QString&)> setPreviewFileText;
    std::function<void()> afterDrawing;
    // The text box the drawing loads a batch file into (the editor's place).
    HistoryText* historyText = nullptr;

    // The section drawing ("OK  Display"). A second start while it runs is
    // refused; requestStop() ends its trace loop.
    void DoDocument();
    bool isDrawing() const { return drawing_; }
    void requestStop() { stop_ = true; }

    // What the drawing reads of the boxes, and taking back what it changed.
    ParameterBoxes snapshot() const;
    void takeBack(const ParameterBoxes& before, const ParameterBoxes& after);

    // The colour scale editor (one at a time).
    Color_Choix* colorEditor() const;

    // Settings: the values read, put into the state and the boxes in reading
    // order through the boxes' own rules; and the values to save.
    void applySettings(const QVector<Setting>& values);
    QVector<Setting> settingsToSave();

    // The SU file (file dialog, header, first label).
    // True when a file was chosen (whether or not it could be read).
    bool Open_SU_File_Dialog();
    void Read_SU_Header();
    void Read_First_Label();

    // Handlers.
    void Command2_Click();            // "Load an SU file"
    void Command4_Click();            // "Velocity model"
    void Command3_Click();            // "Cancel / Exit"
    void Command1_Click();            // "OK  Display"
    void combo1_Click();
    void colorMenu(int which);        // 0 topo, 1 static, 2 fold line, 3 fold fill
    void widthMenu(bool topo);

    // A check box by its control name; nullptr when unknown.
    TriCheckBox* checkBox(const QString& name) const;
    // The value of a box (its leading number).
    double number(const QLineEdit* box) const;

    // Controls (objectName = member name).
    QPushButton* Command2 = nullptr;
    QLineEdit* Text16 = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command4 = nullptr;
    QLineEdit* Text21 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* combo1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    TriCheckBox* Egal = nullptr;
    TriCheckBox* prn = nullptr;
    TriCheckBox* Inverse_trace = nullptr;
    TriCheckBox* CDP = nullptr;
    TriCheckBox* fold = nullptr;
    TriCheckBox* velocity = nullptr;
    TriCheckBox* topo = nullptr;
    TriCheckBox* Station = nullptr;
    TriCheckBox* Dead = nullptr;
    TriCheckBox* Alti = nullptr;
    TriCheckBox* time = nullptr;
    TriCheckBox* Statik = nullptr;
    QLineEdit* Text10 = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* Text12 = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* Text15 = nullptr;
    QLabel* Label14 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* Text18 = nullptr;
    QLabel* Label15 = nullptr;
    QLineEdit* Text19 = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* Text20 = nullptr;
    QLabel* Label17 = nullptr;
    QLineEdit* Text9 = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* Text23 = nullptr;
    QLabel* Label21 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* Text13 = nullptr;
    QLineEdit* Text14 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text22 = nullptr;
    QLabel* Label20 = nullptr;
    QLineEdit* Text17 = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Text7 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Image1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPlainTextEdit* RichTextBox1 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Text11 = nullptr;
    QLabel* Label18 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command1 = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* editorItem = nullptr;    // "Editor"
    QAction* ampItem = nullptr;       // "Color amplitude selection"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;           // Escape: as "Cancel / Exit"

private:
    void build();
    void buildMenus();
    void connectRules();
    void Form_Load();
    // Box rules.
    void roundBox(QLineEdit* box);
    void Text8_Change();
    void Text9_Change();
    void setBox(QLineEdit* box, const QString& text);   // the rules run
    void applySetting(const QString& key, const QString& value);

    Print_State& st_;
    PageDocument& page_;
    suite::Prompts& prompts_;
    bool drawing_ = false;
    bool stop_ = false;
    QPointer<Color_Choix> colorEditor_;
};

} // namespace p3
