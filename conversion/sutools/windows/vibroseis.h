#pragma once
// "VibroSeis correlation": correlates the records of an uncorrelated vibroseis
// SU file with their pilot trace, record by record through correlation.sh,
// and gathers the correlated records into one SU file.

#include "conversion/sutools/windows/ToolWindow.h"

class QPlainTextEdit;

namespace sutools {

class vibroseis : public ToolWindow {
    Q_OBJECT
public:
    explicit vibroseis(std::shared_ptr<SuToolHost> host);

    void Form_Load();
    void lecture_non_correle();   // header reading of Text1
    void Command1_Click();        // "Uncorrelated SU file"
    void Command2_Click();        // "Correlated SU file"
    void Command3_Click();        // "Start correlation"
    void Command4_Click();        // "INFO"

    QPushButton* Command1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text8 = nullptr;    // first record
    QLineEdit* Text9 = nullptr;    // last record
    QLineEdit* Text3 = nullptr;    // pilot trace number (read by nothing)
    QLineEdit* Text4 = nullptr;    // traces on a gather
    QLineEdit* Text7 = nullptr;    // sample rate
    QLineEdit* Text10 = nullptr;   // samples / trace
    QLineEdit* Text5 = nullptr;    // sweep length (ms)
    QLineEdit* Text6 = nullptr;    // correlated length (ms)
    QCheckBox* Check1 = nullptr;   // Display SU batch
    QLabel* Text11 = nullptr;      // status line
    QPushButton* Command4 = nullptr;
    QPushButton* Command3 = nullptr;
    ProgressDisplay* ProgressBar1 = nullptr;
    QPlainTextEdit* BatchLog = nullptr;   // each record's script and the modules' messages
};

} // namespace sutools
