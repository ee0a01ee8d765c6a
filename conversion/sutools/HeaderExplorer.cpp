#include "conversion/sutools/HeaderExplorer.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/SuFile.h"

#include <QFile>
#include <QFileInfo>

namespace sutools {

namespace {

const char* const kDescriptions[79] = {
    "Trace sequence number within line.",
    "Trace sequence number within reel.",
    "Original field record number.",
    "Trace sequence number within original field record.",
    "Energy source point number.",
    "CDP ensemble number.",
    "Trace sequence number within CDP ensemble.",
    "Trace identification code:1=data, 2=dead...",
    "Number of vertically summed traces yielding this trace.",
    "Number of horizontally stacked traced yielding this trace.",
    "Data use (1 = production, 2 = test).",
    "Distance from source point to receiver group.",
    "Receiver group elevation.",
    "Surface elevation at source.",
    "Source depth below surface.",
    "Datum elevation at receiver group.",
    "Datum elevation at source.",
    "Water depth at source.",
    "Water depth at receiver group.",
    "Scalar for elevations and depths (+ = multiplier,",
    "Scalar for coordinates (+ = multiplier,",
    "X source coordinate.",
    "Y source coordinate.",
    "X receiver group coordinate.",
    "Y receiver group coordinate.",
    "Coordinate units (1 = length in meters or feet, 2 = arc seconds).",
    "Weathering velocity.",
    "Subweathering velocity.",
    "Uphole time at source.",
    "Uphole time at receiver group.",
    "Source static correction.",
    "Receiver group static correction.",
    "Total static applied.",
    "Lag time between end of header and time break in milliseconds.",
    "Lag time between time break and shot in milliseconds.",
    "Lag time beteen shot and recording start in milliseconds.",
    "Start of mute time",
    "End of mute time.",
    "Number of samples in this trace.",
    "Sample interval of this trace in microseconds.",
    "Field instrument gain type code:3=FPT,1=fixed",
    "Instrument gain constant.",
    "Intrument early gain in decibels.",
    "Correlated (1 = no, 2 = yes).",
    "Sweep frequency at start.",
    "Sweep fequency at end.",
    "Sweep length in milliseconds.",
    "Sweep type code:",
    "Sweep taper trace length at start in milliseconds.",
    "Sweep taper trace length at end in milliseconds.",
    "Taper type code:",
    "Alias filter frequency.",
    "Alias filter slope.",
    "Notch filter frequency.",
    "Notch filter slope.",
    "Low cut frequency.",
    "High cut frequency.",
    "Low cut slope.",
    "High cut slope.",
    "Year data recorded.",
    "Day of year.",
    "Hour of day (24-h clock)",
    "Minute of hour.",
    "Second of minute.",
    "Time basis (1 = local, 2 = GMT, 3 = other).",
    "Trace weighting factor for fixed",
    "Geophone group number of roll switch position one.",
    "Geophone group number of first trace of original field record.",
    "Geophone group number of last trace of original field record.",
    "Gap size (total number of groups dropped).",
    "Overtravel associated with taper (1 = down/behind, 2 = up/ahead).",
    "sample spacing for non-seismic data",
    "first sample location for non-seismic data",
    "sample spacing between traces",
    "first trace location",
    "negative of power used for dynamic range compression",
    "reciprocal of scaling factor to normalize range",
    "number of traces",
    "mark selected traces",
};

// Word widths of the SEG-Y revision 0 trace header, in order from byte 1.
int widthOf(int n)
{
    if (n <= 7) return 4;
    if (n <= 11) return 2;
    if (n <= 19) return 4;
    if (n <= 21) return 2;
    if (n <= 25) return 4;
    if (n <= 71) return 2;
    return 0;
}

std::vector<ExplorerWord> makeWords()
{
    std::vector<ExplorerWord> words;
    int position = 1;
    for (int n = 1; n <= 79; ++n) {
        ExplorerWord w;
        w.number = n;
        w.width = widthOf(n);
        w.position = w.width ? position : 0;
        position += w.width;
        w.description = QString::fromLatin1(kDescriptions[n - 1]);
        words.push_back(w);
    }
    return words;
}

// `width` bytes at the 0-based offset, or an error naming file and position.
bool readBytes(const QString& path, qint64 offset, int width, QByteArray& out, QString& error)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 cannot be read").arg(path);
        return false;
    }
    if (offset < 0 || offset + width > f.size() || !f.seek(offset)) {
        error = QStringLiteral("%1 holds no %2-byte value at position %3 (the file has %4 bytes)")
                    .arg(path).arg(width).arg(offset + 1).arg(f.size());
        return false;
    }
    out = f.read(width);
    if (out.size() != width) {
        error = QStringLiteral("%1 cannot be read at position %2").arg(path).arg(offset + 1);
        return false;
    }
    return true;
}

QString numberText(double v) { return suite::signedNumberText(v); }

} // namespace

QString ExplorerWord::caption() const
{
    return QString::number(number).leftJustified(4, QLatin1Char(' ')) + description;
}

const std::vector<ExplorerWord>& explorerWords()
{
    static const std::vector<ExplorerWord> words = makeWords();
    return words;
}

QStringList explorerCaptions()
{
    QStringList captions;
    for (const ExplorerWord& w : explorerWords())
        captions << w.caption();
    return captions;
}

WordReading readListWord(const QString& path, int n, bool segy, bool swap)
{
    WordReading r;
    if (n < 1 || n > int(explorerWords().size()) || explorerWords()[size_t(n - 1)].width == 0) {
        r.status = WordReading::NotPossible;
        return r;
    }
    const ExplorerWord& w = explorerWords()[size_t(n - 1)];
    const qint64 p = w.position + (segy ? kSegyReelHeaderBytes : 0);
    r.position = numberText(double(p));
    r.type = w.width == 2 ? ValueType::Short : ValueType::Long;
    r.notAvailable = swap && w.width == 4;
    QByteArray bytes;
    if (!readBytes(path, p - 1, w.width, bytes, r.error))
        return r;
    if (w.width == 2) {
        qint16 v = suite::getInt16LE(bytes, 0);
        if (swap)
            v = suite::Swap_Bytes16(v);
        r.value = numberText(v);
    } else {
        r.value = numberText(suite::getInt32LE(bytes, 0));
    }
    r.status = WordReading::Read;
    return r;
}

WordReading readTypedWord(const QString& path, qint64 p, ValueType type)
{
    WordReading r;
    r.type = type;
    const int width = type == ValueType::Long || type == ValueType::Float ? 4 : 2;
    if (p < 1) {
        r.error = QStringLiteral("The position must be 1 or more");
        return r;
    }
    QByteArray bytes;
    if (!readBytes(path, p - 1, width, bytes, r.error))
        return r;
    switch (type) {
    case ValueType::Short: r.value = numberText(suite::getInt16LE(bytes, 0)); break;
    case ValueType::Long: r.value = numberText(suite::getInt32LE(bytes, 0)); break;
    case ValueType::Word: r.value = numberText(quint16(suite::getInt16LE(bytes, 0))); break;
    case ValueType::Float:
        r.value = suite::signedNumberText(suite::getFloatLE(bytes, 0), suite::Precision::Single);
        break;
    }
    r.status = WordReading::Read;
    return r;
}

QString fileLengthText(const QString& path)
{
    const QFileInfo fi(path);
    QFile f(path);
    if (!fi.isFile() || !f.open(QIODevice::ReadOnly))
        return QString();
    return QString::number(f.size());
}

} // namespace sutools
