#pragma once
// The section printing program's side of the text editor window: no file
// state, no initial folder, boxes titled "Pressel3", no module batches.
//
//   auto* e = new sutools::editor(std::make_shared<sutools::Pressel3ToolHost>(prompts));
//   e->Form_Load();                 // empty, caption "Harrowmere editor: "
//   e->load(path); e->plainText();  // the page layout's text load, window not shown

#include "conversion/sutools/windows/SuToolHost.h"

namespace sutools {

class Pressel3ToolHost final : public SuToolHost {
public:
    explicit Pressel3ToolHost(suite::Prompts& prompts, QWidget* owner = nullptr)
        : prompts_(prompts), owner_(owner) {}

    Flavour flavour() const override { return Flavour::Pressel3; }
    suite::Prompts& prompts() override { return prompts_; }
    QString messageTitle() const override { return QStringLiteral("Pressel3"); }
    QString untitledTitle() const override { return QStringLiteral("Pressel3"); }
    QString dialogFolder() const override { return QString(); }
    QString lineBreak() const override { return QStringLiteral("\r\n"); }
    QWidget* owner() const override { return owner_; }
    void setBusy(bool) override {}
    bool refuseWhenBusy() override { return false; }
    suite::BatchResult runBatch(const QString& batchFile, int) override
    {
        suite::BatchResult r;
        r.script = batchFile;
        r.startError = QStringLiteral("no module batches here");
        return r;
    }

private:
    suite::Prompts& prompts_;
    QWidget* owner_;
};

} // namespace sutools
