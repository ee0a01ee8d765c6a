#include "tellurix/window/TellurixToolHost.h"

#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/ShowOrRaise.h"
#include "conversion/sutools/windows/Extract.h"
#include "conversion/sutools/windows/rezize.h"
#include "conversion/sutools/windows/substract.h"
#include "tellurix/tools/ToolSupport.h"

#include <QApplication>

namespace tlx {

using sutools::NumberField;
using sutools::TextField;

TellurixToolHost::TellurixToolHost(Program_State& state, suite::Prompts& prompts, QWidget* owner)
    : st_(state), prompts_(prompts), owner_(owner), runner_(std::make_unique<suite::BatchRunner>())
{
}

TellurixToolHost::~TellurixToolHost() = default;

QString TellurixToolHost::untitledTitle() const { return QString::fromLatin1(tools::kApplicationTitle); }

QString TellurixToolHost::text(TextField field) const
{
    switch (field) {
    case TextField::Editor_File: return st_.Editor_File;
    case TextField::Raw_SU_File: return st_.Raw_SU_File;
    default: return QString();
    }
}

void TellurixToolHost::setText(TextField field, const QString& value)
{
    if (field == TextField::Editor_File)
        st_.Editor_File = value;
    else if (field == TextField::Raw_SU_File)
        st_.Raw_SU_File = value;
}

qint64 TellurixToolHost::number(NumberField field) const
{
    switch (field) {
    case NumberField::SU_ns: return st_.SU_ns;
    case NumberField::SU_dt: return st_.SU_dt;
    case NumberField::SU_ntr: return st_.SU_ntr;
    case NumberField::SU_ns_Long: return st_.SU_ns_Long;
    case NumberField::SU_Trace_Pos: return st_.SU_Trace_Pos;
    default: return 0;
    }
}

void TellurixToolHost::setNumber(NumberField field, qint64 v)
{
    switch (field) {
    case NumberField::SU_ns: st_.SU_ns = static_cast<int16_t>(v); break;
    case NumberField::SU_dt: st_.SU_dt = static_cast<int16_t>(v); break;
    case NumberField::SU_ntr: st_.SU_ntr = static_cast<int32_t>(v); break;
    case NumberField::SU_ns_Long: st_.SU_ns_Long = static_cast<int32_t>(v); break;
    case NumberField::SU_Trace_Pos: st_.SU_Trace_Pos = v; break;
    default: break;
    }
}

void TellurixToolHost::setBusy(bool busy)
{
    const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (busy) {
        if (busyDepth_++ == 0) {
            st_.Busy = true;
            if (gui)
                QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
        st_.Busy = false;
        if (gui)
            QApplication::restoreOverrideCursor();
    }
}

bool TellurixToolHost::refuseWhenBusy() { return tools::refuseWhenBusy(st_, prompts_); }

suite::BatchResult TellurixToolHost::runBatch(const QString& batchFile, int)
{
    const suite::BatchResult r = runner_->runAndWait(batchFile, suite::programFolder());
    if (!r.ok())
        prompts_.message(st_.Program_Title, r.describe(), suite::Icon::Critical, suite::Buttons::Ok);
    return r;
}

SuToolWindows::SuToolWindows(Program_State& state, suite::Prompts& prompts, QWidget* owner)
    : host_(std::make_shared<TellurixToolHost>(state, prompts, owner)), owner_(owner)
{
    host_->setEditor([this] { Show_Editor(); });
}

SuToolWindows::~SuToolWindows()
{
    // The windows are the owner's children; those still open go with it.
}

namespace {

// Shows a window of the host once per run: made, tied to the owner (closed
// with it) and loaded the first time, brought forward later.
template <class W>
void showTool(QPointer<W>& slot, const std::shared_ptr<TellurixToolHost>& host, QWidget* owner)
{
    auto [w, made] = suite::showOrRaise(slot, [&] {
        auto* window = new W(host);
        if (owner)
            window->setParent(owner, window->windowFlags());
        window->centre();
        return window;
    });
    if (made)
        w->Form_Load();
}

} // namespace

void SuToolWindows::Show_Extract() { showTool(extract_, host_, owner_); }
void SuToolWindows::Show_Substract() { showTool(substract_, host_, owner_); }
void SuToolWindows::Show_Rezize() { showTool(rezize_, host_, owner_); }
void SuToolWindows::Show_Editor() { showTool(editor_, host_, owner_); }

} // namespace tlx
