#pragma once
// The header-word explorer "Pick any header word": one word of the first trace
// header of an SU or SEG-Y file, chosen from the 79 words of the SEG-Y trace
// header, or a value at any byte position of any file ("Other").

#include "conversion/sutools/windows/ToolWindow.h"

class QComboBox;
class QGroupBox;

namespace sutools {

class pick : public ToolWindow {
    Q_OBJECT
public:
    explicit pick(std::shared_ptr<SuToolHost> host);

    void Form_Load();
    void Command1_Click();   // "Select a file"
    void Command2_Click();   // "GO"
    void Command3_Click();   // " ?"
    void Command4_Click();   // "Edit File"
    void Option_Click();     // any file-type option

    QLineEdit* Text1 = nullptr;   // file
    QComboBox* Combo1 = nullptr;  // the word list
    QLineEdit* Text4 = nullptr;   // file size
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;   // SU
    QRadioButton* Option2 = nullptr;   // SEG-Y
    QRadioButton* Option3 = nullptr;   // Other
    QGroupBox* Frame2 = nullptr;
    QRadioButton* Option4 = nullptr;   // Short int.
    QRadioButton* Option5 = nullptr;   // Long int.
    QRadioButton* Option6 = nullptr;   // word
    QRadioButton* Option7 = nullptr;   // Float
    QLineEdit* Text2 = nullptr;   // first byte position
    QLineEdit* Text3 = nullptr;   // word value
    QCheckBox* Check1 = nullptr;  // Swap bytes
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;

private:
    void showFile(const QString& path);
};

} // namespace sutools
