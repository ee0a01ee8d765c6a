#pragma once
// "Add Seismic Unix files": joins the chosen SU files of one folder end to end,
// byte for byte, into one file; the single files are deleted afterwards unless
// the box is cleared.

#include "conversion/sutools/windows/ToolWindow.h"

class QListWidget;
class QPlainTextEdit;

namespace sutools {

class Add_SU_files : public ToolWindow {
    Q_OBJECT
public:
    explicit Add_SU_files(std::shared_ptr<SuToolHost> host);

    void Form_Load() {}      // nothing happens on opening
    void Command1_Click();   // "Press here to select  SU files"
    void Affiche_file(const QStringList& paths);
    void Command2_Click();   // "Append SU files"
    void Command6_Click();   // "?"

    QPushButton* Command1 = nullptr;
    QListWidget* List1 = nullptr;
    QLineEdit* Text4 = nullptr;   // samples / trace
    QLineEdit* Text5 = nullptr;   // traces per shot
    QLineEdit* Text9 = nullptr;   // number of files
    QCheckBox* Check1 = nullptr;  // delete single SU files
    QPlainTextEdit* Text2 = nullptr;   // output path
    QPushButton* Command6 = nullptr;
    QPushButton* Command2 = nullptr;
    ProgressDisplay* ProgressBar1 = nullptr;
    QLabel* Text10 = nullptr;     // status line

private:
    QStringList files_;
};

} // namespace sutools
