// The binary formats read at fixed places: McSEIS-3, ES-1225, OYO McSEIS-170
// and raw trace-sequential files.
#include "conversion/recorders/decoders/SeismographDecoders.h"
#include "conversion/recorders/decoders/TextItems.h"

#include "common/NumberText.h"
#include "common/SuFile.h"

namespace rec {

// ---------------------------------------------------------------- McSEIS-3

Proposal McSeis3Decoder::probe(const QByteArray& bytes) const
{
    // Only the interval is proposed, read as a little-endian 16-bit word at byte 40; a file under
    // 42 bytes gives a problem instead.
    Proposal p;
    if (bytes.size() < 42)
        p.problems << QStringLiteral("%1 bytes, too short for the sample interval at bytes 40-41").arg(bytes.size());
    else
        p.interval = suite::getInt16LE(bytes, 40);
    return p;
}

DecodeResult McSeis3Decoder::decode(const QByteArray&, const DecodeParams&, const EntryPlace&, TraceSink&) const
{
    // Every McSEIS-3 record is refused with BadParameter, whatever its bytes.
    DecodeResult r;
    r.error = DecodeError{failure::BadParameter, QStringLiteral("McSEIS-3 records are not converted")};
    return r;
}

// ---------------------------------------------------------------- ES-1225

DecodeResult Es1225Decoder::decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                                   TraceSink& sink) const
{
    DecodeResult r;
    if ((r.error = checkShape(params)))
        return r;
    const qint64 ns = params.samples;
    const qint64 B = blockBytes(ns);
    const qint64 C = params.channels;
    // The header is whatever comes before the C blocks at the end of the file, so H follows from
    // the file size; for example, 10000 bytes with 4 blocks of 2000 give H = 2000.
    const qint64 H = bytes.size() - C * B;
    const int width = sampleWidth(params.type);
    // the file header holds at least 49 bytes
    if (H - 1 < 48) {
        r.error = DecodeError{failure::ShortFile,
                              QStringLiteral("%1 bytes, shorter than the %2 bytes of a 49-byte header and %3 channel "
                                             "blocks of %4 bytes (%5 samples)")
                                  .arg(bytes.size())
                                  .arg(C * B + 49)
                                  .arg(C)
                                  .arg(B)
                                  .arg(ns)};
        return r;
    }
    // the last channel's read, from two bytes before its block, stays inside the file
    if (width * ns > B + 2) {
        r.error = DecodeError{failure::ShortFile,
                              QStringLiteral("%1 %2 samples (%3 bytes) run past the end of the file from the last "
                                             "channel block of %4 bytes")
                                  .arg(ns)
                                  .arg(typeText(params.type))
                                  .arg(width * ns)
                                  .arg(B)};
        return r;
    }
    return putChannels(sink, params, sharedWords(params, place, 1),
                       [&](qint32 i, std::vector<float>& samples, DecodeResult&) {
                           // Each channel is read from two bytes before its block. Because H is at
                           // least 49, the first read starts at byte 47 or later.
                           readSamples(bytes, H - 2 + (i - 1) * B, ns, params.type, samples);
                           return true;
                       });
}

std::optional<qint64> Es1225Decoder::frame(const QByteArray& bytes, const DecodeParams& params) const
{
    // Returns the header size the same way decode derives H; it is zero or negative when the file
    // is no longer than its blocks.
    return bytes.size() - qint64(params.channels) * blockBytes(params.samples);
}

// ---------------------------------------------------------------- OYO

namespace {

// A header number stored as text: its byte offset, its length and a name used in messages.
struct OyoField {
    qint64 offset;
    qint64 length;
    const char* name;
};
constexpr OyoField kRecordNumber{2816, 4, "record number"};
constexpr OyoField kChannels{2866, 4, "number of channels"};
constexpr OyoField kSamples{2870, 4, "samples per trace"};
constexpr OyoField kIntervalMs{2875, 5, "sample interval"};
constexpr OyoField kDelay{2881, 9, "delay"};
constexpr OyoField kLowCut{2891, 4, "low-cut frequency"};
constexpr OyoField kHighCut{2896, 4, "high-cut frequency"};
constexpr OyoField kNotch{2901, 4, "notch frequency"};
constexpr OyoField kSourceX{2906, 6, "source X"};
constexpr OyoField kSourceY{2913, 6, "source Y"};
// One past the end of the source-Y text (2913 + 6).
constexpr qint64 kHeaderEnd = 2919;

double oyoNumber(const QByteArray& bytes, const OyoField& f)
{
    // sliced needs offset plus length to lie inside bytes; probe and decode check the file size
    // before any field is read.
    return numberOr0(QByteArrayView(bytes).sliced(f.offset, f.length));
}

} // namespace

Proposal OyoDecoder::probe(const QByteArray& bytes) const
{
    Proposal p;
    // probe reads only the channels, samples and interval, all of which end by byte 2880, so the
    // size check stops there.
    if (bytes.size() < kIntervalMs.offset + kIntervalMs.length) {
        p.problems << QStringLiteral("%1 bytes, too short for the header texts at bytes 2866 to 2879").arg(bytes.size());
        return p;
    }
    p.channels = wholeCount(oyoNumber(bytes, kChannels));
    p.samples = wholeCount(oyoNumber(bytes, kSamples));
    p.intervalMs = oyoNumber(bytes, kIntervalMs);
    return p;
}

DecodeResult OyoDecoder::decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                                TraceSink& sink) const
{
    DecodeResult r;
    if ((r.error = checkShape(params)))
        return r;
    const qint64 ns = params.samples;
    const int width = sampleWidth(params.type);
    // The last channel starts at kDataStart + (C - 1) * 4 * ns and reads width * ns bytes. Taking
    // the maximum with kHeaderEnd keeps every header field read below inside the file, even for
    // small records.
    const qint64 need = qMax(kHeaderEnd, kDataStart + (params.channels - 1) * 4 * ns + width * ns);
    if ((r.error = checkSize(need, bytes.size(),
                             QStringLiteral("a %1-byte header and %2 channel blocks of %3 bytes (%4 samples, %5)")
                                 .arg(kDataStart)
                                 .arg(params.channels)
                                 .arg(4 * ns)
                                 .arg(ns)
                                 .arg(typeText(params.type)))))
        return r;
    // the channel blocks are 4 ns bytes apart: a record of another trace
    // length (its header text at 2870) would be read across them
    if (const auto own = numberIn(QByteArrayView(bytes).sliced(kSamples.offset, kSamples.length));
        own && wholeCount(*own) > 0 && wholeCount(*own) != ns) {
        r.error = misfit(QStringLiteral("its header gives %1 samples per trace (bytes 2870 to 2873), the layout %2: "
                                        "the record does not fit it")
                             .arg(wholeCount(*own))
                             .arg(ns));
        return r;
    }
    TraceWords words = sharedWords(params, place, 1);
    words.duse = 1;
    {
        QStringList misfits;
        // Every field that does not fit its word is collected instead of stopping at the first, so
        // the error names all of them.
        const auto int16Field = [&](const OyoField& f, qint16& word) {
            const double v = oyoNumber(bytes, f);
            if (const auto w = suite::roundToInt16(v))
                word = *w;
            else
                misfits << QStringLiteral("%1 %2").arg(QLatin1String(f.name), suite::plainNumberText(v));
        };
        const auto int32Field = [&](const OyoField& f, qint32& word) {
            const double v = oyoNumber(bytes, f);
            if (const auto w = suite::roundToInt32(v))
                word = *w;
            else
                misfits << QStringLiteral("%1 %2").arg(QLatin1String(f.name), suite::plainNumberText(v));
        };
        int32Field(kRecordNumber, words.fldr);
        int16Field(kDelay, words.delrt);
        int16Field(kLowCut, words.lcf);
        int16Field(kHighCut, words.hcf);
        int16Field(kNotch, words.nofilf);
        int32Field(kSourceX, words.sx);
        int32Field(kSourceY, words.sy);
        if (!misfits.isEmpty()) {
            r.error = DecodeError{failure::DoesNotFit,
                                  QStringLiteral("header values that do not fit their SU words: ") +
                                      misfits.join(QStringLiteral(", "))};
            return r;
        }
    }
    return putChannels(sink, params, words, [&](qint32 i, std::vector<float>& samples, DecodeResult&) {
        // Blocks are 4 * ns bytes apart whatever the sample type, so a narrower type leaves the
        // tail of each block unread.
        readSamples(bytes, kDataStart + (i - 1) * 4 * ns, ns, params.type, samples);
        return true;
    });
}

// ---------------------------------------------------------------- raw binary

qint64 RawDecoder::readPosition(qint64 fileHeader, qint64 traceHeader, qint64 ns, int width, qint64 channel)
{
    // Channels count from 1 and each is preceded by its own trace header. With FH = 100, TH = 240,
    // width 4 and ns = 1000, channel 1 starts at 340 and channel 2 at 4580.
    return fileHeader + channel * traceHeader + (channel - 1) * width * ns;
}

qint64 RawDecoder::recordSize(qint64 fileHeader, qint64 traceHeader, qint64 channels, qint64 ns, int width)
{
    // The total is the file header plus, for each channel, a trace header and width * ns sample
    // bytes.
    return fileHeader + channels * (traceHeader + width * ns);
}

DecodeResult RawDecoder::decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                                TraceSink& sink) const
{
    DecodeResult r;
    if ((r.error = checkShape(params)))
        return r;
    const qint64 ns = params.samples;
    const int width = sampleWidth(params.type);
    const qint64 FH = params.fileHeader, TH = params.traceHeader;
    // A file shorter than recordSize fails here, and one longer than it fails just below.
    if ((r.error = checkSize(recordSize(FH, TH, params.channels, ns, width), bytes.size(),
                             QStringLiteral("a %1-byte file header and %2 channels of a %3-byte trace header and "
                                            "%4 %5 samples")
                                 .arg(FH)
                                 .arg(params.channels)
                                 .arg(TH)
                                 .arg(ns)
                                 .arg(typeText(params.type)))))
        return r;
    // a longer record holds other traces than the layout says (its size with
    // the window's values must be the file's)
    if (const qint64 size = recordSize(FH, TH, params.channels, ns, width); bytes.size() > size) {
        r.error = misfit(QStringLiteral("%1 bytes, longer than the %2 bytes of a %3-byte file header and %4 channels "
                                        "of a %5-byte trace header and %6 %7 samples: the record does not fit the "
                                        "layout")
                             .arg(bytes.size())
                             .arg(size)
                             .arg(FH)
                             .arg(params.channels)
                             .arg(TH)
                             .arg(ns)
                             .arg(typeText(params.type)));
        return r;
    }
    TraceWords words = sharedWords(params, place, 1);
    words.duse = 1;
    return putChannels(sink, params, words, [&](qint32 i, std::vector<float>& samples, DecodeResult&) {
        readSamples(bytes, readPosition(FH, TH, ns, width, i), ns, params.type, samples);
        return true;
    });
}

} // namespace rec
