#include "conversion/recorders/decoders/SeismographDecoders.h"
#include "conversion/recorders/decoders/TextItems.h"

#include "common/NumberText.h"

namespace rec {

// Looks the code up in a table of eight entries, so code 3 gives 200 and code 8 or -1 gives no
// interval.
std::optional<qint16> AbemDecoder::intervalOfCode(qint64 code)
{
    static constexpr qint16 kIntervals[] = {24, 48, 100, 200, 500, 1000, 2000, 5000};
    if (code < 0 || code > 7)
        return std::nullopt;
    return kIntervals[code];
}

Proposal AbemDecoder::probe(const QByteArray& bytes) const
{
    Proposal p;
    // Only the first kHeaderBytes bytes, or the whole file if it is shorter, are split into lines,
    // so data bytes are never taken as header lines.
    const QByteArrayView header = QByteArrayView(bytes).first(qMin<qsizetype>(bytes.size(), kHeaderBytes));
    const QList<QByteArrayView> lines = firstLines(header, 113);
    if (lines.size() < 11) {
        p.problems << QStringLiteral("no line 11 (sample-interval code) in the header");
    } else if (const auto code = numberIn(lines[10]); !code) {
        p.problems << QStringLiteral("line 11 holds no sample-interval code");
    } else {
        // The code is rounded half to even before the lookup, so 2.5 selects code 2 (100) and 3.5
        // selects code 4 (500).
        const double rounded = suite::roundHalfEven(*code);
        // Clamping to -1..8 keeps the cast to qint64 in range for very large codes, while still
        // landing outside 0..7 so that they are reported.
        if (const auto dt = intervalOfCode(qint64(qBound(-1.0, rounded, 8.0))))
            p.interval = *dt;
        else
            p.problems << QStringLiteral("sample-interval code %1 (line 11) is not one of 0 to 7")
                              .arg(suite::plainNumberText(rounded));
    }
    if (lines.size() < 113) {
        p.problems << QStringLiteral("no line 113 (number of channels) in the header");
        return p;
    }
    const auto channels = numberIn(lines[112]);
    // A missing number becomes 0, which the range check below then rejects.
    const double c = channels ? suite::roundHalfEven(*channels) : 0.0;
    if (c < 1 || c > 32767) {
        p.problems << QStringLiteral("line 113 gives no channel count");
        return p;
    }
    p.channels = qint64(c);
    if (bytes.size() < kHeaderBytes) {
        p.problems << QStringLiteral("%1 bytes, shorter than the %2-byte header").arg(bytes.size()).arg(kHeaderBytes);
        return p;
    }
    // Samples per channel are the data bytes divided by the channels and by 2 bytes, rounded half
    // to even; for example, 1000 data bytes over 24 channels gives 20.83, which is proposed as 21.
    p.samples = qint64(suite::roundHalfEven(double(bytes.size() - kHeaderBytes) / c / 2.0));
    return p;
}

DecodeResult AbemDecoder::decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                                 TraceSink& sink) const
{
    DecodeResult r;
    if ((r.error = checkShape(params)))
        return r;
    const qint64 ns = params.samples;
    // The record must hold the header plus channels times 2 bytes times ns samples.
    const qint64 need = kHeaderBytes + qint64(params.channels) * 2 * ns;
    if ((r.error = checkSize(need, bytes.size(),
                             QStringLiteral("a %1-byte header and %2 channels of %3 16-bit samples")
                                 .arg(kHeaderBytes)
                                 .arg(params.channels)
                                 .arg(ns))))
        return r;
    // ns is not stored: the record's own sample count is its data length over
    // its channels, as the pick computes it. It must be the ns converted, for
    // the channels converted or for the channels of its header (line 113) when
    // the first channels of a record with more are converted; any other record
    // would be read across its channel boundaries.
    const auto ownSamples = [&](qint64 channels) {
        return qint64(suite::roundHalfEven(double(bytes.size() - kHeaderBytes) / double(channels) / 2.0));
    };
    const Proposal own = probe(bytes);
    // The record is accepted if its length split over the converted channels gives ns. It is also
    // accepted if its header names at least as many channels as are converted and splitting its
    // length over those header channels gives ns.
    const bool fits = ownSamples(params.channels) == ns
                      || (own.channels && *own.channels >= params.channels && own.samples && *own.samples == ns);
    if (!fits) {
        // The message uses the header's channel count when there is one, and otherwise the
        // converted count.
        const qint64 channels = own.channels ? *own.channels : params.channels;
        r.error = misfit(QStringLiteral("%1 bytes hold %2 samples per channel for %3 channels%4, not the %5 samples "
                                        "of the layout: the record does not fit it")
                             .arg(bytes.size())
                             .arg(ownSamples(channels))
                             .arg(channels)
                             .arg(own.channels ? QStringLiteral(" (line 113)") : QString())
                             .arg(ns));
        return r;
    }
    // Channel c starts at kHeaderBytes + (c - 1) * 2 * ns; checkSize above has already required
    // the last block to lie inside the file.
    return putChannels(sink, params, sharedWords(params, place, 1), [&](qint32 c, std::vector<float>& samples, DecodeResult&) {
        readSamples(bytes, kHeaderBytes + (c - 1) * 2 * ns, ns, SampleType::Int16, samples);
        return true;
    });
}

} // namespace rec
