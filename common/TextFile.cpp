/*
 * Reads and writes text files. Bytes decode as UTF-8 when the whole buffer is valid, otherwise
 * through decode1252, which gives one character per byte and which encodeWindows1252 inverts.
 * Reading goes readFileBytes, decodeText, splitLines; writing joins lines with eol, encodes UTF-8
 * and hands the bytes to replaceFileWith.
 */
#include "common/TextFile.h"

#include "common/ReplacementFile.h"

#include <QFile>
#include <QStringDecoder>

namespace suite {

namespace {
// Windows-1252 codes 0x80..0x9F; the five unassigned codes map to the C1
// control of the same number, so that every byte round-trips.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes 0x80 to 0x9F take table entry c - 0x80 (byte 0x85 takes entry 5); every other byte becomes
// the character of the same number.
QString decode1252(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        d[i] = (c >= 0x80 && c < 0xA0) ? QChar(kCp1252High[c - 0x80]) : QChar(c);
    }
    return out;
}
} // namespace

QString decodeWindows1252(const QByteArray& bytes)
{
    return decode1252(bytes);
}

QString decodeText(const QByteArray& bytes, TextEncoding* used)
{
    // The whole buffer is decoded at once, so hasError() covers any invalid sequence; pure ASCII
    // is valid UTF-8 and is reported as Utf8. Only this path drops a byte-order mark.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (used)
            *used = TextEncoding::Utf8;
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    if (used)
        *used = TextEncoding::Windows1252;
    return decode1252(bytes);
}

QByteArray encodeWindows1252(const QString& text, bool* ok)
{
    QByteArray out;
    out.resize(text.size());
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        char c = '?';
        // Code points below 0x80 and from 0xA0 to 0xFF encode as themselves. The rest, C1 controls
        // such as 0x81 included, are searched among the 32 table entries, so every byte from
        // decode1252 round-trips.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            c = char(u);
        } else {
            bool found = false;
            for (int k = 0; k < 32; ++k) {
                if (kCp1252High[k] == u) {
                    c = char(0x80 + k);
                    found = true;
                    break;
                }
            }
            if (!found)
                all = false;
        }
        out[i] = c;
    }
    if (ok)
        *ok = all;
    return out;
}

std::optional<QByteArray> readFileBytes(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: cannot open (%2)").arg(path, f.errorString());
        return std::nullopt;
    }
    QByteArray bytes = f.readAll();
    // readAll() reports no failure itself, so the device error is checked after it.
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("%1: cannot read (%2)").arg(path, f.errorString());
        return std::nullopt;
    }
    return bytes;
}

std::optional<QString> readTextFile(const QString& path, QString* error, TextEncoding* used)
{
    const auto bytes = readFileBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return decodeText(*bytes, used);
}

QStringList splitLines(const QString& text)
{
    // Example: "a\r\nb\r\n" splits into "a\r", "b\r" and ""; only that one trailing empty piece is
    // dropped, giving "a" and "b". "a\n\n" keeps one empty line, and empty text gives none.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

std::optional<QStringList> readTextLines(const QString& path, QString* error)
{
    const auto text = readTextFile(path, error);
    if (!text)
        return std::nullopt;
    return splitLines(*text);
}

bool writeTextFile(const QString& path, const QString& text, QString* error)
{
    return replaceFileWith(path, text.toUtf8(), error);
}

bool writeTextLines(const QString& path, const QStringList& lines, QString* error, const QString& eol)
{
    QString text;
    // Every line, the last included, gets eol; an empty list writes an empty file.
    for (const QString& l : lines) {
        text += l;
        text += eol;
    }
    return writeTextFile(path, text, error);
}

} // namespace suite
