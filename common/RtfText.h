#pragma once
// The suite's one RTF reader: manuals, help files and the history files of the
// text editor, read either as plain text (the rich-text boxes that show a
// manual) or into a QTextDocument with their formatting (the text editor).
//
// Read: groups with a format stack; \par, \line, \tab; bold, italic,
// underline, strike-through and \plain; paragraph alignment (\ql \qc \qr \qj,
// reset by \pard); font size (\fs, half points); the font table (\fonttbl,
// \f) and the colour table (\colortbl, \cf); \'hh bytes (Windows-1252, the
// code page of \ansicpg1252 documents; other code pages are read the same
// way); \uN with its \ucN replacement characters; the escapes \\ \{ \} \~ \_
// and the usual quote and dash words. Skipped: style sheets, document
// information, pictures, objects, headers and footers, field instructions and
// every "\*" destination. Unknown words are ignored; unbalanced braces, a cut
// file or deep nesting (groups beyond 4096 levels are flattened) are passed
// over, never an error, and nothing recurses.

#include <QByteArray>
#include <QString>

#include <optional>

class QTextDocument;

namespace suite {

// True when the bytes start (after blanks) with "{\rtf".
bool looksLikeRtf(const QByteArray& bytes);

// The plain text of an RTF document (paragraph and line breaks as '\n').
QString rtfToPlainText(const QByteArray& rtf);

// The document with its formatting, replacing what `document` held.
void rtfToDocument(const QByteArray& rtf, QTextDocument& document);

// A file as plain text: RTF documents through rtfToPlainText, other files as
// text files (UTF-8 or Windows-1252). std::nullopt with *error when the file
// cannot be read.
std::optional<QString> readRichTextFile(const QString& path, QString* error = nullptr);

} // namespace suite
