#pragma once
// The start window: four first steps of a survey (convert field data, start
// working, read the manual, leave), the program version and the date of the
// program file. A fixed tool window above the main window, not modal.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace tlx {

class MainWindow;

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(MainWindow& main);

    // "Version " and the major, minor and revision numbers of a version text
    // as plain decimal numbers: "2.03.0007" -> "Version 2.3.7".
    static QString Version_Text(const QString& version);

    QPushButton* Command1 = nullptr;   // "Convert new field data to SU"
    QPushButton* Command2 = nullptr;   // "Start Tellurix"
    QPushButton* Command3 = nullptr;   // "EXIT"
    QPushButton* Command4 = nullptr;   // "Read User manual"
    QFrame* Frame1 = nullptr;
    QFrame* fraMainFrame = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblProductName2 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* picLogo = nullptr;

public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Unload();
    void Hover(QPushButton* over);   // nullptr: all normal

    MainWindow& main_;
};

} // namespace tlx
