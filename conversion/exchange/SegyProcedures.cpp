#include "conversion/exchange/SegyProcedures.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "conversion/exchange/ConvertProcedures.h"
#include "conversion/exchange/ExchangeCommon.h"
#include "conversion/exchange/ExchangeScripts.h"
#include "conversion/exchange/SegySniff.h"
#include "conversion/hub/Global.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/RunBatch.h"
#include "conversion/hub/tools/HubTools.h"

#include <QFile>
#include <QFileInfo>

namespace conv {

using suite::Answer;
using suite::Buttons;
using suite::Icon;

namespace {

const QString kConversionProblem = QStringLiteral(" Conversion problem...verify parameters");

QString number(qint64 v)
{
    return QString::number(v);
}

// Copies the bytes of `from` from `offset` on into `to` (an existing file,
// replaced). False with *error when fewer than one byte follows `offset`.
bool copyTail(const QString& from, qint64 offset, const QString& to, QString* error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read (%2)").arg(from, in.errorString());
        return false;
    }
    if (in.size() <= offset) {
        *error = QStringLiteral("%1 holds %2 bytes: nothing follows its %3-byte reel header")
                     .arg(from)
                     .arg(in.size())
                     .arg(offset);
        return false;
    }
    QFile out(to);
    if (!in.seek(offset) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("%1 cannot be written (%2)").arg(to, out.errorString());
        return false;
    }
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty()) {
        if (out.write(block) != block.size()) {
            *error = QStringLiteral("%1 cannot be written (%2)").arg(to, out.errorString());
            return false;
        }
    }
    return true;
}

} // namespace

// What one conversion run needs, decided by the preparation.
struct SegyProcedures::Plan {
    int files = 0;
    bool append = false;      // the records go after the output's old content
    scripts::SegyRead read;
};

QString SegyProcedures::probeScript() { return programPath(QStringLiteral("tmp.sh")); }
QString SegyProcedures::probeOutput() { return programPath(QStringLiteral("tmp.su")); }
QString SegyProcedures::convertScript() { return programPath(QStringLiteral("convert.sh")); }
QString SegyProcedures::addScript() { return programPath(QStringLiteral("add.sh")); }
QString SegyProcedures::tempoFile() { return programPath(QStringLiteral("tempo.su")); }
QString SegyProcedures::testOutput() { return programPath(QStringLiteral("conv_test.su")); }

void SegyProcedures::removeProbeFiles()
{
    QFile::remove(probeScript());
    QFile::remove(probeOutput());
}

void SegyProcedures::show()
{
    if (refresh_)
        refresh_();
}

void SegyProcedures::failure(const QString& text)
{
    hub_.prompts().message(kMessageTitle, text, Icon::Critical, Buttons::Ok);
}

// --- record selection -----------------------------------------------------------

bool SegyProcedures::Command1_Click()
{
    if (refuseWhileRunning(hub_))
        return false;
    Global_State& g = hub_.state();
    tools::DialogSetup setup{QStringLiteral("SEG-Y file selection"), QStringLiteral("Record |*.sgy|All files|*.*|"),
                             QStringLiteral("*.sgy")};
    setup.initDir = g.Work_Folder;
    setup.flags = CmDialog2::Flag_MultiSelect;
    if (tools::showDialog(hub_, setup).isEmpty() || hub_.dialog().FileNames.isEmpty())
        return false;
    const QStringList chosen = hub_.dialog().FileNames;
    g.Input_File = chosen.front();
    const SegyBoxes before = b_;
    b_.List1 = chosen;
    b_.Text11 = number(chosen.size());
    b_.Text2 = proposedOutput(chosen.front(), 3, QStringLiteral("SU"));
    const QString r = chosen.size() == 1 ? chosen[0] : chosen[1];
    if (!sniffRecord(r, int(chosen.size()))) {
        b_ = before;
        return false;
    }
    return true;
}

bool SegyProcedures::sniffRecord(const QString& r, int records)
{
    Global_State& g = hub_.state();
    const SegySniff s = sniffSegyFile(r);
    if (s.refused) {
        failure(r + QStringLiteral(": ") + s.problem);
        return false;
    }
    qint64 ns = s.ns;
    qint64 count = s.traceCount;
    if (s.cut)
        hub_.prompts().message(kMessageTitle,
                               r + QStringLiteral(" does not hold a whole number of traces of ") + number(ns)
                                   + QStringLiteral(" samples: the record is cut or its headers are wrong"),
                               Icon::Warning, Buttons::Ok);
    if (s.traceDtBad)
        hub_.prompts().message(kMessageTitle,
                               r + QStringLiteral(": its first trace header gives the sample interval ")
                                   + number(s.words.traceDt)
                                   + QStringLiteral("; the SU traces will carry it, check dt after the conversion"),
                               Icon::Warning, Buttons::Ok);
    b_.Text4 = number(ns);
    b_.Text12 = number(s.dt);
    g.SU_dt = static_cast<qint16>(s.dt);
    b_.Text6 = QStringLiteral("1");
    b_.Text7 = QStringLiteral("0");
    b_.Text8 = number(s.endian);
    if (s.needsProbe) {
        if (s.endian == 0)
            hub_.prompts().message(kMessageTitle, r + QStringLiteral(" Bytes are swapped, endian must be set at zero"),
                                   Icon::Information, Buttons::Ok);
        int probed = 0;
        QString error;
        if (probe(r, s.endian, &probed, &error)) {
            ns = probed;
            b_.Text4 = number(ns);
            count = segyTraceCount(s.fileSize, s.dataStart, ns, s.sampleBytes);
        } else {
            failure(QStringLiteral("The byte-order probe of ") + r + QStringLiteral(" failed") + lineBreak(hub_) + error);
            b_.Text6 = QStringLiteral("0");
            b_.Text7 = QStringLiteral("1");
        }
    }
    g.SU_ntr = static_cast<qint32>(qMin<qint64>(count, INT32_MAX));
    b_.Text5 = number(count);
    b_.Text3 = number(count * records);
    return true;
}

bool SegyProcedures::probe(const QString& r, int endian, int* ns, QString* error)
{
    Global_State& g = hub_.state();
    Find_SU_Folder(hub_);
    g.Batch_File = probeScript();
    QFile::remove(probeOutput());
    const suite::BatchResult result =
        runScript(hub_, scripts::probe(g.SU_Folder, r, endian, probeOutput()), probeScript());
    if (!result.ok()) {
        *error = result.describe();
        return false;
    }
    QString why;
    const auto sampling = suite::readSuSampling(probeOutput(), &why);
    if (!sampling || sampling->ns < 1) {
        *error = sampling ? QStringLiteral("%1: its first trace has %2 samples").arg(probeOutput()).arg(sampling->ns)
                          : why;
        return false;
    }
    *ns = sampling->ns;
    return true;
}

// --- output name ------------------------------------------------------------------

void SegyProcedures::Command4_Click()
{
    tools::DialogSetup setup{QStringLiteral("SU File name selection"),
                             QStringLiteral("Seismic File |*.SU|All files|*.*|"), QStringLiteral("*.SU")};
    setup.initDir = QString();
    if (const QString name = tools::showDialog(hub_, setup, true); !name.isEmpty())
        b_.Text2 = name;
}

// --- conversion ---------------------------------------------------------------------

bool SegyProcedures::prepare(Plan& plan)
{
    Global_State& g = hub_.state();
    plan.files = int(b_.List1.size());
    g.Nb_Files = static_cast<qint16>(qMin(plan.files, 32767));
    if (b_.List1.isEmpty()) {
        failure(QStringLiteral("Select the SEG-Y records to convert first"));
        return false;
    }
    Find_SU_Folder(hub_);
    g.Output_File = b_.Text2;
    if (g.Output_File.trimmed().isEmpty())
        return false;
    bool replace = false;
    if (suite::FileExists(g.Output_File)) {
        if (hub_.prompts().yes(kMessageTitle, QStringLiteral("Outfile name already exists, kill this file ?"))) {
            replace = true;
        } else {
            const auto answer = hub_.prompts().input(QStringLiteral("Enter a new output file name"), QString(),
                                                     g.Output_File);
            if (!answer || answer->trimmed().isEmpty())
                return false;
            g.Output_File = *answer;
            QString shown = *answer;
            Replace_All(shown, QStringLiteral("//"), QStringLiteral("/"));
            b_.Text2 = shown;
        }
    }
    if (unusableOutputName(g.Output_File)) {
        failure(QStringLiteral("Output file ") + g.Output_File + QStringLiteral(" is not a valid file name !"));
        return false;
    }
    for (const QString& record : std::as_const(b_.List1) + QStringList{tempoFile()}) {
        if (suite::sameFile(record, g.Output_File)) {
            hub_.prompts().message(kApplicationTitle, QStringLiteral("Same Input / Output"));
            return false;
        }
    }
    const auto ns = boxInt16(b_.Text4);
    const auto trmin = boxInt32(b_.Text1);
    const auto trmax = boxInt32(b_.Text3);
    if (!ns || *ns < 0) {
        failure(QStringLiteral("Sample: ") + b_.Text4 + QStringLiteral(" samples per trace cannot be converted"));
        return false;
    }
    if (!trmin || !trmax) {
        failure(QStringLiteral("The trace range ") + b_.Text1 + QStringLiteral(" to ") + b_.Text3
                + QStringLiteral(" is out of range"));
        return false;
    }
    plan.read.ns = *ns;
    plan.read.trmin = *trmin;
    plan.read.trmax = *trmax;
    plan.read.conv = boxInt32(b_.Text6).value_or(0);
    plan.read.over = boxInt32(b_.Text7).value_or(0);
    plan.read.endian = boxInt32(b_.Text8).value_or(0);
    plan.append = false;
    if (!replace && suite::FileExists(g.Output_File)) {
        if (hub_.prompts().message(kMessageTitle,
                                   QStringLiteral("Output file name already exists, new file will be appended ?"),
                                   Icon::None, Buttons::OkCancel)
            != Answer::Ok)
            return false;
        plan.append = true;
    }
    return true;
}

bool SegyProcedures::recordTraces(const QString& record, const Plan& plan, qint64* traces, int* ns,
                                  QString* error) const
{
    QFile f(record);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read (%2)").arg(record, f.errorString());
        return false;
    }
    const qint64 size = f.size();
    const SegyWords w = segyWords(
        [&f](qint64 offset, qint64 n) { return f.seek(offset) ? f.read(n) : QByteArray(); }, size,
        plan.read.endian == 0 ? 0 : 1);
    const qint64 used = plan.read.ns != 0 ? plan.read.ns : w.binaryNs;
    if (used < 1 || used > kSegyMaxNs) {
        *error = QStringLiteral("%1: %2 samples per trace cannot be converted").arg(record).arg(used);
        return false;
    }
    const int bytes = knownSegyFormat(w.format) ? segySampleBytes(w.format) : 4;
    const qint64 start = kSegyReelBytes + kSegyTextBytes * w.extendedHeaders;
    const qint64 all = qMax<qint64>(0, size - start) / (240 + used * bytes);
    qint64 selected = all;
    if (plan.read.hasRange())
        selected = qMax<qint64>(0, qMin<qint64>(plan.read.trmax, all) - qMax<qint64>(1, plan.read.trmin) + 1);
    *traces = selected;
    *ns = int(used);
    return true;
}

void SegyProcedures::Command2_Click()
{
    if (refuseWhileRunning(hub_))
        return;
    BusyPointer busy(hub_);
    Plan plan;
    if (!prepare(plan))
        return;
    if (plan.files == 1 && !plan.append)
        convertOne(plan);
    else
        convertSeveral(plan);
}

bool SegyProcedures::convertOne(Plan& plan)
{
    Global_State& g = hub_.state();
    const QString lb = lineBreak(hub_);
    const QString record = b_.List1.front();
    if (!suite::FileExists(record)) {
        failure(record + QStringLiteral(" does not exist") + lb + kConversionProblem);
        return false;
    }
    qint64 traces = 0;
    int ns = 0;
    QString error;
    if (!recordTraces(record, plan, &traces, &ns, &error)) {
        failure(kConversionProblem + lb + error);
        return false;
    }
    PendingOutput out;
    if (!out.create(g.Output_File, false, &error)) {
        failure(kConversionProblem + lb + error);
        return false;
    }
    const suite::BatchResult r =
        runScript(hub_, scripts::oneRecord(suite::programFolder(), g.SU_Folder, record, plan.read, out.path()),
                  convertScript());
    if (!r.ok()) {
        failure(failureText(kConversionProblem + lb + record, r));
        return false;
    }
    if (!out.commit(checkSuOutput(out.path(), ns, traces, false, g.Output_File), &error)) {
        failure(kConversionProblem + lb + error);
        return false;
    }
    hub_.prompts().message(kMessageTitle, QStringLiteral(" Conversion OK"), Icon::Information, Buttons::Ok);
    return true;
}

bool SegyProcedures::convertSeveral(Plan& plan)
{
    Global_State& g = hub_.state();
    const QString lb = lineBreak(hub_);
    b_.progressMin = 1;
    b_.progressMax = plan.files;
    PendingOutput out;
    QString error;
    if (!out.create(g.Output_File, plan.append, &error)) {
        failure(kConversionProblem + lb + error);
        return false;
    }
    qint64 expected = out.size();
    const QString tempo = tempoFile();
    for (int n = 1; n <= plan.files; ++n) {
        b_.progressValue = n;
        b_.Text10 = QStringLiteral("Convert file ") + suite::signedNumberText(n);
        show();
        const QString record = b_.List1.value(n - 1);
        if (!suite::FileExists(record)) {
            hub_.prompts().message(kApplicationTitle, record + QStringLiteral(" does not exist, squip to next file"));
            continue;
        }
        qint64 traces = 0;
        int ns = 0;
        if (!recordTraces(record, plan, &traces, &ns, &error)) {
            failure(kConversionProblem + lb + error);
            return false;
        }
        QFile::remove(tempo);
        const suite::BatchResult r =
            runScript(hub_, scripts::severalRecords(g.SU_Folder, record, plan.read, tempo), convertScript());
        if (!r.ok()) {
            failure(failureText(kConversionProblem + lb + record, r));
            return false;
        }
        error = checkSuOutput(tempo, ns, traces, false, tempo + QStringLiteral(" (") + record + QLatin1Char(')'));
        if (!error.isEmpty()) {
            failure(kConversionProblem + lb + error);
            return false;
        }
        const suite::BatchResult add = runScript(hub_, scripts::addRecord(tempo, out.path(), b_.Check1), addScript());
        if (!add.ok()) {
            failure(failureText(kConversionProblem + lb + record, add));
            return false;
        }
        expected += traces * suite::suTraceLength(ns);
    }
    const qint64 size = out.size();
    if (const QString problem = checkLength(out.path(), expected, g.Output_File); !problem.isEmpty()) {
        failure(QStringLiteral(" You must check file and file size") + lb + problem);
        return false;
    }
    if (!out.commit(&error)) {
        failure(kConversionProblem + lb + error);
        return false;
    }
    hub_.prompts().timedMessage(kResultTitle,
                                g.Output_File + QStringLiteral(" has been recorded OK size:")
                                    + suite::signedNumberText(double(size)),
                                kResultBoxMs, Icon::Information);
    return true;
}

// --- quick conversion -------------------------------------------------------------

void SegyProcedures::Command3_Click()
{
    if (refuseWhileRunning(hub_))
        return;
    Global_State& g = hub_.state();
    const QString lb = lineBreak(hub_);
    hub_.prompts().message(kMessageTitle,
                           QStringLiteral(" This module remove the SEGY File Header (3200 + 400 bytes)  and swap all bytes"),
                           Icon::Information, Buttons::Ok);
    tools::DialogSetup setup{QStringLiteral("File to be splitted"), QStringLiteral("All files|*.*|"),
                             QStringLiteral("*.*")};
    setup.initDir = g.Work_Folder;
    setup.flags = CmDialog2::Flag_FileMustExist;
    setup.filterIndex = 1;
    const QString p = tools::showDialog(hub_, setup);
    if (p.isEmpty())
        return;
    if (p.size() < 5)
        return;
    const QString q = p.left(p.size() - 4) + QStringLiteral(".su");
    if (suite::sameFile(p, q)) {
        hub_.prompts().message(kApplicationTitle, QStringLiteral("Same Input / Output"));
        return;
    }
    BusyPointer busy(hub_);
    Find_SU_Folder(hub_);
    PendingOutput out;
    QString error;
    if (!out.create(q, false, &error) || !copyTail(p, kSegyReelBytes, out.path(), &error)) {
        failure(kConversionProblem + lb + error);
        return;
    }
    const suite::BatchResult r = runScript(hub_, scripts::quick(g.SU_Folder, p, out.path()), convertScript());
    if (!r.ok()) {
        failure(failureText(kConversionProblem + lb + p, r));
        return;
    }
    if (!out.commit(checkSuOutput(out.path(), -1, -1, true, q), &error)) {
        failure(kConversionProblem + lb + error);
        return;
    }
    hub_.prompts().message(kMessageTitle, q + QStringLiteral(" Conversion OK"), Icon::Information, Buttons::Ok);
}

// --- test ----------------------------------------------------------------------------

bool SegyProcedures::Command5_Click()
{
    if (refuseWhileRunning(hub_))
        return false;
    Global_State& g = hub_.state();
    const QString lb = lineBreak(hub_);
    const QString problem = QStringLiteral(" Conversion problem... modify ENDIAN, OVER or CONV parameters and re run");
    const QString t = testOutput();
    QFile::remove(t);
    if (b_.List1.isEmpty()) {
        failure(QStringLiteral("Select the SEG-Y records to convert first"));
        return false;
    }
    BusyPointer busy(hub_);
    const QString r = b_.List1.front();
    PendingOutput out;
    QString error;
    if (!out.create(t, false, &error)) {
        failure(problem + lb + error);
        return false;
    }
    const suite::BatchResult result =
        runScript(hub_,
                  scripts::test(suite::programFolder(), r, boxInt32(b_.Text6).value_or(0),
                                boxInt32(b_.Text7).value_or(0), boxInt32(b_.Text8).value_or(0), out.path()),
                  convertScript());
    if (!result.ok()) {
        failure(failureText(problem + lb + r, result));
        return false;
    }
    if (!out.commit(checkSuOutput(out.path(), -1, -1, true, t), &error)) {
        failure(problem + lb + error);
        return false;
    }
    return true;
}

void SegyProcedures::Info_Conversion()
{
    const QString lb = lineBreak(hub_);
    const char* const lines[] = {
        "SEG-Y to SEISMIC UNIX file conversion",
        "With this module you can convert many SEG-Y field record  ",
        "to an unique SU file. Many options are possible (see SU manual) ",
        "If you cannot use this module try with batch processing  ",
        "using SEGREAD tape=my.sgy >my.su .... ",
        "Try different option. The SGY file size must be ",
        "3600 + nb_traces *( 240 + (number_of_sample_per_trace * 4))",
        "SU file size = nb_traces *( 240 + (number_of_sample_per_trace * 4))",
    };
    QString text;
    for (const char* l : lines)
        text += QString::fromLatin1(l) + lb;
    hub_.prompts().message(kApplicationTitle, text, Icon::Information, Buttons::Ok);
}

} // namespace conv
