// Plain parts of the record tools: derived names, channel answers, and the
// header rewrites of the reversal and the pick removal, checked byte by byte.

#include "tellurix/tools/PickRemoval.h"
#include "tellurix/tools/RecordReversal.h"
#include "tellurix/tools/TraceExtraction.h"
#include "ToolFixtures.h"

#include <QTemporaryDir>

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

using namespace tlx;
using namespace tlxtest;

TEST(TlxToolsNames, DerivedPaths)
{
    EXPECT_EQ(extractionOutputPath("/d/rec.su"), "/d/rec_extract.SU");
    EXPECT_EQ(extractionOutputPath("/d/rec.sgy"), "/d/rec._extract.SU");
    EXPECT_EQ(extractionOutputPath("/d/my  data/rec.SU"), "/d/my  data/rec_extract.SU");
    EXPECT_EQ(reversalBackupPath("/d/rec.su"), "/d/rec_Origin.su");
    EXPECT_EQ(reversalOutputPath("/d/rec.su"), "/d/rec_Reverse.su");
    // Only the file name is shortened.
    EXPECT_EQ(extractionOutputPath("/data/ab"), "/data/ab_extract.SU");
    // Component names as the separation makes them; blanks are kept.
    EXPECT_EQ(pickFilesOf("/my data/rec.su"),
              QStringList({"/my data/rec_S.su", "/my data/rec_S1.su", "/my data/rec_S2.su",
                           "/my data/rec_P.su"}));
}

TEST(TlxToolsChannels, AcceptedAnswers)
{
    struct Case { const char* text; bool accepted; double value; };
    const Case cases[] = {
        {"0", false, 0},     {"", false, 0},      {"abc", false, 0},  {"0.4", false, 0},
        {"0.5", false, 0},   {"40000", false, 0}, {"-32769", false, 0},
        {"1.5", true, 1.5},  {"3", true, 3},      {" 1 2 ", true, 12}, {"-4", true, -4},
        {"32767", true, 32767}, {"7abc", true, 7},
    };
    for (const Case& c : cases) {
        const auto v = acceptChannel(QString::fromLatin1(c.text));
        EXPECT_EQ(v.has_value(), c.accepted) << c.text;
        if (v && c.accepted)
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
}

class TlxToolsRewrite : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(TlxToolsRewrite, NegatesRecordNumbersAndNothingElse)
{
    auto traces = records(3, 2);
    traces[1].fldr = 0;
    traces[2].fldr = std::numeric_limits<qint32>::min();
    const QByteArray before = suBytes(traces);
    const QString f = path("rec.su");
    ASSERT_TRUE(writeBytes(f, before));

    const auto r = negateRecordNumbers(f);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.traces, 6);
    const QByteArray after = readBytes(f);
    ASSERT_EQ(after.size(), before.size());
    for (int k = 1; k <= 6; ++k) {
        const qint32 was = int32Of(before, k, suite::su::Fldr);
        const qint32 expected = was == std::numeric_limits<qint32>::min() ? was : -was;
        EXPECT_EQ(int32Of(after, k, suite::su::Fldr), expected) << k;
    }
    // Every other byte is as it was.
    QByteArray a = after, b = before;
    for (int k = 0; k < 6; ++k) {
        a.replace(k * 272 + 8, 4, QByteArray(4, '\0'));
        b.replace(k * 272 + 8, 4, QByteArray(4, '\0'));
    }
    EXPECT_EQ(a, b);
    // Twice restores the file.
    ASSERT_TRUE(negateRecordNumbers(f).ok);
    EXPECT_EQ(readBytes(f), before);
}

TEST_F(TlxToolsRewrite, RefusedFilesAreLeftAsTheyWere)
{
    QByteArray cut = suBytes(records(2, 2));
    cut.chop(10);
    QByteArray noDt = suBytes(records(1, 2));
    suite::putInt16LE(noDt, suite::su::Dt, 0);
    const struct { const char* name; QByteArray bytes; } files[] = {
        {"cut.su", cut}, {"nodt.su", noDt}, {"short.su", QByteArray(100, '\1')}, {"empty.su", {}}};
    for (const auto& c : files) {
        const QString f = path(c.name);
        ASSERT_TRUE(writeBytes(f, c.bytes));
        const auto r = negateRecordNumbers(f);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_FALSE(r.error.isEmpty()) << c.name;
        EXPECT_EQ(readBytes(f), c.bytes) << c.name;
    }
    EXPECT_FALSE(negateRecordNumbers(path("missing.su")).ok);
    EXPECT_FALSE(QFile::exists(path("missing.su")));
}

TEST_F(TlxToolsRewrite, ClearsEveryFirstBreakWord)
{
    auto traces = records(2, 3);
    traces[0].pick = -1;
    traces[1].pick = 0;
    traces[2].pick = 32767;
    const QByteArray before = suBytes(traces);
    const QString f = path("rec_P.su");
    ASSERT_TRUE(writeBytes(f, before));
    const auto r = clearFirstBreaks(f);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QByteArray after = readBytes(f);
    QByteArray expected = before;
    for (int k = 0; k < 6; ++k)
        suite::putInt16LE(expected, k * 272 + suite::su::FirstBreak, 0);
    EXPECT_EQ(after, expected);
}

TEST_F(TlxToolsRewrite, PartTraceAtTheEndKeepsItsLength)
{
    const QByteArray whole = suBytes(records(1, 3));
    // A part trace holding the first-break word (230 bytes), and one that does not (200).
    for (int tail : {230, 200}) {
        QByteArray bytes = whole + whole.left(tail);
        const QString f = path("tail.su");
        ASSERT_TRUE(writeBytes(f, bytes));
        ASSERT_TRUE(clearFirstBreaks(f).ok);
        const QByteArray after = readBytes(f);
        ASSERT_EQ(after.size(), bytes.size()) << tail;
        if (tail >= 224)
            EXPECT_EQ(suite::getInt16LE(after, 3 * 272 + suite::su::FirstBreak), 0);
        const int kept = std::min(tail, 222);
        EXPECT_EQ(after.mid(3 * 272, kept), bytes.mid(3 * 272, kept)) << tail;
        if (tail < 224)
            EXPECT_EQ(after.mid(3 * 272), bytes.mid(3 * 272)) << tail;
    }
}
