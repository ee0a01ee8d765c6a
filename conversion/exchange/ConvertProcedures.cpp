#include "conversion/exchange/ConvertProcedures.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "conversion/exchange/ExchangeCommon.h"
#include "conversion/exchange/ExchangeScripts.h"
#include "conversion/exchange/SegySniff.h"
#include "conversion/hub/Global.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/RunBatch.h"

#include <QFile>
#include <QFileInfo>

namespace conv {

using suite::Buttons;
using suite::Icon;

namespace {

const QString kKgsTitle = QStringLiteral("Enter Values not available in KGS header");
const QString kSuTitle = QStringLiteral("Enter Values not available in SU header");
const QString kFileConversionError = QStringLiteral("File conversion error");

qint32 clampTo32(qint64 v)
{
    return static_cast<qint32>(qBound(qint64(INT32_MIN), v, qint64(INT32_MAX)));
}

} // namespace

QString convertCaption(const QString& c)
{
    if (c == code::KGSI2SU)
        return QStringLiteral(" Conversion KGS Integers to SU ");
    if (c == code::KGS2SU)
        return QStringLiteral(" Conversion KGS-FPT to SU");
    if (c == code::SU2KGS)
        return QStringLiteral(" Conversion SU to KGS_FPT");
    if (c == code::SEGD2SU)
        return QStringLiteral(" Conversion SEG-D to SU ");
    if (c == code::SEGY2SU)
        return QStringLiteral(" Conversion SEG-Y to SU");
    if (c == code::SU2SEGY)
        return QStringLiteral(" Conversion SU to SEG-Y");
    return QString();
}

std::optional<InputChoice> inputChoiceFor(const QString& c)
{
    auto choice = [](const char* title, const char* label, const char* pattern, int cut, const char* ext) {
        InputChoice i;
        i.title = QString::fromLatin1(title);
        i.filter = QString::fromLatin1(label) + QLatin1Char('|') + QString::fromLatin1(pattern)
                   + QStringLiteral("|All files|*.*");
        i.preset = QString::fromLatin1(pattern);
        i.cut = cut;
        i.extension = QString::fromLatin1(ext);
        return i;
    };
    if (c == code::KGSI2SU)
        return choice("KGS Integer File selection", "KGS File ", "*.EVD", 3, "SU");
    if (c == code::KGS2SU)
        return choice("KGS File selection", "KGS File ", "*.DAT", 3, "SU");
    if (c == code::SU2KGS)
        return choice("SU File selection", "SU File ", "*.SU", 2, "DAT");
    if (c == code::SEGD2SU)
        return choice("SEG-D File selection", "SEG-D File ", "*.SGD", 3, "SU");
    if (c == code::SEGY2SU)
        return choice("SEG-Y File selection", "SEG-Y File ", "*.SGY", 3, "SU");
    if (c == code::SU2SEGY)
        return choice("SU File selection", "SU File ", "*.SU", 2, "SGY");
    return std::nullopt;
}

QString proposedOutput(const QString& name, int cut, const QString& extension)
{
    return name.left(qMax<qsizetype>(0, name.size() - cut)) + extension;
}

// ---------------------------------------------------------------------------

void ConvertProcedures::message(const QString& text)
{
    hub_.prompts().message(kApplicationTitle, text, Icon::None, Buttons::Ok);
}

void ConvertProcedures::resultBox()
{
    hub_.prompts().timedMessage(kResultTitle, QStringLiteral("Conversion OK"), kResultBoxMs, Icon::Information);
}

QString ConvertProcedures::batchFolder() const
{
    QString folder = hub_.state().Work_Folder;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder.isEmpty() ? suite::programFolder() : folder;
}

Outcome ConvertProcedures::run(const QString& c, const QString& input, const QString& output, bool littleEndian)
{
    if (c == code::SU2KGS)
        return Convert_SU_2_KGS(input, output);
    if (c == code::KGS2SU)
        return Convert_KGS_2_SU(input, output);
    if (c == code::SEGY2SU)
        return Convert_SEGY_2_SU(input, output, littleEndian);
    if (c == code::SU2SEGY)
        return Convert_SU_2_SEGY(input, output);
    if (c == code::KGSI2SU)
        return Convert_KGSI_2_SU(input, output);
    if (c == code::SEGD2SU)
        return Convert_SEGD_2_SU(input, output);
    return Outcome::Stopped;
}

bool ConvertProcedures::inputChecks(const QString& input, const QString& output, bool suToKgs)
{
    Global_State& g = hub_.state();
    g.Input_File = input;
    g.Output_File = output;
    if (input.isEmpty()) {
        message(QStringLiteral("File name missing"));
        return false;
    }
    if (FileExists(input) == 0) {
        message(QStringLiteral("Input file ") + input + QStringLiteral(" does not exist !"));
        return false;
    }
    QFile f(input);
    if (!f.open(QIODevice::ReadOnly)) {
        message(suToKgs ? kFileConversionError : QStringLiteral("Input file ") + input + QStringLiteral(" is empty !"));
        return false;
    }
    if (f.size() == 0) {
        message(QStringLiteral("Input file ") + input + QStringLiteral(" is empty !"));
        return false;
    }
    if (output == input || suite::sameFile(input, output)) {
        message(QStringLiteral("Same Input / Output"));
        return false;
    }
    if (output.trimmed().isEmpty()) {
        message(QStringLiteral("Output file name missing"));
        return false;
    }
    if (unusableOutputName(output)) {
        message(QStringLiteral("Output file ") + output + QStringLiteral(" is not a valid file name !"));
        return false;
    }
    return true;
}

std::optional<qint32> ConvertProcedures::askSourceDepth()
{
    const auto answer = hub_.prompts().input(kKgsTitle, QStringLiteral(" Source depth below surface"),
                                             QStringLiteral("1"));
    const auto depth = suite::roundToInt32(suite::readNumber(answer.value_or(QString())));
    if (!depth)
        message(QStringLiteral("Source depth ") + answer.value_or(QString()) + QStringLiteral(" is out of range"));
    return depth;
}

// --- KGS --------------------------------------------------------------------

Outcome ConvertProcedures::Convert_KGSI_2_SU(const QString& input, const QString& output)
{
    return kgsToSu(input, output, true);
}

Outcome ConvertProcedures::Convert_KGS_2_SU(const QString& input, const QString& output)
{
    return kgsToSu(input, output, false);
}

Outcome ConvertProcedures::kgsToSu(const QString& input, const QString& output, bool integer)
{
    if (!inputChecks(input, output))
        return Outcome::Stopped;
    Global_State& g = hub_.state();
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly)) {
        message(kFileConversionError + lineBreak(hub_) + input + QStringLiteral(": ") + in.errorString());
        return Outcome::Stopped;
    }
    if (!integer)
        Read_SU_Sampling(hub_, input);
    QString error;
    const QByteArray head = in.read(kgs::kHeaderBytes);
    const auto layout = integer ? kgs::integerLayout(head, in.size(), &error) : kgs::floatLayout(head, in.size(), &error);
    if (!layout) {
        message(QStringLiteral("Input file ") + input + QStringLiteral(": ") + error);
        return Outcome::Stopped;
    }
    if (integer)
        g.Nb_Channels = layout->channels;
    g.SU_ns = layout->ns;
    g.SU_ntr = clampTo32(layout->traceCount);
    const auto depth = askSourceDepth();
    if (!depth)
        return Outcome::Stopped;
    const bool written = suite::rewriteFile(
        output,
        [&](QIODevice& out, QString& why) {
            if (!in.seek(0)) {
                why = in.errorString();
                return false;
            }
            return integer ? kgs::integerToSu(in, out, *layout, *depth, progress_, &why)
                           : kgs::floatToSu(in, out, *layout, *depth, progress_, &why);
        },
        &error);
    if (!written) {
        message(kFileConversionError + lineBreak(hub_) + error);
        return Outcome::Stopped;
    }
    g.SU_Trace_Pos = suite::suTraceOffset(layout->traceCount, layout->ns);
    resultBox();
    return Outcome::Closed;
}

Outcome ConvertProcedures::Convert_SU_2_KGS(const QString& input, const QString& output)
{
    if (!inputChecks(input, output, true))
        return Outcome::Stopped;
    Global_State& g = hub_.state();
    const QString lb = lineBreak(hub_);
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly)) {
        message(kFileConversionError + lb + input + QStringLiteral(": ") + in.errorString());
        return Outcome::Stopped;
    }
    // The shared SU probe: a big-endian input would convert to garbage.
    const suite::SuProbe probe = suite::probeSuFile(input);
    if (probe.verdict == suite::SuProbe::Verdict::BigEndian) {
        message(kFileConversionError + lb + probe.refusal(suite::DtUse::NotNeeded));
        return Outcome::Stopped;
    }
    Read_SU_Sampling(hub_, input);
    QString error;
    const auto layout = kgs::floatLayout(in.read(kgs::kHeaderBytes), in.size(), &error);
    if (!layout) {
        message(kFileConversionError + lb + input + QStringLiteral(": ") + error);
        return Outcome::Stopped;
    }
    g.SU_ntr = clampTo32(layout->traceCount);
    qint16 stacked = 0;
    Check_Record_Channels(hub_, input, g.SU_ntr, g.Nb_Channels, stacked);

    auto ask = [&](const QString& prompt, const QString& preset) -> std::optional<qint16> {
        const auto answer = hub_.prompts().input(kSuTitle, prompt, preset);
        const auto v = suite::roundToInt16(suite::readNumber(answer.value_or(QString())));
        if (!v)
            message(kFileConversionError + lb + QStringLiteral("the answer ") + answer.value_or(QString())
                    + QStringLiteral(" does not fit a 16-bit word"));
        return v;
    };
    kgs::Answers answers;
    if (g.Nb_Channels == 0) {
        const auto type = ask(QStringLiteral(" Data type: 0 = raw field; 1 = CDP gather") + lb
                                  + QStringLiteral("2 = CDP stacked; 3 = trace number index") + lb
                                  + QStringLiteral("4 = Velocity Scan") + lb,
                              QStringLiteral("2"));
        if (!type)
            return Outcome::Stopped;
        answers.dataType = *type;
    }
    const auto record = ask(QStringLiteral("Trace-header word of record number for this data set:") + lb
                                + QStringLiteral("8   = common recording charnel number   12 = common depth point") + lb
                                + QStringLiteral("19 = common offset          86 = commun receiver station number") + lb
                                + QStringLiteral("87 = common source station number   92 = common source sequence number")
                                + lb,
                            QStringLiteral("12"));
    if (!record)
        return Outcome::Stopped;
    const auto trace = ask(QStringLiteral("Trace-header word of trace number within each record") + lb
                               + QStringLiteral("0   = input order of seismic data to be sorted ") + lb,
                           QStringLiteral("0"));
    if (!trace)
        return Outcome::Stopped;
    const auto direction = ask(QStringLiteral(" Trace direction 1=ascending -1= descending"), QStringLiteral("1"));
    if (!direction)
        return Outcome::Stopped;
    answers.recordWord = *record;
    answers.traceWord = *trace;
    answers.direction = *direction;

    Read_SU_Sampling(hub_, input);
    const bool written = suite::rewriteFile(
        output,
        [&](QIODevice& out, QString& why) {
            return kgs::suToFloat(in, out, *layout, answers, g.Nb_Channels, progress_, &why);
        },
        &error);
    if (!written) {
        message(kFileConversionError + lb + error);
        return Outcome::Stopped;
    }
    g.SU_Trace_Pos = suite::suTraceOffset(layout->traceCount, layout->ns);
    resultBox();
    return Outcome::Closed;
}

// --- module batches -----------------------------------------------------------

Outcome ConvertProcedures::Convert_SEGD_2_SU(const QString& input, const QString& output)
{
    if (!inputChecks(input, output))
        return Outcome::Stopped;
    return moduleToSu(QStringLiteral("SEGDREAD error"), QStringLiteral("SEGDREAD error"), true, false);
}

Outcome ConvertProcedures::Convert_SEGY_2_SU(const QString& input, const QString& output, bool littleEndian)
{
    if (!inputChecks(input, output))
        return Outcome::Stopped;
    return moduleToSu(QStringLiteral("SEGYREAD error"),
                      QStringLiteral("Unable to shell application:") + batchFolder() + QStringLiteral("/convert.sh"),
                      false, littleEndian);
}

Outcome ConvertProcedures::moduleToSu(const QString& failure, const QString& startFailure, bool segd,
                                      bool littleEndian)
{
    Global_State& g = hub_.state();
    const QString lb = lineBreak(hub_);
    if (refuseWhileRunning(hub_))
        return Outcome::Stopped;
    Find_SU_Folder(hub_);
    const QString folder = batchFolder();
    const QString script = folder + QStringLiteral("/convert.sh");
    PendingOutput out;
    QString error;
    if (!out.create(g.Output_File, false, &error)) {
        message(failure + lb + error);
        return Outcome::Stopped;
    }
    const suite::BatchScript s = segd ? scripts::segdToSu(g.SU_Folder, g.Input_File, out.path())
                                      : scripts::segyToSu(g.SU_Folder, g.Input_File, littleEndian, out.path());
    const suite::BatchResult r = runScript(hub_, s, script, folder);
    if (!r.started) {
        message(startFailure + lb + r.startError);
        return Outcome::Stopped;
    }
    if (!r.ok()) {
        message(failureText(failure, r));
        return Outcome::Stopped;
    }
    if (!out.commit(checkSuOutput(out.path(), -1, -1, true, g.Output_File), &error)) {
        message(failure + lb + error);
        return Outcome::Stopped;
    }
    hub_.prompts().message(kApplicationTitle, g.Output_File + QStringLiteral(" Conversion OK"), Icon::Information,
                           Buttons::Ok);
    return Outcome::Done;
}

Outcome ConvertProcedures::Convert_SU_2_SEGY(const QString& input, const QString& output)
{
    if (!inputChecks(input, output))
        return Outcome::Stopped;
    Global_State& g = hub_.state();
    const QString lb = lineBreak(hub_);
    if (refuseWhileRunning(hub_))
        return Outcome::Stopped;
    const bool read = Read_SU_Geometry(hub_, input);
    const qint64 size = QFileInfo(input).size();
    if (!read || g.SU_ns < 1 || size % suite::suTraceLength(g.SU_ns) != 0) {
        message(QStringLiteral("Input file ") + input + QStringLiteral(" is not an SU file of whole traces !"));
        return Outcome::Stopped;
    }
    Find_SU_Folder(hub_);
    const QString folder = batchFolder();
    const QString script = folder + QStringLiteral("/convert.sh");
    // The lines as they read with the output's own name, shown before anything runs.
    const suite::BatchScript shown = scripts::suToSegy(g.SU_Folder, folder, input, g.SU_ns, g.SU_dt, output);
    hub_.prompts().message(kApplicationTitle, shown.lines().join(lb), Icon::None, Buttons::Ok);

    PendingOutput out;
    QString error;
    if (!out.create(output, false, &error)) {
        message(QStringLiteral("Unable to convert ") + input + lb + error);
        return Outcome::Stopped;
    }
    const suite::BatchResult r =
        runScript(hub_, scripts::suToSegy(g.SU_Folder, folder, input, g.SU_ns, g.SU_dt, out.path()), script, folder);
    if (!r.started) {
        message(QStringLiteral("Unable to shell application:") + script + lb + r.startError);
        return Outcome::Stopped;
    }
    if (!r.ok()) {
        message(failureText(QStringLiteral("Unable to convert ") + input, r));
        return Outcome::Stopped;
    }
    const qint64 expected = kSegyReelBytes + size;
    if (!out.commit(checkLength(out.path(), expected, output), &error)) {
        message(QStringLiteral("Unable to convert ") + input + lb + error);
        return Outcome::Stopped;
    }
    resultBox();
    return Outcome::Closed;
}

} // namespace conv
