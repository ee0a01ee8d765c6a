#include "pressel3/window/TextEditor.h"

#include "common/ShowOrRaise.h"
#include "conversion/sutools/windows/Pressel3ToolHost.h"
#include "conversion/sutools/windows/editor.h"

namespace p3 {

TextEditor::TextEditor(suite::Prompts& prompts, QWidget* owner)
    : host_(std::make_shared<sutools::Pressel3ToolHost>(prompts, owner)), owner_(owner)
{
}

TextEditor::~TextEditor() = default;

sutools::editor* TextEditor::make()
{
    auto* w = new sutools::editor(host_);
    if (owner_)
        w->setParent(owner_, w->windowFlags());
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->centre();
    w->Form_Load();                    // empty, caption "Harrowmere editor: "
    editor_ = w;
    return w;
}

void TextEditor::show()
{
    suite::showOrRaise(editor_, [this] { return make(); });
}

sutools::editor* TextEditor::window() const { return editor_.data(); }

bool TextEditor::load(const QString& path)
{
    sutools::editor* w = editor_ ? editor_.data() : make();
    return w->load(path);
}

QString TextEditor::plainText() const { return editor_ ? editor_->plainText() : QString(); }

} // namespace p3
