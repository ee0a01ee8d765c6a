/*
 * Splits text held in memory into lines and into separator-bounded items, and reads numbers from
 * them. LineCursor and TextItems each keep a non-owning view and a position into it, so the text
 * must outlive them. Each next() call moves that position forward and returns a slice of the same
 * text. TextItems also counts the items it returns and the items that held no number; nextNumber()
 * reads those as 0 and counts them.
 */
#include "conversion/recorders/decoders/TextItems.h"

#include "common/NumberText.h"

namespace rec {

std::optional<QByteArrayView> LineCursor::next()
{
    // An empty text yields no line. A text ending in '\n' yields no extra empty last line.
    if (pos_ >= text_.size())
        return std::nullopt;
    const qsizetype start = pos_;
    qsizetype end = text_.indexOf('\n', start);
    if (end < 0) {
        end = text_.size();
        pos_ = end;
    } else {
        pos_ = end + 1;
    }
    qsizetype stop = end;
    // Only a CR directly before the line end is dropped, so "ab\r\n" gives "ab".
    if (stop > start && text_[stop - 1] == '\r')
        --stop;
    return text_.sliced(start, stop - start);
}

QList<QByteArrayView> firstLines(QByteArrayView text, int count)
{
    QList<QByteArrayView> lines;
    LineCursor cursor(text);
    while (lines.size() < count) {
        const auto line = cursor.next();
        if (!line)
            break;
        lines << *line;
    }
    return lines;
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

std::optional<QByteArrayView> TextItems::next()
{
    const qsizetype n = text_.size();
    while (pos_ < n && (isBlank(text_[pos_]) || isLineEnd(text_[pos_])))
        ++pos_;
    if (pos_ >= n)
        return std::nullopt;
    // The count rises before the comma test, so an empty item counts as read.
    ++items_;
    if (text_[pos_] == ',') {   // an empty item
        ++pos_;
        return QByteArrayView();
    }
    if (quotes_ && text_[pos_] == '"')
        return quoted();
    const qsizetype start = pos_;
    while (pos_ < n) {
        const char c = text_[pos_];
        if (c == ',' || isLineEnd(c) || (blankSeparates_ && isBlank(c)))
            break;
        ++pos_;
    }
    qsizetype stop = pos_;
    while (stop > start && isBlank(text_[stop - 1]))
        --stop;
    // the comma that ends this item
    qsizetype after = pos_;
    while (after < n && isBlank(text_[after]))
        ++after;
    // Only a comma is consumed here. A line end is left for the next call to pass over, so "1 ,2"
    // gives "1" and "2" with no empty item between them.
    if (after < n && text_[after] == ',')
        pos_ = after + 1;
    return text_.sliced(start, stop - start);
}

std::optional<QByteArrayView> TextItems::quoted()
{
    const qsizetype n = text_.size();
    const qsizetype start = pos_ + 1;
    qsizetype close = text_.indexOf('"', start);
    if (close < 0)
        close = n;
    const QByteArrayView item = text_.sliced(start, close - start);
    // pass over the rest up to the separator; a comma belongs to this item
    pos_ = close + 1;
    while (pos_ < n && text_[pos_] != ',' && !isLineEnd(text_[pos_]))
        ++pos_;
    if (pos_ < n && text_[pos_] == ',')
        ++pos_;
    pos_ = qMin(pos_, n);
    return item;
}

std::optional<double> TextItems::nextNumber()
{
    const auto item = next();
    if (!item)
        return std::nullopt;
    const auto value = numberIn(*item);
    if (!value) {
        ++nonNumbers_;
        // 0 is returned instead of std::nullopt so callers keep reading; only the end of the text
        // stops them.
        return 0.0;
    }
    return *value;
}

std::optional<double> numberIn(QByteArrayView text)
{
    return suite::leadingNumber(QString::fromLatin1(text.data(), text.size()));
}

double numberOr0(QByteArrayView text)
{
    return numberIn(text).value_or(0.0);
}

QByteArrayView characters(QByteArrayView line, qsizetype from, qsizetype to)
{
    // from is 1-based and to is clamped to the line's length. Example: characters("abcdef", 2, 4)
    // gives start 1 and length 3, which is "bcd".
    const qsizetype start = from - 1;
    if (start >= line.size() || to < from)
        return QByteArrayView();
    return line.sliced(start, qMin(to, line.size()) - start);
}

} // namespace rec
