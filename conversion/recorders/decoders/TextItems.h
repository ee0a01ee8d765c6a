#pragma once
// Reading recorder text files held in memory: lines and items.
//
// Lines end with LF or CR LF; a last line without its end counts.
//
// Items are what stands between separators: a comma and a line end always
// separate, blanks and tabs too with CommaBlankLineEnd. Blanks, tabs and
// line ends before an item are passed over (empty lines give no item); an
// item ends at the next separator, its trailing blanks dropped; one comma
// after an item (blanks allowed before it) belongs to that item, so
// "1, 2,,3" gives 1, 2, an empty item and 3. Quotes are not special, except
// with CommaLineEndQuoted (the rule of delimited text tables): an item that
// starts with '"' runs to the next '"' (commas and line ends inside it are
// part of it; no closing quote: to the end of the text), the quotes are not
// part of the item, and whatever stands after the closing quote up to the next
// comma or line end is passed over.
//
// Numbers follow the suite's reading rule (suite::leadingNumber: blanks
// anywhere ignored, the longest leading number taken). The rule shared by
// every text converter: an item that holds no number (a word, an empty item)
// reads 0 and is counted (nonNumbers()), so the end message can say how many
// values were not numbers; a file that runs out of items is short, never
// padded.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace rec {

class LineCursor {
public:
    explicit LineCursor(QByteArrayView text, qsizetype from = 0) : text_(text), pos_(from) {}
    // The next line without its line end; std::nullopt at the end of the text.
    std::optional<QByteArrayView> next();
    // Where the next line starts.
    qsizetype position() const { return pos_; }

private:
    std::optional<QByteArrayView> quoted();
    QByteArrayView text_;
    qsizetype pos_;
};

// The first `count` lines (fewer when the text has fewer).
QList<QByteArrayView> firstLines(QByteArrayView text, int count);

enum class ItemSeparators { CommaLineEnd, CommaBlankLineEnd, CommaLineEndQuoted };

class TextItems {
public:
    TextItems(QByteArrayView text, ItemSeparators separators, qsizetype from = 0)
        : text_(text), blankSeparates_(separators == ItemSeparators::CommaBlankLineEnd),
          quotes_(separators == ItemSeparators::CommaLineEndQuoted), pos_(from)
    {
    }
    // The next item's text; std::nullopt at the end of the text.
    std::optional<QByteArrayView> next();
    // The next item as a number; 0 (counted) for an item that holds none;
    // std::nullopt at the end of the text.
    std::optional<double> nextNumber();

    // Reads every item left; how many there were (0 at the end of the text).
    qint64 skipRest()
    {
        const qint64 before = items_;
        while (next()) {
        }
        return items_ - before;
    }

    qint64 itemsRead() const { return items_; }
    qint64 nonNumbers() const { return nonNumbers_; }
    qsizetype position() const { return pos_; }

private:
    std::optional<QByteArrayView> quoted();
    QByteArrayView text_;
    bool blankSeparates_;
    bool quotes_;
    qsizetype pos_;
    qint64 items_ = 0;
    qint64 nonNumbers_ = 0;
};

// The number in a piece of header text (the suite's reading rule); std::nullopt
// when it holds none.
std::optional<double> numberIn(QByteArrayView text);
// The same, 0 when it holds none.
double numberOr0(QByteArrayView text);
// Characters `from` to `to` (1-based, both included) of a line; fewer or none
// when the line is shorter.
QByteArrayView characters(QByteArrayView line, qsizetype from, qsizetype to);

} // namespace rec
