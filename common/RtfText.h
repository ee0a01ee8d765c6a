#pragma once
// The text of an RTF document without its formatting, as the suite's
// rich-text boxes show manuals and help files.
//
// Read: groups, control words and symbols, \par and \line (line breaks),
// \tab, \'hh (Windows-1252 bytes), \uN with its \ucN replacement characters,
// the usual quote and dash words. Skipped: font, colour and style tables,
// document information, pictures, objects, headers and footers, field
// instructions and every "\*" destination. Anything else (unknown words,
// unbalanced braces, a cut file) is passed over, never an error.

#include <QByteArray>
#include <QString>

#include <optional>

namespace suite {

// True when the bytes start (after blanks) with "{\rtf".
bool looksLikeRtf(const QByteArray& bytes);

// The plain text of an RTF document (line breaks as '\n').
QString rtfToPlainText(const QByteArray& rtf);

// A file as plain text: RTF documents through rtfToPlainText, other files as
// text files (UTF-8 or Windows-1252). std::nullopt with *error when the file
// cannot be read.
std::optional<QString> readRichTextFile(const QString& path, QString* error = nullptr);

} // namespace suite
