// SU 16-bit compression and decompression: the names, the peak scan, the
// factor rules, a round trip of a real file, saturation, and the refusals.

#include "ToolsTestSupport.h"
#include "conversion/hub/tools/HubTools.h"
#include "conversion/hub/tools/SuCompression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace toolstest;
using suite::Answer;
namespace su2 = conv::su2;

namespace {

const QString kTitle = QStringLiteral("Dodaror Uvav ador Ezarava 1.0");

float sampleOf(const QByteArray& file, qint64 traceLength, qint64 k, int j)
{
    return suite::getFloatLE(file, (k - 1) * traceLength + 240 + 4 * j);
}

qint16 wordOf(const QByteArray& file, qint64 traceLength, qint64 k, int j)
{
    return suite::getInt16LE(file, (k - 1) * traceLength + 240 + 2 * j);
}

} // namespace

TEST(Su2Names, CutsOfTheFileNameOnly)
{
    EXPECT_EQ(su2::compressedName("/d/x.SU"), "/d/x.SU2");
    EXPECT_EQ(su2::compressedName("/d/x.sgy"), "/d/x.sSU2");
    EXPECT_EQ(su2::decompressedName("/d/x.SU2"), "/d/x.SU");
    EXPECT_EQ(su2::decompressedName("/d.e/ab"), "/d.e/abSU");   // a short name is kept whole
}

TEST(Su2PeakScan, TracesReadAndWhatTheyGive)
{
    EXPECT_EQ(su2::scanTraces(50), (std::vector<qint64>{1, 11, 21, 31, 41}));
    EXPECT_EQ(su2::scanTraces(100), (std::vector<qint64>{1, 51}));
    EXPECT_EQ(su2::scanTraces(1000), (std::vector<qint64>{1, 501}));
    EXPECT_EQ(su2::scanTraces(9), (std::vector<qint64>{1}));

    // only the scanned traces count, and only positive samples
    Fixture fx;
    const QString path = fx.program("peak.su");
    ASSERT_TRUE(writeBytes(path, suFile(50, 4, 1000, [](qint64 k, TraceSpec& t) {
        t.samples = {-900.0f, float(k) / 100.0f, 0.0f, 0.0f};
        if (k == 2)
            t.samples[0] = 500.0f;   // not scanned
    })));
    QString error;
    const auto s = su2::readSampling(path, 4, error);
    ASSERT_TRUE(s) << error.toStdString();
    EXPECT_EQ(s->traces, 50);
    qint64 last = -1;
    const auto peak = su2::scanPeak(path, *s, error, &last);
    ASSERT_TRUE(peak);
    EXPECT_FLOAT_EQ(*peak, 0.41f);
    EXPECT_EQ(last, 40 * (240 + 16));
}

TEST(Su2Factor, ProposalAndAnswers)
{
    EXPECT_EQ(su2::proposedFactor(0), 0);
    EXPECT_EQ(su2::proposedFactor(0.25), 0);   // 40000: beyond 16 bits
    EXPECT_EQ(su2::proposedFactor(5.2), 1923);
    EXPECT_EQ(su2::proposedFactor(4000), 2);   // 2.5 to even
    const struct {
        std::optional<QString> answer;
        qint16 proposal;
        qint16 factor;
    } cases[] = {
        {"25abc", 31, 25}, {"2.5", 31, 2}, {"3.5", 31, 4}, {"", 31, 1},        {std::nullopt, 31, 1},
        {"40000", 31, 31}, {"40000", 0, 1}, {"-3", 31, -3}, {" 1923", 1923, 1923}, {"x", 31, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(su2::factorFromAnswer(c.answer, c.proposal), c.factor) << c.answer.value_or("<cancel>").toStdString();
}

TEST(Su2Factor, ScaledSamplesRoundAndSaturate)
{
    bool sat = false;
    EXPECT_EQ(su2::scaleSample(2, 1.25f, sat), 2);   // 2.5 to even
    EXPECT_EQ(su2::scaleSample(2, 1.75f, sat), 4);
    EXPECT_EQ(su2::scaleSample(-1, 7.0f, sat), -7);
    EXPECT_FALSE(sat);
    EXPECT_EQ(su2::scaleSample(1, 40000.0f, sat), 32767);
    EXPECT_TRUE(sat);
    sat = false;
    EXPECT_EQ(su2::scaleSample(10, -4000.0f, sat), -32768);
    EXPECT_TRUE(sat);
    sat = false;
    EXPECT_EQ(su2::scaleSample(3, std::numeric_limits<float>::quiet_NaN(), sat), 0);
    EXPECT_TRUE(sat);
}

TEST(Su2Tools, RealFileThereAndBack)
{
    Fixture fx;
    const QString path = copySample("equinor__segyio/test-data/small-lsb.su", fx.program("x.SU"));
    ASSERT_FALSE(path.isEmpty());
    const QByteArray source = bytesOf(path);
    ASSERT_EQ(source.size(), 11000);

    fx.prompts.files = {path};
    fx.prompts.inputs = {QStringLiteral(" 1923")};
    conv::Command19_Click(fx.hub);
    EXPECT_EQ(fx.prompts.asked.value(0).section('|', 0, 1), "open|Visual_RASK File to compress selection");
    EXPECT_EQ(fx.prompts.asked.value(1), "input|" + kTitle + "|Enter the conversion factor| 1923");
    const QString packed = fx.program("x.SU2");
    EXPECT_EQ(fx.prompts.messages(), QStringList{packed + " has been recorded. Compression factor:  .77"});
    EXPECT_EQ(fx.hub.state().SU_dt, 1000);
    const QByteArray su2 = bytesOf(packed);
    ASSERT_EQ(su2.size(), 8500);
    for (qint64 k = 1; k <= 25; ++k) {
        ASSERT_EQ(su2.mid((k - 1) * 340, 240), source.mid((k - 1) * 440, 240)) << k;
        for (int j = 0; j < 50; ++j)
            ASSERT_EQ(wordOf(su2, 340, k, j), qint16(std::nearbyint(double(sampleOf(source, 440, k, j)) * 1923)));
    }
    EXPECT_EQ(fx.hub.state().SU_Trace_Pos, 24 * 440);
    EXPECT_EQ(fx.hub.state().Trace_Int16.size(), 50u);
    EXPECT_EQ(fx.hub.state().Trace_Int16[49], wordOf(su2, 340, 25, 49));

    // back: the source is there, so the tool asks first
    fx.prompts.asked.clear();
    fx.prompts.files = {packed};
    fx.prompts.answers = {Answer::Yes};
    fx.hub.state().SU_dt = 0;
    conv::Command21_Click(fx.hub);
    EXPECT_EQ(fx.prompts.asked.value(1), "message|" + kTitle + "|" + path + " already exists, overwrite ?");
    EXPECT_EQ(fx.prompts.messages().last(), path + " has been recorded  11000 instead  8500");
    EXPECT_EQ(fx.hub.state().SU_dt, 1000);
    const QByteArray back = bytesOf(path);
    ASSERT_EQ(back.size(), 11000);
    EXPECT_EQ(suite::getInt16LE(back, 116), 0);   // the header keeps its dt
    for (qint64 k = 1; k <= 25; ++k) {
        ASSERT_EQ(back.mid((k - 1) * 440, 240), source.mid((k - 1) * 440, 240));
        for (int j = 0; j < 50; ++j)
            ASSERT_EQ(sampleOf(back, 440, k, j), float(wordOf(su2, 340, k, j)));
    }

    // No keeps the file as it is
    fx.prompts.files = {packed};
    fx.prompts.answers = {Answer::No};
    ASSERT_TRUE(writeBytes(path, "kept"));
    conv::Command21_Click(fx.hub);
    EXPECT_EQ(bytesOf(path), "kept");
}

TEST(Su2Tools, NoPositiveSampleProposesZeroAndNegativeFactorsInvert)
{
    Fixture fx;
    const QString path = fx.program("neg.SU");
    ASSERT_TRUE(writeBytes(path, suFile(3, 3, 500, [](qint64 k, TraceSpec& t) {
        t.samples = {-1.5f, 0.0f, -float(k)};
    })));
    fx.prompts.files = {path};
    fx.prompts.inputs = {QStringLiteral(" 0")};   // the proposal as it stands
    conv::Command19_Click(fx.hub);
    EXPECT_EQ(fx.prompts.asked.value(1), "input|" + kTitle + "|Enter the conversion factor| 0");
    QByteArray out = bytesOf(fx.program("neg.SU2"));
    ASSERT_EQ(out.size(), 3 * 246);
    EXPECT_EQ(wordOf(out, 246, 1, 0), -2);   // factor 1: -1.5 to even
    EXPECT_EQ(wordOf(out, 246, 3, 2), -3);

    fx.prompts.files = {path};
    fx.prompts.inputs = {QStringLiteral("-2")};
    conv::Command19_Click(fx.hub);
    out = bytesOf(fx.program("neg.SU2"));
    EXPECT_EQ(wordOf(out, 246, 1, 0), 3);
    EXPECT_EQ(wordOf(out, 246, 3, 2), 6);
}

TEST(Su2Tools, SaturationIsCountedAndLongTracesConvert)
{
    Fixture fx;
    const QString path = fx.program("long.SU");
    const int ns = 8132;   // beyond what a 16-bit trace length could hold
    ASSERT_TRUE(writeBytes(path, suFile(2, ns, 250, [](qint64 k, TraceSpec& t) {
        t.samples[0] = 1.0f;
        t.samples[1] = k == 2 ? 5000.0f : -2.0f;
        t.samples[ns - 1] = std::numeric_limits<float>::quiet_NaN();
    })));
    fx.prompts.files = {path};
    fx.prompts.inputs = {QStringLiteral("10")};
    conv::Command19_Click(fx.hub);
    const QString out = fx.program("long.SU2");
    const QByteArray su2 = bytesOf(out);
    const qint64 length = 240 + 2 * ns;
    ASSERT_EQ(su2.size(), 2 * length);
    EXPECT_EQ(wordOf(su2, length, 1, 1), -20);
    EXPECT_EQ(wordOf(su2, length, 2, 1), 32767);   // saturated, not another trace's value
    EXPECT_EQ(wordOf(su2, length, 2, ns - 1), 0);
    const QString text = fx.prompts.messages().value(0);
    EXPECT_TRUE(text.startsWith(out + " has been recorded. Compression factor:  .5\r\n3 samples were outside"))
        << text.toStdString();
}

TEST(Su2Tools, CancelShortAndBadFilesWriteNothing)
{
    Fixture fx;
    const QString path = fx.program("cut.SU");
    QByteArray bytes = suFile(4, 10, 1000);
    bytes.chop(100);   // the last trace is 180 of 280 bytes: counted, but cut
    ASSERT_TRUE(writeBytes(path, bytes));

    conv::Command19_Click(fx.hub);   // cancelled dialog
    EXPECT_EQ(fx.prompts.asked.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(fx.program("cut.SU2")));

    fx.prompts.files = {path};
    fx.prompts.inputs = {QStringLiteral("1")};
    conv::Command19_Click(fx.hub);
    ASSERT_EQ(fx.prompts.messages().size(), 1);
    EXPECT_TRUE(fx.prompts.messages()[0].startsWith(path + ": trace 4 could not be read"))
        << fx.prompts.messages()[0].toStdString();
    EXPECT_TRUE(fx.prompts.messages()[0].endsWith("Nothing has been written."));
    EXPECT_FALSE(QFileInfo::exists(fx.program("cut.SU2")));
    EXPECT_EQ(QDir(fx.programDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cut.SU"});

    const QString tiny = fx.program("tiny.SU");
    ASSERT_TRUE(writeBytes(tiny, QByteArray(60, '\0')));
    fx.prompts.files = {tiny};
    conv::Command19_Click(fx.hub);
    EXPECT_TRUE(fx.prompts.messages().last().startsWith(tiny + ": 60 bytes")) << fx.prompts.messages().last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(fx.program("tiny.SU2")));
}

TEST(Su2Tools, RatioText)
{
    EXPECT_EQ(su2::ratioText(8500, 11000), " .77");
    EXPECT_EQ(su2::ratioText(1, 2), " .5");
    EXPECT_EQ(su2::ratioText(0, 10), " 0");
    EXPECT_EQ(su2::ratioText(10, 10), " 1");
}
