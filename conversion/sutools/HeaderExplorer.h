#pragma once
// The header-word explorer's readings: one word of the first trace header of
// an SU or SEG-Y file chosen from the 79 words of the SEG-Y (revision 0) trace
// header, or a 16-bit, 32-bit, unsigned 16-bit ("word") or float value at any
// byte position of any file. Values are written as signed number texts (a
// blank before a value that is not negative: " 1000", "-6141").

#include <QString>
#include <QStringList>

#include <vector>

namespace sutools {

struct ExplorerWord {
    int number = 0;     // 1 .. 79
    int width = 0;      // 2 or 4 bytes; 0: no position ("Not possible")
    int position = 0;   // 1-based byte position in the trace header; 0: none
    QString description;
    // "39  Number of samples in this trace." (number padded to four characters).
    QString caption() const;
};

// The 79 words, entry i is word i + 1.
const std::vector<ExplorerWord>& explorerWords();
QStringList explorerCaptions();

enum class ValueType { Short, Long, Word, Float };

struct WordReading {
    enum Status { Read, NotPossible, Failed };
    Status status = Failed;
    QString value;          // the value box's text
    QString position;       // the position box's text (list mode)
    ValueType type = ValueType::Short;
    bool notAvailable = false;   // "Swap bytes" asked on a 32-bit word
    QString error;          // Failed: why (names the file and the position)
};

constexpr int kSegyReelHeaderBytes = 3600;

// List mode: word n (0 or 72..79: NotPossible) of the first trace, 3600 bytes
// further on in a SEG-Y file; a 16-bit word byte-swapped when `swap`.
WordReading readListWord(const QString& path, int n, bool segy, bool swap);

// Typed-position mode: the value of `type` at the 1-based byte position p.
// Short and Long are two's-complement little-endian, Word unsigned 16-bit
// little-endian, Float a single-precision IEEE value.
WordReading readTypedWord(const QString& path, qint64 p, ValueType type);

// The file's length as the size box shows it; empty when it is no readable file.
QString fileLengthText(const QString& path);

} // namespace sutools
