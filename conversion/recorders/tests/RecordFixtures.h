#pragma once
// Small recorder files made from the formats' layouts (no real recorder file
// is at hand): one writer per format, a sample pattern, a trace collector.
// Each writer follows the layout as the converter's documentation gives it
// and shares no code with the decoders.

#include "common/SuFile.h"
#include "conversion/recorders/decoders/RecordDecoder.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <vector>

namespace rectest {

// Sample s (from 0) of channel c (from 1) of record r: distinct, signed, 16-bit.
inline int pattern(int c, int s, int r = 1)
{
    return (c * 1009 + s * 37 + r * 101) % 30011 - 15000;
}

inline void putI16(QByteArray& b, qsizetype at, int v)
{
    qToLittleEndian<qint16>(qint16(v), b.data() + at);
}
inline void putI32(QByteArray& b, qsizetype at, qint32 v)
{
    qToLittleEndian<qint32>(v, b.data() + at);
}
inline void putF32(QByteArray& b, qsizetype at, float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    qToLittleEndian<quint32>(bits, b.data() + at);
}
inline QByteArray lines(const QList<QByteArray>& list, const char* eol = "\r\n")
{
    QByteArray out;
    for (const QByteArray& l : list)
        out += l + eol;
    return out;
}

// ABEM Mark 3: 2048-byte text header (line 11 code, line 113 channels), then
// the channels one after the other, ns int16 each.
inline QByteArray abemRecord(int channels, int ns, const QByteArray& code = "3", int record = 1,
                             const QByteArray& channelLine = QByteArray())
{
    QList<QByteArray> header;
    for (int line = 1; line <= 113; ++line)
        header << (line == 11    ? code
                   : line == 113 ? (channelLine.isNull() ? QByteArray::number(channels) : channelLine)
                                 : QByteArray("ABEM line ") + QByteArray::number(line));
    QByteArray b = lines(header);
    b.resize(2048, ' ');
    const qsizetype start = b.size();
    b.resize(start + 2 * qsizetype(channels) * ns, '\0');
    for (int c = 1; c <= channels; ++c)
        for (int s = 0; s < ns; ++s)
            putI16(b, start + 2 * (qsizetype(c - 1) * ns + s), pattern(c, s, record));
    return b;
}

// Ambrogeo: 37 header lines (5 date, 6 time, 8 channels, 9 samples, 11 length
// in ms), then 24 values per sample time: value(s, k), k from 1.
inline QByteArray ambrogeoRecord(int channels, int ns, const QByteArray& length, const QByteArray& date,
                                 const QByteArray& time,
                                 const std::function<QByteArray(int s, int k)>& value = nullptr)
{
    QList<QByteArray> l;
    for (int line = 1; line <= 37; ++line)
        l << (line == 5    ? date
              : line == 6  ? time
              : line == 8  ? QByteArray::number(channels)
              : line == 9  ? QByteArray::number(ns)
              : line == 11 ? length
                           : QByteArray("info ") + QByteArray::number(line));
    for (int s = 0; s < ns; ++s) {
        QByteArray row;
        for (int k = 1; k <= 24; ++k) {
            if (k > 1)
                row += k % 2 ? ", " : " ";   // commas and blanks both separate
            row += value ? value(s, k) : QByteArray::number(pattern(k, s));
        }
        l << row;
    }
    return lines(l);
}

// Bison 5000: the text lines, each followed by CR LF at an even offset (a line
// is padded with one blank where needed), then 03 03 ending the header; then
// each channel's words.
inline QByteArray bisonRecord(const QList<QByteArray>& headerLines, const std::vector<std::vector<qint16>>& channels)
{
    QByteArray b;
    for (const QByteArray& line : headerLines) {
        b += line;
        if (b.size() % 2)
            b += ' ';
        b += "\r\n";
    }
    b += "\x03\x03";
    for (const auto& words : channels)
        for (qint16 w : words) {
            b.resize(b.size() + 2);
            putI16(b, b.size() - 2, w);
        }
    return b;
}
inline QList<QByteArray> bisonHeader(int channels, int ns, const QByteArray& intervalMs)
{
    QList<QByteArray> l;
    for (int line = 1; line <= 20; ++line)
        l << (line == 15   ? QByteArray::number(channels)
              : line == 17 ? QByteArray::number(ns)
              : line == 18 ? intervalMs
                           : QByteArray("BISON ") + QByteArray::number(line));
    return l;
}
// W words of one channel whose samples are plain (flags 0): the samples
// pattern(c, j) in groups of four and a flag word.
inline std::vector<qint16> bisonWords(int c, qint64 W)
{
    std::vector<qint16> w;
    int j = 0;
    for (qint64 k = 1; k <= W; ++k)
        w.push_back(k % 5 == 0 ? qint16(0) : qint16(pattern(c, j++)));
    return w;
}

// PASI LCM-12: channel after channel, ns items each, `perLine` items a line.
inline QByteArray pasiRecord(int channels, int ns, int perLine = 8,
                             const std::function<QByteArray(int c, int s)>& item = nullptr)
{
    QByteArray b;
    int n = 0;
    for (int c = 1; c <= channels; ++c)
        for (int s = 0; s < ns; ++s) {
            b += item ? item(c, s) : QByteArray::number(pattern(c, s));
            b += ++n % perLine ? "," : "\r\n";
        }
    return b;
}

// Dolang: one channel file of ns items; the info file of 18 items.
inline QByteArray dolangChannel(int c, int ns, int record = 1)
{
    QByteArray b;
    for (int s = 0; s < ns; ++s)
        b += QByteArray::number(pattern(c, s, record)) + (s % 10 == 9 ? "\r\n" : ",");
    return b;
}
inline QByteArray dolangInfo(int channels, int records, int timeMs, int ns)
{
    QList<QByteArray> items = {"DOLANG", "V1", "x", "y", QByteArray::number(channels), QByteArray::number(records),
                               "z", QByteArray::number(timeMs), QByteArray::number(ns)};
    while (items.size() < 18)
        items << "0";
    return items.mid(0, 9).join(",") + "\r\n" + items.mid(9).join(",") + "\r\n";
}

// ES-1225 (SEG-1): a header of `header` bytes, then channel blocks of
// 2 ns + 48 bytes: ns int16 samples and 48 trailer bytes.
inline QByteArray es1225Record(int channels, int ns, int header)
{
    const qsizetype B = 2 * qsizetype(ns) + 48;
    QByteArray b(header + channels * B, '\x55');
    for (int c = 1; c <= channels; ++c) {
        const qsizetype block = header + (c - 1) * B;
        for (int s = 0; s < ns; ++s)
            putI16(b, block + 2 * s, pattern(c, s));
    }
    return b;
}

// OYO McSEIS-170: texts at their offsets, channel blocks of 4 ns bytes from
// 6144 (int32 samples, or int16 ones at the start of each block). The samples
// text is the record's ns unless one is given.
struct OyoTexts {
    QByteArray record = "  17", channels = "  24", samples = QByteArray(), interval = "0.250", delay = "       12",
               lowCut = "  10", highCut = " 250", notch = "  50", sourceX = "  1234", sourceY = " -4321";
};
inline QByteArray oyoRecord(int channels, int ns, bool shortSamples, const OyoTexts& t = OyoTexts())
{
    QByteArray b(6144 + 4 * qsizetype(channels) * ns, '\0');
    b.replace(0, 2816, QByteArray(2816, ' '));
    const auto text = [&](qsizetype at, const QByteArray& s) { b.replace(at, s.size(), s); };
    text(2816, t.record);
    text(2866, t.channels);
    text(2870, t.samples.isNull() ? QByteArray::number(ns).rightJustified(4, ' ') : t.samples);
    text(2875, t.interval);
    text(2881, t.delay);
    text(2891, t.lowCut);
    text(2896, t.highCut);
    text(2901, t.notch);
    text(2906, t.sourceX);
    text(2913, t.sourceY);
    for (int c = 1; c <= channels; ++c)
        for (int s = 0; s < ns; ++s) {
            const qsizetype block = 6144 + 4 * qsizetype(c - 1) * ns;
            if (shortSamples)
                putI16(b, block + 2 * s, pattern(c, s));
            else
                putI32(b, block + 4 * s, pattern(c, s) * 1000);
        }
    return b;
}

// Raw trace-sequential: FH header bytes, then per channel TH header bytes and
// ns samples of the type.
inline QByteArray rawRecord(int fileHeader, int traceHeader, int channels, int ns, rec::SampleType type,
                            const std::function<float(int c, int s)>& value = nullptr)
{
    const int w = rec::sampleWidth(type);
    QByteArray b(fileHeader + channels * (traceHeader + w * qsizetype(ns)), '\x77');
    for (int c = 1; c <= channels; ++c)
        for (int s = 0; s < ns; ++s) {
            const qsizetype at = fileHeader + c * qsizetype(traceHeader) + (c - 1) * qsizetype(w) * ns + w * s;
            const float v = value ? value(c, s) : float(pattern(c, s));
            if (type == rec::SampleType::Int16)
                putI16(b, at, int(v));
            else if (type == rec::SampleType::Int32)
                putI32(b, at, qint32(v));
            else
                putF32(b, at, v);
        }
    return b;
}

inline rec::DecodeParams params(int channels, int ns, int dt = 500, rec::SampleType type = rec::SampleType::Int16,
                                qint64 fileHeader = 0, qint64 traceHeader = 0)
{
    rec::DecodeParams p;
    p.channels = channels;
    p.samples = ns;
    p.interval = qint16(dt);
    p.type = type;
    p.fileHeader = fileHeader;
    p.traceHeader = traceHeader;
    return p;
}

// Collects the traces a decoder gives.
struct Collect final : rec::TraceSink {
    std::vector<suite::SuTrace> traces;
    bool put(const QByteArray& header, const std::vector<float>& samples) override
    {
        suite::SuTrace t;
        t.header = header;
        t.samples = samples;
        traces.push_back(std::move(t));
        return true;
    }
};

inline quint32 bitsOf(float v)
{
    quint32 b;
    std::memcpy(&b, &v, 4);
    return b;
}

} // namespace rectest
