#pragma once
// "Harrowmere File spliter": cuts any file into numbered pieces of a chosen
// size and rebuilds a file from its pieces. Its boxes carry the tool's own
// name "Fendrel".

#include "conversion/sutools/windows/ToolWindow.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;

namespace sutools {

class spliter : public ToolWindow {
    Q_OBJECT
public:
    explicit spliter(std::shared_ptr<SuToolHost> host);

    void Form_Load();
    void Command1_Click();   // "File to Split"
    void Command5_Click();   // "Split"
    void Command2_Click();   // "Select files"
    void Affiche_file(const QStringList& pieces);
    void Command3_Click();   // "Output file"
    void Command4_Click();   // "Joint files"

    QTabWidget* SSTab1 = nullptr;
    QPushButton* Command1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command5 = nullptr;
    QListWidget* List2 = nullptr;
    QPushButton* Command2 = nullptr;
    QListWidget* List1 = nullptr;
    QLineEdit* Text4 = nullptr;
    QPushButton* Command3 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPlainTextEdit* Text2 = nullptr;

private:
    suite::Answer tell(const QString& text, suite::Icon icon, suite::Buttons buttons = suite::Buttons::Ok);
};

} // namespace sutools
