#include "common/RtfText.h"

#include "common/TextFile.h"

#include <vector>

namespace suite {

namespace {

// Destinations whose text is not part of the document's body.
bool skippedDestination(const QByteArray& word)
{
    static const char* const kSkipped[] = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl",
        "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote",
        "fldinst", "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl",
        "themedata", "colorschememapping", "datastore", "latentstyles", "filetbl", "revtbl",
        "pgdsctbl", "bkmkstart", "bkmkend", "nonshppict", "shppict", "userprops"};
    for (const char* s : kSkipped)
        if (word == s)
            return true;
    return false;
}

struct Group {
    bool skip = false;
    int ucSkip = 1;   // characters that stand in for a \u character
};

class RtfReader {
public:
    explicit RtfReader(const QByteArray& in) : in_(in) { groups_.push_back(Group()); }

    QString run()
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
        return out_;
    }

private:
    static constexpr size_t kMaxDepth = 4096;

    Group& top() { return groups_.back(); }

    void openGroup()
    {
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
        if (!top().skip && groups_.size() > 1)   // nothing outside the document's group
            bytes_ += c;
    }

    void text(const QString& s)
    {
        atGroupStart_ = false;
        if (top().skip || groups_.size() < 2)
            return;
        flush();
        out_ += s;
    }

    void flush()
    {
        if (!bytes_.isEmpty()) {
            out_ += decodeWindows1252(bytes_);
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
        bool hasParam = false;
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
        hasParam = digits > 0;
        if (negative)
            param = -param;
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        controlWord(word, hasParam, param, groupStart);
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
                top().skip = true;
            break;
        case '\'':
            hexByte();
            break;
        case '\r':
        case '\n':
            skipOr([&] { text(QStringLiteral("\n")); });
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

    void controlWord(const QByteArray& w, bool hasParam, long long param, bool groupStart)
    {
        if (groupStart && skippedDestination(w)) {
            top().skip = true;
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
        if (w == "par" || w == "line" || w == "sect" || w == "page" || w == "row")
            text(QStringLiteral("\n"));
        else if (w == "tab" || w == "cell")
            text(QStringLiteral("\t"));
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
            pos_ += qMin<qsizetype>(qsizetype(param), in_.size() - pos_);   // binary data: skipped
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    const QByteArray& in_;
    qsizetype pos_ = 0;
    std::vector<Group> groups_;
    size_t overflow_ = 0;
    bool atGroupStart_ = false;
    int pendingSkip_ = 0;
    QByteArray bytes_;
    QString out_;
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
    return RtfReader(rtf).run();
}

std::optional<QString> readRichTextFile(const QString& path, QString* error)
{
    const auto bytes = readFileBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return looksLikeRtf(*bytes) ? rtfToPlainText(*bytes) : decodeText(*bytes);
}

} // namespace suite
