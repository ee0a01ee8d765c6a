#include "conversion/sutools/hosting/ConversionToolHost.h"

#include "common/Prompts.h"
#include "conversion/hub/Global.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/Registry.h"
#include "conversion/hub/RunBatch.h"

namespace sutools {

suite::Prompts& ConversionToolHost::prompts() { return hub_.prompts(); }
QString ConversionToolHost::messageTitle() const { return conv::kMessageTitle; }
QString ConversionToolHost::untitledTitle() const { return conv::kApplicationTitle; }
QString ConversionToolHost::dialogFolder() const { return hub_.state().Work_Folder; }
QString ConversionToolHost::lineBreak() const
{
    const QString lb = hub_.state().Line_Break;
    return lb.isEmpty() ? QStringLiteral("\r\n") : lb;
}
QWidget* ConversionToolHost::owner() const { return hub_.mainWindow(); }

QString ConversionToolHost::text(TextField field) const
{
    const conv::Global_State& g = hub_.state();
    switch (field) {
    case TextField::Current_File: return g.Current_File;
    case TextField::Work_Folder: return g.Work_Folder;
    case TextField::Input_File: return g.Input_File;
    case TextField::Output_File: return g.Output_File;
    case TextField::Editor_File: return g.Editor_File;
    case TextField::Batch_File: return g.Batch_File;
    case TextField::Raw_SU_File: break;
    }
    return QString();
}

void ConversionToolHost::setText(TextField field, const QString& value)
{
    conv::Global_State& g = hub_.state();
    switch (field) {
    case TextField::Current_File: g.Current_File = value; break;
    case TextField::Work_Folder: g.Work_Folder = value; break;
    case TextField::Input_File: g.Input_File = value; break;
    case TextField::Output_File: g.Output_File = value; break;
    case TextField::Editor_File: g.Editor_File = value; break;
    case TextField::Batch_File: g.Batch_File = value; break;
    case TextField::Raw_SU_File: break;
    }
}

qint64 ConversionToolHost::number(NumberField field) const
{
    const conv::Global_State& g = hub_.state();
    switch (field) {
    case NumberField::SU_ns: return g.SU_ns;
    case NumberField::SU_dt: return g.SU_dt;
    case NumberField::SU_ntr: return g.SU_ntr;
    case NumberField::SU_Trace_Pos: return g.SU_Trace_Pos;
    case NumberField::Nb_Channels: return g.Nb_Channels;
    case NumberField::First_Trace: return g.First_Trace;
    case NumberField::Last_Trace: return g.Last_Trace;
    case NumberField::Nb_SU_Files: return g.Nb_SU_Files;
    case NumberField::SU_ns_Long: break;
    }
    return 0;
}

void ConversionToolHost::setNumber(NumberField field, qint64 v)
{
    conv::Global_State& g = hub_.state();
    switch (field) {
    case NumberField::SU_ns: g.SU_ns = static_cast<qint32>(v); break;
    case NumberField::SU_dt: g.SU_dt = static_cast<qint16>(v); break;
    case NumberField::SU_ntr: g.SU_ntr = static_cast<qint32>(v); break;
    case NumberField::SU_Trace_Pos: g.SU_Trace_Pos = v; break;
    case NumberField::Nb_Channels: g.Nb_Channels = static_cast<qint16>(v); break;
    case NumberField::First_Trace: g.First_Trace = static_cast<qint32>(v); break;
    case NumberField::Last_Trace: g.Last_Trace = static_cast<qint32>(v); break;
    case NumberField::Nb_SU_Files: g.Nb_SU_Files = static_cast<qint16>(v); break;
    case NumberField::SU_ns_Long: break;
    }
}

QStringList ConversionToolHost::list(ListField field) const
{
    return field == ListField::Addition_Names ? hub_.state().Addition_Names : hub_.state().Addition_Paths;
}

void ConversionToolHost::setList(ListField field, const QStringList& value)
{
    (field == ListField::Addition_Names ? hub_.state().Addition_Names : hub_.state().Addition_Paths) = value;
}

std::optional<int> ConversionToolHost::recordChannels(const QString& path)
{
    conv::Global_State& g = hub_.state();
    qint16 stacked = 0;
    if (!conv::Check_Record_Channels(hub_, path, g.SU_ntr, g.Nb_Channels, stacked))
        return std::nullopt;
    return g.Nb_Channels;
}

void ConversionToolHost::Check_Folder_Name(const QString& path)
{
    conv::Check_Folder_Name(hub_, path, hub_.state().Work_Folder);
}

void ConversionToolHost::setBusy(bool busy) { hub_.setBusy(busy); }

bool ConversionToolHost::refuseWhenBusy()
{
    if (!hub_.runner().isBusy())
        return false;
    hub_.prompts().message(conv::kMessageTitle,
                           QStringLiteral("A batch is still running; try again when it has ended."),
                           suite::Icon::Information, suite::Buttons::Ok);
    return true;
}

suite::BatchResult ConversionToolHost::runBatch(const QString& batchFile, int showMode)
{
    // Run_Batch leaves the arrow; a tool that was busy stays so.
    const bool busy = hub_.isBusy();
    const suite::BatchResult r = conv::Run_Batch(hub_, batchFile, QString(), showMode);
    if (busy)
        hub_.setBusy(true);
    return r;
}

bool ConversionToolHost::canShowEditor() const { return hub_.registry().hasWindow(conv::target::editor); }

void ConversionToolHost::showEditor() { hub_.registry().show(conv::target::editor); }

} // namespace sutools
