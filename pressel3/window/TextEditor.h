#pragma once
// The program's text editor window (the suite's editor, pressel3 flavour):
// the Parameters window's "Editor" menu shows it, and the section drawing
// loads a batch file into it without showing it and takes its whole text as
// the history text. It is one window: shown later, it holds the text the
// drawing loaded, and the drawing reads whatever it holds. Closing it drops
// it and its text; the next use makes a fresh, empty one.

#include "pressel3/section/HistoryText.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace suite { class Prompts; }
namespace sutools {
class Pressel3ToolHost;
class editor;
}

namespace p3 {

class TextEditor final : public HistoryText {
public:
    // `owner` holds the window (it goes with the owner) and centres it.
    TextEditor(suite::Prompts& prompts, QWidget* owner);
    ~TextEditor() override;

    // The "Editor" menu: shows the window modeless, or brings it forward.
    void show();
    // The window; null while there is none.
    sutools::editor* window() const;

    // Loads a file into the window's text box (the window made, not shown,
    // when there is none); false when the file cannot be read.
    bool load(const QString& path) override;
    // The window's whole text; empty while there is no window.
    QString plainText() const override;

private:
    sutools::editor* make();

    std::shared_ptr<sutools::Pressel3ToolHost> host_;
    QWidget* owner_;
    QPointer<sutools::editor> editor_;
};

} // namespace p3
