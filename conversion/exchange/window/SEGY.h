#pragma once
// SEGY: the "SEG-Y to SU" window. Three tabs: "Parameters" (the record list,
// the segyread parameters, the output name and the Test, Convert and Quick
// buttons), "Display" (the test conversion drawn as wiggles, its scale box and
// read-out) and "SEG-Y info" (manual/seg.rtf as plain text). The procedures
// are SegyProcedures'; this class binds them to the controls.

#include "conversion/exchange/SegyProcedures.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace suite {
class PictureBox;
}

namespace conv {

class Hub;

class SEGY : public QWidget {
    Q_OBJECT
public:
    explicit SEGY(Hub& hub, QWidget* parent = nullptr);
    ~SEGY() override;

    // Event procedures.
    void Form_Load();
    void Form_Unload();        // deletes tmp.sh and tmp.su of the program folder
    void Command1_Click();     // record selection
    void Command4_Click();     // output name
    void Command2_Click();     // conversion
    void Command3_Click();     // quick conversion
    void Command5_Click();     // test conversion and display
    void Text13_Change();      // redraws the test conversion
    void ecran_MouseMove(double x, double y);
    // Draws an SU file on the Display tab.
    void glissor(const QString& path);
    void Info_Conversion();

    bool isRunning() const { return running_; }
    SegyBoxes& boxes() { return boxes_; }

    QTabWidget* SSTab1 = nullptr;
    QPushButton* Command1 = nullptr;
    QListWidget* List1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* Text4 = nullptr;    // Sample
    QLineEdit* Text12 = nullptr;   // Sample rate
    QLineEdit* Text5 = nullptr;    // Channels
    QLineEdit* Text9 = nullptr;    // Display process
    QLineEdit* Text1 = nullptr;    // Convert from trace
    QLineEdit* Text3 = nullptr;    // To trace
    QLineEdit* Text11 = nullptr;   // Records Nb
    QLineEdit* Text6 = nullptr;    // Conv=
    QLineEdit* Text7 = nullptr;    // Over=
    QLineEdit* Text8 = nullptr;    // Endian=
    QCheckBox* Check1 = nullptr;
    QPushButton* Command4 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLineEdit* Text10 = nullptr;
    suite::PictureBox* ecran = nullptr;
    QLineEdit* Text13 = nullptr;
    QLabel* Label12 = nullptr;
    QTextEdit* RichTextBox1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void buildParameters(QWidget* page);
    void buildDisplay(QWidget* page);
    QLineEdit* parameterBox(const char* name, const char* label, const char* text, int row, const char* tip,
                            bool red = false);
    void readBoxes();
    void writeBoxes();
    void setRunning(bool running);
    SegyProcedures procedures();

    Hub& hub_;
    SegyBoxes boxes_;
    bool running_ = false;
    bool converted_ = false;   // the Convert button, once the test has run
    int dt_ = 0;               // dt of the file drawn
};

} // namespace conv
