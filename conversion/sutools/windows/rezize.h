#pragma once
// "SU file utility": shows the main parameters of an SU file and writes a new
// SU file from it through one module, by the tab shown: suwind cut to a new
// recording time, suresamp to a new sampling, suwind to a channel range.
// Shown by the conversion utility (scanning Current_File when it loads) and
// by tellurix ("Resample records", toolbar "rezize"; no load step).

#include "conversion/sutools/windows/ToolWindow.h"

class QTabWidget;

namespace sutools {

class rezize : public ToolWindow {
    Q_OBJECT
public:
    explicit rezize(std::shared_ptr<SuToolHost> host);

    void Form_Load();
    void Command1_Click();   // "Input file"
    void Command2_Click();   // "Output file"
    void Command3_Click();   // "GO !"
    void New_Time();         // change of Text14 or Text16

    QTabWidget* SSTab1 = nullptr;
    QLineEdit* Text3 = nullptr;    // File info: number of records
    QLineEdit* Text4 = nullptr;    //            channels
    QLineEdit* Text8 = nullptr;    //            total traces
    QLineEdit* Text5 = nullptr;    //            samples / trace
    QLineEdit* Text6 = nullptr;    //            sample rate
    QLineEdit* Text7 = nullptr;    //            recording time
    QLineEdit* Text12 = nullptr;   // Time adjustment: time to set
    QLineEdit* Text13 = nullptr;   // Sample rate change: original rate
    QLineEdit* Text15 = nullptr;   //   original samples
    QLineEdit* Text11 = nullptr;   //   original time
    QLineEdit* Text14 = nullptr;   //   new rate
    QLineEdit* Text16 = nullptr;   //   new samples
    QLineEdit* Text17 = nullptr;   //   new time
    QLineEdit* Text9 = nullptr;    // Channel selection: first
    QLineEdit* Text10 = nullptr;   //   last
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    ProgressDisplay* ProgressBar1 = nullptr;

private:
    void scan(const QString& path);
};

} // namespace sutools
