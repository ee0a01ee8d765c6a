/*
 * Converts SU files with 4-byte float samples to SU2 files with 16-bit integer samples, and back,
 * and runs the two dialog procedures that do this. Compression reads the sampling from the first
 * trace header, scans a spread of traces for the positive peak to propose a factor, and asks the
 * user for the factor. It then streams every trace through convertTraces with scaleSample.
 * Decompression skips the peak step and widens each integer to a float. Both procedures leave
 * SU_dt (set by chooseFile) and SU_Trace_Pos, Header_Bytes, Trace_Float and Trace_Int16 (set by
 * convertTraces) in Global_State.
 */
#include "conversion/hub/tools/SuCompression.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/ReplacementFile.h"
#include "common/SuFile.h"
#include "conversion/hub/Global.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/tools/HubTools.h"

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace conv {

namespace su2 {

QString compressedName(const QString& path)
{
    return suite::replaceTail(path, 2, QStringLiteral("SU2"));
}

QString decompressedName(const QString& path)
{
    return suite::replaceTail(path, 3, QStringLiteral("SU"));
}

std::optional<Sampling> readSampling(const QString& path, int sampleBytes, QString& error)
{
    const auto s = suite::readSuSampling(path, &error);
    if (!s)
        return std::nullopt;
    Sampling out;
    out.sampleBytes = sampleBytes;
    // An ns of 0 becomes 1024 before the sign check, so only a negative stored ns is refused. dt
    // is kept as stored; the 1000 default for dt is applied later, by chooseFile.
    out.ns = s->ns == 0 ? 1024 : s->ns;
    out.dt = s->dt;
    out.bytes = s->fileSize;
    if (out.ns < 0) {
        error = QStringLiteral("%1: not an SU file: ns = %2 in the first trace header").arg(path).arg(out.ns);
        return std::nullopt;
    }
    const qint64 length = out.traceLength();
    // The count is the file length over one trace, rounded half to even. With ns 500 and 4-byte
    // samples a trace is 2240 bytes, so 224000 bytes give 100 traces and 225120 bytes (100.5) also
    // give 100. A file shorter than half a trace rounds to 0 and is refused below.
    out.traces = static_cast<qint64>(suite::roundHalfEven(double(out.bytes) / double(length)));
    if (out.traces < 1) {
        error = QStringLiteral("%1: %2 bytes, no trace of %3 bytes (ns = %4) in it")
                    .arg(path)
                    .arg(out.bytes)
                    .arg(length)
                    .arg(out.ns);
        return std::nullopt;
    }
    return out;
}

std::vector<qint64> scanTraces(qint64 count)
{
    // Larger files are sampled more sparsely. 250 traces at step 50 give traces 1, 51, 101, 151
    // and 201; a count of 5 gives only trace 1; a count of 0 gives an empty list.
    const qint64 step = count < 100 ? 10 : count < 1000 ? 50 : 500;
    std::vector<qint64> traces;
    for (qint64 i = 1; i <= count; i += step)
        traces.push_back(i);
    return traces;
}

namespace {

QString traceReadError(const QString& path, qint64 k, qint64 offset, qint64 length, qint64 fileBytes)
{
    return QStringLiteral("%1: trace %2 could not be read (%3 bytes from byte %4; the file has %5 bytes)")
        .arg(path)
        .arg(k)
        .arg(length)
        .arg(offset)
        .arg(fileBytes);
}

// Copies the bit pattern instead of casting the pointer, so the byte buffer needs no float
// alignment.
float floatAt(const char* p)
{
    const quint32 bits = qFromLittleEndian<quint32>(p);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

// The inverse of floatAt: the float's bits are stored as a little-endian 32-bit word.
void putFloat(char* p, float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    qToLittleEndian<quint32>(bits, p);
}

} // namespace

std::optional<double> scanPeak(const QString& path, const Sampling& s, QString& error, qint64* lastOffset)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot be read (%2)").arg(path, in.errorString());
        return std::nullopt;
    }
    const qint64 length = s.traceLength();
    QByteArray samples(4 * qint64(s.ns), Qt::Uninitialized);
    // The peak starts at 0 and only larger samples replace it. Negative samples therefore never
    // count, and an all-negative or all-zero scan returns 0.
    double peak = 0;
    for (const qint64 k : scanTraces(s.traces)) {
        const qint64 offset = (k - 1) * length;
        // Seeking past the 240-byte header reads only the ns samples of each scanned trace. A
        // trace beyond the file end, as when the rounded count exceeds the whole traces present,
        // fails here with its offset and length.
        if (!in.seek(offset + suite::su::HeaderBytes) || !tools::readExactly(in, samples.data(), samples.size())) {
            error = traceReadError(path, k, offset, length, s.bytes);
            return std::nullopt;
        }
        // This is written after each successful read, so after a failure it holds the offset of
        // the previous trace read.
        if (lastOffset)
            *lastOffset = offset;
        for (int j = 0; j < s.ns; ++j) {
            const float v = floatAt(samples.constData() + 4 * j);
            if (v > peak)
                peak = v;
        }
    }
    return peak;
}

qint16 proposedFactor(double peak)
{
    if (peak == 0)
        return 0;
    // Aims at a scaled peak near 10000. Peak 2.5 gives 4000 and peak 0.5 gives 20000; peak 0.25
    // would give 40000, which is outside 16 bits, so 0 is proposed.
    return suite::roundToInt16(10000.0 / peak).value_or(0);
}

qint16 factorFromAnswer(const std::optional<QString>& answer, qint16 proposal)
{
    const double v = answer ? suite::readNumber(*answer) : 0.0;
    const qint16 factor = suite::roundToInt16(v).value_or(proposal);
    // A factor of 0 would zero every sample, so it becomes 1; a negative factor is kept. An answer
    // of 40000 falls back to the proposal, and a proposal of 0 from an all-zero scan ends as 1.
    return factor == 0 ? 1 : factor;
}

qint16 scaleSample(qint16 factor, float sample, bool& saturated)
{
    // the product of a 16-bit integer and a float is exact in double precision;
    // nearbyint rounds halves to even in the default rounding mode
    const double r = std::nearbyint(double(factor) * double(sample));
    // NaN fails both comparisons and takes the saturation path, returning 0. Factor 100 with
    // sample 327.68 gives 32768, one past the range, so 32767 is returned. Factor 1 with sample
    // 2.5 rounds to 2.
    if (r >= -32768.0 && r <= 32767.0)
        return static_cast<qint16>(r);
    saturated = true;
    if (std::isnan(r))
        return 0;
    return r > 0 ? 32767 : -32768;
}

namespace {

// The shared walk of both directions: reads `s.traces` traces of `input`,
// converts the samples of each with `convert` (input bytes -> output bytes)
// and writes header + converted samples to the replacement of `output`.
template <class Convert>
Result convertTraces(Global_State& g, const QString& input, const QString& output, const Sampling& s,
                     int outSampleBytes, Convert convert)
{
    Result r;
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("%1: cannot be read (%2)").arg(input, in.errorString());
        return r;
    }
    // Every early return below comes before commit, so an existing output file is replaced only
    // after all traces are written.
    suite::ReplacementFile out(output);
    if (!out.open(&r.error))
        return r;
    const qint64 inLength = s.traceLength();
    // Only the sample width changes. With ns 500, a 2240-byte input trace becomes 1240 bytes when
    // compressing, and the reverse when decompressing.
    const qint64 outLength = suite::su::HeaderBytes + qint64(outSampleBytes) * s.ns;
    QByteArray block(inLength, Qt::Uninitialized);
    QByteArray converted(outLength, Qt::Uninitialized);
    for (qint64 k = 1; k <= s.traces; ++k) {
        // Traces are read back to back from byte 0 with no seek. If the rounded count exceeds the
        // whole traces present, the last read comes up short and the run stops uncommitted.
        if (!tools::readExactly(in, block.data(), inLength)) {
            r.error = traceReadError(input, k, (k - 1) * inLength, inLength, s.bytes);
            return r;
        }
        g.SU_Trace_Pos = (k - 1) * inLength;
        // Headers are copied unchanged, so ns and dt read back from the output mean the same,
        // whatever the new sample width.
        std::memcpy(converted.data(), block.constData(), suite::su::HeaderBytes);
        convert(block.constData() + suite::su::HeaderBytes, converted.data() + suite::su::HeaderBytes);
        if (out.device().write(converted.constData(), outLength) != outLength) {
            r.error = out.device().errorString();
            return r;
        }
    }
    // The size is taken before commit, while the output device is still open.
    r.outputBytes = out.device().size();
    if (!out.commit(&r.error))
        return r;
    // the shared buffers hold the last trace
    g.Header_Bytes = converted.left(suite::su::HeaderBytes);
    g.Trace_Float.resize(size_t(s.ns));
    g.Trace_Int16.resize(size_t(s.ns));
    // The floats always come from the 4-byte side and the integers from the 2-byte side.
    // Compressing takes the floats from the input block; decompressing takes them from the output.
    const char* samples = (outSampleBytes == 2 ? block : converted).constData() + suite::su::HeaderBytes;
    const char* ints = (outSampleBytes == 2 ? converted : block).constData() + suite::su::HeaderBytes;
    for (int j = 0; j < s.ns; ++j) {
        g.Trace_Float[size_t(j)] = floatAt(samples + 4 * j);
        g.Trace_Int16[size_t(j)] = qFromLittleEndian<qint16>(ints + 2 * j);
    }
    r.traces = s.traces;
    r.ok = true;
    return r;
}

} // namespace

Result compress(Global_State& g, const QString& input, const QString& output, const Sampling& s, qint16 factor)
{
    qint64 saturated = 0;
    Result r = convertTraces(g, input, output, s, 2, [&](const char* in, char* out) {
        for (int j = 0; j < s.ns; ++j) {
            bool sat = false;
            qToLittleEndian<qint16>(scaleSample(factor, floatAt(in + 4 * j), sat), out + 2 * j);
            // Counts the samples scaleSample clamped across all traces; Command19_Click reports
            // the total.
            saturated += sat;
        }
    });
    r.saturated = saturated;
    return r;
}

Result decompress(Global_State& g, const QString& input, const QString& output, const Sampling& s)
{
    return convertTraces(g, input, output, s, 4, [&](const char* in, char* out) {
        for (int j = 0; j < s.ns; ++j)
            putFloat(out + 4 * j, float(qFromLittleEndian<qint16>(in + 2 * j)));
    });
}

QString ratioText(qint64 outputBytes, qint64 inputBytes)
{
    // Hundredths are truncated: 1240 bytes out of 2240 give 55, shown as .55. An input of 0 bytes
    // gives 0.
    const qint64 hundredths = inputBytes > 0 ? (outputBytes * 100) / inputBytes : 0;
    return suite::signedNumberText(double(hundredths) / 100.0);
}

} // namespace su2

// --- the procedures --------------------------------------------------------

namespace {

// The file a tool works on, and its sampling.
struct Chosen {
    QString input;
    su2::Sampling sampling;
};

// The shared dialog as both tools open it, and the chosen file's sampling;
// SU_dt is set (1000 for 0). std::nullopt when cancelled or refused (with a
// message).
std::optional<Chosen> chooseFile(Hub& hub, const QString& title, const QString& filter, const QString& pattern,
                                 int sampleBytes)
{
    const QString input = tools::showDialog(hub, {title, filter, pattern, hub.state().Work_Folder,
                                                  CmDialog2::Flag_FileMustExist, 1});
    // A cancelled dialog yields an empty path. A path that does not exist is dropped without any
    // message.
    if (input.isEmpty() || suite::FileExists(input) == 0)
        return std::nullopt;
    QString error;
    const auto s = su2::readSampling(input, sampleBytes, error);
    if (!s) {
        tools::showFailure(hub, error);
        return std::nullopt;
    }
    // dt 0 becomes 1000 only in the shared state; the returned Sampling keeps dt as stored.
    hub.state().SU_dt = static_cast<qint16>(s->dt == 0 ? 1000 : s->dt);
    return Chosen{input, *s};
}

} // namespace

void Command19_Click(Hub& hub)
{
    Global_State& g = hub.state();
    const auto chosen = chooseFile(hub, QStringLiteral("Visual_RASK File to compress selection"),
                                   QStringLiteral("Seismic Unix (SU)|*.SU|All files|*.*|"), QStringLiteral("*.SU"), 4);
    if (!chosen)
        return;
    const QString& input = chosen->input;
    const su2::Sampling& s = chosen->sampling;
    const QString output = su2::compressedName(input);
    QString error;
    std::optional<double> peak;
    {
        BusyPointer busy(hub);
        // The scan moves SU_Trace_Pos to each trace it reads; compress overwrites it afterwards.
        peak = su2::scanPeak(input, s, error, &g.SU_Trace_Pos);
    }
    if (!peak) {
        tools::showFailure(hub, error);
        return;
    }
    const qint16 proposal = su2::proposedFactor(*peak);
    const auto answer = hub.prompts().input(kMessageTitle, QStringLiteral("Enter the conversion factor"),
                                            suite::signedNumberText(proposal));
    // Cancelling the prompt gives no answer, which becomes factor 1, not the proposal.
    const qint16 factor = su2::factorFromAnswer(answer, proposal);
    su2::Result r;
    {
        BusyPointer busy(hub);
        r = su2::compress(g, input, output, s, factor);
    }
    if (!r.ok) {
        tools::showFailure(hub, r.error);
        return;
    }
    QString text = output + QStringLiteral(" has been recorded. Compression factor: ")
        + su2::ratioText(r.outputBytes, s.bytes);
    if (r.saturated > 0)
        text += tools::kCrLf
            + QStringLiteral("%1 samples were outside the 16-bit range after scaling and have been set to "
                             "the nearest 16-bit value.")
                  .arg(r.saturated);
    hub.prompts().message(kMessageTitle, text, suite::Icon::Information, suite::Buttons::Ok);
}

void Command21_Click(Hub& hub)
{
    const auto chosen = chooseFile(hub, QStringLiteral("Visual_RASK compressed File  selection"),
                                   QStringLiteral("Seismic Unix (SU2)|*.SU2|All files|*.*|"), QStringLiteral("*.SU2"), 2);
    if (!chosen)
        return;
    const QString output = su2::decompressedName(chosen->input);
    // The decompressed output is overwritten only after a yes; Command19_Click asks no such
    // question for its SU2 output.
    if (suite::FileExists(output)
        && !hub.prompts().yes(kMessageTitle, output + QStringLiteral(" already exists, overwrite ?")))
        return;
    su2::Result r;
    {
        BusyPointer busy(hub);
        r = su2::decompress(hub.state(), chosen->input, output, chosen->sampling);
    }
    if (!r.ok) {
        tools::showFailure(hub, r.error);
        return;
    }
    // Shows the new size and the SU2 size as byte counts rather than as a ratio.
    hub.prompts().message(kMessageTitle,
                          output + QStringLiteral(" has been recorded ") + suite::signedNumberText(double(r.outputBytes))
                              + QStringLiteral(" instead ") + suite::signedNumberText(double(chosen->sampling.bytes)),
                          suite::Icon::Information, suite::Buttons::Ok);
}

} // namespace conv
