#pragma once
// Text files: read as UTF-8, or as Windows-1252 when the bytes are not valid
// UTF-8; every reader accepts LF and CR LF. Written as UTF-8, by default with
// CR LF line ends, through a temporary file that replaces the target on success.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace suite {

enum class TextEncoding { Utf8, Windows1252 };

// Decodes bytes: UTF-8 when valid (a leading byte-order mark is dropped), else
// Windows-1252. *used tells which one was taken.
QString decodeText(const QByteArray& bytes, TextEncoding* used = nullptr);
// Decodes bytes as Windows-1252 (every byte maps to one character).
QString decodeWindows1252(const QByteArray& bytes);
// Encodes as Windows-1252; *ok false when a character has no 1252 code (it
// becomes '?').
QByteArray encodeWindows1252(const QString& text, bool* ok = nullptr);

// The whole file as bytes; std::nullopt with *error when it cannot be read.
std::optional<QByteArray> readFileBytes(const QString& path, QString* error = nullptr);
// The whole file as text; std::nullopt with *error when it cannot be read.
std::optional<QString> readTextFile(const QString& path, QString* error = nullptr,
                                    TextEncoding* used = nullptr);
// The lines of a file without their line ends (LF or CR LF). A final line end
// does not give an extra empty line.
std::optional<QStringList> readTextLines(const QString& path, QString* error = nullptr);
// Splits text into lines the same way.
QStringList splitLines(const QString& text);

// Writes the text as UTF-8 (as it is: line ends are the caller's).
bool writeTextFile(const QString& path, const QString& text, QString* error = nullptr);
// Writes each line followed by eol (CR LF unless told otherwise).
bool writeTextLines(const QString& path, const QStringList& lines, QString* error = nullptr,
                    const QString& eol = QStringLiteral("\r\n"));

} // namespace suite
