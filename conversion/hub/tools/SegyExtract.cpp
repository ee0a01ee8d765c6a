#include "conversion/hub/tools/SegyExtract.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/ReplacementFile.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/tools/HubTools.h"

#include <QFile>

namespace conv {

namespace segyx {

qint64 extractSize(qint64 traces, qint64 ns)
{
    return kFileHeaderBytes + traces * (240 + 4 * ns);
}

Result extract(const QString& input, const QString& output, qint64 traces, qint64 ns)
{
    Result r;
    if (traces < 1 || ns < 1) {
        r.error = QStringLiteral("%1 traces of %2 samples: nothing to extract").arg(traces).arg(ns);
        return r;
    }
    if (suite::sameFile(input, output)) {
        r.error = QStringLiteral("%1: the output file is the input file").arg(output);
        return r;
    }
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("%1: cannot be read (%2)").arg(input, in.errorString());
        return r;
    }
    const qint64 size = in.size();
    if (size < kFileHeaderBytes) {
        r.error = QStringLiteral("%1: %2 bytes, shorter than the %3-byte SEG-Y file header")
                      .arg(input)
                      .arg(size)
                      .arg(kFileHeaderBytes);
        return r;
    }
    const qint64 length = 240 + 4 * ns;
    r.traces = std::min(traces, (size - kFileHeaderBytes) / length);
    r.shortInput = r.traces < traces;
    r.bytes = extractSize(r.traces, ns);
    suite::ReplacementFile out(output);
    if (!out.open(&r.error) || !suite::copyBytes(in, out.device(), r.bytes, &r.error) || !out.commit(&r.error))
        return r;
    r.ok = true;
    return r;
}

} // namespace segyx

namespace {

// The shared dialog as the extraction opens it; the chosen path, or empty
// when cancelled or shorter than 7 characters.
QString chooseSegy(Hub& hub, bool save)
{
    const QString path = tools::showDialog(hub,
                                           {QStringLiteral("SEG-Y file selection"),
                                            QStringLiteral("SEG-Y file (SGY)|*.SGY|All files|*.*|"),
                                            QStringLiteral("*.SGY"), QString(),
                                            save ? 0 : int(CmDialog2::Flag_FileMustExist), 1},
                                           save);
    return path.size() < 7 ? QString() : path;
}

} // namespace

void Command11_Click(Hub& hub)
{
    suite::Prompts& p = hub.prompts();
    const QString intro = QStringLiteral("You can extract some traces from any SEG-Y file with this module") + tools::kCrLf
        + QStringLiteral("in order to perform conversion test or other operations") + tools::kCrLf
        + QStringLiteral("You must input the number of traces  to extract and the number of samples/trace")
        + tools::kCrLf + QStringLiteral("Now select a SEG-Y file");
    if (p.message(kMessageTitle, intro, suite::Icon::Information, suite::Buttons::OkCancel) != suite::Answer::Ok)
        return;
    const QString input = chooseSegy(hub, false);
    if (input.isEmpty())
        return;
    p.message(kMessageTitle, QStringLiteral("Select an output SEG-Y file"), suite::Icon::Information);
    const QString output = chooseSegy(hub, true);
    if (output.isEmpty())
        return;
    const QString title = QStringLiteral("SEG-Y file extractor");
    const auto n = p.input(title, QStringLiteral(" How many traces would you extract from ") + input, QStringLiteral("120"));
    const qint32 traces = n ? suite::roundToInt32(suite::readNumber(*n)).value_or(0) : 0;
    if (traces == 0)
        return;
    const auto samples = p.input(title, QStringLiteral(" How many samples per trace in ") + input, QStringLiteral("1024"));
    const qint16 ns = samples ? suite::roundToInt16(suite::readNumber(*samples)).value_or(0) : 0;
    if (ns == 0)
        return;
    segyx::Result r;
    {
        BusyPointer busy(hub);
        r = segyx::extract(input, output, traces, ns);
    }
    if (!r.ok) {
        tools::showFailure(hub, r.error);
        return;
    }
    QString text = output + QStringLiteral(" has been recorded");
    if (r.shortInput)
        text += tools::kCrLf
            + QStringLiteral("%1 holds only %2 whole traces of %3 samples: the file header and %2 traces "
                             "(%4 bytes) have been copied.")
                  .arg(input)
                  .arg(r.traces)
                  .arg(ns)
                  .arg(r.bytes);
    p.message(kMessageTitle, text, suite::Icon::Information);
}

} // namespace conv
