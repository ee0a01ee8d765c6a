// The SU file probes of the shared module: Check_Record_Channels,
// Read_SU_Sampling, Read_SU_Geometry, and Read_Key_Value on radar headers.

#include "ConvHubTestSupport.h"
#include "conversion/hub/Global.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace convtest;
using conv::Check_Record_Channels;

namespace {

struct Probe {
    qint32 traces = -1;
    qint16 channels = -1;
    qint16 stacked = -1;
    bool read = false;
};

Probe probe(Fixture& fx, const QString& path)
{
    Probe p;
    p.read = Check_Record_Channels(fx.hub, path, p.traces, p.channels, p.stacked);
    return p;
}

// Records of `n` channels numbered 1..n, record numbers from 1.
std::function<TraceWords(qint64)> records(int n)
{
    return [n](qint64 k) { return TraceWords{qint32((k - 1) / n + 1), qint32((k - 1) % n + 1), 1}; };
}

const QString kFldrWarning = QStringLiteral("You must verify the Field Record Number (FLDR), this value is "
                                            "missing. Use HEADER UTILITY to renumber files");

} // namespace

TEST(CheckRecordChannels, ChannelsFromTheLeadingRunOfTracf)
{
    Fixture fx;
    struct Case {
        const char* what;
        qint64 traces;
        std::function<TraceWords(qint64)> words;
        qint16 channels;
    };
    const Case cases[] = {
        {"24 channels, two records", 48, records(24), 24},
        {"48 channels", 96, records(48), 48},
        {"4 channels: the fifth trace repeats the first", 40, records(4), 0},
        {"every tracf 1", 30, [](qint64) { return TraceWords{1, 1, 1}; }, 0},
        {"two channels are too few", 10, records(2), 0},
        {"60 traces: the scan ends with the file", 60, records(60), 60},
        {"200 channels: the scan ends at 150", 200, records(200), 150},
        {"a tracf outside 16 bits keeps the previous value", 12,
         [](qint64 k) { return TraceWords{1, k == 3 ? 70000 : qint32(k), 1}; }, 12},
    };
    for (const Case& c : cases) {
        const QString path = fx.program("line.su");
        ASSERT_TRUE(writeBytes(path, suBytes(c.traces, 8, 1000, c.words)));
        const Probe p = probe(fx, path);
        EXPECT_TRUE(p.read) << c.what;
        EXPECT_EQ(p.channels, c.channels) << c.what;
        EXPECT_EQ(p.stacked, 0) << c.what;
        EXPECT_EQ(p.traces, c.traces) << c.what;
        EXPECT_EQ(fx.hub.state().SU_ns, 8);
    }
    EXPECT_TRUE(fx.prompts.asked.isEmpty());
}

TEST(CheckRecordChannels, StackedDataAndTheTracesTheStackTestReads)
{
    Fixture fx;
    const QString path = fx.program("stack.su");
    // nhs 3 on the third trace: stacked, without the channel scan
    ASSERT_TRUE(writeBytes(path, suBytes(48, 4, 1000, [](qint64 k) {
        return TraceWords{1, qint32((k - 1) % 24 + 1), qint16(k == 3 ? 3 : 1)};
    })));
    Probe p = probe(fx, path);
    EXPECT_EQ(p.stacked, 2);
    EXPECT_EQ(p.channels, 0);

    // 25000 traces: one trace in 100, the first 250 are read
    for (const auto& [mark, stacked] : {std::pair{250, 2}, std::pair{251, 0}}) {
        ASSERT_TRUE(writeBytes(path, suBytes(25000, 1, 1000, [mark = mark](qint64 k) {
            return TraceWords{1, qint32((k - 1) % 24 + 1), qint16(k == mark ? 3 : 1)};
        })));
        p = probe(fx, path);
        EXPECT_EQ(p.traces, 25000);
        EXPECT_EQ(p.stacked, stacked) << "nhs 3 on trace " << mark;
        EXPECT_EQ(p.channels, stacked ? 0 : 24);
    }
}

TEST(CheckRecordChannels, SortedAndNmoPathsGiveOneHundred)
{
    Fixture fx;
    ASSERT_TRUE(QDir().mkpath(fx.program("Sorted")));
    for (const QString name : {QStringLiteral("Sorted/line1.su"), QStringLiteral("shot_NMO.su")}) {
        ASSERT_TRUE(writeBytes(fx.program(name), suBytes(10, 4, 1000, records(4))));
        EXPECT_EQ(probe(fx, fx.program(name)).channels, 100) << name.toStdString();
    }
}

TEST(CheckRecordChannels, RealFileWithoutRecordNumbers)
{
    Fixture fx;
    const QString path =
        QStringLiteral(SUITE_SOURCE_DIR) + "/testdata/JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su";
    const Probe p = probe(fx, path);
    EXPECT_TRUE(p.read);
    EXPECT_EQ(p.traces, 32);
    EXPECT_EQ(p.channels, 0);
    EXPECT_EQ(fx.prompts.messages(), QStringList{kFldrWarning});
    EXPECT_EQ(fx.prompts.asked.value(0), "message|Dodaror Uvav ador Ezarava 1.0|" + kFldrWarning);
}

TEST(CheckRecordChannels, UnreadableFileIsNamed)
{
    Fixture fx;
    Probe p;
    p.traces = 77;
    p.read = Check_Record_Channels(fx.hub, fx.program("none.su"), p.traces, p.channels, p.stacked);
    EXPECT_FALSE(p.read);
    EXPECT_EQ(p.traces, 77);
    EXPECT_EQ(p.channels, 0);
    ASSERT_EQ(fx.prompts.messages().size(), 1);
    EXPECT_TRUE(fx.prompts.messages().front().contains(fx.program("none.su")));
    EXPECT_FALSE(fx.prompts.messages().front().contains("FLDR"));

    ASSERT_TRUE(writeBytes(fx.program("short.su"), QByteArray(100, '\0')));   // too short for ns and dt
    EXPECT_FALSE(Check_Record_Channels(fx.hub, fx.program("short.su"), p.traces, p.channels, p.stacked));
}

TEST(SuSampling, ZeroSamplingAndTheGeometry)
{
    Fixture fx;
    conv::Global_State& g = fx.hub.state();
    const QString path = fx.program("zero.su");
    ASSERT_TRUE(writeBytes(path, suBytes(5, 0, 0, records(24))));   // ns 0, dt 0: 240-byte traces
    EXPECT_TRUE(conv::Read_SU_Sampling(fx.hub, path));
    EXPECT_EQ(g.SU_ns, 1024);
    EXPECT_EQ(g.SU_dt, 1);

    g.SU_dt = 0;
    EXPECT_TRUE(conv::Read_SU_Geometry(fx.hub, path));
    EXPECT_EQ(g.SU_dt, 1000);
    EXPECT_EQ(g.SU_ns, 0);
    EXPECT_EQ(g.SU_ntr, 5);
    EXPECT_EQ(g.Nb_Channels, 5);

    ASSERT_TRUE(writeBytes(path, suBytes(48, 250, 500, records(24))));
    EXPECT_TRUE(conv::Read_SU_Geometry(fx.hub, path));
    EXPECT_EQ(g.SU_ns, 250);
    EXPECT_EQ(g.SU_dt, 500);
    EXPECT_EQ(g.SU_ntr, 48);
    EXPECT_EQ(g.Nb_Channels, 24);

    g.SU_dt = 0;
    EXPECT_FALSE(conv::Read_SU_Sampling(fx.hub, fx.program("none.su")));
    EXPECT_EQ(g.SU_ns, 1024);
    EXPECT_EQ(g.SU_dt, 1);
    EXPECT_FALSE(conv::Read_SU_Geometry(fx.hub, fx.program("none.su")));
    EXPECT_EQ(g.SU_ntr, 48);
}

TEST(ReadKeyValue, NumbersOfRadarHeaders)
{
    Fixture fx;
    QString header = "Pulse\r\nnumber of traces   = 1234\r\nStarting Position  = -12.5\r\n"
                     "Final position = .75\nTIME ZERO = - 3\r\n";
    EXPECT_EQ(conv::Read_Key_Value(fx.hub, header, "NUMBER OF TRACES   = "), 1234.0);
    EXPECT_TRUE(header.startsWith("PULSE\r\nNUMBER OF TRACES"));   // the header comes back in upper case
    EXPECT_EQ(conv::Read_Key_Value(fx.hub, header, "starting position  = "), -12.5);
    EXPECT_EQ(conv::Read_Key_Value(fx.hub, header, "FINAL POSITION"), 0.75);   // an LF ends the line too
    EXPECT_EQ(conv::Read_Key_Value(fx.hub, header, "TIME ZERO"), 3.0);          // '-' not next to the digit
    EXPECT_EQ(fx.prompts.beeps, 0);

    EXPECT_FALSE(conv::Read_Key_Value(fx.hub, header, "NOMINAL FREQUENCY"));
    EXPECT_EQ(fx.prompts.beeps, 1);

    QString longLine = "KEY" + QString(70, ' ') + "12\r\n";
    EXPECT_FALSE(conv::Read_Key_Value(fx.hub, longLine, "KEY"));   // no line end within 60 characters
    QString atEnd = "KEY = 7";
    EXPECT_EQ(conv::Read_Key_Value(fx.hub, atEnd, "KEY"), 7.0);     // the end of the text ends it too
}
