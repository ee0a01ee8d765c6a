// The module batches of the SU tools: the vibroseis header reading, its
// record batches and run, the resize window's scan and batches, and real
// runs of the modules through real scripts.

#include "SuToolsTestSupport.h"
#include "conversion/hub/RunBatch.h"
#include "conversion/sutools/Resize.h"
#include "conversion/sutools/TraceCopy.h"
#include "conversion/sutools/Vibroseis.h"

#include <QDirIterator>

#include <algorithm>

#include <gtest/gtest.h>

using namespace suttest;
using namespace sutools;

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// The text of a script's command lines as one string.
QString linesOf(const suite::BatchScript& script) { return script.lines().join(QLatin1Char('\n')); }

// Hidden leftovers (temporary files and folders) in a folder.
QStringList hiddenEntries(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().startsWith(QLatin1Char('.')))
            found << it.fileName();
    }
    return found;
}

} // namespace

TEST(Vibroseis, HeaderReading)
{
    Fixture fx;
    struct Case { int dt; float d1; int expected; };
    for (const Case c : {Case{500, 0, 500}, Case{0, 250.4f, 250}, Case{0, 0.004f, 1}, Case{0, -30.0f, 1},
                         Case{0, 1e9f, 1}}) {
        QByteArray b = suBytes(6, 10, c.dt, [](qint64 k, TraceSpec& t) { t.fldr = qint32(11 + (k - 1) / 3); });
        suite::putFloatLE(b, 180, c.d1);
        const QString path = fx.data("vib.su");
        ASSERT_TRUE(writeBytes(path, b));
        const auto h = readVibroseisHeader(path);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->dt, c.expected) << c.dt << " " << c.d1;
        EXPECT_EQ(h->firstRecord, 11);
        EXPECT_EQ(h->lastRecord, 12);
        EXPECT_EQ(h->traceCount, 6);
        EXPECT_EQ(h->lastTraceOffset, 5 * 280);
    }
    EXPECT_EQ(sweepSamples(8000, 500), 16000);
    EXPECT_EQ(sweepSamples(8000.25, 500), 16000);   // 16000.5 rounds to the even neighbour
    EXPECT_EQ(keptSamples(500, 500), 1000);
    EXPECT_FALSE(readVibroseisHeader(fx.data("none.su")));
}

TEST(Vibroseis, RecordBatch)
{
    const suite::BatchScript script = correlationScript("/prog/bin", "/data/my vib.su", "/data/.w/", 12, 61, 8000, 1000);
    const QStringList lines = script.lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(s(lines[0]), "'/prog/bin/suwind' key=fldr min=12 max=12 <'/data/my vib.su' >/data/.w/tempo.su");
    EXPECT_EQ(s(lines[1]), "'/prog/bin/suwind' key=tracf min=1 max=1 </data/.w/tempo.su >/data/.w/sweep.su");
    EXPECT_EQ(s(lines[2]), "'/prog/bin/suwind' key=tracf min=2 max=61 </data/.w/tempo.su >/data/.w/uncorrel.su");
    for (const char* stage : {"'/prog/bin/suxcor' sufile=/data/.w/sweep.su </data/.w/uncorrel.su",
                              "'/prog/bin/suwind' itmin=8000 itmax=9000", "'/prog/bin/sushw' key=delrt a=0",
                              "'/prog/bin/sushw' key=tracf a=1 b=1 >/data/.w/korrelated.su"})
        EXPECT_TRUE(lines[3].contains(QLatin1String(stage))) << stage;
    EXPECT_FALSE(script.text().contains("pause"));
}

TEST(Vibroseis, RefusalsTouchNothing)
{
    Fixture fx;
    const QString in = fx.data("vib.su"), out = fx.data("vib_corr.su");
    ASSERT_TRUE(writeBytes(in, suBytes(4, 10, 500)));
    ASSERT_TRUE(writeBytes(out, "old"));
    CorrelationRun run{in, out, fx.program("bin"), fx.program("correlation.sh"), 7, 5, 4, 100, 10};
    int batches = 0;
    const CorrelationHooks hooks{[&](const QString&) { ++batches; return suite::BatchResult{}; }, {}, {}};
    CorrelationResult r = runCorrelation(run, hooks);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("7") && r.error.contains("5")) << s(r.error);
    run.first = 1;
    run.sweep = 16001;
    EXPECT_EQ(s(runCorrelation(run, hooks).error), " SUXCOR does not accept more than 16'000 samples/trace");
    run.sweep = 16000;
    run.output = "  ";
    EXPECT_FALSE(runCorrelation(run, hooks).ok);
    run.output = fx.dataDir.path() + "/../" + QFileInfo(fx.dataDir.path()).fileName() + "/vib.su";
    EXPECT_EQ(s(runCorrelation(run, hooks).error), "Same Input / Output");
    run.output = out;
    run.input = fx.data("gone.su");
    EXPECT_FALSE(runCorrelation(run, hooks).ok);
    EXPECT_EQ(batches, 0);
    EXPECT_EQ(bytesOf(out), "old");
    EXPECT_FALSE(QFileInfo::exists(fx.program("correlation.sh")));
}

TEST(Vibroseis, FailingRecordKeepsTheOldOutput)
{
    Fixture fx;
    const QString in = fx.data("vib.su"), out = fx.data("vib_corr.su");
    ASSERT_TRUE(writeBytes(in, suBytes(6, 10, 500, [](qint64 k, TraceSpec& t) { t.fldr = k <= 3 ? 5 : 6; })));
    ASSERT_TRUE(writeBytes(out, "old"));
    CorrelationRun run{in, out, fx.program("bin"), fx.program("correlation.sh"), 5, 6, 3, 10, 5};
    int batches = 0;
    const CorrelationHooks hooks{[&](const QString& script) {
                                     ++batches;
                                     EXPECT_EQ(script, fx.program("correlation.sh"));
                                     suite::BatchResult b;
                                     b.started = true;
                                     b.exitCode = 1;
                                     return b;
                                 },
                                 {}, {}};
    const CorrelationResult r = runCorrelation(run, hooks);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.reported);
    EXPECT_EQ(batches, 1);
    EXPECT_EQ(bytesOf(out), "old");
    EXPECT_TRUE(hiddenEntries(fx.dataDir.path()).isEmpty()) << s(hiddenEntries(fx.dataDir.path()).join(","));
}

// A synthetic vibroseis file: records 5 and 7 (6 absent), G = 4 traces each
// (pilot tracf 1, data 2..4), each data trace the pilot delayed by a few samples.
TEST(Vibroseis, RealCorrelation)
{
    ASSERT_TRUE(moduleBuilt("suxcor"));
    Fixture fx;
    const int ns = 64, G = 4;
    const auto pilot = [](int j) { return j < 8 ? float((j * 7) % 5) - 2.0f : 0.0f; };
    const QString in = fx.data("vib.su"), out = fx.data("vib_corr.su");
    ASSERT_TRUE(writeBytes(in, suBytes(8, ns, 1000, [&](qint64 k, TraceSpec& t) {
        t.fldr = k <= 4 ? 5 : 7;
        t.tracf = int((k - 1) % 4) + 1;
        const int delay = t.tracf == 1 ? 0 : 2 * t.tracf;
        t.sample = [=](int j) { return j >= delay ? pilot(j - delay) : 0.0f; };
    })));
    CorrelationRun run{in, out, fx.program("bin"), fx.program("correlation.sh"), 5, 7, G, ns, 20};
    QList<qint32> records;
    const CorrelationHooks hooks{[&](const QString& script) { return conv::Run_Batch(fx.hub, script, QString(), 0); },
                                 [&](qint64, qint64 total, qint32 record, const QStringList&) {
                                     EXPECT_EQ(total, 2);
                                     records << record;
                                 },
                                 {}};
    const CorrelationResult r = runCorrelation(run, hooks);
    ASSERT_TRUE(r.ok) << s(r.error);
    EXPECT_EQ(records, (QList<qint32>{5, 7}));
    EXPECT_EQ(r.recordsSkipped, 1);
    suite::SuFile f;
    ASSERT_TRUE(f.open(out));
    ASSERT_EQ(f.traceCount(), 2 * (G - 1));
    EXPECT_EQ(f.ns(), 21);   // samples S .. S + C
    for (qint64 k = 1; k <= f.traceCount(); ++k) {
        EXPECT_EQ(*f.readInt32(k, suite::su::Fldr), k <= 3 ? 5 : 7);
        const int tracf = *f.readInt32(k, suite::su::Tracf);
        EXPECT_EQ(tracf, int((k - 1) % 3) + 1);
        EXPECT_EQ(*f.readInt16(k, suite::su::Delrt), 0);
        // suxcor puts lag 0 at output sample nf - 1 = S - 1, so a data trace
        // delayed by d samples peaks at kept sample d - 1 (here d = 2 x its old tracf).
        const auto samples = f.readSamples(k);
        ASSERT_TRUE(samples);
        const auto peak = std::max_element(samples->begin(), samples->end());
        EXPECT_EQ(int(peak - samples->begin()), 2 * (tracf + 1) - 1) << "trace " << k;
    }
    EXPECT_TRUE(hiddenEntries(fx.dataDir.path()).isEmpty());
}

// segyio's small-lsb.su (25 traces of 50 samples, dt 0 in every header)
// correlated through the real modules, its interval taken from d1 as the
// window does: a copy whose headers also say which record and channel each
// trace is (5 records of 5 traces, d1 = 4000 in the first header); samples
// and dt 0 as they are.
TEST(Vibroseis, FileWithDtZeroIsCorrelatedWithDtFromD1)
{
    ASSERT_TRUE(moduleBuilt("suxcor"));
    Fixture fx;
    QByteArray b = bytesOf(sample("equinor__segyio/test-data/small-lsb.su"));
    const qint64 len = 240 + 4 * 50;
    ASSERT_EQ(b.size(), 25 * len);
    for (qint64 k = 1; k <= 25; ++k) {
        suite::putInt32LE(b, (k - 1) * len + suite::su::Fldr, qint32(1 + (k - 1) / 5));
        suite::putInt32LE(b, (k - 1) * len + suite::su::Tracf, qint32(1 + (k - 1) % 5));
        ASSERT_EQ(suite::getInt16LE(b, (k - 1) * len + suite::su::Dt), 0);
    }
    suite::putFloatLE(b, 180, 4000.0f);
    const QString in = fx.data("small-lsb.su"), out = fx.data("small-lsb_corr.su");
    ASSERT_TRUE(writeBytes(in, b));

    const auto h = readVibroseisHeader(in);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->dt, 4000);
    EXPECT_EQ(h->firstRecord, 1);
    EXPECT_EQ(h->lastRecord, 5);
    // A sweep of 40 ms and 20 ms kept, as typed in the window: 10 and 5 samples.
    const qint64 sweep = sweepSamples(40, h->dt), kept = keptSamples(20, h->dt);
    ASSERT_EQ(sweep, 10);
    ASSERT_EQ(kept, 5);
    CorrelationRun run{in, out, fx.program("bin"), fx.program("correlation.sh"), 1, 5, 5, sweep, kept};
    const CorrelationHooks hooks{[&](const QString& script) { return conv::Run_Batch(fx.hub, script, QString(), 0); },
                                 {}, {}};
    const CorrelationResult r = runCorrelation(run, hooks);
    ASSERT_TRUE(r.ok) << s(r.error);
    suite::SuFile f;
    ASSERT_TRUE(f.open(out));
    EXPECT_TRUE(f.plausible(suite::DtUse::NotNeeded)) << s(f.errorString());
    EXPECT_EQ(f.traceCount(), 5 * 4);   // the pilot of each record is not kept
    EXPECT_EQ(f.ns(), int(kept + 1));
    EXPECT_EQ(*f.readInt32(20, suite::su::Fldr), 5);
    EXPECT_EQ(bytesOf(in), b);
}

TEST(Resize, ScanAndBoxes)
{
    Fixture fx;
    const QString path = fx.data("line.su");
    ASSERT_TRUE(writeBytes(path, suBytes(240, 10, 1000, [](qint64 k, TraceSpec& t) { t.tracf = int((k - 1) % 24) + 1; })));
    auto scan = scanResize(path);
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->channels, 24);
    EXPECT_EQ(scan->traces, 240);
    EXPECT_TRUE(scanMessage(*scan).isEmpty());

    ASSERT_TRUE(writeBytes(path, suBytes(250, 10, 1000, [](qint64 k, TraceSpec& t) {
        t.tracf = int((k - 1) % 24) + 1;
        if (k % 10 == 0)
            t.dt = 500;
        if (k == 3)
            t.ns = 9;
    })));
    scan = scanResize(path);
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->inconsistent, 26);
    EXPECT_EQ(scan->problems.size(), kMaxProblems);
    const QString message = scanMessage(*scan);
    EXPECT_TRUE(message.startsWith("Trace 3: Number of Samples per trace must be constant !")) << s(message);
    EXPECT_TRUE(message.contains("Trace 10: Sample rate must be constant !"));
    EXPECT_TRUE(message.endsWith("... 26 traces in all"));

    EXPECT_FALSE(scanResize(fx.data("none.su")));
    EXPECT_EQ(newRecordingTime("500", "1500"), 750);
    EXPECT_EQ(newRecordingTime("40000", "1500"), 0);
    EXPECT_EQ(newRecordingTime("500", "x"), 0);
}

TEST(Resize, Batches)
{
    ResizeRequest q;
    q.moduleFolder = "/prog";
    q.input = "/d/x.su";
    q.output = "/d/x_new.su";
    q.timeText = "500";
    q.newRateText = "250";
    q.newSamplesText = " 2 000";
    q.firstChannelText = "1";
    q.lastChannelText = "24";
    struct Case { ResizeTab tab; const char* line; const char* done; };
    for (const Case c : {Case{ResizeTab::Time, "'/prog/suwind' tmin=0 tmax=0.5 </d/x.su >/d/x_new.su",
                              "Time has been changed for file "},
                         Case{ResizeTab::SampleRate, "'/prog/suresamp' nt=2000 dt=0.00025 </d/x.su >/d/x_new.su",
                              "Trace length has been changed for file "},
                         Case{ResizeTab::Channels, "'/prog/suwind' key=tracf min=1 max=24 </d/x.su >/d/x_new.su",
                              "Channels have been changed for file "}}) {
        q.tab = c.tab;
        const ResizeBatch b = resizeBatch(q);
        ASSERT_TRUE(b.script) << s(b.error);
        EXPECT_EQ(s(linesOf(*b.script)), c.line);
        EXPECT_EQ(s(b.doneText), c.done);
    }
    q.tab = ResizeTab::FileInfo;
    EXPECT_FALSE(resizeBatch(q).script);
    q.tab = ResizeTab::SampleRate;
    for (const char* nt : {"0", "32768", "12.5", "abc", ""}) {
        q.newSamplesText = nt;
        EXPECT_FALSE(resizeBatch(q).script) << nt;
    }
    q.tab = ResizeTab::Channels;
    q.firstChannelText = "x";
    EXPECT_EQ(s(linesOf(*resizeBatch(q).script)), "'/prog/suwind' key=tracf min= max=24 </d/x.su >/d/x_new.su");
}

// Every tab's batch run for real, its output checked.
TEST(Resize, RealRuns)
{
    Fixture fx;
    const QString in = fx.data("line.su");
    ASSERT_TRUE(writeBytes(in, suBytes(48, 100, 1000, [](qint64 k, TraceSpec& t) { t.tracf = int((k - 1) % 24) + 1; })));
    struct Case { ResizeTab tab; const char* module; qint64 traces; int ns; int dt; };
    for (const Case c : {Case{ResizeTab::Time, "suwind", 48, 51, 1000}, Case{ResizeTab::Channels, "suwind", 8, 100, 1000},
                         Case{ResizeTab::SampleRate, "suresamp", 48, 50, 2000}}) {
        ASSERT_TRUE(moduleBuilt(QString::fromLatin1(c.module))) << c.module;
        ResizeRequest q;
        q.tab = c.tab;
        q.moduleFolder = fx.programDir.path();
        q.input = in;
        q.output = fx.data("out.su");
        q.timeText = "50";
        q.newRateText = "2000";
        q.newSamplesText = "50";
        q.firstChannelText = "5";
        q.lastChannelText = "8";
        const ResizeBatch b = resizeBatch(q);
        ASSERT_TRUE(b.script);
        ASSERT_TRUE(b.script->write(fx.program("batch.sh")));
        const suite::BatchResult r = conv::Run_Batch(fx.hub, fx.program("batch.sh"), QString(), 0);
        ASSERT_TRUE(r.ok()) << s(r.describe());
        ASSERT_FALSE(checkWholeTraces(q.output)) << s(*checkWholeTraces(q.output));
        suite::SuFile f;
        ASSERT_TRUE(f.open(q.output));
        EXPECT_EQ(f.traceCount(), c.traces) << c.module;
        EXPECT_EQ(f.ns(), c.ns) << c.module;
        EXPECT_EQ(f.dt(), c.dt) << c.module;
        if (c.tab == ResizeTab::Channels)
            EXPECT_EQ(*f.readInt32(1, suite::su::Tracf), 5);
    }
}
