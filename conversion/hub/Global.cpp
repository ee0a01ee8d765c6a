/*
 * Binds the suite's key filter and folder check to the hub's prompts and message title, and reads
 * header words of an SU file's leading traces into the shared Global_State. Read_SU_Geometry fills
 * ns, dt and the trace count, then hands off to Check_Record_Channels, which opens the file again
 * to test stacking and count channels per record. Each probe falls back to fixed defaults when a
 * field reads as 0.
 */
#include "conversion/hub/Global.h"

#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/SuFile.h"

#include <algorithm>

namespace conv {

using suite::Buttons;
using suite::Icon;

int Key_Filter(Hub& hub, int key, const QString& allowed, bool backspace)
{
    return suite::Key_Filter(key, allowed, backspace, hub.prompts());
}

void Check_Folder_Name(Hub& hub, const QString& path, QString& folder)
{
    suite::Check_Folder_Name(path, folder, hub.prompts(), kMessageTitle);
}

bool Read_SU_Sampling(Hub& hub, const QString& path)
{
    Global_State& g = hub.state();
    suite::SuFile f;
    const bool read = f.open(path);
    if (read) {
        g.SU_ns = f.ns();
        g.SU_dt = static_cast<qint16>(f.dt());
    } else {
        g.SU_ns = 1024;
    }
    // These guards run after either branch, so a readable file whose header holds 0 also gets the
    // defaults.
    if (g.SU_dt == 0)
        g.SU_dt = 1;
    if (g.SU_ns == 0)
        g.SU_ns = 1024;
    return read;
}

bool Read_SU_Geometry(Hub& hub, const QString& path)
{
    Global_State& g = hub.state();
    {
        suite::SuFile f;
        if (!f.open(path))
            return false;
        g.SU_ns = f.ns();
        g.SU_dt = static_cast<qint16>(f.dt());
        g.SU_ntr = static_cast<qint32>(qMin<qint64>(f.traceCount(), INT32_MAX));
    }
    qint16 stacked = 0;
    // This call also rewrites SU_ns and SU_Trace_Pos. The stacked result is not kept, and the
    // value returned is that of the second open.
    const bool read = Check_Record_Channels(hub, path, g.SU_ntr, g.Nb_Channels, stacked);
    // The fallback here is 1000, not the 1 of Read_SU_Sampling.
    if (g.SU_dt == 0)
        g.SU_dt = 1000;
    return read;
}

namespace {

// Traces read by the stack test: every one below 1000 traces, then one in 5,
// one in 50 from 5000 and one in 100 from 20000, counted from the first.
qint64 stackTestTraces(qint64 count)
{
    // Example: 5025 traces gives step 50 and 100.5, rounded half-even to 100; the loop below then
    // reads traces 1 to 100.
    const int step = count >= 20000 ? 100 : count >= 5000 ? 50 : count >= 1000 ? 5 : 1;
    return static_cast<qint64>(suite::roundHalfEven(double(count) / step));
}

} // namespace

bool Check_Record_Channels(Hub& hub, const QString& path, qint32& traceCount, qint16& channels,
                           qint16& stacked)
{
    Global_State& g = hub.state();
    // Both outputs are zeroed first, so a failed open returns with them at 0 while traceCount
    // keeps the caller's value.
    channels = 0;
    stacked = 0;
    suite::SuFile f;
    if (!f.open(path)) {
        hub.prompts().message(kMessageTitle, QStringLiteral("Cannot read the SU file ") + f.errorString(),
                              Icon::Critical, Buttons::Ok);
        return false;
    }
    // An unreadable fldr counts as 0; the warning does not stop the probe.
    if (f.readInt32(1, suite::su::Fldr).value_or(0) == 0)
        hub.prompts().message(kMessageTitle,
                              QStringLiteral("You must verify the Field Record Number (FLDR), this value is "
                                             "missing. Use HEADER UTILITY to renumber files"),
                              Icon::Critical, Buttons::Ok);
    g.SU_ns = f.ns();
    const qint64 count = f.traceCount();
    traceCount = static_cast<qint32>(qMin<qint64>(count, INT32_MAX));

    // Stack test: the largest nhs of the first traces.
    const qint64 n = stackTestTraces(count);
    int largestNhs = 0;
    for (qint64 k = 1; k <= n; ++k) {
        const auto nhs = f.readInt16(k, suite::su::Nhs);
        if (!nhs)
            break;
        g.SU_Trace_Pos = f.traceOffset(k);
        largestNhs = std::max<int>(largestNhs, *nhs);
    }
    // A stacked file returns here, before the file-name rule and the minimum of 3 below.
    if (largestNhs >= 2) {
        stacked = 2;
        channels = 0;
        return true;
    }

    // Channel scan: the leading run of increasing tracf. A tracf outside the
    // 16-bit range leaves the previous value in force.
    qint16 c = 0, first = 0;
    const qint64 scan = std::min<qint64>(150, count);
    for (qint64 i = 1; i <= scan; ++i) {
        const auto tracf = f.readInt32(i, suite::su::Tracf);
        if (!tracf)
            break;
        g.SU_Trace_Pos = f.traceOffset(i);
        if (*tracf >= -32768 && *tracf <= 32767)
            c = static_cast<qint16>(*tracf);
        if (i == 1)
            first = c;
        if (c > channels)
            channels = c;
        // Example: tracf 1,2,3,4,1 stops at the fifth trace with 0 channels. 1 to 24 then 1 breaks
        // at trace 25 on the drop, leaving 24.
        if (c == first && i == 5) {
            channels = 0;
            break;
        }
        if (c < channels)
            break;
    }
    f.close();

    const QString lower = path.toLower();
    // The name test overrides the scan. The check below then zeroes any count of 1 or 2.
    if (lower.contains(QLatin1String("sort")) || lower.contains(QLatin1String("nmo")))
        channels = 100;
    if (channels < 3)
        channels = 0;
    return true;
}

std::optional<double> Read_Key_Value(Hub& hub, QString& header, const QString& key)
{
    header = header.toUpper();
    const QString k = key.toUpper();
    const qsizetype at = k.isEmpty() ? -1 : header.indexOf(k);
    if (at < 0) {
        hub.prompts().beep();
        return std::nullopt;
    }
    QString digits;
    // Example: a 4-character key found at 10 scans positions 14 to 70 inclusive.
    const qsizetype last = at + 60;
    for (qsizetype i = at + k.size(); i <= last; ++i) {
        if (i >= header.size() || header[i] == QLatin1Char('\r') || header[i] == QLatin1Char('\n'))
            return suite::readNumber(digits);
        const QChar ch = header[i];
        if (ch.isDigit() && ch.unicode() < 128) {
            digits += ch;
        } else if (ch == QLatin1Char('.')) {
            digits += ch;
        } else if (ch == QLatin1Char('-') && digits.isEmpty() && i + 1 < header.size()
                   && (header[i + 1] == QLatin1Char('.')
                       || (header[i + 1].isDigit() && header[i + 1].unicode() < 128))) {
            digits += ch;
        }
    }
    // Digits gathered with no line end inside the window are discarded.
    return std::nullopt;
}

} // namespace conv
