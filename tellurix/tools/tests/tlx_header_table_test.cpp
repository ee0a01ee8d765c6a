// The header editor's word table: positions and types of the 86 words, signed
// 16-bit words, the text of values, and writes that change exactly the bytes
// of one word (or nothing when refused), also on a cut file.

#include "common/SuFile.h"
#include "tellurix/tools/HeaderTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

using namespace tlx;
using suite::WordType;

namespace {

// n traces of ns samples; every header byte set to a pattern so that a write
// that strays is seen, then ns, dt and tracl set properly.
QByteArray makeSuBytes(int n, int ns, int dt = 250)
{
    // Each trace is a 240-byte header plus ns four-byte samples, so ns 10 gives 280 bytes and ns
    // 1000 gives 4240, the strides used in the offsets below.
    const int len = 240 + 4 * ns;
    QByteArray b(qsizetype(n) * len, '\0');
    for (int t = 0; t < n; ++t) {
        char* h = b.data() + qsizetype(t) * len;
        // The pattern depends on both trace and byte: byte 1 is 8 in trace 0 and 39 in trace 1. A
        // write that lands on the wrong bytes therefore shows in the comparison.
        for (int i = 0; i < len; ++i)
            h[i] = char((t * 31 + i * 7 + 1) & 0xFF);
        // tracl at byte 0 is the trace number counted from 1, with ns at 114 and dt at 116, the
        // offsets the word table gives them.
        qToLittleEndian<qint32>(t + 1, h + 0);
        qToLittleEndian<qint16>(qint16(ns), h + 114);
        qToLittleEndian<qint16>(qint16(dt), h + 116);
    }
    return b;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // Returns an empty path when the file cannot be opened; the result of the write is not
    // checked.
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(HeaderWordTable, PositionsTypesAndCaptions)
{
    // the table runs without gap over bytes 0 to 223
    int next = 0;
    for (int w = 1; w <= Header_Word_Count; ++w) {
        const suite::SuHeaderWord* e = Header_Word_Table(w);
        ASSERT_NE(e, nullptr) << w;
        EXPECT_EQ(e->byte, next) << w;
        next = e->byte + suite::wordWidth(e->type);
    }
    EXPECT_EQ(next, 224);
    EXPECT_EQ(Header_Word_Table(0), nullptr);
    EXPECT_EQ(Header_Word_Table(87), nullptr);

    struct Row { int w; const char* caption; int byte; WordType type; };
    // Captions are compared exactly as stored, including the leading space of " sstat".
    const Row rows[] = {
        {1, "tracl", 0, WordType::Int32},     {6, "cdp", 20, WordType::Int32},
        {8, "trid", 28, WordType::Int16},     {11, "duse", 34, WordType::Int16},
        {15, "sdepth", 48, WordType::Float32}, {31, " sstat", 98, WordType::Int16},
        {39, "ns", 114, WordType::Int16},     {40, "dt", 116, WordType::Int16},
        {43, "lgi", 122, WordType::Int16},    {60, "Year", 156, WordType::Int16},
        {63, "Minute", 162, WordType::Int16}, {72, "d1/fbp", 180, WordType::Float32},
        {77, "unscale", 200, WordType::Float32}, {78, "ntr", 204, WordType::Int32},
        {80, "unmass", 210, WordType::Int16}, {81, "Velocity1", 212, WordType::Int16},
        {84, "Thick2", 218, WordType::Int16}, {86, "First breaks", 222, WordType::Int16},
    };
    for (const Row& r : rows) {
        const suite::SuHeaderWord* e = Header_Word_Table(r.w);
        EXPECT_STREQ(e->caption, r.caption) << r.w;
        EXPECT_EQ(e->byte, r.byte) << r.w;
        EXPECT_EQ(e->type, r.type) << r.w;
    }

    // the names the suite used before still find their words, and agree with the constants
    struct Named { const char* name; int byte; };
    // The lookup is expected to find words by names that differ from their captions: other case
    // (SDEPTH), no leading space (sstat), the first part of d1/fbp, igi for the word captioned
    // lgi, and first-break.
    const Named named[] = {{"tracf", suite::su::Tracf}, {"cdp", suite::su::Cdp},
                           {"duse", suite::su::Duse}, {"SDEPTH", suite::su::Sdepth},
                           {"delrt", suite::su::Delrt}, {"ns", suite::su::Ns},
                           {"first-break", suite::su::FirstBreak}, {"Velocity3", suite::su::Velocity3},
                           {"igi", 122}, {"d1", 180}, {"First breaks", 222}, {"sstat", 98}};
    for (const Named& n : named) {
        const suite::SuHeaderWord* e = suite::findSuHeaderWord(QString::fromLatin1(n.name));
        ASSERT_NE(e, nullptr) << n.name;
        EXPECT_EQ(e->byte, n.byte) << n.name;
    }
}

TEST(HeaderWordTable, TextOfValues)
{
    struct Case { WordType type; double v; const char* text; };
    // Float32 text keeps seven significant digits (123.45678 shows as 123.4568) and drops trailing
    // zeros and the point (0.1f shows as 0.1, 1250 as 1250).
    const Case cases[] = {
        {WordType::Int16, -1, "-1"},       {WordType::Int16, -25536, "-25536"},
        {WordType::Int32, 123456789, "123456789"},
        {WordType::Float32, double(123.45678f), "123.4568"},
        {WordType::Float32, double(0.1f), "0.1"}, {WordType::Float32, 1250, "1250"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headerValueText(HeaderValue{c.type, c.v}), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(headerValueText(std::nullopt), QString());
    // Reading text accepts leading zeros; empty and non-numeric text both read as 0.
    EXPECT_DOUBLE_EQ(headerTextValue(QStringLiteral("012.50")), 12.5);
    EXPECT_DOUBLE_EQ(headerTextValue(QStringLiteral("")), 0.0);
    EXPECT_DOUBLE_EQ(headerTextValue(QStringLiteral("abc")), 0.0);
}

TEST(HeaderWordWrite, ChangesExactlyTheWordBytes)
{
    struct Case { qint64 trace; int ns; int word; double v; qint64 offset; QByteArray bytes; };
    // Worked offsets: trace 3 at ns 1000 starts at 2 * 4240, word 86 sits at byte 222 of its
    // header, and 1234 is written little-endian as D2 04. Integer words round half to even: 12.5
    // gives 12, 13.5 gives 14 and -2.5 gives -2 (FE FF, or FE FF FF FF for the 32-bit word 5).
    const Case cases[] = {
        {3, 1000, 86, 1234, 2 * 4240 + 222, QByteArray("\xD2\x04", 2)},
        {1, 10, 72, 0.1, 180, QByteArray("\xCD\xCC\xCC\x3D", 4)},
        {1, 10, 15, 1250, 48, QByteArray("\x00\x40\x9C\x44", 4)},
        {2, 10, 20, 12.5, 280 + 68, QByteArray("\x0C\x00", 2)},
        {2, 10, 20, 13.5, 280 + 68, QByteArray("\x0E\x00", 2)},
        {2, 10, 21, -2.5, 280 + 70, QByteArray("\xFE\xFF", 2)},
        {1, 10, 78, 7, 204, QByteArray("\x07\x00\x00\x00", 4)},
        {1, 10, 86, -1, 222, QByteArray("\xFF\xFF", 2)},
        {3, 10, 5, -2.5, 560 + 16, QByteArray("\xFE\xFF\xFF\xFF", 4)},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // Every case starts from a fresh file, so earlier writes cannot leak into the comparison.
        const QByteArray before = makeSuBytes(3, c.ns);
        const QString path = writeFile(dir, QStringLiteral("w.su"), before);
        QString error;
        ASSERT_TRUE(writeHeaderWord(path, c.trace, c.ns, 3, c.word, c.v, &error)) << qPrintable(error);
        EXPECT_EQ(headerWordOffset(c.trace, c.ns, c.word), c.offset);
        QByteArray expected = before;
        expected.replace(c.offset, c.bytes.size(), c.bytes);
        EXPECT_EQ(readAll(path), expected) << "word " << c.word << " value " << c.v;
    }
}

TEST(HeaderWordRead, SignedWordsAndRoundTrip)
{
    QTemporaryDir dir;
    QByteArray bytes = makeSuBytes(2, 10);
    // 40000 stored in the 16 bits of gain reads back as 40000 - 65536 = -25536, and 0xFFFF in
    // first breaks reads back as -1.
    qToLittleEndian<quint16>(40000, bytes.data() + 280 + 118);     // gain of trace 2
    qToLittleEndian<quint16>(0xFFFF, bytes.data() + 280 + 222);    // first breaks
    qToLittleEndian<float>(0.1f, bytes.data() + 280 + 180);
    const QString path = writeFile(dir, QStringLiteral("r.su"), bytes);

    suite::SuFile f;
    ASSERT_TRUE(f.open(path));
    HeaderTraceWords words;
    ASSERT_TRUE(readHeaderTrace(f, 2, 10, words));
    EXPECT_EQ(words[41]->value, -25536);
    EXPECT_EQ(headerValueText(words[86]), QStringLiteral("-1"));
    EXPECT_EQ(headerValueText(words[72]), QStringLiteral("0.1"));
    EXPECT_EQ(words[1]->value, 2);
    f.close();

    // writing back the shown text of every integer word leaves the file as it was
    for (int w = 1; w <= Header_Word_Count; ++w) {
        if (words[std::size_t(w)]->type == WordType::Float32)
            continue;
        QString error;
        ASSERT_TRUE(writeHeaderWord(path, 2, 10, 2, w,
                                    headerTextValue(headerValueText(words[std::size_t(w)])), &error))
            << w << qPrintable(error);
    }
    EXPECT_EQ(readAll(path), bytes);
}

TEST(HeaderWordWrite, RefusalsChangeNothing)
{
    QTemporaryDir dir;
    const QByteArray good = makeSuBytes(3, 10);
    QByteArray noDt = good;
    qToLittleEndian<qint16>(0, noDt.data() + 116);
    // ns below 0: traces of 36 bytes, so "trace 2" would lie inside trace 1's header
    QByteArray negativeNs = good;
    qToLittleEndian<qint16>(-51, negativeNs.data() + 114);
    struct Case { const char* why; QByteArray file; qint64 trace; int ns; int word; double v; };
    // 40000 exceeds the signed 16-bit range, 3e9 exceeds the 32-bit maximum of 2147483647, and
    // 1e39 exceeds the float maximum near 3.4e38. An ns of 20 against the file's 10 is refused
    // too.
    const Case cases[] = {
        {"16-bit overflow", good, 1, 10, 86, 40000},
        {"32-bit overflow", good, 1, 10, 1, 3e9},
        {"float overflow", good, 1, 10, 15, 1e39},
        {"trace 0", good, 0, 10, 86, 1},
        {"trace past the file", good, 4, 10, 86, 1},
        {"word 0", good, 1, 10, 0, 1},
        {"word 87", good, 1, 10, 87, 1},
        {"ns changed since the choice", good, 1, 20, 86, 1},
        {"trace 2 of a file with ns below 0", negativeNs, 2, -51, 86, 1},
    };
    for (const Case& c : cases) {
        const QString path = writeFile(dir, QStringLiteral("x.su"), c.file);
        QString error;
        EXPECT_FALSE(writeHeaderWord(path, c.trace, c.ns, 3, c.word, c.v, &error)) << c.why;
        // Each refusal must give a reason and leave every byte of the file as it was.
        EXPECT_FALSE(error.isEmpty()) << c.why;
        EXPECT_EQ(readAll(path), c.file) << c.why;
    }
    // a dt of 0 in the first trace can be mended: the word is written
    {
        const QString path = writeFile(dir, QStringLiteral("nodt.su"), noDt);
        QString error;
        // Writing 250 into word 40 (dt) of trace 1 restores the good file exactly, even though the
        // file's dt was 0.
        ASSERT_TRUE(writeHeaderWord(path, 1, 10, 3, 40, 250, &error)) << qPrintable(error);
        EXPECT_EQ(readAll(path), good);
    }
    // and so can the ns of the first trace
    {
        const QString path = writeFile(dir, QStringLiteral("negns.su"), negativeNs);
        QString error;
        // With ns passed as -51, the value the file holds, writing 10 into word 39 of trace 1
        // turns the file back into the good one.
        ASSERT_TRUE(writeHeaderWord(path, 1, -51, 3, 39, 10, &error)) << qPrintable(error);
        EXPECT_EQ(readAll(path), good);
    }
    const QString missing = dir.filePath(QStringLiteral("missing.su"));
    // Writing to a missing file is refused, and the file is not created.
    EXPECT_FALSE(writeHeaderWord(missing, 1, 10, 3, 86, 1));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(HeaderWordRead, CutFile)
{
    // two whole traces and 200 bytes of the third (counted: 760 / 280 rounds to 3)
    QTemporaryDir dir;
    // Trace 3 starts at byte 560, so only 200 of its 240 header bytes are present.
    const QByteArray bytes = makeSuBytes(3, 10).left(2 * 280 + 200);
    const QString path = writeFile(dir, QStringLiteral("cut.su"), bytes);
    suite::SuFile f;
    ASSERT_TRUE(f.open(path));
    ASSERT_EQ(f.traceCount(), 3);
    HeaderTraceWords words;
    QString error;
    // A failed read still fills the words whose bytes exist, and its error names the trace.
    EXPECT_FALSE(readHeaderTrace(f, 3, 10, words, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("trace 3"))) << qPrintable(error);
    EXPECT_EQ(words[1]->value, 3);          // tracl, inside the bytes there
    EXPECT_TRUE(words[76].has_value());     // bytes 196..199
    EXPECT_FALSE(words[77].has_value());    // bytes 200..203 are missing
    EXPECT_FALSE(words[86].has_value());
    // A trace past the count fails and leaves word 1 empty, so no value from the earlier read
    // survives in words.
    EXPECT_FALSE(readHeaderTrace(f, 5, 10, words));
    EXPECT_FALSE(words[1].has_value());
    f.close();

    // Writing word 86 of the cut trace is refused, since its bytes lie beyond the 760 present, and
    // the file keeps its bytes.
    EXPECT_FALSE(writeHeaderWord(path, 3, 10, 3, 86, 5));
    EXPECT_EQ(readAll(path), bytes);
}
