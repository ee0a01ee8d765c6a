// The text formats whose items are samples: PASI LCM-12 and Dolang.
#include "conversion/recorders/decoders/SeismographDecoders.h"
#include "conversion/recorders/decoders/TextItems.h"

#include "common/NumberText.h"

namespace rec {

namespace {

// ns numbers of `items` into `out`; false (error in r) when the items run out.
bool readItems(TextItems& items, qint64 ns, bool whole, std::vector<float>& out, DecodeResult& r,
               const QString& what)
{
    out.resize(size_t(ns));
    for (qint64 s = 0; s < ns; ++s) {
        const auto value = items.nextNumber();
        if (!value) {
            r.nonNumbers = items.nonNumbers();
            r.error = DecodeError{failure::ShortFile, QStringLiteral("%1 values, %2").arg(items.itemsRead()).arg(what)};
            return false;
        }
        out[size_t(s)] = float(whole ? suite::roundHalfEven(*value) : *value);
    }
    return true;
}

// False (error in r) when items are left after the layout's: the record holds
// more values than its layout, so its traces are other than the layout says.
bool noneLeft(TextItems& items, DecodeResult& r, const QString& layout)
{
    if (items.skipRest() == 0)
        return true;
    r.nonNumbers = items.nonNumbers();
    r.error = misfit(QStringLiteral("%1 values, more than the %2: the record does not fit the layout")
                         .arg(items.itemsRead())
                         .arg(layout));
    return false;
}

} // namespace

DecodeResult PasiDecoder::decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                                 TraceSink& sink) const
{
    DecodeResult r;
    if ((r.error = checkShape(params)))
        return r;
    const qint64 ns = params.samples;
    TextItems items(bytes, ItemSeparators::CommaLineEnd);
    const QString needed = QStringLiteral("%1 needed for %2 channels of %3 samples")
                               .arg(qint64(params.channels) * ns)
                               .arg(params.channels)
                               .arg(ns);
    // every value is read before a trace is written: a record with values
    // left over is refused whole
    std::vector<std::vector<float>> channels(size_t(params.channels));
    for (auto& samples : channels)
        if (!readItems(items, ns, true, samples, r, needed))
            return r;
    if (!noneLeft(items, r, needed))
        return r;
    r = putChannels(sink, params, sharedWords(params, place, 1),
                    [&](qint32 c, std::vector<float>& samples, DecodeResult&) {
                        samples = std::move(channels[size_t(c - 1)]);
                        return true;
                    });
    r.nonNumbers = items.nonNumbers();
    return r;
}

// ---------------------------------------------------------------- Dolang

Proposal DolangDecoder::probe(const QByteArray& infoFile) const
{
    Proposal p;
    TextItems items(infoFile, ItemSeparators::CommaLineEnd);
    QList<QByteArrayView> read;
    while (read.size() < 18) {
        const auto item = items.next();
        if (!item)
            break;
        read << *item;
    }
    if (read.size() < 9) {
        p.problems << QStringLiteral("%1 items, 9 needed (channels 5, records 6, recording time 8, samples 9)")
                          .arg(read.size());
        return p;
    }
    const auto value = [&](int k) { return suite::roundToInt16(numberOr0(read[k - 1])); };
    const auto channels = value(5), records = value(6), time = value(8), samples = value(9);
    if (!channels || !records || !time || !samples) {
        p.problems << QStringLiteral("items 5, 6, 8 and 9 must be 16-bit whole numbers");
        return p;
    }
    p.channels = *channels;
    p.records = *records;
    p.recordLength = *time;
    p.samples = *samples;
    if (*samples == 0) {
        p.problems << QStringLiteral("0 samples per trace (item 9): no sample interval");
        return p;
    }
    if (const auto dt = suite::roundToInt16(double(*time) / *samples * 1000.0))
        p.interval = *dt;
    else
        p.problems << QStringLiteral("the sample interval %1 ms / %2 samples does not fit a 16-bit word")
                          .arg(*time)
                          .arg(*samples);
    return p;
}

DecodeResult DolangDecoder::decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                                   TraceSink& sink) const
{
    DecodeResult r;
    if ((r.error = checkShape(params)))
        return r;
    TextItems items(bytes, ItemSeparators::CommaLineEnd);
    std::vector<float> samples;
    // the first ns items are the trace; items after them are not part of it
    if (!readItems(items, params.samples, false, samples, r,
                   QStringLiteral("%1 needed for one channel").arg(params.samples)))
        return r;
    r.nonNumbers = items.nonNumbers();
    TraceWords words = sharedWords(params, place, place.channel);
    words.nvs = 0;
    words.nhs = 0;
    rec::stampWords(params.stamp, words);
    if (!sink.put(traceHeader(words), samples)) {
        r.error = sinkFailed();
        return r;
    }
    r.traces = 1;
    return r;
}

} // namespace rec
