/*
 * Converts an SU file to SEG-Y. convert checks the input file and output name, turns the window's
 * boxes into segywrite parameters and runs the generated script into a pending output. That output
 * is committed only when its length matches the traces segywrite should have taken. traceMaximum
 * reads an SU file's first header to give its trace count as text and stores SU_dt in the hub
 * state. info shows the parameter help.
 */
#include "conversion/exchange/SuToSegyProcedures.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "conversion/exchange/ExchangeCommon.h"
#include "conversion/exchange/ExchangeScripts.h"
#include "conversion/exchange/SegySniff.h"
#include "conversion/hub/Hub.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace conv {

using suite::Buttons;
using suite::Icon;

namespace {

// A box value for the script: empty stays empty (the module's default),
// anything else is its number.
QString boxValue(const QString& text)
{
    // A blank box passes an empty value so the script leaves that parameter to the module.
    if (text.trimmed().isEmpty())
        return QString();
    // The number is rounded and clamped to ±9e18 before the qint64 cast, so the cast stays in
    // range.
    const double v = suite::roundHalfEven(suite::readNumber(text));
    return QString::number(qint64(qBound(-9.0e18, v, 9.0e18)));
}

} // namespace

std::optional<QString> SuToSegyProcedures::traceMaximum(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Fewer than 118 bytes gives no value, since ns and dt are read from this block.
    const QByteArray head = f.read(118);
    if (head.size() < 118)
        return std::nullopt;
    const int ns = suite::getInt16LE(head, suite::su::Ns);
    // SU_dt is stored before the length check, so it changes even when no count is returned.
    hub_.state().SU_dt = suite::getInt16LE(head, suite::su::Dt);
    const qint64 length = suite::suTraceLength(ns);
    if (length <= 0)
        return std::nullopt;
    // The quotient is not rounded, so a file of partial traces gives a fractional count.
    return suite::plainNumberText(double(f.size()) / double(length));
}

void SuToSegyProcedures::problem(const QString& detail)
{
    hub_.prompts().message(kMessageTitle,
                           QStringLiteral(" Conversion problem...verify parameters") + lineBreak(hub_) + detail,
                           Icon::Critical, Buttons::Ok);
}

bool SuToSegyProcedures::convert(const QString& input, const QString& output, const SegyWriteBoxes& boxes)
{
    Global_State& g = hub_.state();
    // With no input file in the hub state, convert returns false without any message.
    if (g.Input_File.isEmpty())
        return false;
    if (refuseWhileRunning(hub_))
        return false;
    QString why;
    const auto sampling = suite::readSuSampling(input, &why);
    if (!suite::FileExists(input)) {
        hub_.prompts().message(kApplicationTitle, QStringLiteral("Input file ") + input + QStringLiteral(" does not exist !"));
        return false;
    }
    if (!sampling) {   // unreadable, or big-endian
        hub_.prompts().message(kApplicationTitle, why);
        return false;
    }
    const qint64 length = suite::suTraceLength(sampling->ns);
    // The ns check comes first, so the modulo is never evaluated with a trace length built from ns
    // below 1.
    if (sampling->ns < 1 || sampling->fileSize % length != 0) {
        hub_.prompts().message(kApplicationTitle,
                               QStringLiteral("Input file ") + input + QStringLiteral(" is not an SU file of whole traces !"));
        return false;
    }
    if (unusableOutputName(output)) {
        hub_.prompts().message(kApplicationTitle,
                               QStringLiteral("Output file ") + output + QStringLiteral(" is not a valid file name !"));
        return false;
    }
    if (suite::sameFile(input, output)) {
        hub_.prompts().message(kApplicationTitle, QStringLiteral("Same Input / Output"));
        return false;
    }
    // If the user declines to replace an existing output, convert stops without a further message.
    if (suite::FileExists(output)
        && !hub_.prompts().yes(kMessageTitle, output + QStringLiteral(" already exists, delete this file ?")))
        return false;

    scripts::SegyWrite p;
    p.conv = boxValue(boxes.Text6);
    p.trmin = boxValue(boxes.Text3);
    p.trmax = boxValue(boxes.Text4);
    p.endian = boxValue(boxes.Text8);
    p.buffer = boxValue(boxes.Text5);
    p.errmax = boxValue(boxes.Text7);

    // The busy pointer is held until convert returns, on every path.
    BusyPointer busy(hub_);
    PendingOutput out;
    QString error;
    if (!out.create(output, false, &error)) {
        problem(error);
        return false;
    }
    // The script writes to the pending output's temporary path, not to `output`.
    const suite::BatchResult r =
        runScript(hub_, scripts::suToSegyWindow(suite::programFolder(), input, out.path(), p),
                  programPath(QStringLiteral("convert.sh")));
    if (!r.ok()) {
        problem(r.describe());
        return false;
    }
    // The traces segywrite takes: trmin to trmax of the input, 1-based.
    const qint64 count = sampling->fileSize / length;
    // For example, with 100 input traces, trmin 10 and trmax blank, n is 100 - 10 + 1 = 91, so
    // 3600 + 91·length bytes are expected. A trmin past the last trace gives n = 0, and then only
    // the reel header is expected.
    const qint64 first = p.trmin.isEmpty() ? 1 : p.trmin.toLongLong();
    const qint64 last = p.trmax.isEmpty() ? std::numeric_limits<qint64>::max() : p.trmax.toLongLong();
    const qint64 n = qMax<qint64>(0, qMin(last, count) - first + 1);
    const qint64 expected = kSegyReelBytes + n * length;
    // The length check decides whether the pending output is committed. A mismatch or a failed
    // commit is reported through problem().
    if (!out.commit(checkLength(out.path(), expected, output), &error)) {
        problem(error);
        return false;
    }
    hub_.prompts().message(kMessageTitle, QStringLiteral(" Conversion OK"), Icon::Information, Buttons::Ok);
    return true;
}

void SuToSegyProcedures::info()
{
    const char* const lines[] = {
        "Optional parameter:",
        "",
        " buff=1 for buffered device (9-track reel tape drive)",
        " buff=0 possibly useful for 8mm EXABYTE drive",
        " conv=1 =0 dont convert to IBM format",
        " trmin=1 first trace to write",
        " trmax=INT_MAX  last trace to write",
        " endian=1   =0 for little-endian machines (PCs, DEC,etc...)",
        " errmax=0   allowable number of consecutive tape IO errors",
    };
    QString text;
    for (const char* l : lines)
        text += QString::fromLatin1(l) + QStringLiteral("\r\n");
    hub_.prompts().message(kMessageTitle, text, Icon::Information, Buttons::Ok);
}

} // namespace conv
