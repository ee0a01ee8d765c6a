#include "conversion/sutools/Resize.h"

#include "common/NumberText.h"
#include "common/SuFile.h"

#include <QFile>

namespace sutools {

std::optional<ResizeScan> scanResize(const QString& path, QString* error)
{
    suite::SuFile f;
    if (!openSuInput(path, f, error))
        return std::nullopt;
    ResizeScan s;
    s.ns = f.ns();
    s.dt = f.dt();
    s.traces = f.traceCount();
    const qint64 length = f.traceLength();
    const qint64 whole = f.fileSize() / length;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 cannot be read (%2)").arg(path, in.errorString());
        return std::nullopt;
    }
    // Headers only: read 16 bytes at tracf and 4 at ns of every trace.
    QByteArray header(suite::su::HeaderBytes, Qt::Uninitialized);
    for (qint64 k = 1; k <= whole; ++k) {
        if (!in.seek((k - 1) * length) || in.read(header.data(), suite::su::HeaderBytes) != suite::su::HeaderBytes) {
            if (error)
                *error = QStringLiteral("%1: trace %2 cannot be read").arg(path).arg(k);
            return std::nullopt;
        }
        const int ns = suite::getInt16LE(header, suite::su::Ns);
        const int dt = suite::getInt16LE(header, suite::su::Dt);
        const qint32 tracf = suite::getInt32LE(header, suite::su::Tracf);
        if (ns != s.ns || dt != s.dt) {
            ++s.inconsistent;
            if (s.problems.size() < kMaxProblems) {
                if (ns != s.ns)
                    s.problems << QStringLiteral("Trace %1: Number of Samples per trace must be constant ! (%2, not %3)")
                                      .arg(k).arg(ns).arg(s.ns);
                else
                    s.problems << QStringLiteral("Trace %1: Sample rate must be constant ! (%2, not %3)")
                                      .arg(k).arg(dt).arg(s.dt);
            }
        }
        if (tracf > s.channels)
            s.channels = tracf;
    }
    return s;
}

QString scanMessage(const ResizeScan& scan)
{
    if (scan.inconsistent == 0)
        return QString();
    QString text = scan.problems.join(QLatin1Char('\n'));
    if (scan.inconsistent > scan.problems.size())
        text += QStringLiteral("\n... %1 traces in all").arg(scan.inconsistent);
    return text;
}

double newRecordingTime(const QString& sampleRateText, const QString& samplesText)
{
    const auto a = suite::roundToInt16(suite::readNumber(sampleRateText));
    const auto b = suite::roundToInt16(suite::readNumber(samplesText));
    return double(a.value_or(0)) / 1000.0 * double(b.value_or(0));
}

ResizeBatch resizeBatch(const ResizeRequest& q)
{
    using suite::ModuleCall;
    ResizeBatch b;
    suite::BatchScript s(q.moduleFolder);
    switch (q.tab) {
    case ResizeTab::FileInfo:
        b.error = QStringLiteral("Choose the Time adjustment, Sample rate change or Channel selection tab first");
        return b;
    case ResizeTab::Time: {
        const double t = suite::readNumber(q.timeText) / 1000.0;
        s.module(ModuleCall(QStringLiteral("suwind")).input(q.input).output(q.output)
                     .param(QStringLiteral("tmin"), 0).param(QStringLiteral("tmax"), t));
        b.doneText = QStringLiteral("Time has been changed for file ");
        break;
    }
    case ResizeTab::SampleRate: {
        QString nt = q.newSamplesText;
        nt.remove(QLatin1Char(' '));
        bool ok = false;
        const int n = nt.toInt(&ok);
        if (!ok || n < 1 || n > 32767) {
            b.error = QStringLiteral("New number of samples/trace must be a whole number from 1 to 32767");
            return b;
        }
        const double dt = suite::readNumber(q.newRateText) / 1000000.0;
        s.module(ModuleCall(QStringLiteral("suresamp")).input(q.input).output(q.output)
                     .param(QStringLiteral("nt"), n).param(QStringLiteral("dt"), dt));
        b.doneText = QStringLiteral("Trace length has been changed for file ");
        break;
    }
    case ResizeTab::Channels: {
        // A box without a number leaves that bound out (an empty value).
        const auto bound = [](const QString& text) {
            const auto v = suite::leadingNumber(text);
            return v ? suite::plainNumberText(*v) : QString();
        };
        s.module(ModuleCall(QStringLiteral("suwind")).param(QStringLiteral("key"), QStringLiteral("tracf"))
                     .input(q.input).output(q.output)
                     .param(QStringLiteral("min"), bound(q.firstChannelText))
                     .param(QStringLiteral("max"), bound(q.lastChannelText)));
        b.doneText = QStringLiteral("Channels have been changed for file ");
        break;
    }
    }
    b.script = s;
    return b;
}

} // namespace sutools
