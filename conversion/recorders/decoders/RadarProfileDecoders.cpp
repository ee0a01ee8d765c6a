// The radar profiles: EKKO DT1, RAMAC and GSSI DZT, and the DZT file header.
#include "conversion/recorders/decoders/RadarDecoders.h"

#include "common/NumberText.h"
#include "common/SuFile.h"

#include <QIODevice>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace rec {

namespace {

// Every trace number must fit the 32-bit tracl, tracr, tracf and cdp words, which are written as
// qint32(i).
constexpr qint64 kMaxTraces = std::numeric_limits<qint32>::max();
// Traces are read in chunks of about this many bytes.
constexpr qint64 kChunkBytes = qint64(4) << 20;

// e = spacing x (i - 1) rounded, halves to even, for the whole profile within
// a 32-bit word; nothing fits for a spacing that is no number.
std::optional<DecodeError> checkSpacing(const ProfileParams& p, const char* word)
{
    // The last trace has the largest |spacing × (i − 1)|, so checking it covers every trace:
    // spacing 0.25 over 1000 traces gives 249.75, which rounds to 250.
    const double last = suite::roundHalfEven(p.spacing * double(p.traces - 1));
    // A NaN or infinite spacing is refused here, so position() only casts finite values that fit
    // 32 bits once check has passed.
    if (std::isfinite(p.spacing) && std::fabs(last) <= double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return DecodeError{failure::DoesNotFit,
                       QStringLiteral("trace spacing %1: %2 of trace %3 does not fit a 32-bit word")
                           .arg(suite::plainNumberText(p.spacing), QLatin1String(word))
                           .arg(p.traces)};
}

// Used for DT1 sx and for RAMAC ep, offset, sx and gx. Spacing 0.5 gives 0 for trace 2 (0.5 rounds
// to even) and 2 for trace 4 (1.5 rounds to 2).
qint32 position(const ProfileParams& p, qint64 i)
{
    return qint32(suite::roundHalfEven(p.spacing * double(i - 1)));
}

} // namespace

// ---------------------------------------------------------------- profiles

void ProfileDecoder::convert(const char* raw, qint64 count, const ProfileParams&, float* out) const
{
    // The default reads little-endian signed 16-bit words, as DT1 and RAMAC store them; DztDecoder
    // overrides it.
    for (qint64 k = 0; k < count; ++k)
        out[k] = float(qFromLittleEndian<qint16>(raw + 2 * k));
}

std::optional<DecodeError> ProfileDecoder::check(const ProfileParams& p) const
{
    if (p.traces < 1 || p.traces > kMaxTraces)
        return DecodeError{failure::BadParameter,
                           QStringLiteral("%1 traces (1 to %2 can be converted)").arg(p.traces).arg(kMaxTraces)};
    // ns goes into the 16-bit ns word, which sets the 32767 ceiling.
    if (p.samples < 1 || p.samples > 32767)
        return DecodeError{failure::DoesNotFit,
                           QStringLiteral("%1 samples per trace (1 to 32767 fit the SU header)").arg(p.samples)};
    // At least one sample must remain: r = ns − 1 leaves a one-sample trace.
    if (p.timeZero < 0 || p.timeZero >= p.samples)
        return DecodeError{failure::BadParameter, QStringLiteral("time zero at sample %1 of %2 (0 to %3 can be removed)")
                                                      .arg(p.timeZero)
                                                      .arg(p.samples)
                                                      .arg(p.samples - 1)};
    return std::nullopt;
}

// The bytes needed end at the last trace's samples, not at the end of its block. DT1 with ns 512
// and 10 traces needs 9 × 1152 + 128 + 1024 = 11520.
qint64 ProfileDecoder::needed(const ProfileParams& p) const
{
    const ProfileLayout l = layout(p);
    return l.sampleOffset(p.traces) + qint64(p.samples) * l.width;
}

DecodeResult ProfileDecoder::decode(QIODevice& in, const ProfileParams& p, TraceSink& sink,
                                    const std::function<void(qint64)>& progress) const
{
    DecodeResult r;
    // check runs first, so layout(), the size test and the allocations below only see valid counts
    // and widths.
    if ((r.error = check(p)))
        return r;
    const ProfileLayout l = layout(p);
    const qint64 ns = p.samples;
    // ns 512 with r 20 keeps 492 samples per trace, read from 40 bytes further into each trace.
    const qint64 n = ns - p.timeZero;
    const qint64 need = needed(p);
    const qint64 have = in.size();
    const auto layoutText = [&] {
        return QStringLiteral("%1 traces of %2 samples of %3 bytes").arg(p.traces).arg(ns).arg(l.width);
    };
    // The whole file size is compared before any read, so a short file fails with both sizes
    // instead of failing partway through writing traces.
    if (auto shortFile = checkSize(need, have, layoutText())) {
        r.error = shortFile;
        return r;
    }
    if (!in.seek(l.start)) {
        r.error = DecodeError{failure::NotWritable, QStringLiteral("cannot be read (%1)").arg(in.errorString())};
        return r;
    }
    // whole blocks, several at a time; the last trace's block may end with its samples
    const qint64 perChunk = qMax<qint64>(1, kChunkBytes / l.stride);
    std::vector<char> chunk;
    std::vector<float> samples(static_cast<size_t>(n));
    for (qint64 first = 1; first <= p.traces; first += perChunk) {
        const qint64 last = qMin(p.traces, first + perChunk - 1);
        // The chunk holds full blocks for every trace but its last, and the last only up to its
        // final sample: for 3640 DT1 traces that is 3639 × 1152 + 128 + 1024 = 4193280 bytes.
        const qint64 want = (last - first) * l.stride + l.lead + ns * l.width;
        chunk.resize(size_t(want));
        qint64 got = 0;
        // read may return fewer bytes than asked for, so the loop runs until the chunk is full or
        // the device returns 0 or −1.
        while (got < want) {
            const qint64 k = in.read(chunk.data() + got, want - got);
            if (k <= 0)
                break;
            got += k;
        }
        if (got < want) {
            // The end byte reported is the chunk's file position plus the bytes read, since the
            // chunk starts at the block of trace first.
            r.error = DecodeError{failure::ShortFile,
                                  QStringLiteral("the data end at byte %1, %2 bytes are needed for %3")
                                      .arg(l.start + (first - 1) * l.stride + got)
                                      .arg(need)
                                      .arg(layoutText())};
            return r;
        }
        // the next chunk starts where its first block does
        if (last < p.traces && l.stride > l.lead + ns * l.width
            && !in.seek(l.start + last * l.stride)) {
            r.error = DecodeError{failure::NotWritable, QStringLiteral("cannot be read (%1)").arg(in.errorString())};
            return r;
        }
        for (qint64 i = first; i <= last; ++i) {
            // progress is called before trace i is converted and written, so it counts traces
            // started, from 1.
            if (progress)
                progress(i);
            // Skips the time-zero samples: output sample k is raw sample k + r of the trace.
            const char* raw = chunk.data() + (i - first) * l.stride + l.lead + qint64(p.timeZero) * l.width;
            convert(raw, n, p, samples.data());
            // A sink that refuses stops the decode at once, and r.traces keeps the number already
            // written.
            if (!sink.put(traceHeader(words(p, i)), samples)) {
                r.error = sinkFailed();
                return r;
            }
            ++r.traces;
        }
    }
    return r;
}

// ---------------------------------------------------------------- DT1

ProfileLayout Dt1Decoder::layout(const ProfileParams& p) const
{
    // The 128-byte trace header counts as lead, so stride = 128 + 2 ns.
    return ProfileLayout{0, kTraceHeader, kTraceHeader + 2 * qint64(p.samples), 2};
}

std::optional<DecodeError> Dt1Decoder::check(const ProfileParams& p) const
{
    if (auto e = ProfileDecoder::check(p))
        return e;
    return checkSpacing(p, "sx");
}

TraceWords Dt1Decoder::words(const ProfileParams& p, qint64 i) const
{
    TraceWords w;
    w.tracl = w.tracr = w.tracf = w.cdp = qint32(i);
    w.fldr = 1;
    w.nhs = kRadarTraceMark;
    w.duse = 1;
    w.sx = position(p, i);
    // ns − r fits 16 bits because check has bounded ns to 32767 and r to 0 .. ns − 1.
    w.ns = qint16(p.samples - p.timeZero);
    w.dt = p.interval;
    return w;
}

// ---------------------------------------------------------------- RAMAC

ProfileLayout RamacDecoder::layout(const ProfileParams& p) const
{
    return ProfileLayout{0, 0, 2 * qint64(p.samples), 2};
}

std::optional<DecodeError> RamacDecoder::check(const ProfileParams& p) const
{
    if (auto e = ProfileDecoder::check(p))
        return e;
    return checkSpacing(p, "ep, offset, sx and gx");
}

TraceWords RamacDecoder::words(const ProfileParams& p, qint64 i) const
{
    TraceWords w;
    const qint32 e = position(p, i);
    w.tracl = w.tracr = w.tracf = w.cdp = w.cdpt = qint32(i);
    w.fldr = 1;
    w.ep = w.offset = w.sx = w.gx = e;
    // RAMAC sets nvs to 0 in place of the default 1, and trid keeps its default of 1.
    w.nvs = 0;
    w.nhs = kRadarTraceMark;
    w.duse = 0;
    w.scalco = 1;
    w.ns = qint16(p.samples - p.timeZero);
    w.dt = p.interval;
    // An invalid stamp leaves year, day, hour and minute at 0.
    stampWords(p.stamp, w);
    w.d1 = w.d2 = float(p.spacing);
    return w;
}

// ---------------------------------------------------------------- DZT

double DztDecoder::unsignedOffset(int sampleBytes)
{
    // Subtracts the midpoint so unsigned samples centre on 0: an 8-bit 255 reads 128, a 16-bit 0
    // reads −32767 and 65535 reads 32768.
    return sampleBytes == 1 ? 127.0 : sampleBytes == 2 ? 32767.0 : 0.0;
}

ProfileLayout DztDecoder::layout(const ProfileParams& p) const
{
    return ProfileLayout{DztHeader::kSize, 0, qint64(p.samples) * p.sampleBytes, p.sampleBytes};
}

std::optional<DecodeError> DztDecoder::check(const ProfileParams& p) const
{
    if (p.sampleBytes != 1 && p.sampleBytes != 2 && p.sampleBytes != 4)
        return DecodeError{failure::BadParameter,
                           QStringLiteral("%1-byte samples (1, 2 or 4 bytes can be read)").arg(p.sampleBytes)};
    // A zero divisor is refused here, so convert never divides by 0.
    if (p.divisor == 0)
        return DecodeError{failure::BadParameter, QStringLiteral("a divisor of 0")};
    // The DZT checks run before the base check, so their errors are reported first when several
    // values are wrong.
    if (p.timeZero != 0)
        return DecodeError{failure::BadParameter, QStringLiteral("no time zero is removed from DZT scans")};
    return ProfileDecoder::check(p);
}

void DztDecoder::convert(const char* raw, qint64 count, const ProfileParams& p, float* out) const
{
    const double offset = unsignedOffset(p.sampleBytes);
    const double divisor = p.divisor;
    // For divisor 1 the division is skipped. A 16-bit raw 40000 with divisor 4 gives (40000 −
    // 32767) / 4 = 1808.25.
    const auto put = [&](qint64 k, double v) { out[k] = float(divisor == 1.0 ? v : v / divisor); };
    switch (p.sampleBytes) {
    case 1:
        for (qint64 k = 0; k < count; ++k)
            put(k, double(quint8(raw[k])) - offset);
        break;
    case 2:
        for (qint64 k = 0; k < count; ++k)
            put(k, double(qFromLittleEndian<quint16>(raw + 2 * k)) - offset);
        break;
    // Only a width of 4 reaches this case, because check accepts 1, 2 and 4 alone.
    default:
        for (qint64 k = 0; k < count; ++k)
            put(k, double(qFromLittleEndian<qint32>(raw + 4 * k)));
        break;
    }
}

TraceWords DztDecoder::words(const ProfileParams& p, qint64 t) const
{
    // tracl and tracr stay 0, and ns is written whole because DZT removes no time zero.
    TraceWords w;
    w.fldr = 1;
    w.tracf = w.cdp = w.cdpt = qint32(t);
    w.nhs = kRadarTraceMark;
    w.duse = 1;
    w.ns = qint16(p.samples);
    w.dt = p.interval;
    w.d1 = w.d2 = float(p.spacing);
    return w;
}

// ---------------------------------------------------------------- DZT header

int DztHeader::bytesOfBits(qint64 bits)
{
    // Any other bit count gives 0, which proposeDzt refuses.
    return bits == 8 ? 1 : bits == 16 ? 2 : bits == 32 ? 4 : 0;
}

std::optional<float> DztHeader::interval() const
{
    if (samples == 0 || window == 0.0f || !std::isfinite(window))
        return std::nullopt;
    // Computed in double and narrowed once: a 48 ns window and 512 samples give 93.75.
    return float(double(window) / samples * 1000.0);
}

std::optional<float> DztHeader::spacing() const
{
    if (scansPerMetre == 0.0f || !std::isfinite(scansPerMetre))
        return std::nullopt;
    // 50 scans per metre give 1 / 50 × 100 = 2 cm.
    return float(1.0 / double(scansPerMetre) * 100.0);
}

std::optional<DztHeader> readDztHeader(QByteArrayView bytes, DecodeError* error)
{
    if (bytes.size() < DztHeader::kSize) {
        if (error)
            *error = DecodeError{failure::ShortFile, QStringLiteral("%1 bytes, shorter than the %2-byte DZT header")
                                                         .arg(bytes.size())
                                                         .arg(DztHeader::kSize)};
        return std::nullopt;
    }
    const char* b = bytes.data();
    // The 4 bytes are put into host order first and then copied bit for bit into a float.
    const auto f32 = [b](int at) {
        const quint32 bits = qFromLittleEndian<quint32>(b + at);
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    };
    DztHeader h;
    h.constant = qFromLittleEndian<qint16>(b + 2);
    h.samples = qFromLittleEndian<qint16>(b + 4);
    h.bits = qFromLittleEndian<qint16>(b + 6);
    h.scansPerSecond = f32(10);
    h.scansPerMetre = f32(14);
    h.window = f32(26);
    h.channels = qFromLittleEndian<qint16>(b + 52);
    return h;
}

std::optional<DztProposal> proposeDzt(const DztHeader& header, qint64 fileLength, DecodeError* error)
{
    const auto fail = [&](int number, const QString& detail) -> std::optional<DztProposal> {
        if (error)
            *error = DecodeError{number, detail};
        return std::nullopt;
    };
    DztProposal p;
    p.sampleBytes = DztHeader::bytesOfBits(header.bits);
    if (p.sampleBytes == 0)
        return fail(failure::BadParameter,
                    QStringLiteral("%1 bits per sample (8, 16 or 32 can be read)").arg(header.bits));
    // Samples are checked before the division below, so traceBytes is never 0 or negative.
    if (header.samples < 1)
        return fail(failure::BadParameter, QStringLiteral("%1 samples per scan").arg(header.samples));
    if (fileLength < DztHeader::kSize)
        return fail(failure::ShortFile,
                    QStringLiteral("%1 bytes, shorter than the %2-byte DZT header").arg(fileLength).arg(DztHeader::kSize));
    const qint64 traceBytes = qint64(header.samples) * p.sampleBytes;
    // 512 samples of 16 bits make 1024-byte scans, so a file of 11364 bytes gives 10 traces and
    // 100 bytes left over.
    p.traces = (fileLength - DztHeader::kSize) / traceBytes;
    p.leftOver = (fileLength - DztHeader::kSize) % traceBytes;
    return p;
}

} // namespace rec
