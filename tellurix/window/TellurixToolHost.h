#pragma once
// tellurix's side of the SU tool windows built in conversion/sutools: the
// trace extraction ("Extract trace"), subtraction ("Add file"), resize
// ("Resample records", toolbar "rezize") and text editor ("edit", "Edit TLX
// file", "How to zoom", "History") windows, bound to Program_State, the
// program's titles and prompts, Data_Folder for the dialogs and a batch runner
// of its own. Each window is shown once per run and brought forward when open.

#include "conversion/sutools/windows/Extract.h"
#include "conversion/sutools/windows/SuToolHost.h"
#include "conversion/sutools/windows/editor.h"
#include "conversion/sutools/windows/rezize.h"
#include "conversion/sutools/windows/substract.h"
#include "tellurix/ProgramState.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>


namespace tlx {

class TellurixToolHost final : public sutools::SuToolHost {
public:
    TellurixToolHost(Program_State& state, suite::Prompts& prompts, QWidget* owner);
    ~TellurixToolHost() override;

    sutools::Flavour flavour() const override { return sutools::Flavour::Tellurix; }
    suite::Prompts& prompts() override { return prompts_; }
    QString messageTitle() const override { return st_.Program_Title; }
    QString untitledTitle() const override;
    QString dialogFolder() const override { return st_.Data_Folder; }
    QString lineBreak() const override { return st_.Line_Break; }
    QWidget* owner() const override { return owner_; }

    QString text(sutools::TextField field) const override;
    void setText(sutools::TextField field, const QString& value) override;
    qint64 number(sutools::NumberField field) const override;
    void setNumber(sutools::NumberField field, qint64 value) override;

    void setBusy(bool busy) override;
    bool refuseWhenBusy() override;
    // batch.sh and the like run in the program folder, awaited.
    suite::BatchResult runBatch(const QString& batchFile, int showMode) override;
    bool canShowEditor() const override { return bool(showEditor_); }
    void showEditor() override { if (showEditor_) showEditor_(); }
    void setEditor(std::function<void()> show) { showEditor_ = std::move(show); }

private:
    Program_State& st_;
    suite::Prompts& prompts_;
    QWidget* owner_;
    std::unique_ptr<suite::BatchRunner> runner_;
    int busyDepth_ = 0;
    std::function<void()> showEditor_;
};

// The program's hold on its SU tool windows.
class SuToolWindows {
public:
    SuToolWindows(Program_State& state, suite::Prompts& prompts, QWidget* owner);
    ~SuToolWindows();

    void Show_Extract();
    void Show_Substract();
    void Show_Rezize();
    void Show_Editor();   // on Editor_File, read when the window loads

    sutools::Extract* extract() const { return extract_; }
    sutools::substract* subtraction() const { return substract_; }
    sutools::rezize* resize() const { return rezize_; }
    sutools::editor* textEditor() const { return editor_; }
    TellurixToolHost& host() { return *host_; }

private:
    std::shared_ptr<TellurixToolHost> host_;
    QWidget* owner_;
    QPointer<sutools::Extract> extract_;
    QPointer<sutools::substract> substract_;
    QPointer<sutools::rezize> rezize_;
    QPointer<sutools::editor> editor_;
};

} // namespace tlx
