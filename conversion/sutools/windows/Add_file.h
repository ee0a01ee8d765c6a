#pragma once
// "SU File extraction": copies traces first .. last of an SU file into a new
// file. Its hidden second mode (Option1 "Add files", shipped invisible) joins
// the files of an addition list "folder name1 name2 ..." end to end.

#include "conversion/sutools/windows/ToolWindow.h"

class QGroupBox;

namespace sutools {

class Add_file : public ToolWindow {
    Q_OBJECT
public:
    explicit Add_file(std::shared_ptr<SuToolHost> host);

    void Form_Load();
    void Command3_Click();   // "Input file "
    void Choix_Output();     // "Output file", double-click on Text2
    void Command2_Click();   // "START"
    void Command1_Click();   // "Exit/Cancel"

    QPushButton* Command3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command4 = nullptr;
    QLineEdit* Text2 = nullptr;
    QRadioButton* Option2 = nullptr;   // Extract traces (invisible, selected)
    QRadioButton* Option1 = nullptr;   // Add files (invisible)
    QGroupBox* Frame2 = nullptr;
    QLineEdit* Text3 = nullptr;        // first trace
    QLineEdit* Text4 = nullptr;        // last trace
    ProgressDisplay* ProgressBar1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readInput(const QString& path, bool showCount);
};

} // namespace sutools
