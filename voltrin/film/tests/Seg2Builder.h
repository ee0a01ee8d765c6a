/*
 * Builds SEG-2 test files in memory, all fields little-endian. The header holds its fields and a
 * table of trace pointers, followed by the file's string list. Each trace then has a descriptor
 * with its own copy of traceStrings, followed by its data block, and `tail` is appended at the
 * end. The public fields set the shape of the file. Setting terminator, terminate, descriptorSize,
 * blockSize, blocks or tail yields malformed or edge-case files for the reader's checks.
 */
#pragma once
// A small SEG-2 writer for the tests: a file descriptor with its trace
// pointers and strings, then per trace a descriptor (with trace 1's strings)
// and its data block.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <vector>

namespace voltrin_test {

struct Seg2Builder {
    int traces = 2;
    quint32 samples = 4;
    quint8 format = 1;
    quint32 blockSize = 0;          // 0: samples x width of the format
    quint16 descriptorSize = 128;   // B
    QByteArray terminator = QByteArray(1, '\0');   // declared string terminator
    QStringList fileStrings{QStringLiteral("COMPANY Test")};
    QStringList traceStrings{QStringLiteral("SAMPLE_INTERVAL 0.00025"), QStringLiteral("DELAY 0")};
    bool terminate = true;          // end each string with the declared terminator
    // Data block of each trace (defaults to zeros of blockSize bytes).
    std::vector<QByteArray> blocks;
    QByteArray tail;                // bytes after the last block

    static void put16(QByteArray& b, qsizetype at, quint16 v) { qToLittleEndian<quint16>(v, b.data() + at); }
    static void put32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian<quint32>(v, b.data() + at); }

    // Format 3 packs 4 samples into 10 bytes and rounds a partial group up to another 10 bytes, so
    // 5 samples give 20 bytes; unknown formats use 4 bytes per sample.
    quint32 effectiveBlockSize() const
    {
        if (blockSize)
            return blockSize;
        switch (format) {
        case 1: return samples * 2;
        case 2: return samples * 4;
        case 3: return (samples / 4) * 10 + (samples % 4 ? 10 : 0);
        case 5: return samples * 8;
        default: return samples * 4;
        }
    }

    QByteArray stringList(const QStringList& list) const
    {
        QByteArray out;
        for (const QString& s : list) {
            QByteArray text = s.toLatin1();
            if (terminate)
                text += terminator;
            QByteArray entry(2, '\0');
            // Each entry's length counts its own 2-byte field. "DELAY 0" with a one-byte
            // terminator stores 10.
            put16(entry, 0, quint16(text.size() + 2));
            out += entry + text;
        }
        // A zero length ends the list.
        out += QByteArray(2, '\0');
        return out;
    }

    QByteArray build() const
    {
        // The pointer table takes 4 bytes per trace and directly follows the 32-byte header.
        const quint16 m = quint16(4 * traces);
        QByteArray file(32 + m, '\0');
        put16(file, 0, 0x3A55);
        put16(file, 2, 1);
        put16(file, 4, m);
        put16(file, 6, quint16(traces));
        file[8] = char(terminator.size());
        // At most two terminator bytes fit at offsets 9 and 10, while offset 8 holds the full
        // declared length.
        for (int k = 0; k < terminator.size() && k < 2; ++k)
            file[9 + k] = terminator[k];
        file[11] = 1;
        file[12] = '\n';
        file += stringList(fileStrings);
        const quint32 bs = effectiveBlockSize();
        for (int i = 0; i < traces; ++i) {
            // Each trace's pointer is the file size just before its descriptor, so it points at
            // that descriptor.
            put32(file, 32 + 4 * i, quint32(file.size()));
            QByteArray d(descriptorSize, '\0');
            put16(d, 0, 0x4422);
            put16(d, 2, descriptorSize);
            put32(d, 4, bs);
            put32(d, 8, samples);
            d[12] = char(format);
            const QByteArray strings = stringList(traceStrings);
            // Strings that would overrun the descriptor are dropped, leaving zeros after byte 32.
            if (32 + strings.size() <= d.size())
                d.replace(32, strings.size(), strings);
            file += d;
            QByteArray block = i < int(blocks.size()) ? blocks[std::size_t(i)] : QByteArray(bs, '\0');
            // A supplied block is truncated or zero-padded to the declared block size.
            block.resize(bs, '\0');
            file += block;
        }
        return file + tail;
    }

    bool write(const QString& path) const
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // Returns false when the file cannot be opened or write reports an error.
        return f.write(build()) >= 0;
    }
};

inline QByteArray int16Block(std::initializer_list<qint16> v)
{
    QByteArray b(qsizetype(v.size() * 2), '\0');
    int k = 0;
    for (qint16 x : v)
        qToLittleEndian<qint16>(x, b.data() + 2 * k++);
    return b;
}

inline QByteArray floatBlock(const std::vector<float>& v)
{
    QByteArray b(qsizetype(v.size() * 4), '\0');
    for (std::size_t k = 0; k < v.size(); ++k)
        qToLittleEndian<float>(v[k], b.data() + 4 * k);
    return b;
}

} // namespace voltrin_test
