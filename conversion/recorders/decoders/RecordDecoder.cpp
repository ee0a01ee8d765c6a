/*
 * Builds the 240-byte SU trace header from TraceWords and provides the helpers the record decoders
 * share: parameter and size checks that return numbered DecodeErrors, sample reading from a buffer
 * held in memory, and a per-channel loop that hands traces to a TraceSink. readSamples does not
 * bound its own offset, so checkShape and checkSize must accept the layout before any sample is
 * read. putChannels calls traceHeader once for each trace it passes to the sink.
 */
#include "conversion/recorders/decoders/RecordDecoder.h"

#include "common/NumberText.h"
#include "common/SuFile.h"

#include <QtEndian>

#include <cstring>

namespace rec {

namespace su = suite::su;

QByteArray traceHeader(const TraceWords& w)
{
    // The buffer is zero-filled first, so every word not written below stays 0.
    QByteArray h(su::HeaderBytes, '\0');
    suite::putInt32LE(h, su::Tracl, w.tracl);
    suite::putInt32LE(h, su::Tracr, w.tracr);
    suite::putInt32LE(h, su::Fldr, w.fldr);
    suite::putInt32LE(h, su::Tracf, w.tracf);
    suite::putInt32LE(h, 16, w.ep);
    suite::putInt32LE(h, su::Cdp, w.cdp);
    suite::putInt32LE(h, 24, w.cdpt);
    suite::putInt16LE(h, su::Trid, w.trid);
    suite::putInt16LE(h, 30, w.nvs);
    suite::putInt16LE(h, su::Nhs, w.nhs);
    suite::putInt16LE(h, su::Duse, w.duse);
    suite::putInt32LE(h, su::Offset, w.offset);
    suite::putInt16LE(h, su::Scalco, w.scalco);
    suite::putInt32LE(h, su::Sx, w.sx);
    suite::putInt32LE(h, su::Sy, w.sy);
    suite::putInt32LE(h, su::Gx, w.gx);
    suite::putInt16LE(h, su::Delrt, w.delrt);
    suite::putInt16LE(h, su::Ns, w.ns);
    suite::putInt16LE(h, su::Dt, w.dt);
    suite::putInt16LE(h, 144, w.nofilf);
    suite::putInt16LE(h, 148, w.lcf);
    suite::putInt16LE(h, 150, w.hcf);
    suite::putInt16LE(h, 156, w.year);
    suite::putInt16LE(h, 158, w.day);
    suite::putInt16LE(h, 160, w.hour);
    suite::putInt16LE(h, 162, w.minute);
    suite::putFloatLE(h, 180, w.d1);
    suite::putFloatLE(h, 188, w.d2);
    return h;
}

void stampWords(const QDateTime& stamp, TraceWords& w)
{
    if (!stamp.isValid())
        return;
    const QDate d = stamp.date();
    const QTime t = stamp.time();
    // The year keeps its last two digits, and the day counts 30-day months: month 3, day 15 gives
    // 2 × 30 + 15 = 75.
    w.year = qint16(d.year() % 100);
    w.day = qint16((d.month() - 1) * 30 + d.day());
    w.hour = qint16(t.hour());
    w.minute = qint16(t.minute());
}

TraceWords sharedWords(const DecodeParams& p, const EntryPlace& place, qint32 channel)
{
    // The other words keep their TraceWords defaults: trid, nvs and nhs are 1, and tracl and tracr
    // are 0.
    TraceWords w;
    w.fldr = place.record;
    w.tracf = channel;
    // This narrowing cast depends on checkShape having held samples to 1 .. 32767.
    w.ns = static_cast<qint16>(p.samples);
    w.dt = p.interval;
    return w;
}

std::optional<DecodeError> checkShape(const DecodeParams& p)
{
    if (p.channels < 1 || p.channels > 32767)
        return DecodeError{failure::BadParameter,
                           QStringLiteral("%1 channels per record (1 to 32767 can be converted)").arg(p.channels)};
    if (p.samples < 1 || p.samples > 32767)
        return DecodeError{failure::DoesNotFit,
                           QStringLiteral("%1 samples per trace (1 to 32767 fit the SU header)").arg(p.samples)};
    if (p.fileHeader < 0 || p.traceHeader < 0)
        return DecodeError{failure::BadParameter,
                           QStringLiteral("a negative header size (file header %1, trace header %2)")
                               .arg(p.fileHeader)
                               .arg(p.traceHeader)};
    // far beyond any file: keeps the layout arithmetic within 64 bits
    constexpr qint64 kLimit = qint64(1) << 40;
    if (p.fileHeader > kLimit || p.traceHeader > kLimit)
        return DecodeError{failure::DoesNotFit,
                           QStringLiteral("a header size beyond any file (file header %1, trace header %2)")
                               .arg(p.fileHeader)
                               .arg(p.traceHeader)};
    return std::nullopt;
}

std::optional<DecodeError> checkSize(qint64 need, qint64 have, const QString& layout)
{
    // A file exactly as long as its layout passes. A longer file is left to the decoder, which
    // reports it through misfit.
    if (have >= need)
        return std::nullopt;
    return DecodeError{failure::ShortFile,
                       QStringLiteral("%1 bytes, shorter than the %2 bytes of %3").arg(have).arg(need).arg(layout)};
}

DecodeError misfit(const QString& detail)
{
    return DecodeError{failure::ShortFile, detail};
}

void readSamples(const QByteArray& bytes, qint64 offset, qint64 ns, SampleType type, std::vector<float>& out)
{
    // out is resized to exactly ns, so callers can reuse one vector across channels.
    out.resize(size_t(ns));
    const char* p = bytes.constData() + offset;
    switch (type) {
    case SampleType::Int16:
        for (qint64 j = 0; j < ns; ++j)
            out[size_t(j)] = float(qFromLittleEndian<qint16>(p + 2 * j));
        break;
    case SampleType::Int32:
        for (qint64 j = 0; j < ns; ++j)
            out[size_t(j)] = float(qFromLittleEndian<qint32>(p + 4 * j));
        break;
    case SampleType::Float32:
        for (qint64 j = 0; j < ns; ++j) {
            const quint32 bits = qFromLittleEndian<quint32>(p + 4 * j);
            std::memcpy(&out[size_t(j)], &bits, 4);   // bit for bit, NaN patterns included
        }
        break;
    }
}

// r arrives by value, so any counts it already holds carry on, and one samples vector serves every
// channel.
DecodeResult putChannels(TraceSink& sink, const DecodeParams& params, TraceWords words,
                         const std::function<bool(qint32, std::vector<float>&, DecodeResult&)>& read, DecodeResult r)
{
    std::vector<float> samples;
    for (qint32 c = 1; c <= params.channels; ++c) {
        // The reader sets r.error itself before returning false; here r is only returned.
        if (!read(c, samples, r))
            return r;
        // words is a local copy, so setting tracf for each channel leaves the caller's words
        // unchanged.
        words.tracf = c;
        if (!sink.put(traceHeader(words), samples)) {
            r.error = sinkFailed();
            return r;
        }
        ++r.traces;
    }
    return r;
}

DecodeError sinkFailed()
{
    return DecodeError{failure::NotWritable, QStringLiteral("the output could not be written")};
}

qint64 wholeCount(double value)
{
    // The value is rounded half to even and then clamped: 2.5 gives 2, 3.5 gives 4 and 1e20 gives
    // 1e15. Clamping before the cast keeps the result within qint64.
    return qint64(qBound(-1e15, suite::roundHalfEven(value), 1e15));
}

QString typeText(SampleType type)
{
    switch (type) {
    case SampleType::Int16:
        return QStringLiteral("16-bit integer");
    case SampleType::Int32:
        return QStringLiteral("32-bit integer");
    case SampleType::Float32:
        return QStringLiteral("32-bit float");
    }
    // Reached only for a value outside the three enumerators, and returns an empty string.
    return QString();
}

} // namespace rec
