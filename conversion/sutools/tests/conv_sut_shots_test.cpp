// Time stacking, channel reversal, the size calculator, the splitter and the
// editor's text rules, on generated files and real module runs.

#include "SuToolsTestSupport.h"
#include "conversion/hub/RunBatch.h"
#include "conversion/sutools/ChannelReversal.h"
#include "conversion/sutools/EditorText.h"
#include "conversion/sutools/FileJoin.h"
#include "conversion/sutools/SizeCalculator.h"
#include "conversion/sutools/Splitter.h"
#include "conversion/sutools/TimeStack.h"

#include <QDirIterator>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace suttest;
using namespace sutools;

namespace {

// Converts a QString to std::string so gtest can print mismatches.
std::string s(const QString& q) { return q.toStdString(); }

// 12 records of 24 channels, ns 1024, dt 500 us; sample j of record r,
// channel c is r * 100000 + c * 1000 + j (fldr 7 .. 18).
QByteArray shortRecords(int records = 12, int channels = 24, int ns = 1024)
{
    return suBytes(qint64(records) * channels, ns, 500, [=](qint64 k, TraceSpec& t) {
        // For k = 25 with 24 channels, r = 2 and c = 1, so fldr = 8 and sample j = 201000 + j.
        const int r = int((k - 1) / channels) + 1;
        const int c = int((k - 1) % channels) + 1;
        t.fldr = 6 + r;
        t.tracf = c;
        t.sample = [=](int j) { return float(r * 100000 + c * 1000 + j); };
    });
}

// Sorted names of every entry, hidden ones included, so tests can assert that no working file
// remains.
QStringList entries(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        found << it.fileName();
    }
    found.sort();
    return found;
}

} // namespace

TEST(TimeStack, LayoutAndTexts)
{
    Fixture fx;
    const QString path = fx.data("rec.su");
    ASSERT_TRUE(writeBytes(path, shortRecords()));
    // 288 traces = 12 records × 24 channels. firstRecord is the first record's fldr, 7.
    auto l = readStackLayout(path);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->channels, 24);
    EXPECT_EQ(l->traces, 288);
    EXPECT_EQ(l->ns, 1024);
    EXPECT_EQ(l->dt, 500);
    EXPECT_EQ(l->firstRecord, 7);
    // tracf 0 everywhere never falls: every trace is a channel.
    l = readStackLayout(sample("JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->channels, 32);
    EXPECT_EQ(l->traces, 32);

    // Times drop a leading zero (.5) and trailing zeros (2).
    EXPECT_EQ(s(stackTimeText(0.5)), ".5");
    EXPECT_EQ(s(stackTimeText(1.024)), "1.024");
    EXPECT_EQ(s(stackTimeText(2)), "2");
    struct Case { qint64 samples; const char* message; };
    // Below 32768 samples there is no message. From 32768 to 35999 the 32767 text applies, and
    // from 36000 up the 36000 text does.
    for (const Case c : {Case{32767, ""}, Case{32768, "Impossible > 32767samples!"},
                         Case{35999, "Impossible > 32767samples!"}, Case{36000, "Impossible > 36000samples!"},
                         Case{36001, "Impossible > 36000samples!"}})
        EXPECT_EQ(s(stackLimitMessage(c.samples)), c.message) << c.samples;
}

TEST(TimeStack, RealJoin)
{
    Fixture fx;
    const QString in = fx.data("rec.su"), out = fx.data("rec_stack.su");
    ASSERT_TRUE(writeBytes(in, shortRecords()));
    // the records in the file out of fldr order: the sort puts them back
    QByteArray shuffled = bytesOf(in);
    // One record is 24 × (240 + 4 × 1024) = 104064 bytes. Swapping the first two records puts fldr
    // 8 ahead of fldr 7.
    const qint64 recordBytes = 24 * (240 + 4 * 1024);
    const QByteArray first = shuffled.left(recordBytes);
    shuffled = shuffled.mid(recordBytes, recordBytes) + first + shuffled.mid(2 * recordBytes);
    ASSERT_TRUE(writeBytes(in, shuffled));
    ASSERT_TRUE(writeBytes(out, "old"));
    StackRun run{in, out, fx.program("bin"), fx.program("work.sh"), 24, 12, 1024, 500, 24, 7};
    QList<int> steps, channels;
    QByteArray firstScript;
    // The first hook captures the first script and runs each one through the hub's batch runner.
    // The other two hooks record step numbers and channel numbers.
    const StackHooks hooks{[&](const QString& script) {
                               if (firstScript.isEmpty())
                                   firstScript = bytesOf(script);
                               return conv::Run_Batch(fx.hub, script, QString(), 2);
                           },
                           [&](int step) { steps << step; }, [&](int c) { channels << c; }};
    const StackResult r = runStack(run, hooks);
    ASSERT_TRUE(r.ok) << s(r.error);
    EXPECT_EQ(steps, (QList<int>{1, 2}));
    EXPECT_EQ(channels.size(), 24);
    // tmax = .5 s at 500 µs keeps 1000 of the 1024 samples per record.
    EXPECT_TRUE(firstScript.contains("tmin=0 tmax=.5")) << firstScript.toStdString();
    suite::SuFile f;
    ASSERT_TRUE(f.open(out));
    // 12 records × 1000 samples = 12000 per channel trace. Each channel keeps fldr 7 and its own
    // tracf.
    ASSERT_EQ(f.ns(), 12000);
    ASSERT_EQ(f.dt(), 500);
    ASSERT_EQ(f.traceCount(), 24);
    for (int c = 1; c <= 24; ++c) {
        EXPECT_EQ(*f.readInt32(c, suite::su::Fldr), 7);
        EXPECT_EQ(*f.readInt16(c, suite::su::Tracf), c);
        const auto samples = f.readSamples(c);
        ASSERT_TRUE(samples);
        for (int rec = 1; rec <= 12; ++rec)
            for (int j : {0, 500, 999})
                ASSERT_EQ((*samples)[size_t((rec - 1) * 1000 + j)], float(rec * 100000 + c * 1000 + j))
                    << "channel " << c << " record " << rec << " sample " << j;
    }
    EXPECT_EQ(entries(fx.dataDir.path()), (QStringList{"rec.su", "rec_stack.su"}));   // no working files
}

TEST(TimeStack, StopsKeepTheOldOutput)
{
    Fixture fx;
    const QString in = fx.data("rec.su"), out = fx.data("rec_stack.su");
    ASSERT_TRUE(writeBytes(in, shortRecords(3, 4, 100)));
    ASSERT_TRUE(writeBytes(out, "old"));
    const auto batch = [&](const QString& script) { return conv::Run_Batch(fx.hub, script, QString(), 2); };

    // The sample limits stop the run after the sort; nothing left behind.
    StackRun run{in, out, fx.program("bin"), fx.program("work.sh"), 4, 3, 100, 500, 0, 1};
    // 360 records × 100 samples = 36000 samples, which gives the higher limit text; 330 × 100 =
    // 33000 gives the 32767 text.
    run.records = 360;   // 360 x 100 = 36000
    StackResult r = runStack(run, {batch, {}, {}});
    EXPECT_EQ(s(r.error), "Impossible > 36000samples!");
    run.records = 330;
    EXPECT_EQ(s(runStack(run, {batch, {}, {}}).error), "Impossible > 32767samples!");

    // A channel with fewer traces than records, named.
    run.records = 4;
    r = runStack(run, {batch, {}, {}});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("Channel 1")) << s(r.error);

    // A failing module: the runner's message, no output.
    run.records = 3;
    // No modules in this folder make the batch fail. The run is marked reported, and the last
    // prompt names batch.sh.
    run.moduleFolder = fx.program("nowhere");
    r = runStack(run, {batch, {}, {}});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.reported);
    EXPECT_TRUE(fx.prompts.messages().last().contains("batch.sh"));

    // Refusals before anything runs.
    run.moduleFolder = fx.program("bin");
    // An overlap of 100 and an output equal to the input are both refused before anything runs.
    // The old output and the folder stay as they were.
    run.overlap = 100;
    EXPECT_TRUE(refuseStack(run));
    run.overlap = 0;
    run.output = in;
    EXPECT_TRUE(refuseStack(run));
    EXPECT_EQ(bytesOf(out), "old");
    EXPECT_EQ(entries(fx.dataDir.path()), (QStringList{"rec.su", "rec_stack.su"}));
}

TEST(ChannelReversal, ReadingAndMirror)
{
    Fixture fx;
    const QString path = fx.data("shots.su");
    // Ten shots × 24 channels of 16 samples make 304 bytes per trace.
    const QByteArray original = shortRecords(10, 24, 16);
    ASSERT_TRUE(writeBytes(path, original));
    const auto l = readShotLayout(path);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->channels, 24);
    EXPECT_EQ(l->shots, 10);
    const qint64 len = 240 + 64;
    const auto samplesOf = [&](const QByteArray& b, qint64 t) { return b.mid((t - 1) * len + 240, 64); };
    const auto headerOf = [&](const QByteArray& b, qint64 t) { return b.mid((t - 1) * len, 240); };

    // The values are channels, first and last geophone, and first and last shot, in the order
    // missingReversalValue checks them. Headers stay; geophone g takes the samples of 25 - g.
    ReversalResult r = reverseChannels(path, {24, 1, 24, 1, 10});
    ASSERT_TRUE(r.ok) << s(r.error);
    QByteArray after = bytesOf(path);
    for (qint64 shot = 0; shot < 10; ++shot)
        for (qint64 g = 1; g <= 24; ++g) {
            EXPECT_EQ(headerOf(after, shot * 24 + g), headerOf(original, shot * 24 + g));
            EXPECT_EQ(samplesOf(after, shot * 24 + g), samplesOf(original, shot * 24 + 25 - g));
        }
    // Mirroring twice restores the original file.
    ASSERT_TRUE(reverseChannels(path, {24, 1, 24, 1, 10}).ok);
    EXPECT_EQ(bytesOf(path), original);

    // Geophones 5 to 8 of shot 3: traces 53 to 56 only.
    ASSERT_TRUE(reverseChannels(path, {24, 5, 8, 3, 3}).ok);
    after = bytesOf(path);
    for (qint64 t = 1; t <= 240; ++t) {
        // Shot 3 starts at trace 2 × 24 + 1 = 49, so geophones 5 to 8 are traces 53 to 56,
        // mirrored as from = 53 + 56 - t.
        const qint64 from = t >= 53 && t <= 56 ? 109 - t : t;
        EXPECT_EQ(samplesOf(after, t), samplesOf(original, from)) << t;
    }
    ASSERT_TRUE(writeBytes(path, original));

    // The missing values in order, and the refusals.
    EXPECT_EQ(s(missingReversalValue({0, 1, 2, 3, 4})), "Channel number missing");
    EXPECT_EQ(s(missingReversalValue({24, 0, 0, 3, 4})), "First trace number missing");
    EXPECT_EQ(s(missingReversalValue({24, 1, 0, 0, 4})), "Last trace number missing");
    EXPECT_EQ(s(missingReversalValue({24, 1, 2, 0, 0})), "1st shot number missing");
    EXPECT_EQ(s(missingReversalValue({24, 1, 2, 3, 0})), "Last shot number missing");
    EXPECT_FALSE(reverseChannels(path, {24, 1, 24, 1, 11}).ok);   // shot 11 of 10
    EXPECT_FALSE(reverseChannels(path, {24, 1, 25, 1, 10}).ok);   // geophone 25 of 24
    // Geophone 8 above 5, or shot 5 above 4, succeeds without changing a byte.
    EXPECT_TRUE(reverseChannels(path, {24, 8, 5, 1, 10}).ok);     // first above last: nothing changes
    EXPECT_TRUE(reverseChannels(path, {24, 1, 24, 5, 4}).ok);
    EXPECT_EQ(bytesOf(path), original);
    const QString lsb = fx.data("small-lsb.su");
    ASSERT_TRUE(QFile::copy(sample("equinor__segyio/test-data/small-lsb.su"), lsb));
    // The sample file's dt of 0 is refused, and the copy stays identical.
    EXPECT_FALSE(reverseChannels(lsb, {5, 1, 5, 1, 1}).ok);   // dt 0
    EXPECT_EQ(bytesOf(lsb), bytesOf(sample("equinor__segyio/test-data/small-lsb.su")));
    // tracf 0 in every trace: no channels read.
    EXPECT_EQ(readShotLayout(sample("JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su"))->channels, 0);
}

TEST(SizeCalculator, Texts)
{
    struct Case { SizeInputs in; const char* total; const char* recording; const char* nyquist; };
    // Total bytes are 24 × 12 × (240 + 4 × 1024) = 1248768, and the true flag adds 3600 (1252368).
    // Time is 1024 × 1 ms = 1.024 s; Nyquist is 1 / (2 × 1 ms) = 500 Hz, and 0.25 ms gives .256 s
    // and 2000 Hz.
    const Case cases[] = {
        {{24, 12, 4, 1024, 1, false}, "1248768", "Recording time=  1.024 s", "Nyquist frequency= 500 Hz"},
        {{24, 12, 4, 1024, 1, true}, "1252368", "Recording time=  1.024 s", "Nyquist frequency= 500 Hz"},
        {{24, 12, 4, 1024, 0.25, false}, "1248768", "Recording time=  .256 s", "Nyquist frequency= 2000 Hz"},
        {{24, 12, 4, 1024, 0, false}, "1248768", "Recording time=  0 s", "Nyquist frequency= Hz"},
    };
    for (const Case& c : cases) {
        const SizeTexts t = computeFileSize(c.in);
        EXPECT_EQ(s(t.total), c.total);
        EXPECT_EQ(s(t.recording), c.recording);
        EXPECT_EQ(s(t.nyquist), c.nyquist);
    }
}

TEST(Splitter, NamesAndCounts)
{
    struct Name { const char* source; qint64 k; const char* piece; };
    // Pieces are named name_NN_ext.spt with at least two digits. A dot in a folder name does not
    // move the split; "line.segy" yields "line._01_segy.spt".
    for (const Name n : {Name{"/d/MyFile.doc", 1, "/d/MyFile_01_doc.spt"}, Name{"/d/MyFile.doc", 10, "/d/MyFile_10_doc.spt"},
                         Name{"/d/MyFile.doc", 100, "/d/MyFile_100_doc.spt"},
                         Name{"/d/rec/line.segy", 1, "/d/rec/line._01_segy.spt"},
                         Name{"/d/my.folder/a.doc", 2, "/d/my.folder/a_02_doc.spt"}})
        EXPECT_EQ(s(pieceName(n.source, n.k)), n.piece);
    // joinProposal undoes the piece name. A name without the _NN_ext pattern gives empty text.
    EXPECT_EQ(s(joinProposal("/d/my_data/a_01_doc.spt")), "/d/my_data/a.doc");
    EXPECT_EQ(s(joinProposal("/d/data/MyFile_01_doc.spt")), "/d/data/MyFile.doc");
    EXPECT_TRUE(joinProposal("/d/data/plain.spt").isEmpty());
    struct Count { qint64 bytes, size, pieces; };
    // The count is bytes / size rounded up (2000000 / 1440000 → 2), with 0 bytes giving 1. A size
    // of 0 or below gives 0, and counts over 32767 give 0, while exactly 32767 is allowed.
    for (const Count c : {Count{2000000, 1440000, 2}, Count{2880000, 1440000, 2}, Count{1440000, 1440000, 1},
                          Count{0, 1440000, 1}, Count{100, 0, 0}, Count{100, -5, 0}, Count{40000, 1, 0},
                          Count{32767, 1, 32767}, Count{21 * 100000 - 1, 100000, 21}})
        EXPECT_EQ(pieceCount(c.bytes, c.size), c.pieces) << c.bytes << "/" << c.size;
}

TEST(Splitter, SplitAndJoinByteForByte)
{
    Fixture fx;
    const QString source = fx.data("a.doc");
    QByteArray bytes(2000000, Qt::Uninitialized);
    // A fixed seed gives the same 2 MB of bytes on every run.
    QRandomGenerator gen(3);
    gen.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    ASSERT_TRUE(writeBytes(source, bytes));
    QStringList made;
    // The first callback answers whether an existing piece may be replaced; the second receives
    // each piece made. 2000000 bytes split into 1440000 + 560000.
    SplitResult r = splitFile(source, 1440000, {[](const QString&) { return true; },
                                                [&](const QString& p) { made << p; }});
    ASSERT_TRUE(r.ok) << s(r.error);
    EXPECT_EQ(made, (QStringList{fx.data("a_01_doc.spt"), fx.data("a_02_doc.spt")}));
    EXPECT_EQ(QFileInfo(made[0]).size(), 1440000);
    EXPECT_EQ(QFileInfo(made[1]).size(), 560000);
    const QString rebuilt = fx.data("b.doc");
    ASSERT_TRUE(joinFiles(made, rebuilt, false).ok);
    EXPECT_EQ(bytesOf(rebuilt), bytes);

    // Keeping an existing piece stops the split; the pieces made stay.
    ASSERT_TRUE(writeBytes(made[1], "mine"));
    // Refusing to replace an existing piece stops the split and leaves that piece as it was.
    r = splitFile(source, 1440000, {[](const QString&) { return false; }, {}});
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(bytesOf(made[1]), "mine");

    // A piece that cannot be written: named, and this run's pieces removed.
    const QString locked = fx.data("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString lockedSource = locked + "/c.doc";
    ASSERT_TRUE(writeBytes(lockedSource, bytes));
    // A folder at piece 2's name makes that write fail. The error names it, and piece 1 from this
    // run is removed.
    ASSERT_TRUE(QDir().mkpath(locked + "/c_02_doc.spt"));   // a folder where piece 2 goes
    r = splitFile(lockedSource, 1440000, {[](const QString&) { return true; }, {}});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("c_02_doc.spt")) << s(r.error);
    EXPECT_FALSE(QFileInfo::exists(locked + "/c_01_doc.spt"));
}

TEST(EditorText, Rules)
{
    // Lines count as newlines + 1, so a trailing newline adds an empty last line, and empty text
    // is one line.
    EXPECT_EQ(lineCount("a\nb\nc\n"), 4);
    EXPECT_EQ(lineCount(""), 1);
    EXPECT_EQ(lineCount("one"), 1);
    // "ab" three times from the start: the 2nd, the 3rd, then none.
    const QString t = QStringLiteral("ab ab ab");
    // The search begins after the given position, so starting at 0 skips the match at 0. It is
    // case-sensitive.
    qint64 at = findAfter(t, "ab", 0);
    EXPECT_EQ(at, 3);
    at = findAfter(t, "ab", at);
    EXPECT_EQ(at, 6);
    EXPECT_EQ(findAfter(t, "ab", at), -1);
    EXPECT_EQ(findAfter("a", "A", 0), -1);
    EXPECT_EQ(findAfter(QString(40000, QLatin1Char('x')) + "needle", "needle", 0), 40000);   // no 32767 limit
    // Replacements do not rescan inserted text ("a" → "aa" stays finite), and an empty search text
    // changes nothing.
    EXPECT_EQ(s(replaceEvery("banana", "a", "aa")), "baanaanaa");
    EXPECT_EQ(s(replaceEvery("abcabc", "abc", "x")), "xx");
    EXPECT_EQ(s(replaceEvery("abc", "", "x")), "abc");
    // lineEndOf reports CRLF or LF, and withLineEnds rewrites every line end to the given one.
    EXPECT_EQ(s(lineEndOf("a\r\nb")), "\r\n");
    EXPECT_EQ(s(lineEndOf("a\nb")), "\n");
    EXPECT_EQ(s(withLineEnds("a\nb\n", "\r\n")), "a\r\nb\r\n");
}
