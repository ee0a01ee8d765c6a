/*
 * Reads, shows, converts and writes the editor's trace-header words, each looked up by word number
 * in the suite's table. readHeaderTrace takes one trace's header bytes in a single read and
 * decodes, as little-endian, each word those bytes fully cover. writeHeaderWord converts the value
 * first, checks the file again through SuFile, and only then writes the word's 2 or 4 bytes with
 * QFile. headerValueText and headerTextValue carry values between grid text and doubles.
 */
#include "tellurix/tools/HeaderTable.h"

#include "common/NumberText.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace tlx {

using suite::WordType;

const suite::SuHeaderWord* Header_Word_Table(int word)
{
    return suite::suHeaderWordByNumber(word);
}

qint64 headerWordOffset(qint64 trace, qint64 ns, int word)
{
    const suite::SuHeaderWord* w = Header_Word_Table(word);
    // For trace 3, ns 500 and byte 114: (3 - 1) x (240 + 2000) + 114 = 4594. A word number outside
    // the table adds 0, giving the trace's start.
    return suite::suTraceOffset(trace, ns) + (w ? w->byte : 0);
}

bool readHeaderTrace(suite::SuFile& file, qint64 trace, qint64 ns, HeaderTraceWords& out,
                     QString* error)
{
    // Every word starts empty, so a word the bytes do not reach stays empty.
    out.fill(std::nullopt);
    const qint64 start = suite::suTraceOffset(trace, ns);
    const qint64 size = file.fileSize();
    // the bytes of the 86 words that the file holds, read in one piece
    constexpr qint64 wordBytes = 224;
    // How many of the 224 bytes the file holds: a start of 240 in a 300-byte file gives 60. A
    // trace before 1, or one starting at or past the end, reads nothing.
    const qint64 have = (trace >= 1 && start >= 0 && start < size) ? std::min(wordBytes, size - start) : 0;
    QByteArray bytes;
    if (have > 0) {
        const std::optional<QByteArray> raw = file.readRaw(start, have);
        // A failed read leaves bytes empty. Every word then stays empty, and the size check below
        // reports the trace as cut.
        if (raw)
            bytes = *raw;
    }
    for (int n = 1; n <= Header_Word_Count; ++n) {
        const suite::SuHeaderWord* w = Header_Word_Table(n);
        const int width = suite::wordWidth(w->type);
        // A word is decoded only when all of its bytes are present.
        if (w->byte + width > bytes.size())
            continue;
        HeaderValue v{w->type, 0.0};
        switch (w->type) {
        case WordType::Int16: v.value = suite::getInt16LE(bytes, w->byte); break;
        case WordType::Int32: v.value = suite::getInt32LE(bytes, w->byte); break;
        case WordType::Float32: v.value = suite::getFloatLE(bytes, w->byte); break;
        }
        out[std::size_t(n)] = v;
    }
    // Any short read, none at all included, returns false after the words that were read have been
    // filled.
    if (bytes.size() < wordBytes) {
        if (error)
            *error = QStringLiteral("%1 is cut short: the header of trace %2 is incomplete "
                                    "(the file has %3 bytes)")
                         .arg(QFileInfo(file.path()).fileName())
                         .arg(trace)
                         .arg(size);
        return false;
    }
    return true;
}

bool writeHeaderWord(const QString& path, qint64 trace, qint64 ns, qint64 ntr, int word,
                     double v, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const suite::SuHeaderWord* w = Header_Word_Table(word);
    if (!w)
        return fail(QStringLiteral("Word %1 is not a header word (1 to %2)").arg(word).arg(Header_Word_Count));
    const QString caption = QString::fromLatin1(w->caption).trimmed();

    // convert first: a value that does not fit changes nothing
    std::optional<qint16> i16;
    std::optional<qint32> i32;
    float f32 = 0;
    switch (w->type) {
    case WordType::Int16:
        // roundToInt16 and roundToInt32 give nothing for out-of-range values, such as 40000 for a
        // 16-bit word.
        i16 = suite::roundToInt16(v);
        if (!i16)
            return fail(QStringLiteral("%1 does not fit the 16-bit word %2 (-32768 to 32767): nothing written")
                            .arg(suite::plainNumberText(v), caption));
        break;
    case WordType::Int32:
        i32 = suite::roundToInt32(v);
        if (!i32)
            return fail(QStringLiteral("%1 does not fit the 32-bit word %2: nothing written")
                            .arg(suite::plainNumberText(v), caption));
        break;
    case WordType::Float32:
        // NaN, infinities and magnitudes beyond FLT_MAX are refused, so the float cast below never
        // turns a value into infinity.
        if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX))
            return fail(QStringLiteral("%1 does not fit the float word %2: nothing written")
                            .arg(suite::plainNumberText(v), caption));
        f32 = float(v);
        break;
    }

    // The file is checked through SuFile but written with a plain positioned
    // write: SuFile refuses to write into a file whose first trace has no dt,
    // and the editor is where such a word of the first trace gets mended.
    qint64 count = 0;
    qint64 size = 0;
    {
        suite::SuFile probe;
        if (!probe.open(path, suite::SuFile::ReadOnly))
            return fail(probe.errorString());
        // Offsets computed from the old ns are not used on a file whose first trace now gives
        // another ns.
        if (probe.ns() != ns)
            return fail(QStringLiteral("%1 has changed since it was chosen (ns %2, was %3): "
                                       "load it again before saving")
                            .arg(path)
                            .arg(probe.ns())
                            .arg(ns));
        count = probe.traceCount();
        size = probe.fileSize();
    }
    // The trace must exist both in the count taken when the file was chosen and in the file as it
    // is now.
    if (trace < 1 || trace > std::min(ntr, count))
        return fail(QStringLiteral("%1: trace %2 does not exist (%3 traces)").arg(path).arg(trace).arg(ntr));
    // A negative ns gives no trace positions: only the first trace's header,
    // where ns itself is mended, lies where it is whatever ns says.
    if (ns < 0 && trace != 1)
        return fail(QStringLiteral("%1: ns %2 in the first trace header gives no trace positions: "
                                   "only the first trace can be written")
                        .arg(path)
                        .arg(ns));
    const int width = suite::wordWidth(w->type);
    const qint64 offset = headerWordOffset(trace, ns, word);
    // offset below 0 covers ns values that give negative positions. All of the word's bytes must
    // lie inside the file.
    if (offset < 0 || offset + width > size)
        return fail(QStringLiteral("%1: trace %2 is cut short before byte %3 of its header; nothing written")
                        .arg(path)
                        .arg(trace)
                        .arg(w->byte));
    char bytes[4];
    switch (w->type) {
    case WordType::Int16: qToLittleEndian<qint16>(*i16, bytes); break;
    case WordType::Int32: qToLittleEndian<qint32>(*i32, bytes); break;
    case WordType::Float32: qToLittleEndian<float>(f32, bytes); break;
    }
    QFile file(path);
    // ExistingOnly keeps a file that vanished after the check from being created anew.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return fail(QStringLiteral("%1: cannot be opened for writing (%2)").arg(path, file.errorString()));
    if (!file.seek(offset) || file.write(bytes, width) != width)
        return fail(QStringLiteral("%1: cannot be written (%2)").arg(path, file.errorString()));
    // Flushed here so that a write error is reported by this call.
    if (!file.flush())
        return fail(QStringLiteral("%1: cannot be written (%2)").arg(path, file.errorString()));
    file.close();
    return true;
}

QString headerValueText(const std::optional<HeaderValue>& value)
{
    if (!value)
        return QString();
    if (value->type == WordType::Float32)
        return suite::plainNumberText(value->value, suite::Precision::Single);
    // An integer word holds a whole value in its double, so the cast loses nothing: a stored
    // 16-bit 40000 shows as -25536.
    return QString::number(qint64(value->value));
}

double headerTextValue(const QString& text)
{
    return suite::readNumber(text);
}

} // namespace tlx
