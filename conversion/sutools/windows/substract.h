#pragma once
// "Subtraction file module": file 2 subtracted from file 1, or the two added,
// sample by sample, with either file's polarity inverted on request; the
// output keeps the trace headers of file 1. Shown by tellurix ("Add file")
// and by the conversion utility.

#include "conversion/sutools/FileCombine.h"
#include "conversion/sutools/windows/ToolWindow.h"

namespace sutools {

class substract : public ToolWindow {
    Q_OBJECT
public:
    explicit substract(std::shared_ptr<SuToolHost> host);

    void Form_Load();
    void Command1_Click();   // "SU File 1"
    void Command2_Click();   // "SU File 2"
    void Command3_Click();   // "Output SU file"
    void Command4_Click();   // "Info"
    void Command5_Click() { run(Combine::Subtract); }
    void Command7_Click() { run(Combine::Add); }

    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command7 = nullptr;
    ProgressDisplay* Progress = nullptr;   // ProgressBar1 / Progressbar1X, hidden between runs

private:
    std::optional<QString> chooseFile();
    void run(Combine operation);
};

} // namespace sutools
