#include "common/RtfText.h"

#include "common/TextFile.h"

#include <QColor>
#include <QHash>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace suite {

namespace {

// Destinations whose text is not part of the document's body.
bool skippedDestination(const QByteArray& word)
{
    static const char* const kSkipped[] = {
        "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer",
        "footerl", "footerr", "footerf", "footnote", "fldinst", "listtable", "listoverridetable",
        "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping", "datastore",
        "latentstyles", "filetbl", "revtbl", "pgdsctbl", "bkmkstart", "bkmkend", "nonshppict",
        "shppict", "userprops"};
    for (const char* s : kSkipped)
        if (word == s)
            return true;
    return false;
}

// Character and paragraph properties of a group.
struct RtfFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int halfPoints = 24;   // \fs: 12 points
    int font = -1;         // \f: an entry of the font table
    int color = 0;         // \cf: an entry of the colour table (0: automatic)
    Qt::Alignment align = Qt::AlignLeft;

    void plain()
    {
        const Qt::Alignment keep = align;
        *this = RtfFormat();
        align = keep;
    }
};

enum class Destination { Body, FontTable, ColorTable, Skipped };

struct Group {
    Destination dest = Destination::Body;
    int ucSkip = 1;   // characters that stand in for a \u character
    RtfFormat format;
};

// Receives the document's text with the format in force.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void text(const QString& s, const RtfFormat& f) = 0;
    virtual void paragraph(const RtfFormat& f) = 0;
    virtual void lineBreak(const RtfFormat& f) = 0;
};

class RtfReader {
public:
    RtfReader(const QByteArray& in, Sink& sink) : in_(in), sink_(sink) { groups_.push_back(Group()); }

    void run()
    {
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                control();
                break;
            case '\r':
            case '\n':
                break;
            default:
                if (pendingSkip_ > 0)
                    --pendingSkip_;
                else
                    byte(c);
            }
        }
        flush();
    }

    const QHash<int, QString>& fonts() const { return fonts_; }
    const std::vector<QColor>& colors() const { return colors_; }

private:
    static constexpr size_t kMaxDepth = 4096;

    Group& top() { return groups_.back(); }
    bool inBody() const { return groups_.back().dest == Destination::Body && groups_.size() > 1; }

    void openGroup()
    {
        flush();
        if (groups_.size() >= kMaxDepth) {
            ++overflow_;
            return;
        }
        groups_.push_back(groups_.back());
        atGroupStart_ = true;
    }

    void closeGroup()
    {
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (groups_.size() > 1) {
            flush();
            groups_.pop_back();
        }
    }

    void byte(char c)
    {
        atGroupStart_ = false;
        switch (top().dest) {
        case Destination::Body:
            if (groups_.size() > 1)   // nothing outside the document's group
                bytes_ += c;
            break;
        case Destination::FontTable:
            if (c == ';') {
                fonts_[fontNumber_] = decodeWindows1252(fontName_).trimmed();
                fontName_.clear();
            } else if (fontName_.size() < 256) {
                fontName_ += c;
            }
            break;
        case Destination::ColorTable:
            if (c == ';') {
                colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
                red_ = green_ = blue_ = 0;
                colorSet_ = false;
            }
            break;
        case Destination::Skipped:
            break;
        }
    }

    void text(const QString& s)
    {
        atGroupStart_ = false;
        if (!inBody())
            return;
        flush();
        sink_.text(s, top().format);
    }

    void flush()
    {
        if (!bytes_.isEmpty()) {
            sink_.text(decodeWindows1252(bytes_), top().format);
            bytes_.clear();
        }
    }

    void control()
    {
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        const bool groupStart = atGroupStart_;
        atGroupStart_ = false;
        if (!isLetter(c)) {
            ++pos_;
            symbol(c, groupStart);
            return;
        }
        QByteArray word;
        while (pos_ < in_.size() && isLetter(in_[pos_]) && word.size() < 32)
            word += in_[pos_++];
        while (pos_ < in_.size() && isLetter(in_[pos_]))   // an over-long word: ignored tail
            ++pos_;
        bool negative = false;
        long long param = 0;
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            if (digits < 10)
                param = param * 10 + (in_[pos_] - '0');
            ++digits;
            ++pos_;
        }
        if (negative)
            param = -param;
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        controlWord(word, digits > 0, param, groupStart);
    }

    void symbol(char c, bool groupStart)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            skipOr([&] { byte(c); });
            break;
        case '~':
            skipOr([&] { text(QString(QChar(0x00A0))); });
            break;
        case '_':
            skipOr([&] { byte('-'); });
            break;
        case '*':
            if (groupStart)
                top().dest = Destination::Skipped;
            break;
        case '\'':
            hexByte();
            break;
        case '\r':
        case '\n':
            skipOr([&] { paragraph(); });
            break;
        default:   // \- optional hyphen, \: index entries, unknown symbols
            break;
        }
    }

    void hexByte()
    {
        if (pos_ + 2 > in_.size()) {
            pos_ = in_.size();
            return;
        }
        bool ok = false;
        const int v = in_.mid(pos_, 2).toInt(&ok, 16);
        pos_ += 2;
        if (ok)
            skipOr([&] { byte(char(v)); });
    }

    template <class F>
    void skipOr(F&& f)
    {
        if (pendingSkip_ > 0)
            --pendingSkip_;
        else
            f();
    }

    void paragraph()
    {
        atGroupStart_ = false;
        if (!inBody())
            return;
        flush();
        sink_.paragraph(top().format);
    }

    void lineBreak()
    {
        atGroupStart_ = false;
        if (!inBody())
            return;
        flush();
        sink_.lineBreak(top().format);
    }

    // A format change: the text read so far keeps the old format.
    RtfFormat& format()
    {
        flush();
        return top().format;
    }

    void controlWord(const QByteArray& w, bool hasParam, long long param, bool groupStart)
    {
        if (groupStart && w == "fonttbl") {
            top().dest = Destination::FontTable;
            return;
        }
        if (groupStart && w == "colortbl") {
            top().dest = Destination::ColorTable;
            return;
        }
        if (groupStart && skippedDestination(w)) {
            top().dest = Destination::Skipped;
            return;
        }
        if (w == "u" && hasParam) {
            long long code = param < 0 ? param + 65536 : param;
            if (code < 0 || code > 0xFFFF)
                code = 0xFFFD;
            text(QString(QChar(char16_t(code))));
            pendingSkip_ = top().ucSkip;
            return;
        }
        if (w == "uc") {
            top().ucSkip = hasParam ? int(qBound(0LL, param, 16LL)) : 1;
            return;
        }
        // a control word in place of a \u replacement character
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        const bool on = !hasParam || param != 0;
        const int value = int(qBound(-1000000LL, param, 1000000LL));
        if (top().dest == Destination::FontTable) {
            if (w == "f" && hasParam)
                fontNumber_ = value;
            return;
        }
        if (top().dest == Destination::ColorTable) {
            const int v = int(qBound(0LL, param, 255LL));
            if (w == "red")
                red_ = v;
            else if (w == "green")
                green_ = v;
            else if (w == "blue")
                blue_ = v;
            else
                return;
            colorSet_ = true;
            return;
        }
        if (w == "par" || w == "sect" || w == "page" || w == "row")
            paragraph();
        else if (w == "line")
            lineBreak();
        else if (w == "tab" || w == "cell")
            text(QStringLiteral("\t"));
        else if (w == "b")
            format().bold = on;
        else if (w == "i")
            format().italic = on;
        else if (w == "ul")
            format().underline = on;
        else if (w == "ulnone")
            format().underline = false;
        else if (w == "strike")
            format().strike = on;
        else if (w == "plain")
            format().plain();
        else if (w == "fs" && hasParam && value > 0)
            format().halfPoints = qMin(value, 3276);
        else if (w == "f" && hasParam)
            format().font = value;
        else if (w == "cf" && hasParam)
            format().color = value;
        else if (w == "pard")
            format().align = Qt::AlignLeft;
        else if (w == "ql")
            format().align = Qt::AlignLeft;
        else if (w == "qc")
            format().align = Qt::AlignHCenter;
        else if (w == "qr")
            format().align = Qt::AlignRight;
        else if (w == "qj")
            format().align = Qt::AlignJustify;
        else if (w == "emdash")
            text(QString(QChar(0x2014)));
        else if (w == "endash")
            text(QString(QChar(0x2013)));
        else if (w == "bullet")
            text(QString(QChar(0x2022)));
        else if (w == "lquote")
            text(QString(QChar(0x2018)));
        else if (w == "rquote")
            text(QString(QChar(0x2019)));
        else if (w == "ldblquote")
            text(QString(QChar(0x201C)));
        else if (w == "rdblquote")
            text(QString(QChar(0x201D)));
        else if (w == "bin" && hasParam && param > 0)
            pos_ += qMin<qsizetype>(qsizetype(qMin<long long>(param, in_.size())), in_.size() - pos_);   // binary data
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    const QByteArray& in_;
    Sink& sink_;
    qsizetype pos_ = 0;
    std::vector<Group> groups_;
    size_t overflow_ = 0;
    bool atGroupStart_ = false;
    int pendingSkip_ = 0;
    QByteArray bytes_;
    // font and colour tables
    QHash<int, QString> fonts_;
    int fontNumber_ = 0;
    QByteArray fontName_;
    std::vector<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;
};

class PlainSink final : public Sink {
public:
    void text(const QString& s, const RtfFormat&) override { out += s; }
    void paragraph(const RtfFormat&) override { out += QLatin1Char('\n'); }
    void lineBreak(const RtfFormat&) override { out += QLatin1Char('\n'); }
    QString out;
};

// Builds the document; fonts and colours come from the reader's tables.
class DocumentSink final : public Sink {
public:
    explicit DocumentSink(QTextDocument& doc) : cursor_(&doc) {}
    void setReader(const RtfReader* reader) { reader_ = reader; }

    void text(const QString& s, const RtfFormat& f) override
    {
        align(f);
        cursor_.insertText(s, charFormat(f));
    }
    void paragraph(const RtfFormat& f) override
    {
        align(f);
        cursor_.insertBlock(cursor_.blockFormat(), charFormat(f));
        started_ = false;
    }
    void lineBreak(const RtfFormat& f) override { text(QString(QChar::LineSeparator), f); }

private:
    // Paragraph properties: those in force at the paragraph's first text.
    void align(const RtfFormat& f)
    {
        if (started_)
            return;
        started_ = true;
        QTextBlockFormat b = cursor_.blockFormat();
        b.setAlignment(f.align);
        cursor_.setBlockFormat(b);
    }

    QTextCharFormat charFormat(const RtfFormat& f) const
    {
        QTextCharFormat c;
        c.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
        c.setFontItalic(f.italic);
        c.setFontUnderline(f.underline);
        c.setFontStrikeOut(f.strike);
        c.setFontPointSize(f.halfPoints / 2.0);
        if (reader_) {
            const QString family = reader_->fonts().value(f.font);
            if (!family.isEmpty())
                c.setFontFamilies({family});
            if (f.color > 0 && size_t(f.color) < reader_->colors().size() && reader_->colors()[size_t(f.color)].isValid())
                c.setForeground(reader_->colors()[size_t(f.color)]);
        }
        return c;
    }

    QTextCursor cursor_;
    const RtfReader* reader_ = nullptr;
    bool started_ = false;
};

} // namespace

bool looksLikeRtf(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

QString rtfToPlainText(const QByteArray& rtf)
{
    PlainSink sink;
    RtfReader(rtf, sink).run();
    return sink.out;
}

void rtfToDocument(const QByteArray& rtf, QTextDocument& document)
{
    document.clear();
    DocumentSink sink(document);
    RtfReader reader(rtf, sink);
    sink.setReader(&reader);
    reader.run();
}

std::optional<QString> readRichTextFile(const QString& path, QString* error)
{
    const auto bytes = readFileBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return looksLikeRtf(*bytes) ? rtfToPlainText(*bytes) : decodeText(*bytes);
}

} // namespace suite
