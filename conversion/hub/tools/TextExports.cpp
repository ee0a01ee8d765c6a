/*
 * Exports the samples of an SU file as text in three layouts, and works out a file's channel count
 * and whether it holds stacked data. Each dialog procedure reads the sampling into Global_State,
 * corrects the requested range against the trace count, and runs one writer under a WindowProgress
 * that the Tick yields to. Writers read through SuFile and buffer text in TextOut, which writes a
 * replacement file committed only at the end. Writers set SU_Trace_Pos and Trace_Float from the
 * last trace they read.
 */
#include "conversion/hub/tools/TextExports.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/ReplacementFile.h"
#include "common/SuFile.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/tools/HubTools.h"

#include <QtEndian>

#include <cstring>

namespace conv {

namespace text {

std::optional<ChannelCount> countChannels(const QString& path, QString& error)
{
    suite::SuFile f;
    if (!f.open(path)) {
        error = f.errorString();
        return std::nullopt;
    }
    ChannelCount c;
    c.ns = f.ns();
    c.dt = f.dt();
    if (c.ns < 1) {
        error = QStringLiteral("%1: not a plausible SU file: ns = %2 in the first trace header").arg(path).arg(c.ns);
        return std::nullopt;
    }
    c.traces = f.traceCount();

    // stacked data: the fold of the first quarter of the traces
    const qint64 quarter = static_cast<qint64>(suite::roundHalfEven(double(c.traces) / 4.0));
    int fold = 0;
    for (qint64 k = 1; k <= quarter; ++k) {
        const auto nhs = f.readInt16(k, suite::su::Nhs);
        // A read failure ends the scan with the fold found so far; the call does not fail.
        if (!nhs)
            break;
        c.lastOffset = f.traceOffset(k);
        fold = std::max<int>(fold, *nhs);
    }
    // For stacked data, channels stays 0 and lastOffset points at the last trace scanned in the
    // quarter.
    if (fold >= 2) {
        c.type = 2;
        return c;
    }

    // channels: the rise of tracf over the first record
    for (qint64 k = 1; k <= c.traces; ++k) {
        const auto tracf = f.readInt32(k, suite::su::Tracf);
        if (!tracf)
            break;
        c.lastOffset = f.traceOffset(k);
        // tracf rises through one field record and falls at the next: 1, 2 … 48, 1 gives 48. A
        // repeated value neither raises nor stops the count. A value above 32767 is skipped
        // without stopping.
        if (*tracf > c.channels && *tracf <= 32767)
            c.channels = static_cast<qint16>(*tracf);
        else if (*tracf < c.channels)
            break;
    }
    // One channel, or none found, is reported as 0.
    if (c.channels < 2)
        c.channels = 0;
    return c;
}

Range correctRange(qint64 first, qint64 last, qint64 count)
{
    // For example, first 50 and last 10 with 1200 traces give 10..50; first 0 and last 5000 give
    // 1..1200. A first past count leaves last below first, and size() is then 0.
    if (last < first)
        std::swap(first, last);
    return {std::max<qint64>(first, 1), std::min(last, count)};
}

QString exponentText(float v)
{
    return suite::formatNumber(double(v), QStringLiteral("0.00000000E+00"));
}

QString xyzLine(qint32 cdp, qint64 j, int dt, float sample)
{
    // j is 1-based and time runs negative: with dt 2000, sample 1 lies at -2 and sample 3 at -6.
    return suite::printZoneLine({suite::zoneNumber(cdp), suite::zoneNumber(-double(j) * dt / 1000.0),
                                 suite::zoneNumber(sample, suite::Precision::Single)});
}

QString traceFileName(const QString& path, qint64 i, qint64 count)
{
    int width = 2;
    qint64 power = 100;
    // width gains one digit each time count passes the next power of ten. For 250 traces, width is
    // 3 and power 1000, so trace 7 comes from 1007 and is named 007.
    while (count > power) {
        ++width;
        power *= 10;
    }
    // Adding power before taking the right digits zero-pads i. An i equal to power, such as 100 of
    // 100, wraps to 00.
    const QString digits = QString::number(power + i).right(width);
    return suite::replaceTail(path, 2, digits);
}

namespace {

// A text output written in blocks to the replacement of its file.
class TextOut {
public:
    explicit TextOut(const QString& path) : file_(path) {}
    bool open(QString& error) { return file_.open(&error); }
    void add(const QString& text)
    {
        buffer_ += text.toLatin1();
    }
    bool flush(QString& error, bool force = false)
    {
        // Unless forced, text stays buffered until it reaches 1 MiB (1 << 20 bytes), so callers
        // can flush after every trace cheaply.
        if (!force && buffer_.size() < (1 << 20))
            return true;
        if (file_.device().write(buffer_) != buffer_.size()) {
            error = file_.device().errorString();
            return false;
        }
        buffer_.clear();
        return true;
    }
    // The remainder is forced out first; if that write fails, the replacement is not committed.
    bool commit(QString& error) { return flush(error, true) && file_.commit(&error); }

private:
    suite::ReplacementFile file_;
    QByteArray buffer_;
};

bool openSu(suite::SuFile& f, const QString& path, QString& error)
{
    if (!f.open(path)) {
        error = f.errorString();
        return false;
    }
    // Every writer applies the same check as countChannels and refuses a first header whose ns is
    // below 1.
    if (f.ns() < 1) {
        error = QStringLiteral("%1: not a plausible SU file: ns = %2 in the first trace header").arg(path).arg(f.ns());
        return false;
    }
    return true;
}

void tock(const Tick& tick)
{
    // An empty Tick, which is the writers' default, is skipped; calling an empty std::function
    // would throw bad_function_call.
    if (tick)
        tick();
}

} // namespace

ExportResult writeXyz(Global_State& g, const QString& path, const QString& output, Range range, const Tick& tick)
{
    ExportResult r;
    suite::SuFile f;
    TextOut out(output);
    if (!openSu(f, path, r.error) || !out.open(r.error))
        return r;
    for (qint64 k = range.first; k <= range.last; ++k) {
        // The position is set before the reads, so after a failure it names the trace that failed.
        g.SU_Trace_Pos = f.traceOffset(k);
        const auto cdp = f.readInt32(k, suite::su::Cdp);
        if (!cdp || !f.readSamples(k, g.Trace_Float)) {
            r.error = f.errorString();
            return r;
        }
        for (size_t j = 0; j < g.Trace_Float.size(); ++j)
            out.add(xyzLine(*cdp, qint64(j) + 1, f.dt(), g.Trace_Float[j]));
        // Flushing after each trace bounds the buffer to about 1 MiB plus one trace of lines.
        if (!out.flush(r.error))
            return r;
        tock(tick);
    }
    if (!out.commit(r.error))
        return r;
    r.files << output;
    r.ok = true;
    return r;
}

ExportResult writeColumns(Global_State& g, const QString& path, const QString& output, Range range, const Tick& tick)
{
    ExportResult r;
    suite::SuFile f;
    TextOut out(output);
    if (!openSu(f, path, r.error) || !out.open(r.error))
        return r;
    const qint64 ns = f.ns();
    const qint64 traces = range.size();
    // The samples of every trace of the range, read once; a range too large
    // for memory is done in slices of samples (each trace read once a slice).
    constexpr qint64 kBudget = qint64(1) << 26;   // floats held at once
    // The budget is 2^26 floats (256 MiB). With 1000 traces a slice takes 67108 samples per trace,
    // clamped to ns, which usually means one pass. With 200000 traces a slice is 335 samples, and
    // each trace is re-read once per slice. An empty range uses ns.
    const qint64 slice = traces > 0 ? std::clamp<qint64>(kBudget / traces, 1, ns) : ns;
    std::vector<float> block;
    for (qint64 j0 = 0; j0 < ns; j0 += slice) {
        const qint64 n = std::min(slice, ns - j0);
        // block is sample-major (index j × traces + t), so each output row is a contiguous run
        // over the traces.
        block.resize(size_t(n * traces));
        for (qint64 t = 0; t < traces; ++t) {
            const qint64 k = range.first + t;
            g.SU_Trace_Pos = f.traceOffset(k);
            // Only the slice's n samples are read, starting 4 × j0 bytes past the header.
            const qint64 offset = f.traceOffset(k) + suite::su::HeaderBytes + 4 * j0;
            const auto bytes = f.readRaw(offset, 4 * n);
            if (!bytes) {
                r.error = QStringLiteral("Trace %1: %2").arg(k).arg(f.errorString());
                return r;
            }
            for (qint64 j = 0; j < n; ++j) {
                // The little-endian bit pattern is copied straight into the float slot, with no
                // numeric conversion.
                const quint32 bits = qFromLittleEndian<quint32>(bytes->constData() + 4 * j);
                std::memcpy(&block[size_t(j * traces + t)], &bits, 4);
            }
            tock(tick);
        }
        for (qint64 j = 0; j < n; ++j) {
            for (qint64 t = 0; t < traces; ++t)
                out.add(exponentText(block[size_t(j * traces + t)]) + QLatin1Char(','));
            out.add(tools::kCrLf);
            if (!out.flush(r.error))
                return r;
            tock(tick);
        }
    }
    // Slices never hold a whole trace, so Trace_Float is read separately. SU_Trace_Pos is already
    // at range.last, the last trace of the final slice.
    if (traces > 0 && !f.readSamples(range.last, g.Trace_Float)) {
        r.error = f.errorString();
        return r;
    }
    if (!out.commit(r.error))
        return r;
    r.files << output;
    r.ok = true;
    return r;
}

ExportResult writeTraceFiles(Global_State& g, const QString& path, Range range, const Tick& tick)
{
    ExportResult r;
    suite::SuFile f;
    if (!openSu(f, path, r.error))
        return r;
    for (qint64 k = range.first; k <= range.last; ++k) {
        g.SU_Trace_Pos = f.traceOffset(k);
        if (!f.readSamples(k, g.Trace_Float)) {
            r.error = f.errorString();
            return r;
        }
        // Names count from 1 within the range, not by trace number: traces 11..20 of x.SU become
        // x.01 … x.10.
        const QString name = traceFileName(path, k - range.first + 1, range.size());
        // Each file is committed before the next trace is read, so after a failure the files
        // already written remain and are listed in r.files.
        TextOut out(name);
        if (!out.open(r.error))
            return r;
        for (const float v : g.Trace_Float)
            out.add(exponentText(v) + tools::kCrLf);
        if (!out.commit(r.error))
            return r;
        r.files << name;
        tock(tick);
    }
    r.ok = true;
    return r;
}

} // namespace text

// --- the procedures --------------------------------------------------------

bool Calcul_Channel(Hub& hub, const QString& fichier, qint32& Traces, qint16& Channel, qint16& Type_Data)
{
    Global_State& g = hub.state();
    // These are cleared before anything is read, while Traces is left unchanged on failure.
    Channel = 0;
    Type_Data = 0;
    QString error;
    const auto c = text::countChannels(fichier, error);
    if (!c) {
        hub.prompts().message(kMessageTitle, error, suite::Icon::Critical);
        return false;
    }
    g.SU_ns = c->ns;
    g.SU_dt = static_cast<qint16>(c->dt);
    g.SU_Trace_Pos = c->lastOffset;
    // Clamped so the rounded count fits the 32-bit out parameter.
    Traces = static_cast<qint32>(std::min<qint64>(c->traces, INT32_MAX));
    Channel = c->channels;
    Type_Data = c->type;
    return true;
}

namespace {

// The open dialog of Convert_2_X_Y_Z and su2Ascii; the path, or empty.
QString chooseExport(Hub& hub)
{
    return tools::showDialog(hub, {QStringLiteral("SU file to export "), QStringLiteral("SU files|*.SU|"),
                                   hub.state().Current_File});
}

// The first and last trace boxes, answers taken as 32-bit (or 16-bit) whole
// numbers and corrected to the file; std::nullopt when one is cancelled.
std::optional<text::Range> askRange(Hub& hub, const QString& firstPrompt, const QString& lastPrompt,
                                    const QString& lastDefault, qint64 count, bool sixteenBits)
{
    const auto value = [&](const QString& answer) -> qint64 {
        const double v = suite::readNumber(answer);
        // An answer out of range, or with no number, becomes 0. For the first box, correctRange
        // raises 0 to 1. For the last box, 0 is swapped with the first: first 5 and last 0 give
        // 1..5.
        return sixteenBits ? suite::roundToInt16(v).value_or(0) : suite::roundToInt32(v).value_or(0);
    };
    const auto first = hub.prompts().input(kMessageTitle, firstPrompt, QStringLiteral("1"));
    if (!first)
        return std::nullopt;
    const auto last = hub.prompts().input(kMessageTitle, lastPrompt, lastDefault);
    if (!last)
        return std::nullopt;
    return text::correctRange(value(*first), value(*last), count);
}

// Opens an SU file for an export and sets SU_ns, SU_dt and SU_ntr; false
// (after a message naming it) when it cannot be read.
bool readSampling(Hub& hub, const QString& path)
{
    Global_State& g = hub.state();
    QString error;
    const auto s = suite::readSuSampling(path, &error);
    // A readable file with ns below 1 gets its own message; an unreadable file shows the reader's
    // error.
    if (!s || s->ns < 1) {
        if (s)
            error = QStringLiteral("%1: not a plausible SU file: ns = %2 in the first trace header").arg(path).arg(s->ns);
        tools::showFailure(hub, error);
        return false;
    }
    g.SU_ns = s->ns;
    g.SU_dt = static_cast<qint16>(s->dt);
    g.SU_ntr = static_cast<qint32>(std::min<qint64>(s->traceCount, INT32_MAX));
    return true;
}

// Runs an export with the window kept alive, then reports it.
void runExport(Hub& hub, const std::function<text::ExportResult(const text::Tick&)>& run, const QString& done)
{
    text::ExportResult r;
    {
        tools::WindowProgress progress(hub);
        // The progress object exists only for the run, so the closing message appears after it is
        // gone.
        r = run([&progress] { progress.yield(); });
    }
    if (!r.ok) {
        tools::showFailure(hub, r.error);
        return;
    }
    hub.prompts().message(kMessageTitle, done, suite::Icon::Information);
}

// Convert_2_X_Y_Z and su2Ascii: question, dialog, range, export.
void exportToText(Hub& hub, const QString& question,
                  text::ExportResult (*write)(Global_State&, const QString&, const QString&, text::Range, const text::Tick&))
{
    Global_State& g = hub.state();
    if (!hub.prompts().yes(kMessageTitle, question))
        return;
    const QString path = chooseExport(hub);
    if (path.isEmpty() || !readSampling(hub, path))
        return;
    // Both exports derive the same .txt path from the input, so one export's output replaces the
    // other's.
    const QString output = suite::replaceTail3(path, QStringLiteral(".txt"));
    const auto range = askRange(hub, QStringLiteral("First trace to export"), QStringLiteral("Last trace to export"),
                                QString::number(g.SU_ntr), g.SU_ntr, false);
    if (!range)
        return;
    // The corrected range is stored, not the typed one.
    g.First_Trace = static_cast<qint32>(range->first);
    g.Last_Trace = static_cast<qint32>(range->last);
    runExport(hub, [&](const text::Tick& tick) { return write(g, path, output, *range, tick); },
              output + QStringLiteral(" has been recorded"));
}

} // namespace

void Convert_2_X_Y_Z(Hub& hub)
{
    exportToText(hub,
                 QStringLiteral("Use this module to export to a text file TIME(Ms) / CDP / AMPLITUDE . Continue ? "
                                "This file can be edited using any spread sheet "),
                 &text::writeXyz);
}

void su2Ascii(Hub& hub)
{
    exportToText(hub,
                 QStringLiteral("This module allow you to export data (amplitudes) from any SU file to a text file. "
                                "Continue ? This file can be edited using any spread sheet "),
                 &text::writeColumns);
}

void su2ascii2(Hub& hub)
{
    Global_State& g = hub.state();
    if (hub.prompts().message(kMessageTitle,
                              QStringLiteral(" This module writes one file per channel in ASCII format of the "
                                             "current data  "),
                              suite::Icon::None, suite::Buttons::OkCancel)
        != suite::Answer::Ok)
        return;
    const QString chosen = tools::showDialog(hub, {QStringLiteral("Seismic Unix File selection"),
                                                   QStringLiteral("SU File |*.SU|All files|*.*|"), QStringLiteral("*.SU"),
                                                   g.Work_Folder});
    if (chosen.isEmpty())
        return;
    g.Current_File = chosen;
    qint16 stacked = 0;
    // Calcul_Channel writes the trace count into SU_ntr and the channel count into Nb_Channels.
    if (!Calcul_Channel(hub, g.Current_File, g.SU_ntr, g.Nb_Channels, stacked))
        return;
    const QString path = g.Current_File;
    // The range selects traces up to SU_ntr, using 16-bit answers. The default last is
    // Nb_Channels, which spans one field record. When it is 0 (stacked or single-channel data),
    // the swap in correctRange yields 1..1.
    const auto range = askRange(hub, QStringLiteral("First channel to print"), QStringLiteral("Last channel to print"),
                                suite::signedNumberText(g.Nb_Channels), g.SU_ntr, true);
    if (!range)
        return;
    runExport(hub, [&](const text::Tick& tick) { return text::writeTraceFiles(g, path, *range, tick); },
              QStringLiteral("Conversion OK"));
}

} // namespace conv
