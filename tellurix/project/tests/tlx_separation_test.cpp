// The plain parts of "Run Processing": header update, component names, the
// batch lines, the output checks and the S sums, on small generated SU files.

#include "common/BatchScript.h"
#include "common/SuFile.h"
#include "tellurix/project/Separation.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace tlx;
namespace su = suite::su;

namespace {

// A trace whose header bytes all hold a pattern (so any stray write shows),
// with ns/dt set and samples base + j.
suite::SuTrace makeTrace(int ns, int index, float base, qint16 duse = 0) {
    // Fills every header byte with a pattern that changes with both the byte and the index, then
    // writes ns, dt and duse over it, so a later byte-for-byte comparison shows exactly which
    // words the code under test touched.
    suite::SuTrace t;
    for (int b = 0; b < su::HeaderBytes; ++b)
        t.header[b] = static_cast<char>((b * 7 + index * 13) & 0xff);
    t.setInt16(su::Ns, static_cast<qint16>(ns));
    // dt is 250 for every generated trace; only ns, duse and the samples vary between calls.
    t.setInt16(su::Dt, 250);
    t.setInt16(su::Duse, duse);
    // Samples run base, base+1, …, base+ns−1. For example, ns 6 with base 20 gives 20..25, so each
    // trace's samples are distinct from those of its neighbours.
    t.samples.resize(static_cast<std::size_t>(ns));
    for (int j = 0; j < ns; ++j) t.samples[static_cast<std::size_t>(j)] = base + static_cast<float>(j);
    return t;
}

void writeFile(const QString& path, const std::vector<suite::SuTrace>& traces) {
    QFile f(path);
    // An ASSERT inside a void helper only returns from the helper; the calling test still runs on
    // with whatever was written up to that point.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    suite::SuTraceWriter w(f, path);
    for (const auto& t : traces) ASSERT_TRUE(w.write(t));
}

// Returns an empty vector when the file can't be opened, so a missing file shows up as a size
// mismatch in the caller rather than as a crash.
std::vector<suite::SuTrace> readFile(const QString& path) {
    QFile f(path);
    std::vector<suite::SuTrace> out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    suite::SuTraceReader r(f, path);
    while (auto t = r.next()) out.push_back(*t);
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

// Gives an empty array for a file that can't be opened; the tests use it to prove a file was left
// unchanged byte for byte.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The cases show the mapping P→1, S11→2, S12→3, S21→4, S22→5. Lower case maps the same way, while
// a surrounding blank, another word, "S1" or "S110" gives 0.
TEST(TlxSeparation, TypeCodesAreMatchedInCapitalsOnly) {
    const struct { const char* text; int code; } cases[] = {
        {"P", 1},  {"p", 1},    {"S11", 2},  {"S12", 3}, {"s12", 3},  {"S21", 4},
        {"s22", 5}, {"P ", 0},  {" P", 0},   {"Null", 0}, {"NULL", 0}, {"", 0},
        {"S1", 0}, {"S110", 0},
    };
    // The text is printed in quotes so that a failing case with a blank or an empty string can be
    // read.
    for (const auto& c : cases)
        EXPECT_EQ(traceTypeCode(QString::fromLatin1(c.text)), c.code) << '"' << c.text << '"';
}

// Leading blanks are skipped and parsing stops at the first character that isn't part of a number.
// So "7.3m" gives 730, "12,5" reads as 12 and gives 1200, and "abc" or an empty string gives 0.
TEST(TlxSeparation, DepthWordIsDepthTimesHundredAsFloat) {
    const struct { const char* text; float word; } cases[] = {
        {"12.5", 1250.0f}, {" 12.5", 1250.0f}, {"7.3m", 730.0f}, {"abc", 0.0f},
        {"", 0.0f},        {"0.5", 50.0f},     {"30", 3000.0f},  {"12,5", 1200.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(depthWord(QString::fromLatin1(c.text)), c.word) << '"' << c.text << '"';
    // Stored as a float, not as the integer 50: bytes 00 00 48 42.
    QByteArray buf(4, '\0');
    // 0.5 m becomes 50.0f, which is 0x42480000 and is written low byte first. An int 50 would be
    // 32 00 00 00 instead.
    suite::putFloatLE(buf, 0, depthWord(QStringLiteral("0.5")));
    EXPECT_EQ(buf, QByteArray::fromHex("00004842"));
}

TEST(TlxSeparation, HeaderUpdateWritesDepthTypeAndPositionOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rec.su"));
    std::vector<suite::SuTrace> traces;
    // Four traces of 6 samples with bases 10, 20, 30 and 40, all with duse 1, so any type that is
    // written shows as a change.
    for (int i = 1; i <= 4; ++i) traces.push_back(makeTrace(6, i, 10.0f * i, 1));
    writeFile(path, traces);

    // Three rows for four traces: trace 4 gets type 0, keeps its sdepth.
    const std::vector<ShotRow> rows{{" 0.5", "s12"}, {"12.5", "P "}, {"7.3m", "S22"}};
    // The file is edited in place; row i goes to trace i+1.
    const HeaderUpdate r = updateFieldHeaders(path, rows);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.traces, 4);
    EXPECT_EQ(r.rowsWritten, 3);
    EXPECT_EQ(r.ns, 6);

    const auto after = readFile(path);
    ASSERT_EQ(after.size(), 4u);
    // Traced from the rows: " 0.5"→50, "12.5"→1250, "7.3m"→730; "s12"→3, "P "→0 because of its
    // trailing blank, "S22"→5; trace 4 has no row and gets type 0.
    const float depth[] = {50.0f, 1250.0f, 730.0f};
    const qint16 duse[] = {3, 0, 5, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        if (i < 3)
            EXPECT_EQ(after[i].floatAt(su::Sdepth), depth[i]) << i;
        else
            EXPECT_EQ(after[i].header.mid(su::Sdepth, 4), traces[i].header.mid(su::Sdepth, 4));
        EXPECT_EQ(after[i].int16At(su::Duse), duse[i]) << i;
        // cdp becomes the 1-based trace position on every trace, the fourth included even though
        // it had no row.
        EXPECT_EQ(after[i].int32At(su::Cdp), static_cast<qint32>(i + 1)) << i;
        EXPECT_EQ(after[i].samples, traces[i].samples) << i;
        // Every other header byte as it was.
        for (int b = 0; b < su::HeaderBytes; ++b) {
            // Only the three rewritten words are skipped: sdepth (4 bytes), duse (2) and cdp (4).
            if ((b >= su::Sdepth && b < su::Sdepth + 4) || (b >= su::Duse && b < su::Duse + 2) ||
                (b >= su::Cdp && b < su::Cdp + 4))
                continue;
            ASSERT_EQ(after[i].header[b], traces[i].header[b]) << "trace " << i << " byte " << b;
        }
    }

    // More rows than traces: the extra rows are not written anywhere.
    std::vector<ShotRow> many(6, ShotRow{QStringLiteral("1"), QStringLiteral("P")});
    const HeaderUpdate r2 = updateFieldHeaders(path, many);
    ASSERT_TRUE(r2.ok);
    // Six rows against four traces: only four are written.
    EXPECT_EQ(r2.rowsWritten, 4);
    // The file size stays 4 × (240 + 24) = 1056 bytes, so nothing was appended for the extra rows.
    EXPECT_EQ(bytesOf(path).size(), 4 * (240 + 4 * 6));
}

TEST(TlxSeparation, HeaderUpdateRefusesCutOrDamagedRecord) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.su"));
    writeFile(path, {makeTrace(6, 1, 0.0f), makeTrace(6, 2, 0.0f)});
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Dropping 10 bytes leaves the second trace incomplete. The update must then refuse the
        // whole file, including the first trace, which is still whole.
        ASSERT_TRUE(f.resize(f.size() - 10));
    }
    const QByteArray before = bytesOf(path);
    HeaderUpdate r = updateFieldHeaders(path, {{"1", "P"}, {"2", "P"}});
    EXPECT_FALSE(r.ok);
    // The error text must name the file.
    EXPECT_TRUE(r.error.contains(path)) << r.error.toStdString();
    EXPECT_EQ(bytesOf(path), before);

    const QString tiny = dir.filePath(QStringLiteral("tiny.su"));
    {
        QFile f(tiny);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 50 bytes is shorter than a single 240-byte header.
        f.write(QByteArray(50, 'x'));
    }
    // Even with no rows to write, a file this short is refused with an error.
    r = updateFieldHeaders(tiny, {});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    // A file that doesn't exist is also refused.
    EXPECT_FALSE(updateFieldHeaders(dir.filePath(QStringLiteral("missing.su")), {}).ok);
}

TEST(TlxSeparation, ComponentNamesReplaceOnlyTheExtension) {
    const struct { const char* field; const char* base; } cases[] = {
        {"/d/rec.su", "/d/rec"},
        {"/d/rec.SU", "/d/rec"},
        {"/d/my data/rec 1.su", "/d/my data/rec 1"},
        {"/d/rec", "/d/rec"},
        {"/d.x/rec", "/d.x/rec"},
        {"/d/rec.sgy", "/d/rec"},
    };
    for (const auto& c : cases) {
        // Only the suffix after the last dot of the file name is dropped, whatever it is (.su,
        // .SU, .sgy). A dot in a folder name and blanks in the names are kept.
        const ComponentFiles f = ComponentFiles::forField(QString::fromUtf8(c.field));
        const QString base = QString::fromUtf8(c.base);
        EXPECT_EQ(f.base, base);
        // all() returns nine names in a fixed order: the sorted file, the five components, then
        // the three sums.
        EXPECT_EQ(f.all(), (QStringList{base + "_Sorted.su", base + "_P.su", base + "_S11.su",
                                        base + "_S12.su", base + "_S21.su", base + "_S22.su",
                                        base + "_S.su", base + "_S1.su", base + "_S2.su"}));
    }
}

TEST(TlxSeparation, BatchHasSixModuleLinesWithQuotedPaths) {
    // The blank and the apostrophe make the shell quoting of both the module path and the file
    // paths matter.
    const QString field = QStringLiteral("/data/my survey/it's.su");
    const ComponentFiles f = ComponentFiles::forField(field);
    const suite::BatchScript s = separationScript(QStringLiteral("/prog"), field, f);
    ASSERT_TRUE(s.isValid());
    ASSERT_EQ(s.lineCount(), 6);
    const QString sorted = suite::shellQuote(f.sorted);
    EXPECT_EQ(s.lines()[0], QStringLiteral("'/prog/susort' duse sdepth <") + suite::shellQuote(field) +
                                QStringLiteral(" >") + sorted);
    const QStringList outs = f.batchOutputs();
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(s.lines()[k], QStringLiteral("'/prog/suwind' key=duse min=%1 max=%1 <").arg(k) +
                                    sorted + QStringLiteral(" >") + suite::shellQuote(outs[k]));
}

TEST(TlxSeparation, OutputChecksNameTheFirstBadStep) {
    QTemporaryDir dir;
    const ComponentFiles f = ComponentFiles::forField(dir.filePath(QStringLiteral("rec.su")));
    const int ns = 6;
    // Sorted holds 3 traces and P holds 1. The four S files are written with no traces and still
    // count as sound output.
    writeFile(f.sorted, {makeTrace(ns, 1, 0), makeTrace(ns, 2, 0), makeTrace(ns, 3, 0)});
    writeFile(f.p, {makeTrace(ns, 1, 0)});
    for (const QString& s : {f.s11, f.s12, f.s21, f.s22}) writeFile(s, {});   // no traces: sound
    QString why;
    // 0 means every output passed for ns 6 with 3 traces expected in the sorted file.
    EXPECT_EQ(checkBatchOutputs(f, ns, 3, &why), 0) << why.toStdString();
    // Expecting 4 traces makes step 1, the sort, the failing one.
    EXPECT_EQ(checkBatchOutputs(f, ns, 4, &why), 1);     // sorted lost a trace
    {
        QFile p(f.s12);
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
        // 100 bytes is not a whole trace of 240 + 4×6 = 264 bytes, so S12, step 4, is reported and
        // the reason names its file.
        p.write(QByteArray(100, '\0'));                   // not a whole trace
    }
    EXPECT_EQ(checkBatchOutputs(f, ns, 3, &why), 4);
    EXPECT_TRUE(why.contains(f.s12));
    QFile::remove(f.s21);
    QFile::remove(f.s22);
    // Once S21 and S22 are gone, the last output present is S12, which is step 4.
    EXPECT_EQ(failedBatchStep(f), 4);   // the last output the shell created
    for (const QString& s : f.batchOutputs()) QFile::remove(s);
    // With no output files left at all, step 1 is reported.
    EXPECT_EQ(failedBatchStep(f), 1);
}

TEST(TlxSeparation, SumsAddComponentsWithZerosForShortOrMissingFiles) {
    QTemporaryDir dir;
    const ComponentFiles f = ComponentFiles::forField(dir.filePath(QStringLiteral("rec.su")));
    const int ns = 5;
    std::vector<suite::SuTrace> s11, s12, s21;
    for (int i = 1; i <= 3; ++i) {
        // S11 bases are 100, 200 and 300, all with duse 2. Its headers are the template the sums
        // are compared against.
        s11.push_back(makeTrace(ns, i, 100.0f * i, 2));
        // cdp is set so that its expected rewrite to the trace position shows; the first break is
        // set so that its survival in the copied header shows.
        s11.back().setInt32(su::Cdp, 40 + i);           // field positions
        s11.back().setInt16(su::FirstBreak, static_cast<qint16>(100 + i));
        s12.push_back(makeTrace(ns, 10 + i, 0.5f * i, 3));
    }
    // S21 has a single trace and S22 is not written. So S2 is −7… on trace 1 only and zero on
    // traces 2 and 3.
    s21.push_back(makeTrace(ns, 20, -7.0f, 4));          // one trace only
    writeFile(f.s11, s11);
    writeFile(f.s12, s12);
    writeFile(f.s21, s21);                               // S22 missing

    // Worked example, sample 0: trace 1 gives S1 = 100 + 0.5 = 100.5, S2 = −7 and S = 100.5 − (−7)
    // = 107.5; trace 2 gives S1 = 200 + 1 = 201, S2 = 0 and S = 201.
    const SumResult r = makeSums(f);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(r.noS11);
    // The trace count follows S11 (3), even though S21 holds only one trace.
    EXPECT_EQ(r.traces, 3);

    const auto S = readFile(f.s), S1 = readFile(f.s1), S2 = readFile(f.s2);
    ASSERT_EQ(S.size(), 3u);
    ASSERT_EQ(S1.size(), 3u);
    ASSERT_EQ(S2.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        for (int j = 0; j < ns; ++j) {
            const std::size_t J = static_cast<std::size_t>(j);
            const float a = s11[i].samples[J] + s12[i].samples[J];
            const float b = i == 0 ? s21[0].samples[J] : 0.0f;
            EXPECT_EQ(S1[i].samples[J], a);
            EXPECT_EQ(S2[i].samples[J], b);
            EXPECT_EQ(S[i].samples[J], a - b);
        }
        const qint32 pos = static_cast<qint32>(i + 1);
        for (const auto* file : {&S, &S1, &S2}) {
            const suite::SuTrace& t = (*file)[i];
            EXPECT_EQ(t.int32At(su::Tracl), pos);
            EXPECT_EQ(t.int32At(su::Tracr), pos);
            EXPECT_EQ(t.int32At(su::Tracf), pos);
            EXPECT_EQ(t.int32At(su::Cdp), pos);
            EXPECT_EQ(t.int32At(su::Fldr), 1);
            // In all three sum files, fldr is 1 and duse is 2 on every trace.
            EXPECT_EQ(t.int16At(su::Duse), 2);
            // The rest of the header is the S11 trace's.
            EXPECT_EQ(t.header.mid(24), s11[i].header.mid(24));
            EXPECT_EQ(t.header.mid(16, 4), s11[i].header.mid(16, 4));
        }
    }

    // No S11 file, or an S11 file without traces: nothing is made.
    for (const QString& p : {f.s, f.s1, f.s2}) QFile::remove(p);
    // An S11 file with no traces is treated like a missing one: noS11 is set and none of S, S1 or
    // S2 is created.
    writeFile(f.s11, {});
    SumResult none = makeSums(f);
    EXPECT_TRUE(none.noS11);
    QFile::remove(f.s11);
    none = makeSums(f);
    EXPECT_TRUE(none.noS11);
    for (const QString& p : {f.s, f.s1, f.s2}) EXPECT_FALSE(QFile::exists(p)) << p.toStdString();
}

TEST(TlxSeparation, SumsRefuseComponentsOfOtherLength) {
    QTemporaryDir dir;
    const ComponentFiles f = ComponentFiles::forField(dir.filePath(QStringLiteral("rec.su")));
    // S11 has 5 samples and S12 has 7. The sums refuse, name S12 in the error and leave no output
    // behind.
    writeFile(f.s11, {makeTrace(5, 1, 1.0f, 2)});
    writeFile(f.s12, {makeTrace(7, 1, 1.0f, 3)});
    const SumResult r = makeSums(f);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(f.s12));
    for (const QString& p : {f.s, f.s1, f.s2}) EXPECT_FALSE(QFile::exists(p));
}
