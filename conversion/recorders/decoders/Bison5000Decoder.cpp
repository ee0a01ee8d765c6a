#include "conversion/recorders/decoders/SeismographDecoders.h"
#include "conversion/recorders/decoders/TextItems.h"

#include "common/NumberText.h"

#include <QtEndian>

namespace rec {

qint64 Bison5000Decoder::wordsPerChannel(qint64 ns)
{
    // 1.25 ns rounded, halves to the even number: 5 ns / 4 exactly, so the
    // rounding is done on whole numbers
    const qint64 q = (5 * ns) / 4;
    // Examples: ns = 3 gives 15 / 4 = 3 rest 3, so 4 words; ns = 6 gives 7 rest 2, and since 7 is
    // odd, 8 words; ns = 2 gives 2 rest 2, and since 2 is even, 2 words.
    const qint64 rest = (5 * ns) % 4;
    if (rest < 2)
        return q;
    if (rest > 2)
        return q + 1;
    return q % 2 == 0 ? q : q + 1;
}

Bison5000Decoder::Header Bison5000Decoder::scanHeader(const QByteArray& bytes)
{
    Header h;
    qsizetype lineStart = 0;
    // Only pairs at even offsets are tested, so a CR LF or 03 03 that starts at an odd offset is
    // not recognised.
    for (qsizetype at = 0; at + 1 < bytes.size(); at += 2) {
        const char a = bytes[at], b = bytes[at + 1];
        if (a == '\r' && b == '\n') {
            h.lines << QByteArrayView(bytes).sliced(lineStart, at - lineStart);
            lineStart = at + 2;
        } else if (a == 3 && b == 3) {
            // The header size includes the 03 03 pair.
            h.size = at + 2;
            return h;
        }
    }
    h.lines.clear();   // no end of the header: nothing of it is taken
    return h;
}

std::vector<float> Bison5000Decoder::gainedSamples(const qint16* words, qint64 count)
{
    std::vector<float> out;
    out.reserve(size_t(count));
    float gain = 1.0f;
    // Words are counted from 1. Every fifth word sets the gain for the words that follow it, so
    // words 1 to 4 use gain 1. For example, 10, 20, 30, 40, -3, 50 give 10, 20, 30, 40, 100.
    for (qint64 w = 1; w <= count; ++w) {
        const qint16 word = words[w - 1];
        if (w % 5 == 0)
            gain = word <= -2 ? 2.0f : 1.0f;
        else
            out.push_back(gain * float(word));
    }
    return out;
}

Proposal Bison5000Decoder::probe(const QByteArray& bytes) const
{
    Proposal p;
    const Header h = scanHeader(bytes);
    if (h.size == 0) {
        p.problems << QStringLiteral("no 03 03 pair at an even offset ends the text header");
        return p;
    }
    p.headerSize = h.size;
    // Header lines are numbered from 1, and asking past the last line gives nothing.
    const auto line = [&](int k) { return k <= h.lines.size() ? std::optional(h.lines[k - 1]) : std::nullopt; };
    if (const auto l = line(15))
        p.channels = wholeCount(numberOr0(*l));
    if (const auto l = line(17))
        p.samples = wholeCount(numberOr0(*l));
    if (const auto l = line(18)) {
        // A decimal comma is turned into a point, so "0,25" reads as 0.25.
        QByteArray text = l->toByteArray();
        text.replace(',', '.');
        if (const auto ms = numberIn(text)) {
            p.intervalMs = *ms;
            // The interval is the ms value times 1000 as a whole count, for example 0.25 gives
            // 250.
            p.interval = wholeCount(*ms * 1000.0);
        } else {
            p.problems << QStringLiteral("line 18 holds no sample interval");
        }
    }
    // Values from the lines that do exist have already been taken when too few lines are reported.
    if (h.lines.size() < 18)
        p.problems << QStringLiteral("the text header has %1 lines, 18 needed (channels on line 15, samples on "
                                     "line 17, sample interval on line 18)")
                          .arg(h.lines.size());
    return p;
}

DecodeResult Bison5000Decoder::decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                                      TraceSink& sink) const
{
    DecodeResult r;
    if ((r.error = checkShape(params)))
        return r;
    const qint64 ns = params.samples;
    // W words per channel hold the ns samples together with their gain words.
    const qint64 W = wordsPerChannel(ns);
    const qint64 H = params.fileHeader;
    if ((r.error = checkSize(H + qint64(params.channels) * 2 * W, bytes.size(),
                             QStringLiteral("a %1-byte header and %2 channels of %3 words (%4 samples)")
                                 .arg(H)
                                 .arg(params.channels)
                                 .arg(W)
                                 .arg(ns))))
        return r;
    // The record's own header must end where the layout's does and give the
    // samples converted: a record of another header or trace length would be
    // read across its channel boundaries.
    const Header own = scanHeader(bytes);
    // The header size must match exactly; a size of 0 means no end marker was found.
    if (own.size != H) {
        r.error = misfit(own.size == 0 ? QStringLiteral("no 03 03 pair at an even offset ends its text header; the "
                                                        "layout's header has %1 bytes")
                                             .arg(H)
                                       : QStringLiteral("its text header has %1 bytes, the layout's %2: the record "
                                                        "does not fit it")
                                             .arg(own.size)
                                             .arg(H));
        return r;
    }
    if (own.lines.size() >= 17)
        if (const auto samples = numberIn(own.lines[16]); samples && wholeCount(*samples) != ns) {
            r.error = misfit(QStringLiteral("its header gives %1 samples per channel (line 17), the layout %2: the "
                                            "record does not fit it")
                                 .arg(wholeCount(*samples))
                                 .arg(ns));
            return r;
        }
    TraceWords words = sharedWords(params, place, 1);
    words.duse = 1;
    // One word buffer is reused for every channel.
    std::vector<qint16> raw(static_cast<size_t>(W));
    return putChannels(sink, params, words, [&](qint32 c, std::vector<float>& samples, DecodeResult&) {
        // Channel c's block starts at H + (c - 1) * 2 * W bytes.
        const char* p = bytes.constData() + H + (c - 1) * 2 * W;
        for (qint64 w = 0; w < W; ++w)
            raw[size_t(w)] = qFromLittleEndian<qint16>(p + 2 * w);
        samples = gainedSamples(raw.data(), W);
        // For example, ns = 6 gives W = 8, which unpacks to 7 samples, of which the first 6 are
        // kept.
        samples.resize(size_t(ns));   // W - W/5 >= ns: the first ns
        return true;
    });
}

} // namespace rec
