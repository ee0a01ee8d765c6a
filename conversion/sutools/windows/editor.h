#pragma once
// The text editor window "Harrowmere text editor", one class in three
// flavours (its host's): the conversion utility (Editor_File, Work_Folder,
// the line count Label3), tellurix (Editor_File, Data_Folder, "Harrowmere
// editor: " captions, toolbar Open and two Saves of its own) and pressel3
// (no file state; load() and plainText() for its page layout).
//
// Plain files (HTML included, shown as source) are shown as text; a file that
// starts "{\rtf" through the suite's RTF reader with its formatting. Save
// writes plain text, UTF-8, with the line ends the loaded file had (LF for a
// script, new texts and RTF files), through a temporary file.

#include "conversion/sutools/windows/ToolWindow.h"

#include <functional>
#include <memory>

class QMenuBar;
class QPrinter;
class QTextEdit;
class QToolBar;

namespace sutools {

class editor : public ToolWindow {
    Q_OBJECT
public:
    explicit editor(std::shared_ptr<SuToolHost> host);
    ~editor() override;

    void Form_Load();
    // Loads a file into the text box (no caption change); false with a
    // message when it cannot be read.
    bool load(const QString& path);
    // The whole text as plain text (line ends '\n').
    QString plainText() const;

    void open_Click();          // menu File/Open (inert in tellurix)
    void save_Click();          // menu File/Save
    void Find_Click();          // "Find text"
    void Replacement_Click();   // "Replace text"
    void Font_Click();          // "Font selection"
    void Print_Click();         // "Print"
    void Toolbar1_ButtonClick(const QString& key);   // "open", "save", "print", "stop"

    QMenuBar* Menu = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QLabel* Label3 = nullptr;          // the line count (conversion utility only)
    QTextEdit* RichTextBox1 = nullptr;
    // The printer of Print (default: the system's default printer; none when
    // the system has no printer). Tests put a PDF printer.
    std::function<std::unique_ptr<QPrinter>()> makePrinter;

private:
    void openFile(const QString& title, const QString& folder, const QString& filter, bool caption);
    void saveFile(const QString& title, const QString& folder, const QString& filter, bool caption);
    bool writeText(const QString& path);
    QString captionPrefix() const;

    QString loadedText_;          // the text as loaded (line ends '\n')
    QString lineEnd_ = QStringLiteral("\n");
};

} // namespace sutools
