// The KGS conversions of the Conversion window: KGS integer to SU, KGS
// floating to SU and SU to KGS floating, on files written here, through the
// procedures the window runs (scripted prompts).

#include "ExchangeTestSupport.h"
#include "conversion/exchange/ConvertProcedures.h"
#include "conversion/exchange/KgsFormat.h"

#include <QBuffer>
#include <QFileInfo>

#include <cmath>

#include <gtest/gtest.h>

using namespace exctest;
using conv::Outcome;
using suite::getInt16LE;
using suite::getInt32LE;

namespace {

const QString kTimedOk = QStringLiteral("timed|Harrowmere File converter|Conversion OK|3000");

// A KGS integer file: `count` traces of `ns` samples; word(b, i) gives the
// 16-bit header word at byte b of trace i (from 1), sample(k, i) sample k.
QByteArray kgsInteger(int count, int ns, const std::function<qint16(int, int)>& word,
                      const std::function<qint16(int, int)>& sample)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        QByteArray t(240 + 2 * ns, '\0');
        for (int b = 0; b < 240; b += 2)
            suite::putInt16LE(t, b, word(b, i));
        suite::putInt16LE(t, 114, qint16(ns));
        for (int k = 0; k < ns; ++k)
            suite::putInt16LE(t, 240 + 2 * k, sample(k, i));
        bytes += t;
    }
    return bytes;
}

// Every KGS word its byte offset plus the trace number (so each is told apart).
qint16 distinctWord(int b, int i)
{
    return qint16(b * 10 + i);
}

struct KgsRig : Rig {
    conv::ConvertProcedures procedures{hub};
};

} // namespace

TEST(KgsInteger, TenTracesBecomeAnSuFileWithTheTableWords)
{
    KgsRig r;
    const QString in = r.work("LINE1.EVD");
    const QString out = r.work("LINE1.SU");
    ASSERT_TRUE(writeBytes(in, kgsInteger(10, 500,
                                          [](int b, int i) -> qint16 {
                                              if (b == 36) return -5;
                                              if (b == 116) return 250;
                                              return distinctWord(b, i);
                                          },
                                          [](int k, int i) -> qint16 {
                                              if (k == 0) return -32768;
                                              if (k == 1) return 32767;
                                              return qint16(k - i);
                                          })));
    ASSERT_EQ(QFileInfo(in).size(), 12400);
    ASSERT_TRUE(writeBytes(out, QByteArray(50000, 'x')));   // replaced, not appended to
    r.prompts.inputs = {QStringLiteral("1")};

    EXPECT_EQ(r.procedures.Convert_KGSI_2_SU(in, out), Outcome::Closed);

    const QByteArray su = bytesOf(out);
    ASSERT_EQ(su.size(), 22400);
    EXPECT_EQ(r.hub.state().SU_ntr, 10);
    EXPECT_EQ(r.hub.state().SU_ns, 500);
    EXPECT_EQ(r.hub.state().Nb_Channels, distinctWord(16, 1));
    EXPECT_EQ(r.hub.state().Input_File, in);
    EXPECT_EQ(r.hub.state().Output_File, out);
    EXPECT_EQ(r.prompts.asked,
              QStringList({"input|Enter Values not available in KGS header| Source depth below surface|1", kTimedOk}));
    for (int i = 1; i <= 10; ++i) {
        const QByteArray h = su.mid((i - 1) * 2240, 240);
        SCOPED_TRACE(i);
        const std::pair<int, qint32> words32[] = {
            {0, distinctWord(170, i)}, {4, distinctWord(182, i)}, {8, distinctWord(12, i)},
            {12, distinctWord(16, i)}, {16, distinctWord(172, i)}, {20, distinctWord(22, i)},
            {24, distinctWord(26, i)}, {36, -5}, {40, distinctWord(40, i)}, {44, distinctWord(44, i)},
            {48, 1}, {52, distinctWord(52, i)}, {56, distinctWord(52, i)}, {60, 0}, {64, 0},
            {72, distinctWord(76, i)}, {76, distinctWord(78, i)}, {80, distinctWord(70, i)},
            {84, distinctWord(72, i)}};
        for (const auto& [b, v] : words32)
            EXPECT_EQ(getInt32LE(h, b), v) << "SU byte " << b;
        const std::pair<int, qint16> words16[] = {
            {28, distinctWord(28, i)}, {30, distinctWord(30, i)}, {32, distinctWord(32, i)}, {34, 1},
            {68, 1}, {70, distinctWord(70, i)}, {88, 1}, {90, 0}, {98, distinctWord(98, i)},
            {100, distinctWord(100, i)}, {102, distinctWord(102, i)}, {104, 0}, {108, distinctWord(108, i)},
            {110, 0}, {114, 500}, {116, 250}, {118, 3}, {120, 0}, {148, distinctWord(148, i)},
            {150, distinctWord(150, i)}};
        for (const auto& [b, v] : words16)
            EXPECT_EQ(getInt16LE(h, b), v) << "SU byte " << b;
        EXPECT_EQ(h.mid(152), QByteArray(88, '\0'));
        EXPECT_EQ(suite::getFloatLE(su, (i - 1) * 2240 + 240), -32768.0f);
        EXPECT_EQ(suite::getFloatLE(su, (i - 1) * 2240 + 244), 32767.0f);
        EXPECT_EQ(suite::getFloatLE(su, (i - 1) * 2240 + 240 + 4 * 499), float(499 - i));
    }
    EXPECT_EQ(su.mid(36, 4), QByteArray::fromHex("FBFFFFFF"));
    EXPECT_TRUE(r.strayFiles(r.workDir.path(), {"LINE1.EVD", "LINE1.SU"}).isEmpty());
}

TEST(KgsInteger, SourceDepthAnswers)
{
    const std::pair<std::optional<QString>, qint32> cases[] = {
        {QStringLiteral("1"), 1},     {std::nullopt, 0},           {QStringLiteral("abc"), 0},
        {QStringLiteral("12.5"), 12}, {QStringLiteral("13.5"), 14}, {QStringLiteral("  -7x"), -7},
    };
    for (const auto& [answer, depth] : cases) {
        KgsRig r;
        const QString in = r.work("a.EVD");
        ASSERT_TRUE(writeBytes(in, kgsInteger(2, 10, distinctWord, [](int, int) -> qint16 { return 1; })));
        r.prompts.inputs = {answer};
        ASSERT_EQ(r.procedures.Convert_KGSI_2_SU(in, r.work("a.SU")), Outcome::Closed);
        const QByteArray su = bytesOf(r.work("a.SU"));
        EXPECT_EQ(getInt32LE(su, 48), depth) << answer.value_or("<cancel>").toStdString();
        EXPECT_EQ(getInt32LE(su, 280 + 48), depth);
    }
}

TEST(KgsInteger, UnsupportedSampleCountsAreRefusedAndNothingIsWritten)
{
    for (const int ns : {8132, 0, -3}) {
        KgsRig r;
        const QString in = r.work("big.EVD");
        const QString out = r.work("big.SU");
        QByteArray bytes(240 + 2 * 8132, '\0');
        suite::putInt16LE(bytes, 114, qint16(ns));
        ASSERT_TRUE(writeBytes(in, bytes));
        ASSERT_TRUE(writeBytes(out, "earlier"));
        EXPECT_EQ(r.procedures.Convert_KGSI_2_SU(in, out), Outcome::Stopped);
        EXPECT_EQ(bytesOf(out), "earlier");
        ASSERT_EQ(r.prompts.messages().size(), 1);
        EXPECT_TRUE(r.prompts.messages()[0].contains(QString::number(ns) + " samples")) << ns;
        EXPECT_TRUE(r.prompts.inputs.empty() && r.prompts.unscripted == 0);
        EXPECT_TRUE(r.strayFiles(r.workDir.path(), {"big.EVD", "big.SU"}).isEmpty());
    }
}

// A file that ends inside a trace is refused, naming that trace, whether the
// cut leaves more or less than half of it; an old output stays as it was.
TEST(KgsFiles, ACutFileNamesTheTraceItEndsInAndWritesNothing)
{
    const struct {
        bool integer;
        int count, ns;
        qint64 size;
        const char* named;
    } cases[] = {
        {true, 3, 5, 650, "650 bytes: the file ends inside trace 3, which holds 150 of its 250 bytes (5 samples)"},
        {true, 3, 100, 2 * 440 + 300, "ends inside trace 3, which holds 300 of its 440 bytes"},
        {true, 3, 100, 2 * 440 + 100, "ends inside trace 3, which holds 100 of its 440 bytes"},
        {true, 1, 100, 241, "ends inside trace 1, which holds 241 of its 440 bytes"},
        {false, 4, 300, 3 * 1440 + 1000, "ends inside trace 4, which holds 1000 of its 1440 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        KgsRig r;
        const QString in = r.work(c.integer ? "cut.EVD" : "cut.DAT");
        const QString out = r.work("cut.SU");
        QByteArray bytes;
        if (c.integer) {
            bytes = kgsInteger(c.count, c.ns, distinctWord, [](int, int) -> qint16 { return 7; });
        } else {
            SuBuilder b;
            for (int i = 0; i < c.count; ++i)
                b.trace(c.ns, 500, [](QByteArray&) {}, [](int) { return 1.5f; });
            bytes = b.bytes;
        }
        bytes.truncate(int(c.size));
        ASSERT_TRUE(writeBytes(in, bytes));
        ASSERT_TRUE(writeBytes(out, "earlier"));
        r.prompts.inputs = {QStringLiteral("1")};
        EXPECT_EQ(c.integer ? r.procedures.Convert_KGSI_2_SU(in, out) : r.procedures.Convert_KGS_2_SU(in, out),
                  Outcome::Stopped);
        ASSERT_EQ(r.prompts.messages().size(), 1);
        EXPECT_TRUE(r.prompts.messages()[0].contains(in)) << r.prompts.messages()[0].toStdString();
        EXPECT_TRUE(r.prompts.messages()[0].contains(QString::fromLatin1(c.named)))
            << r.prompts.messages()[0].toStdString();
        EXPECT_EQ(bytesOf(out), "earlier");
        EXPECT_EQ(r.prompts.inputs.size(), 1u);   // refused before the source depth is asked
        EXPECT_TRUE(r.strayFiles(r.workDir.path(), {"cut.EVD", "cut.DAT", "cut.SU"}).isEmpty());
    }
}

TEST(KgsFloat, SamplesStayAndHeadersFollowTheTable)
{
    KgsRig r;
    const QString in = r.work("line.DAT");
    SuBuilder b;
    for (int i = 1; i <= 4; ++i)
        b.trace(
            300, 500,
            [i](QByteArray& h) {
                for (int w = 0; w < 240; w += 2)
                    if (w != 114 && w != 116)
                        suite::putInt16LE(h, w, distinctWord(w, i));
                suite::putInt16LE(h, 118, conv::kgs::kFloatMarker);
            },
            [i](int k) { return float(k) * 0.25f - float(i); });
    ASSERT_TRUE(writeBytes(in, b.bytes));
    r.prompts.inputs = {QStringLiteral("25")};
    ASSERT_EQ(r.procedures.Convert_KGS_2_SU(in, r.work("line.SU")), Outcome::Closed);
    const QByteArray su = bytesOf(r.work("line.SU"));
    ASSERT_EQ(su.size(), b.bytes.size());
    for (int i = 1; i <= 4; ++i) {
        const qint64 at = (i - 1) * 1440;
        EXPECT_EQ(su.mid(at + 240, 1200), b.bytes.mid(at + 240, 1200)) << i;
        const QByteArray h = su.mid(at, 240);
        EXPECT_EQ(getInt32LE(h, 0), distinctWord(172, i));
        EXPECT_EQ(getInt32LE(h, 4), distinctWord(184, i));
        EXPECT_EQ(getInt32LE(h, 12), distinctWord(26, i));
        EXPECT_EQ(getInt32LE(h, 24), distinctWord(26, i));
        EXPECT_EQ(getInt32LE(h, 48), 25);
        EXPECT_EQ(getInt16LE(h, 118), 3);
        EXPECT_EQ(getInt16LE(h, 114), 300);
        EXPECT_EQ(getInt16LE(h, 116), 500);
        EXPECT_EQ(h.mid(152), QByteArray(88, '\0'));
    }
    EXPECT_EQ(r.hub.state().SU_ns, 300);
    EXPECT_EQ(r.hub.state().SU_dt, 500);
    EXPECT_EQ(r.hub.state().SU_ntr, 4);
    EXPECT_EQ(r.prompts.asked.back(), kTimedOk);
}

namespace {

// 48 traces of 1000 samples in two records of 24 channels.
QByteArray fortyEight(const std::function<void(QByteArray&, int)>& more = nullptr)
{
    SuBuilder b;
    for (int i = 1; i <= 48; ++i)
        b.trace(
            1000, 1000,
            [&](QByteArray& h) {
                suite::putInt32LE(h, suite::su::Tracl, i);
                suite::putInt32LE(h, suite::su::Tracr, i + 100);
                suite::putInt32LE(h, suite::su::Fldr, (i - 1) / 24 + 1);
                suite::putInt32LE(h, suite::su::Tracf, (i - 1) % 24 + 1);
                suite::putInt32LE(h, 16, 7 + i);   // ep
                suite::putInt32LE(h, 20, 1000 + i);   // cdp
                suite::putInt16LE(h, suite::su::Nhs, 1);
                suite::putInt32LE(h, 36, -20 * i);   // offset
                suite::putInt32LE(h, 72, 300 + i);   // sx
                suite::putInt32LE(h, 80, 400 + i);   // gx
                suite::putInt16LE(h, 108, 12);       // delrt
                suite::putInt16LE(h, 148, 5);        // lcf
                if (more)
                    more(h, i);
            },
            [i](int k) { return std::sin(0.01f * float(k * i)); });
    return b.bytes;
}

} // namespace

TEST(SuToKgs, FortyEightTracesOfTwentyFourChannels)
{
    KgsRig r;
    const QString in = r.work("line1.su");
    const QByteArray input = fortyEight();
    ASSERT_TRUE(writeBytes(in, input));
    r.prompts.inputs = {QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("-1")};
    ASSERT_EQ(r.procedures.Convert_SU_2_KGS(in, r.work("line1.DAT")), Outcome::Closed);
    EXPECT_EQ(r.hub.state().Nb_Channels, 24);
    ASSERT_EQ(r.prompts.asked.size(), 4);   // no data-type question
    EXPECT_TRUE(r.prompts.asked[0].startsWith("input|Enter Values not available in SU header|Trace-header word of record"));
    EXPECT_TRUE(r.prompts.asked[0].endsWith("92 = common source sequence number\r\n|12"));
    EXPECT_TRUE(r.prompts.asked[2].endsWith(" Trace direction 1=ascending -1= descending|1"));
    const QByteArray kgs = bytesOf(r.work("line1.DAT"));
    ASSERT_EQ(kgs.size(), input.size());
    for (int i = 1; i <= 48; ++i) {
        const qint64 at = (i - 1) * 4240;
        const QByteArray h = kgs.mid(at, 240);
        SCOPED_TRACE(i);
        EXPECT_EQ(getInt16LE(h, 0), 0);
        EXPECT_EQ(getInt16LE(h, 2), 24);
        EXPECT_EQ(getInt16LE(h, 4), 12);
        EXPECT_EQ(h.mid(8, 2), QByteArray::fromHex("FFFF"));
        EXPECT_EQ(getInt16LE(h, 10), (i - 1) / 24 + 1);
        EXPECT_EQ(getInt16LE(h, 26), i);
        EXPECT_EQ(getInt16LE(h, 118), 21930);
        EXPECT_EQ(getInt16LE(h, 172), 7 + i);
        EXPECT_EQ(getInt16LE(h, 174), i);
        EXPECT_EQ(getInt16LE(h, 182), i + 100);
        EXPECT_EQ(getInt16LE(h, 36), -20 * i);
        EXPECT_EQ(kgs.mid(at + 240, 4000), input.mid(at + 240, 4000));
    }
}

TEST(SuToKgs, StackedDataIsAskedItsDataType)
{
    KgsRig r;
    const QString in = r.work("stack.su");
    ASSERT_TRUE(writeBytes(in, fortyEight([](QByteArray& h, int) { suite::putInt16LE(h, suite::su::Nhs, 3); })));
    r.prompts.inputs = {QStringLiteral("2"), QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("1")};
    ASSERT_EQ(r.procedures.Convert_SU_2_KGS(in, r.work("stack.DAT")), Outcome::Closed);
    ASSERT_EQ(r.prompts.asked.size(), 5);
    EXPECT_EQ(r.prompts.asked[0], "input|Enter Values not available in SU header| Data type: 0 = raw field; "
                                  "1 = CDP gather\r\n2 = CDP stacked; 3 = trace number index\r\n4 = Velocity Scan\r\n|2");
    EXPECT_EQ(getInt16LE(bytesOf(r.work("stack.DAT")), 0), 2);
    EXPECT_EQ(getInt16LE(bytesOf(r.work("stack.DAT")), 2), 0);
}

TEST(SuToKgs, AValueThatDoesNotFitWritesNoFile)
{
    KgsRig r;
    const QString in = r.work("wide.su");
    const QString out = r.work("wide.DAT");
    ASSERT_TRUE(writeBytes(in, fortyEight([](QByteArray& h, int i) {
        if (i == 5)
            suite::putInt32LE(h, 20, 40000);
    })));
    r.prompts.inputs = {QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("1")};
    EXPECT_EQ(r.procedures.Convert_SU_2_KGS(in, out), Outcome::Stopped);
    EXPECT_FALSE(QFile::exists(out));
    ASSERT_FALSE(r.prompts.messages().isEmpty());
    EXPECT_EQ(r.prompts.messages().back(), "File conversion error\r\ntrace 5: cdp = 40000 does not fit a 16-bit word");
    EXPECT_FALSE(r.prompts.asked.contains(kTimedOk));
    EXPECT_TRUE(r.strayFiles(r.workDir.path(), {"wide.su"}).isEmpty());

    // An earlier output of that name stays as it was.
    ASSERT_TRUE(writeBytes(out, "earlier"));
    r.prompts.inputs = {QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("1")};
    EXPECT_EQ(r.procedures.Convert_SU_2_KGS(in, out), Outcome::Stopped);
    EXPECT_EQ(bytesOf(out), "earlier");
}

// The real big-endian 329.su of the SeisUnix samples reads little-endian as
// 164 traces of ns 16 and a cut one: named big-endian, nothing asked or written.
TEST(SuToKgs, BigEndianInputIsNamedAndNotConverted)
{
    KgsRig r;
    const QString in = r.work("329.su");
    const QString out = r.work("329.DAT");
    ASSERT_TRUE(QFile::copy(QStringLiteral(SUITE_SOURCE_DIR
                                           "/testdata/JohnWStockwellJr__SeisUnix/src/Maketars/Third_Party/seg2segy/329.su"),
                            in));
    EXPECT_EQ(r.procedures.Convert_SU_2_KGS(in, out), Outcome::Stopped);
    EXPECT_FALSE(QFile::exists(out));
    ASSERT_EQ(r.prompts.messages().size(), 1);
    EXPECT_TRUE(r.prompts.messages().back().startsWith("File conversion error\r\n" + in
                                                       + ": not a plausible SU file"));
    EXPECT_TRUE(r.prompts.messages().back().contains("looks big-endian"));
}

TEST(SuToKgs, MoreTracesThanTheWordHoldsAreRefused)
{
    const conv::kgs::Layout layout{1, 244, conv::kgs::kMaxKgsTraces + 1, 0};
    QByteArray input(244, '\0');
    QBuffer in(&input);
    QByteArray output;
    QBuffer out(&output);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
    QString error;
    EXPECT_FALSE(conv::kgs::suToFloat(in, out, layout, {}, 0, nullptr, &error));
    EXPECT_EQ(error, "32768 traces: a KGS file holds at most 32767");
    EXPECT_TRUE(output.isEmpty());
}

TEST(SuToKgs, RoundTripKeepsSamplesAndTheSharedWords)
{
    KgsRig r;
    const QString in = r.work("rt.su");
    const QByteArray input = fortyEight([](QByteArray& h, int i) {
        suite::putInt16LE(h, 28, 1);      // trid
        suite::putInt32LE(h, 40, 50 + i); // gelev
        suite::putInt32LE(h, 52, 3);      // gdel
        suite::putInt32LE(h, 84, -i);     // gy
        suite::putInt16LE(h, 98, 4);      // sstat
        suite::putInt16LE(h, 150, 90);    // hcf
    });
    ASSERT_TRUE(writeBytes(in, input));
    r.prompts.inputs = {QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("1")};
    ASSERT_EQ(r.procedures.Convert_SU_2_KGS(in, r.work("rt.DAT")), Outcome::Closed);
    r.prompts.inputs = {QStringLiteral("0")};
    ASSERT_EQ(r.procedures.Convert_KGS_2_SU(r.work("rt.DAT"), r.work("back.su")), Outcome::Closed);
    const QByteArray back = bytesOf(r.work("back.su"));
    ASSERT_EQ(back.size(), input.size());
    for (int i = 1; i <= 48; ++i) {
        const qint64 at = (i - 1) * 4240;
        const QByteArray a = input.mid(at, 240), z = back.mid(at, 240);
        SCOPED_TRACE(i);
        for (int b : {20, 36, 40, 44, 52, 72, 76, 80, 84, 16})
            EXPECT_EQ(getInt32LE(z, b), getInt32LE(a, b)) << "byte " << b;
        for (int b : {28, 30, 32, 98, 100, 102, 108, 114, 116, 148, 150})
            EXPECT_EQ(getInt16LE(z, b), getInt16LE(a, b)) << "byte " << b;
        EXPECT_EQ(getInt32LE(z, 0), getInt32LE(a, 16));   // tracl = the former ep
        EXPECT_EQ(getInt32LE(z, 4), 0);
        EXPECT_EQ(getInt32LE(z, 8), 0);
        EXPECT_EQ(getInt32LE(z, 12), i);
        EXPECT_EQ(getInt32LE(z, 24), i);
        EXPECT_EQ(back.mid(at + 240, 4000), input.mid(at + 240, 4000));
    }
}
