// The ASCII sample tables: one value per line per file, and the comma table.
#include "conversion/recorders/decoders/RadarDecoders.h"
#include "conversion/recorders/decoders/TextItems.h"

namespace rec {

// Header words for one table trace: fldr is always 1, tracf and cdp both carry the trace number,
// and nhs holds kRadarTraceMark for radar traces, otherwise 1.
TraceWords tableWords(const DecodeParams& params, qint32 trace, bool radar)
{
    TraceWords w;
    w.fldr = 1;
    w.tracf = trace;
    w.cdp = trace;
    w.nhs = radar ? kRadarTraceMark : qint16(1);
    w.duse = 1;
    w.ns = qint16(params.samples);
    w.dt = params.interval;
    return w;
}

DecodeResult AsciiColumnDecoder::decode(const QByteArray& bytes, const DecodeParams& params,
                                        const EntryPlace& place, TraceSink& sink) const
{
    DecodeResult r;
    // The shape is checked before any text is read, so a bad layout returns an error and writes no
    // trace.
    if ((r.error = checkShape(params)))
        return r;
    const qint64 ns = params.samples;
    std::vector<float> samples(size_t(ns), 0.0f);
    LineCursor lines(bytes);
    // Line j gives sample j. A file with fewer than ns lines is short and is never padded; lines
    // after the first ns are not read.
    for (qint64 j = 0; j < ns; ++j) {
        const auto line = lines.next();
        if (!line) {
            r.error = DecodeError{failure::ShortFile,
                                  QStringLiteral("%1 lines, %2 needed (one sample a line)").arg(j).arg(ns)};
            return r;
        }
        const auto value = numberIn(*line);
        // A line with no number still fills its sample with 0 and is counted, so the sample count
        // stays ns.
        if (!value)
            ++r.nonNumbers;
        samples[size_t(j)] = float(value.value_or(0.0));
    }
    // Each file makes one trace, numbered by its record position.
    if (!sink.put(traceHeader(tableWords(params, place.record, radar_)), samples)) {
        r.error = sinkFailed();
        return r;
    }
    r.traces = 1;
    return r;
}

DecodeResult CommaTableDecoder::decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace&,
                                       TraceSink& sink) const
{
    DecodeResult r;
    if ((r.error = checkShape(params)))
        return r;
    const qint64 ns = params.samples;
    const qint64 N = params.channels;
    const qint64 items = ns * N;
    const QString needed = QStringLiteral("%1 items needed for %2 traces of %3 samples").arg(items).arg(N).arg(ns);
    // every item takes at least one byte: a shorter text cannot hold the table
    if (items > qint64(bytes.size()) + 1) {
        // Example: 500 samples and 24 traces need 12000 items, so any text of 11998 bytes or fewer
        // is refused here before any parsing.
        r.error = DecodeError{failure::ShortFile,
                              QStringLiteral("%1 bytes, too short for the table (%2)").arg(bytes.size()).arg(needed)};
        return r;
    }
    // Item k fills slot k, so the text lists one sample time per row, with the N traces across it.
    std::vector<float> table(static_cast<size_t>(items));   // row i (sample), column j (trace)
    // For DZT tables, kDztOffset is subtracted from every value as it is read.
    const double offset = dzt_ ? kDztOffset : 0.0;
    TextItems reader(bytes, ItemSeparators::CommaLineEndQuoted);
    for (qint64 k = 0; k < items; ++k) {
        const auto value = reader.nextNumber();
        if (!value) {
            r.nonNumbers = reader.nonNumbers();
            r.error = DecodeError{failure::ShortFile,
                                  QStringLiteral("%1 items, %2").arg(reader.itemsRead()).arg(needed)};
            return r;
        }
        table[size_t(k)] = float(*value - offset);
    }
    r.nonNumbers = reader.nonNumbers();
    std::vector<float> samples(static_cast<size_t>(ns));
    // Trace t takes column t, at s * N + t. Example: with N = 3, the second trace (t = 1) takes
    // items 1, 4, 7 and so on.
    for (qint64 t = 0; t < N; ++t) {
        for (qint64 s = 0; s < ns; ++s)
            samples[size_t(s)] = table[size_t(s * N + t)];
        // In DZT tables, the first two samples are zeroed after the offset is applied; only one is
        // zeroed when ns is 1.
        if (dzt_)
            for (qint64 s = 0; s < qMin<qint64>(2, ns); ++s)
                samples[size_t(s)] = 0.0f;
        // Traces are numbered from 1 in column order.
        if (!sink.put(traceHeader(tableWords(params, qint32(t + 1), dzt_)), samples)) {
            r.error = sinkFailed();
            return r;
        }
        ++r.traces;
    }
    return r;
}

// Every item is counted, including empty and quoted ones. In countColumnItems quotes are not
// special, so a quoted comma splits the item there.
qint64 countTableItems(QByteArrayView text)
{
    TextItems items(text, ItemSeparators::CommaLineEndQuoted);
    while (items.next()) {
    }
    return items.itemsRead();
}

qint64 countColumnItems(QByteArrayView text)
{
    TextItems items(text, ItemSeparators::CommaLineEnd);
    while (items.next()) {
    }
    return items.itemsRead();
}

} // namespace rec
