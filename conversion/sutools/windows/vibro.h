#pragma once
// "Vibrator data input": writes the seven vibroseis sweep words typed by the
// user into every trace header of an SU file, and shows the words the first
// trace already carries when the window opens.

#include "conversion/sutools/windows/ToolWindow.h"

#include <array>
#include <functional>

namespace sutools {

class vibro : public ToolWindow {
    Q_OBJECT
public:
    explicit vibro(std::shared_ptr<SuToolHost> host);

    void Form_Load();
    void Command1_Click();   // "Write data"
    void Command2_Click();   // "Info"
    void Command3_Click();   // "File"

    QPushButton* Command3 = nullptr;
    QLineEdit* Text1 = nullptr;
    std::array<QLineEdit*, 7> words{};   // Text2 .. Text8: corr, sfs, sfe, slen, styp, stas, stae
    ProgressDisplay* ProgressBar1 = nullptr;
    QLabel* Text9 = nullptr;   // status line
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
    // Played before the window closes after an update (QApplication::beep by default).
    std::function<void()> notify;
};

} // namespace sutools
