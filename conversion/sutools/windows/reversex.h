#pragma once
// "Reverse channels": mirrors the trace data of a range of geophones within
// every shot of a range of shots; the trace headers stay where they are.

#include "conversion/sutools/windows/ToolWindow.h"

class QComboBox;

namespace sutools {

class reversex : public ToolWindow {
    Q_OBJECT
public:
    explicit reversex(std::shared_ptr<SuToolHost> host);

    void Form_Load();
    void Command1_Click();      // "Input file"
    void lecture_XFichier();    // reads the file of Text1 into the lists
    void Command3_Click();      // "REVERSE"

    QPushButton* Command1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QComboBox* Combo1 = nullptr;   // from shot
    QComboBox* Combo4 = nullptr;   // to shot
    QComboBox* Combo2 = nullptr;   // from geophone
    QComboBox* Combo3 = nullptr;   // to geophone
    QLineEdit* Text2 = nullptr;    // channels
    QPushButton* Command3 = nullptr;
    ProgressDisplay* ProgressBar1 = nullptr;
};

} // namespace sutools
