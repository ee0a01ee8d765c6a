#include "conversion/hub/tools/RayfractTable.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/ReplacementFile.h"
#include "common/SuFile.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/Registry.h"
#include "conversion/hub/tools/HubTools.h"
#include "conversion/hub/tools/PickEdit.h"
#include "conversion/hub/tools/PickList.h"
#include "conversion/hub/tools/TextExports.h"

namespace conv {

namespace rayfract {

namespace {
constexpr int kShotStation = 228;
constexpr int kReceiverStation = 232;
} // namespace

QString heading()
{
    return QStringLiteral(
        "Shot Nr.;Shot Station #;Receiver Station #;First Break (seconds),Receiver elevation #, shot elevation #");
}

std::optional<double> elevationDivisor(qint16 scalel)
{
    switch (scalel) {
    case 0:
        return 1.0;
    case -1:
        return 10.0;
    case -2:
        return 100.0;
    case -3:
        return 1000.0;
    case -4:
        return 10000.0;
    default:
        return std::nullopt;
    }
}

double firstBreakSeconds(qint16 word, qint16 shiftMs)
{
    if (word <= 0)
        return -1.0;
    return word / 10000.0 + shiftMs / 1000.0;
}

QString tableLine(qint32 shot, const QByteArray& header, qint16 shiftMs, std::optional<double> divisor)
{
    const QString oneDecimal = QStringLiteral("###0.0");
    const QString shotStation = suite::formatNumber(suite::getInt32LE(header, kShotStation), oneDecimal);
    const QString receiverStation = suite::formatNumber(suite::getInt32LE(header, kReceiverStation), oneDecimal);
    // a trace that is not seismic carries -1 (written into the SU file too)
    const qint16 word = suite::getInt16LE(header, suite::su::Trid) > 1 ? qint16(-1)
                                                                       : suite::getInt16LE(header, suite::su::FirstBreak);
    const double pick = shotStation == receiverStation ? 0.0 : firstBreakSeconds(word, shiftMs);
    QString gelev, selev;
    if (divisor) {
        gelev = suite::formatNumber(suite::getInt32LE(header, suite::su::Gelev) / *divisor, oneDecimal);
        selev = suite::formatNumber(suite::getInt32LE(header, suite::su::Selev) / *divisor, oneDecimal);
    }
    QString line = QStringList{suite::formatNumber(shot, QStringLiteral("####0")), shotStation, receiverStation,
                               suite::formatNumber(pick, QStringLiteral("###0.0000")), gelev, selev}
                       .join(QLatin1Char(';'));
    line.remove(QLatin1Char(' '));
    return line + tools::kCrLf;
}

Result writeTable(Global_State& g, const QString& suPath, const QString& output, const Options& options)
{
    Result r;
    if (options.channels < 1 || options.step < 1) {
        r.error = QStringLiteral("%1 channels per shot, every %2 shots: nothing to export")
                      .arg(options.channels)
                      .arg(options.step);
        return r;
    }
    if (suite::sameFile(suPath, output)) {
        r.error = QStringLiteral("%1: the table would replace the SU file itself").arg(output);
        return r;
    }
    QByteArray text = (heading() + tools::kCrLf).toLatin1();
    fbp::WordChanges marks;
    {
        suite::SuFile f;
        if (!f.open(suPath)) {
            r.error = f.errorString();
            return r;
        }
        if (f.ns() < 1) {
            r.error = QStringLiteral("%1: not a plausible SU file: ns = %2 in the first trace header")
                          .arg(suPath)
                          .arg(f.ns());
            return r;
        }
        g.SU_ns = f.ns();
        g.SU_ntr = static_cast<qint32>(std::min<qint64>(f.traceCount(), INT32_MAX));
        const qint64 whole = f.fileSize() / f.traceLength();
        const qint64 records = static_cast<qint64>(suite::roundHalfEven(double(g.SU_ntr) / options.channels));
        const std::optional<double> divisor = elevationDivisor(f.readInt16(1, suite::su::Scalel).value_or(1));
        for (qint64 rec = 0; rec < records; rec += options.step) {
            ++r.records;
            for (qint64 c = 1; c <= options.channels; ++c) {
                const qint64 t = rec * options.channels + c;
                if (t > whole)
                    break;
                g.SU_Trace_Pos = f.traceOffset(t);
                const auto header = f.readHeader(t);
                if (!header) {
                    r.error = f.errorString();
                    return r;
                }
                if (suite::getInt16LE(*header, suite::su::Trid) > 1
                    && suite::getInt16LE(*header, suite::su::FirstBreak) != -1)
                    marks.emplace_back(t, qint16(-1));
                const qint32 shot = options.renumber ? qint32(r.records) : suite::getInt32LE(*header, suite::su::Fldr);
                text += tableLine(shot, *header, options.shiftMs, divisor).toLatin1();
                ++r.lines;
            }
        }
    }
    suite::ReplacementFile out(output);
    if (!out.open(&r.error))
        return r;
    if (out.device().write(text) != text.size()) {
        r.error = out.device().errorString();
        return r;
    }
    const fbp::EditResult marked = fbp::writeFirstBreaks(suPath, marks);
    if (!marked.ok) {
        r.error = marked.error;
        return r;
    }
    r.marked = marked.changed;
    if (!out.commit(&r.error))
        return r;
    r.ok = true;
    return r;
}

} // namespace rayfract

namespace {

// The output name: x.ASC beside the SU file, or another one when the user
// does not want it replaced; empty when the user gives up.
QString chooseOutput(Hub& hub, const QString& suPath)
{
    suite::Prompts& p = hub.prompts();
    const QString output = suite::replaceTail3(suPath, QStringLiteral(".ASC"));
    if (suite::FileExists(output) == 0
        || p.yes(kMessageTitle, output + QStringLiteral(" already exists, overwrite ?")))
        return output;
    const auto answer = p.input(kMessageTitle, QStringLiteral("Enter the new ASC file name "),
                                suite::replaceTail(output, 4, QStringLiteral("2.ASC")));
    if (!answer || answer->trimmed().isEmpty())
        return QString();
    if (suite::sameFile(*answer, suPath)) {
        p.message(kMessageTitle,
                  *answer + QStringLiteral(" is the SU file itself; the table needs a name of its own."),
                  suite::Icon::Critical);
        return QString();
    }
    return *answer;
}

} // namespace

void Commandp3_Click(Hub& hub)
{
    Global_State& g = hub.state();
    suite::Prompts& p = hub.prompts();
    const QString path = picklist::choosePickedFile(hub);
    if (path.isEmpty())
        return;
    const QString output = chooseOutput(hub, path);
    if (output.isEmpty())
        return;

    rayfract::Options o;
    for (;;) {
        const auto step = p.input(kMessageTitle,
                                  QStringLiteral("Enter 1 to use all shots, 2 every 2 shots, 3 every 3 shots..EXIT=99"),
                                  QStringLiteral("1"));
        if (!step)
            return;
        o.step = suite::roundToInt32(suite::readNumber(*step)).value_or(0);
        if (o.step == 99)
            return;
        if (o.step >= 1)
            break;
    }
    const auto shift = p.input(kMessageTitle, QStringLiteral("Enter optionaly a value (ms) to add to all FBP values "),
                               QStringLiteral("0"));
    o.shiftMs = shift ? suite::roundToInt16(suite::readNumber(*shift)).value_or(0) : 0;
    o.renumber = p.message(kMessageTitle, QStringLiteral("YES=Renumber FIELD records, NO= Keep FLDR header word"),
                           suite::Icon::None, suite::Buttons::YesNo)
        == suite::Answer::Yes;

    qint16 stacked = 0;
    if (!Calcul_Channel(hub, path, g.SU_ntr, g.Nb_Channels, stacked))
        return;
    const auto channels = p.input(kMessageTitle, QStringLiteral("Enter the number of channel per shot"),
                                  suite::signedNumberText(g.Nb_Channels));
    o.channels = channels ? suite::roundToInt16(suite::readNumber(*channels)).value_or(0) : 0;
    if (o.channels < 1)
        return;
    g.Nb_Channels = o.channels;

    rayfract::Result r;
    {
        BusyPointer busy(hub);
        r = rayfract::writeTable(g, path, output, o);
    }
    if (!r.ok) {
        tools::showFailure(hub, r.error);
        return;
    }
    g.Editor_File = output;
    if (hub.registry().hasWindow(target::editor))
        hub.registry().show(target::editor);
    p.message(kMessageTitle, QStringLiteral("ASC file for export to Rayfract have been written"),
              suite::Icon::Information);
}

} // namespace conv
