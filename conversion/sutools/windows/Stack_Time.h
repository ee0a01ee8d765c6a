#pragma once
// "Append traces": joins the short records of an SU file channel by channel
// into long traces (the utility's "Stack traces in time").

#include "conversion/sutools/windows/ToolWindow.h"

namespace sutools {

class Stack_Time : public ToolWindow {
    Q_OBJECT
public:
    explicit Stack_Time(std::shared_ptr<SuToolHost> host);

    void Form_Load() {}      // nothing happens on opening
    void Command3_Click();   // "Input file"
    void Command4_Click();   // "Output file"
    void Command1_Click();   // "Process"
    void Command2_Click();   // "Info"
    void Text10_Change();    // overlap in samples -> ms
    void Text6_Change();     // overlap in ms -> samples

    QPushButton* Command3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command4 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;    // samples / trace
    QLineEdit* Text4 = nullptr;    // sample interval (ms)
    QLineEdit* Text5 = nullptr;    // recording time (ms)
    QLineEdit* Text6 = nullptr;    // time overlap (ms)
    QLineEdit* Text7 = nullptr;    // records
    QLineEdit* Text8 = nullptr;    // channels / record
    QLineEdit* Text9 = nullptr;    // number of the first record
    QLineEdit* Text10 = nullptr;   // overlap in samples
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    ProgressDisplay* ProgressBar1 = nullptr;

private:
    bool coupling_ = false;
};

} // namespace sutools
