// The SU tools' own file work: header-word readings, trace copies, joins,
// subtraction and addition, sweep words, on small generated files and the
// repository's sample files.

#include "SuToolsTestSupport.h"
#include "common/tests/ReplacementTestKit.h"
#include "conversion/sutools/FileCombine.h"
#include "conversion/sutools/FileJoin.h"
#include "conversion/sutools/HeaderExplorer.h"
#include "conversion/sutools/SweepWords.h"
#include "conversion/sutools/TraceCopy.h"

#include <gtest/gtest.h>

using namespace suttest;
using namespace sutools;

namespace {

const char* const kJunk = "JohnWStockwellJr__SeisUnix/src/demos/Reading_Data/Segy_read_write/junk.sgy";
const char* const kDataSu = "JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su";
const char* const kSmallLsb = "equinor__segyio/test-data/small-lsb.su";

std::string s(const QString& q) { return q.toStdString(); }

} // namespace

// The table holds 79 words, each with a byte width and a 1-based byte position in the trace
// header. Positions follow from the widths: words 1 to 7 are 4 bytes each, so word 7 starts at 1 +
// 6 × 4 = 25 and word 8 at 29. Words 8 to 11 are 2 bytes each, so word 12 lands at 37.
TEST(HeaderExplorer, WordTable)
{
    const auto& words = explorerWords();
    // ASSERT rather than EXPECT, so the indexing into words below can never run past the table.
    ASSERT_EQ(words.size(), 79u);
    EXPECT_EQ(s(words[0].caption()), "1   Trace sequence number within line.");
    EXPECT_EQ(s(words[38].caption()), "39  Number of samples in this trace.");
    struct Case { int n, width, position; };
    for (const Case c : {Case{1, 4, 1}, Case{7, 4, 25}, Case{8, 2, 29}, Case{12, 4, 37}, Case{20, 2, 69},
                         Case{22, 4, 73}, Case{26, 2, 89}, Case{31, 2, 99}, Case{39, 2, 115}, Case{40, 2, 117},
                         Case{71, 2, 179}, Case{72, 0, 0}, Case{79, 0, 0}}) {
        // Words 72 and 79 have width 0 and position 0: table entries with no byte slot, which the
        // reading test below finds NotPossible.
        EXPECT_EQ(words[size_t(c.n - 1)].width, c.width) << c.n;
        EXPECT_EQ(words[size_t(c.n - 1)].position, c.position) << c.n;
    }
}

TEST(HeaderExplorer, ListAndTypedReadings)
{
    Fixture fx;
    const QString su = fx.data("ns1000.su");
    // Two traces of 1000 samples at dt 500; sample 0 of every trace is -2.5 and the rest hold the
    // trace number k, which gives the typed float reading below a known value.
    ASSERT_TRUE(writeBytes(su, suBytes(2, 1000, 500, [](qint64 k, TraceSpec& t) {
        t.sample = [k](int j) { return j == 0 ? -2.5f : float(k); };
    })));
    // For an SU file both flags are off: the position is the plain header offset from the table
    // (word 39 at 115). Values are right-aligned with a leading space when not negative.
    WordReading r = readListWord(su, 39, false, false);
    EXPECT_EQ(r.status, WordReading::Read);
    EXPECT_EQ(s(r.value), " 1000");
    EXPECT_EQ(s(r.position), " 115");
    EXPECT_EQ(r.type, ValueType::Short);
    r = readListWord(su, 31, false, false);
    EXPECT_EQ(s(r.position), " 99");
    EXPECT_EQ(r.type, ValueType::Short);

    // SEG-Y, big-endian: read with and without the byte exchange.
    const QString junk = sample(kJunk);
    // On the SEG-Y sample the position is shifted past the 3600-byte file header (3600 + 115 =
    // 3715). With the byte exchange the value reads 64 (0x0040); without it, the swapped bytes
    // read 0x4000 = 16384.
    r = readListWord(junk, 39, true, true);
    EXPECT_EQ(s(r.value), " 64");
    EXPECT_EQ(s(r.position), " 3715");
    EXPECT_EQ(s(readListWord(junk, 39, true, false).value), " 16384");
    // Word 1 is marked notAvailable yet still returns its 32-bit reading, typed Long.
    r = readListWord(junk, 1, true, true);
    EXPECT_TRUE(r.notAvailable);
    EXPECT_EQ(s(r.value), " 16777216");
    EXPECT_EQ(r.type, ValueType::Long);
    // Word 0 lies below the table, and words 72 to 79 have no width, so no reading is possible.
    for (int n : {0, 72, 75, 79})
        EXPECT_EQ(readListWord(junk, n, true, false).status, WordReading::NotPossible) << n;

    // Typed positions: tracr as a 32-bit word, the first sample as a float,
    // ns as an unsigned word.
    EXPECT_EQ(s(readTypedWord(su, 5, ValueType::Long).value), " 1");
    EXPECT_EQ(s(readTypedWord(su, 241, ValueType::Float).value), "-2.5");
    const QString neg = fx.data("neg.bin");
    // Four bytes ff ff 00 80 read little-endian. Position 1 gives 0xffff, which is 65535 unsigned
    // or -1 signed; position 3 gives 0x8000 = 32768.
    ASSERT_TRUE(writeBytes(neg, QByteArray("\xff\xff\x00\x80", 4)));
    EXPECT_EQ(s(readTypedWord(neg, 1, ValueType::Word).value), " 65535");
    EXPECT_EQ(s(readTypedWord(neg, 1, ValueType::Short).value), "-1");
    EXPECT_EQ(s(readTypedWord(neg, 3, ValueType::Word).value), " 32768");

    // Unreadable: a missing file, a position past the end or below 1.
    EXPECT_EQ(readListWord(fx.data("none.su"), 39, false, false).status, WordReading::Failed);
    // A 2-byte read at position 4 needs bytes 4 and 5, but the file has only 4 bytes. Position 0
    // is below the 1-based range.
    EXPECT_EQ(readTypedWord(neg, 4, ValueType::Short).status, WordReading::Failed);
    EXPECT_EQ(readTypedWord(neg, 0, ValueType::Short).status, WordReading::Failed);
    // The file length comes back as decimal text, or as empty text when the file is missing.
    EXPECT_EQ(s(fileLengthText(neg)), "4");
    EXPECT_TRUE(fileLengthText(fx.data("none.su")).isEmpty());
}

// regrid(first, step) marks the rows first, first + step, … that fall in 1..count, and clears any
// earlier flags. Rows are 0-based inside the selection, hence r + 1 below. For example, -4 step 3
// runs -4, -1, 2, 5, 8 and keeps 2, 5, 8.
TEST(TraceSelection, SeriesMarking)
{
    struct Case { qint64 count, first, step; std::vector<int> marked; bool ok; };
    const Case cases[] = {
        {10, 2, 3, {2, 5, 8}, true},
        {10, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {10, 11, 1, {}, true},
        {10, -4, 3, {2, 5, 8}, true},    // only members inside 1 .. count
        {10, 0, 5, {5, 10}, true},
        {10, 3, 100000, {3}, true},
        {10, -9000000000000000000LL, 9000000000000000000LL, {}, true},
        {10, 2, 0, {}, false},           // the series would not end: flags kept
        {10, 2, -1, {}, false},
    };
    for (const Case& c : cases) {
        TraceSelection sel;
        sel.reset(c.count);
        // Row 0 (trace 1) is flagged by hand first, so each case shows whether regrid cleared it.
        // After a refused step, only {1} remains.
        sel.set(0, true);   // a manual flag, cleared by a marking
        EXPECT_EQ(sel.regrid(c.first, c.step), c.ok);
        std::vector<int> marked;
        for (qint64 r = 0; r < sel.count(); ++r)
            if (sel.isSet(r))
                marked.push_back(int(r + 1));
        EXPECT_EQ(marked, c.ok ? c.marked : std::vector<int>{1}) << c.first << "/" << c.step;
    }
    // The parsed box texts give 2 for " 2.5x", 4 for "3.5" and 0 for text with no number.
    EXPECT_EQ(boxWholeNumber(QStringLiteral(" 2.5x")), 2);
    EXPECT_EQ(boxWholeNumber(QStringLiteral("3.5")), 4);
    EXPECT_EQ(boxWholeNumber(QStringLiteral("abc")), 0);
}

// Ten traces of 10 samples make 240 + 40 = 280 bytes per trace. Flags set in the order 7, 1, 4
// still come out in file order: traces 2, 5 and 8.
TEST(TraceCopy, FlaggedTracesInOrder)
{
    Fixture fx;
    const QString in = fx.data("shot.su");
    const QByteArray bytes = suBytes(10, 10, 1000);
    ASSERT_TRUE(writeBytes(in, bytes));
    TraceSelection sel;
    sel.reset(10);
    sel.set(7, true);   // flagged out of order
    sel.set(1, true);
    sel.set(4, true);
    const QString out = fx.data("shot_ext.su");
    // A longer existing output checks that the copy replaces the file entirely: the result is
    // exactly 3 × 280 bytes, with none of the old tail left.
    ASSERT_TRUE(writeBytes(out, QByteArray(100000, 'x')));   // an older, longer output
    CopyResult r = copyFlaggedTraces(in, out, sel.flags());
    ASSERT_TRUE(r.ok) << s(r.error);
    const qint64 len = 280;
    EXPECT_EQ(bytesOf(out), bytes.mid(1 * len, len) + bytes.mid(4 * len, len) + bytes.mid(7 * len, len));
    EXPECT_EQ(r.outputBytes, 3 * len);

    // Nothing flagged: an empty output.
    sel.reset(10);
    // An empty selection still succeeds and leaves a zero-length output.
    r = copyFlaggedTraces(in, out, sel.flags());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.outputBytes, 0);
    EXPECT_EQ(bytesOf(out), QByteArray());

    // Refusals leave every file as it was.
    ASSERT_TRUE(writeBytes(out, "old"));
    sel.reset(9);
    // The flag list has 9 entries for a 10-trace file, so it belongs to another file and is
    // refused.
    EXPECT_FALSE(copyFlaggedTraces(in, out, sel.flags()).ok);   // another file's list
    sel.reset(10);
    sel.set(0, true);
    // The "/./" spelling resolves to the input itself, so the output is refused even though the
    // strings differ.
    EXPECT_FALSE(copyFlaggedTraces(in, fx.dataDir.path() + "/./shot.su", sel.flags()).ok);   // the input
    // A missing input is named in the error and is not created by the attempt.
    r = copyFlaggedTraces(fx.data("missing.su"), out, sel.flags());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("missing.su"));
    EXPECT_FALSE(QFileInfo::exists(fx.data("missing.su")));
    EXPECT_EQ(bytesOf(out), "old");
    EXPECT_EQ(bytesOf(in), bytes);
}

TEST(TraceCopy, EveryTraceOfARealFileIsTheFile)
{
    Fixture fx;
    const QString in = sample(kDataSu);
    const auto size = readSuSize(in);
    ASSERT_TRUE(size);
    TraceSelection sel;
    sel.reset(size->traces);
    // regrid(1, 1) flags every trace, so the copy must reproduce the sample file byte for byte.
    sel.regrid(1, 1);
    const CopyResult r = copyFlaggedTraces(in, fx.data("all.su"), sel.flags());
    ASSERT_TRUE(r.ok) << s(r.error);
    EXPECT_EQ(bytesOf(fx.data("all.su")), bytesOf(in));
}

// Forty-eight traces of 16 samples make 304 bytes each. copyTraceRange takes 1-based inclusive
// bounds, so from = first - 1. first > last (7..6) succeeds with an empty output, while 0 or a
// last beyond 48 is refused and keeps "old".
TEST(TraceCopy, Ranges)
{
    Fixture fx;
    const QString in = fx.data("line.su");
    const QByteArray bytes = suBytes(48, 16, 1000);
    ASSERT_TRUE(writeBytes(in, bytes));
    const qint64 len = 240 + 64;
    struct Case { qint64 first, last; bool ok; qint64 from, count; };
    for (const Case c : {Case{1, 24, true, 0, 24}, Case{5, 5, true, 4, 1}, Case{7, 6, true, 0, 0},
                         Case{48, 48, true, 47, 1}, Case{0, 3, false, 0, 0}, Case{40, 49, false, 0, 0}}) {
        const QString out = fx.data("lineX.SU");
        ASSERT_TRUE(writeBytes(out, "old"));
        const CopyResult r = copyTraceRange(in, out, c.first, c.last);
        EXPECT_EQ(r.ok, c.ok) << c.first << ".." << c.last << " " << s(r.error);
        EXPECT_EQ(bytesOf(out), c.ok ? bytes.mid(c.from * len, c.count * len) : QByteArray("old"));
    }
    // The ".." path climbs out and back into the data folder to name the input, and it is still
    // refused.
    EXPECT_FALSE(copyTraceRange(in, fx.dataDir.path() + "/../" + QFileInfo(fx.dataDir.path()).fileName() + "/line.su", 1, 2).ok);
    EXPECT_EQ(bytesOf(in), bytes);
}

// A copy of whole traces needs no sample interval: segyio's small-lsb.su,
// dt 0 in every header, gives its traces 2 to 5 by range and by flags; a
// big-endian file is named and refused, nothing written.
TEST(TraceCopy, FileWithDtZeroIsExtracted)
{
    Fixture fx;
    const QString in = sample(kSmallLsb);
    const QByteArray bytes = bytesOf(in);
    // Each trace has 50 four-byte samples after its 240-byte header. Traces 2 to 5 start at 1 ×
    // len and span 4 × len.
    const qint64 len = 240 + 4 * 50;
    const auto size = readSuSize(in);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->dt, 0);
    EXPECT_EQ(size->traces, 25);

    const QString ranged = fx.data("small-lsbX.SU");
    CopyResult r = copyTraceRange(in, ranged, 2, 5);
    ASSERT_TRUE(r.ok) << s(r.error);
    EXPECT_EQ(r.copied, 4);
    EXPECT_EQ(bytesOf(ranged), bytes.mid(1 * len, 4 * len));

    TraceSelection sel;
    sel.reset(size->traces);
    // Rows 1 to 4 are 0-based, so they are traces 2 to 5, and the flagged copy must match the
    // range copy exactly.
    for (qint64 row = 1; row <= 4; ++row)
        sel.set(row, true);
    const QString flagged = fx.data("small-lsb_extract.su");
    r = copyFlaggedTraces(in, flagged, sel.flags());
    ASSERT_TRUE(r.ok) << s(r.error);
    EXPECT_EQ(bytesOf(flagged), bytes.mid(1 * len, 4 * len));

    const QString out = fx.data("bigX.su");
    ASSERT_TRUE(writeBytes(out, "old"));
    QString error;
    // The size reading and the range copy both report the same "looks big-endian" text. The
    // pre-written output stays "old".
    EXPECT_FALSE(readSuSize(sample("equinor__segyio/test-data/small.su"), &error));
    EXPECT_TRUE(error.contains("looks big-endian")) << s(error);
    r = copyTraceRange(sample("equinor__segyio/test-data/small.su"), out, 2, 5);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("looks big-endian")) << s(r.error);
    EXPECT_EQ(bytesOf(out), "old");
}

TEST(FileJoin, AppendsDeletesOnlyAfterASoundOutput)
{
    Fixture fx;
    QStringList inputs;
    QByteArray all;
    for (const char* name : {"a.su", "b.su", "c.su"}) {
        // Each input carries the first letter of its name in fldr, so the three files differ and
        // the concatenation order is checked.
        const QByteArray b = suBytes(3, 8, 500, [&](qint64, TraceSpec& t) { t.fldr = name[0]; });
        ASSERT_TRUE(writeBytes(fx.data(name), b));
        inputs << fx.data(name);
        all += b;
    }
    ASSERT_TRUE(writeBytes(fx.data("empty.su"), QByteArray()));
    const QString out = fx.data("a_raw.su");
    // A zero-length input adds no bytes, and the output is the plain concatenation in list order.
    JoinResult r = joinFiles(inputs + QStringList{fx.data("empty.su")}, out, false);
    ASSERT_TRUE(r.ok) << s(r.error);
    EXPECT_EQ(bytesOf(out), all);

    // An unreadable input stops the run: nothing deleted, the old output kept.
    ASSERT_TRUE(writeBytes(out, "old"));
    // Making b.su write-only should stop reading it. The block only runs where that really
    // prevents the open, since some accounts can read regardless.
    QFile::setPermissions(fx.data("b.su"), QFileDevice::WriteOwner);
    if (!QFile(fx.data("b.su")).open(QIODevice::ReadOnly)) {
        r = joinFiles(inputs, out, true);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(bytesOf(out), "old");
        for (const QString& in : inputs)
            EXPECT_TRUE(QFileInfo::exists(in)) << s(in);
    }
    // Read access is restored so the later joins can open b.su.
    QFile::setPermissions(fx.data("b.su"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Refusals: a missing input, an output naming an input.
    EXPECT_FALSE(joinFiles(inputs + QStringList{fx.data("gone.su")}, out, true).ok);
    // "//b.su" names an input by another spelling and is refused, as is an empty input list. None
    // of the three refusals touches the output.
    EXPECT_FALSE(joinFiles(inputs, fx.dataDir.path() + "//b.su", true).ok);
    EXPECT_FALSE(joinFiles({}, out, true).ok);
    EXPECT_EQ(bytesOf(out), "old");

    // With deletion on, a successful join removes every input, reports the removed paths in input
    // order, and reports the byte count written.
    r = joinFiles(inputs, out, true);
    ASSERT_TRUE(r.ok) << s(r.error);
    EXPECT_EQ(r.outputBytes, all.size());
    EXPECT_EQ(r.deleted, inputs);
    for (const QString& in : inputs)
        EXPECT_FALSE(QFileInfo::exists(in));
}

// The output is the file a link names, a FIFO's reader, or kept as it was
// with the reason when the disk takes no more (a file size limit here).
TEST(FileJoin, OutputsThroughLinksPipesAndASizeLimit)
{
    using namespace replacement_test;
    Fixture fx;
    const QByteArray a = suBytes(3, 8, 500), b = suBytes(2, 8, 500);
    ASSERT_TRUE(writeBytes(fx.data("a.su"), a) && writeBytes(fx.data("b.su"), b));
    const QStringList inputs{fx.data("a.su"), fx.data("b.su")};
    ASSERT_TRUE(QDir().mkpath(fx.data("keep")));
    ASSERT_TRUE(writeBytes(fx.data("keep/line.su"), "old"));
    // ReadOwner, WriteOwner and ReadGroup make mode 0640, which the join must keep on the link's
    // target.
    ASSERT_TRUE(QFile::setPermissions(fx.data("keep/line.su"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                   | QFileDevice::ReadGroup));
    ASSERT_TRUE(QFile::link(fx.data("keep/line.su"), fx.data("line.su")));

    // The output path is a symbolic link. The join writes into its target, and the link itself
    // stays a link ('l').
    JoinResult r = joinFiles(inputs, fx.data("line.su"), false);
    ASSERT_TRUE(r.ok) << s(r.error);
    EXPECT_EQ(kindOf(fx.data("line.su")), 'l');
    EXPECT_EQ(bytesOf(fx.data("keep/line.su")), a + b);
    EXPECT_EQ(modeOf(fx.data("keep/line.su")), 0640);

    // Joining into a FIFO delivers all bytes to its reader, and the path remains a pipe ('p').
    Fifo fifo(fx.data("pipe.su"));
    ASSERT_TRUE(fifo.ok());
    r = joinFiles(inputs, fx.data("pipe.su"), false);
    ASSERT_TRUE(r.ok) << s(r.error);
    EXPECT_EQ(fifo.readAll(), a + b);
    EXPECT_EQ(kindOf(fx.data("pipe.su")), 'p');

    {
        // The 1000-byte file size limit lasts only for this block. a + b is 5 traces × (240 + 32)
        // = 1360 bytes, so the write exceeds it.
        const FileSizeLimit cap(1000);
        ASSERT_TRUE(cap.ok());
        r = joinFiles(inputs, fx.data("line.su"), false);
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(s(r.error), s(fx.data("line.su") + ": cannot be written (the file size limit was reached); "
                                                  "the original is unchanged."));
    EXPECT_EQ(bytesOf(fx.data("keep/line.su")), a + b);
    // The target still holds the earlier join, and its folder holds one file, so no partial or
    // working file was left next to it.
    EXPECT_EQ(QDir(fx.data("keep")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(FileJoin, AdditionList)
{
    // The first space-separated piece is a folder and each later piece a file name joined to it.
    // names has 20 entries even for three files.
    AdditionList a = splitAdditionList(QStringLiteral("/data a.su b.su c.su"));
    EXPECT_EQ(a.paths, (QStringList{"/data/a.su", "/data/b.su", "/data/c.su"}));
    EXPECT_EQ(a.names.size(), 20);
    // A bare "/" folder joins without a doubled slash.
    a = splitAdditionList(QStringLiteral("/ a.su"));
    EXPECT_EQ(a.paths, QStringList{"/a.su"});
    EXPECT_TRUE(splitAdditionList(QStringLiteral("/data  a.su")).paths.isEmpty());   // second piece empty
    QString many = QStringLiteral("/d");
    // Twenty-five names after the folder yield only 19 paths.
    for (int i = 0; i < 25; ++i)
        many += QStringLiteral(" f%1").arg(i);
    EXPECT_EQ(splitAdditionList(many).paths.size(), 19);
}

TEST(FileCombine, SubtractionAndAddition)
{
    Fixture fx;
    const QString one = fx.data("one.su"), two = fx.data("two.su"), out = fx.data("one_sub.su");
    // Four traces of 5 samples make 260 bytes per trace. File 1 holds k + j and file 2 holds 10k -
    // j, and file 2's fldr of 9 makes its headers differ.
    const QByteArray b1 = suBytes(4, 5, 1000, [](qint64 k, TraceSpec& t) { t.sample = [k](int j) { return float(k + j); }; });
    const QByteArray b2 = suBytes(4, 5, 2000, [](qint64 k, TraceSpec& t) {
        t.fldr = 9;
        t.sample = [k](int j) { return float(10 * k - j); };
    });
    ASSERT_TRUE(writeBytes(one, b1));
    ASSERT_TRUE(writeBytes(two, b2));
    // k is the 1-based trace and j the sample, read as a little-endian float after the 240-byte
    // header.
    const auto sampleOf = [](const QByteArray& b, int k, int j) { return suite::getFloatLE(b, (k - 1) * 260 + 240 + 4 * j); };
    struct Case { Combine op; bool inv1, inv2; float s1, s2; };
    // s1 and s2 are the signs applied to file 1 and file 2. Subtract with no inversion on trace 2,
    // sample 3 gives (2 + 3) - (20 - 3) = -12; inverting file 2 flips its sign to +.
    for (const Case c : {Case{Combine::Subtract, false, false, 1, -1}, Case{Combine::Subtract, false, true, 1, 1},
                         Case{Combine::Add, false, false, 1, 1}, Case{Combine::Add, true, true, -1, -1},
                         Case{Combine::Add, true, false, -1, 1}}) {
        const CombineResult r = combineFiles({one, two, out, c.op, c.inv1, c.inv2});
        ASSERT_TRUE(r.ok) << s(r.error);
        const QByteArray o = bytesOf(out);
        ASSERT_EQ(o.size(), b1.size());
        for (int k = 1; k <= 4; ++k) {
            // Whatever the operation, the output's headers are file 1's, byte for byte.
            EXPECT_EQ(o.mid((k - 1) * 260, 240), b1.mid((k - 1) * 260, 240));   // headers of file 1
            for (int j = 0; j < 5; ++j)
                EXPECT_EQ(sampleOf(o, k, j), c.s1 * sampleOf(b1, k, j) + c.s2 * sampleOf(b2, k, j));
        }
    }
    // A file minus itself: zeros.
    ASSERT_TRUE(combineFiles({one, fx.dataDir.path() + "/./one.su", out, Combine::Subtract, false, false}).ok);
    const QByteArray zero = bytesOf(out);
    for (int k = 1; k <= 4; ++k)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(sampleOf(zero, k, j), 0.0f);

    // The refusals with the window's texts; nothing written.
    ASSERT_TRUE(writeBytes(out, "old"));
    // Four bytes short of file 1, so the sizes differ.
    ASSERT_TRUE(writeBytes(fx.data("short.su"), b1.left(b1.size() - 4)));
    struct Refusal { CombineRequest q; const char* text; };
    for (const Refusal& c : {Refusal{{fx.data("x.su"), two, out}, "Input file 1 does not exists"},
                             Refusal{{one, fx.data("x.su"), out}, "Input file 2 does not exists"},
                             Refusal{{one, fx.data("short.su"), out}, "File1 must have the same size as File2"},
                             Refusal{{one, two, two}, "Same Input / Output"}}) {
        // Each request trips one check; refuseCombine returns its exact text, and combineFiles
        // refuses the same request.
        EXPECT_EQ(s(refuseCombine(c.q).value_or("")), c.text);
        EXPECT_FALSE(combineFiles(c.q).ok);
    }
    EXPECT_EQ(bytesOf(out), "old");
    // Naming file 2 as the output was refused without writing to it.
    EXPECT_EQ(bytesOf(two), b2);
    // An implausible SU file (dt 0) is refused.
    EXPECT_TRUE(refuseCombine({sample(kSmallLsb), sample(kSmallLsb), out}).has_value());
}

TEST(SweepWords, OnlyTheSweepBytesChange)
{
    Fixture fx;
    const QString path = fx.data("vib.su");
    // Three traces of 20 samples make 320 bytes each. Bytes 126 and 128 of the first header are
    // sweep words 1 and 2, because the read starts at byte 124 and steps 2 bytes per word.
    QByteArray bytes = suBytes(3, 20, 1000);
    suite::putInt16LE(bytes, 126, 0);
    suite::putInt16LE(bytes, 128, 40);
    ASSERT_TRUE(writeBytes(path, bytes));
    const auto read = readSweepWords(path);
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)[1], 0);
    EXPECT_EQ((*read)[2], 40);

    const SweepWords words = {2, 8, 90, 7000, 3, 250, 300};
    qint64 last = 0;
    // The progress callback gets (done, total). total is 3 on every call, and the last call
    // reports 3.
    const SweepWrite w = writeSweepWords(path, words, [&](qint64 i, qint64 total) { last = i; EXPECT_EQ(total, 3); });
    ASSERT_TRUE(w.ok) << s(w.error);
    EXPECT_EQ(w.traces, 3);
    EXPECT_EQ(last, 3);
    const QByteArray after = bytesOf(path);
    ASSERT_EQ(after.size(), bytes.size());
    // b is the offset within a trace. In 124..137 both bytes of a 16-bit word are checked against
    // words[(b - 124) / 2], reading from the word's even start; every other byte must match the
    // original.
    for (qint64 i = 0; i < after.size(); ++i) {
        const qint64 b = i % 320;
        if (b >= 124 && b < 138)
            EXPECT_EQ(suite::getInt16LE(after, i - (b - 124) % 2), words[size_t((b - 124) / 2)]);
        else
            EXPECT_EQ(after[i], bytes[i]) << "byte " << i;
    }
    // dt 0: no plausible SU file, refused unchanged.
    const QString lsb = fx.data("small-lsb.su");
    // The copy is compared against the untouched sample after the refused write.
    ASSERT_TRUE(QFile::copy(sample(kSmallLsb), lsb));
    EXPECT_FALSE(writeSweepWords(lsb, words).ok);
    EXPECT_EQ(bytesOf(lsb), bytesOf(sample(kSmallLsb)));
}
