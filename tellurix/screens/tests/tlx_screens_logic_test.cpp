// Pick arithmetic, time-scale labelling, trace rasterising and the file writes
// of picking and polarity inversion, without widgets.

#include "ScreensFixture.h"

#include "tellurix/ProgramState.h"
#include "tellurix/screens/Picking.h"
#include "tellurix/screens/RecordPainter.h"
#include "tellurix/screens/TimeScale.h"
#include "tellurix/screens/ViewOptions.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tlx;
namespace fx = screens_fixture;

// ---------------------------------------------------------------- pick words

struct WordCase {
    // Pick position in samples: with dt 250 each unit of y is 0.25 ms, so 49.48 gives 12.37 ms
    // before the shift, which is in ms, is added.
    double y;
    int dt;
    double shift;
    // Expected first-break words in tenths of a millisecond: the P screen's word and the S
    // screen's word for the same pick.
    qint64 wordP;
    qint64 wordS;
};

// pickHundredths turns the position into hundredths of a millisecond and firstBreakWordFor divides
// by ten, cutting down on P and rounding halves to even on S. For example, y 49.8 at dt 250 is
// 12.45 ms, or 1245 hundredths, which is 124.5 tenths and gives 124 on both screens, while shift
// -1.23 on y 10 gives 1.27 ms, so 12 on P and 13 on S.
TEST(PickWord, TruncatedOnPRoundedHalfEvenOnS)
{
    const WordCase cases[] = {
        {49.48, 250, 0, 123, 124},      // 12.37 ms
        {49.36, 250, 0, 123, 123},      // 12.34 ms
        {812.4, 250, 0, 2031, 2031},    // 203.1 ms
        {49.4, 250, 0, 123, 124},       // 12.35 ms: 123.5 -> 124 (even)
        {49.8, 250, 0, 124, 124},       // 12.45 ms: 124.5 -> 124 (even)
        {49.5, 250, 0, 123, 124},       // 12.375 ms -> 12.37
        {100, 250, -10, 150, 150},      // 25 - 10 = 15 ms
        {20, 250, -10, -50, -50},       // 5 - 10 = -5 ms
        {10, 250, -1.23, 12, 13},       // 2.5 - 1.23 = 1.27 ms
    };
    for (const WordCase& c : cases) {
        // The same hundredths feed both screens, so any difference between the two words comes
        // only from the rounding rule.
        const qint64 h = pickHundredths(c.y, c.dt, c.shift);
        EXPECT_EQ(firstBreakWordFor(PickScreen::P, h), c.wordP) << "y=" << c.y << " shift=" << c.shift;
        EXPECT_EQ(firstBreakWordFor(PickScreen::S, h), c.wordS) << "y=" << c.y;
    }
    // Negative times are cut towards minus infinity: -0.05 ms -> -1 tenth on P.
    EXPECT_EQ(firstBreakWordFor(PickScreen::P, -5), -1);
    // -5 hundredths is -0.5 tenths, and the even neighbour of -0.5 is 0, so S gives 0 where P,
    // cutting towards minus infinity, gives -1.
    EXPECT_EQ(firstBreakWordFor(PickScreen::S, -5), 0);   // -0.5 -> 0 (even)
    EXPECT_EQ(firstBreakWordFor(PickScreen::S, -15), -2); // -1.5 -> -2 (even)
    // The four bounds pin the accepted range to -32768..32767, the range of a signed 16-bit word.
    EXPECT_TRUE(fitsFirstBreakWord(32767));
    EXPECT_FALSE(fitsFirstBreakWord(32768));
    EXPECT_TRUE(fitsFirstBreakWord(-32768));
    EXPECT_FALSE(fitsFirstBreakWord(-32769));
}

// ---------------------------------------------------------------- time scale

struct ScaleCase {
    // A sample window first..last with sample interval dt, the label mode the layout must choose,
    // and the label times in ms it must list.
    int first, last, dt;
    TimeScaleMode mode;
    std::vector<int> ms;
};

// The mode follows the window's length in time. At dt 250 the window 1..2001 (about 500 ms) gets
// labels every 50 ms, 1..2005 switches to every 100 ms, and 1..401 (about 100 ms) gets every 10
// ms. A one-sample window with dt 0 gets no mode and no labels.
TEST(TimeScale, LabelModesAndSkips)
{
    // Inclusive arithmetic sequence from..to, so range(50, 500, 50) holds ten values ending at
    // 500.
    auto range = [](int from, int to, int step) {
        std::vector<int> v;
        for (int x = from; x <= to; x += step)
            v.push_back(x);
        return v;
    };
    const ScaleCase cases[] = {
        {1, 2001, 250, TimeScaleMode::Fifties, range(50, 500, 50)},
        {1, 2005, 250, TimeScaleMode::Hundreds, range(100, 500, 100)},
        {1, 401, 250, TimeScaleMode::Tens, range(10, 100, 10)},
        {1, 51, 2000, TimeScaleMode::Tens, {20, 50, 80}},
        {1, 1, 0, TimeScaleMode::None, {}},
    };
    for (const ScaleCase& c : cases) {
        const TimeScaleLayout l = timeScaleLayout(c.first, c.last, c.dt);
        EXPECT_EQ(l.mode, c.mode) << c.first << ".." << c.last << " dt " << c.dt;
        std::vector<int> got;
        for (const TimeScaleLabel& lab : l.labels)
            got.push_back(lab.ms);
        EXPECT_EQ(got, c.ms) << c.first << ".." << c.last << " dt " << c.dt;
    }
    // Each label sits at the first sample whose rounded time reaches it
    // (9.5 ms rounds to 10 at sample 38), and its text leads with a blank.
    const TimeScaleLayout tens = timeScaleLayout(1, 401, 250);
    ASSERT_FALSE(tens.labels.empty());
    EXPECT_EQ(tens.labels[0].sample, 38);
    EXPECT_EQ(tens.labels[0].text, QStringLiteral(" 10"));
    EXPECT_DOUBLE_EQ(tens.labels[0].labelY, 33.0);
    // A window from sample 1 never shows 0; one starting later shows no label
    // within its first five samples.
    for (const TimeScaleLabel& lab : timeScaleLayout(1, 401, 250).labels)
        EXPECT_NE(lab.ms, 0);
    // A window starting at sample 100 must put its first label at sample 105 or later.
    for (const TimeScaleLabel& lab : timeScaleLayout(100, 300, 250).labels)
        EXPECT_GE(lab.sample, 105);
}

// ---------------------------------------------------------------- painter

namespace {
// Scans one pixel row from the right and returns the x of the last pixel of colour c, or -1 when
// the row has none; the tests use it to find how far a lobe reaches.
int rightmost(const QImage& img, int row, QRgb c)
{
    for (int x = img.width() - 1; x >= 0; --x)
        if (img.pixel(x, row) == c)
            return x;
    return -1;
}
} // namespace

// At gain 1 an equalised trace whose largest sample is reached swings half a band, 200 units, so
// both traces end 200 right of their zero lines (400 and 800) although trace 2's samples are twice
// as large. With a shared scale at gain 0.25, trace 1 reaches 50 units and trace 2, scaled by the
// same factor, reaches 100. At gain 1.5 the swing is 300 units, which clip cuts to 250.
TEST(RecordPainter, ClipEqualisationAndPolarity)
{
    // Window of three traces, one x unit per pixel: trace 1 (unpicked, blue)
    // has its zero line at x = 200, trace 2 (picked, black) at x = 600; one
    // sample per pixel row. Trace 2's samples are twice trace 1's.
    std::vector<float> t1(100, 0.0f), t2(100, 0.0f);
    for (int j = 20; j < 40; ++j) {
        t1[size_t(j)] = 1.0f;
        t2[size_t(j)] = 2.0f;
    }
    struct Case {
        const char* name;
        bool clip, equalise, reverse;
        double gain;
        int edge1, edge2;   // rightmost blue / black pixel on row 30
    };
    const Case cases[] = {
        {"equalised", false, true, false, 1.0, 400, 800},
        {"shared scale", false, false, false, 0.25, 250, 700},   // trace 1 sets the factor
        {"clip at 250", true, true, false, 1.5, 450, 850},        // 300 units drawn at 250
        {"no clip", false, true, false, 1.5, 500, 900},
        {"reversed", false, true, true, 1.0, 0, 400},             // no lobe, the line on the left
    };
    for (const Case& c : cases) {
        // 100 rows for 100 samples; row 30 lies inside the positive block of samples 20..39 on
        // both traces.
        QImage img(1200, 100, QImage::Format_RGB32);
        RecordView v;
        v.firstTrace = 1;
        v.lastTrace = 3;
        v.firstSample = 1;
        v.lastSample = 101;
        v.dt = 1000;
        v.ns = 100;
        v.clip = c.clip;
        v.equalise = c.equalise;
        v.reversePolarity = c.reverse;
        v.gain = c.gain;
        RecordPainter p(img, v);
        ASSERT_TRUE(p.valid());
        p.clear();
        p.drawTrace(1, t1.data(), 100, 0);
        // A nonzero last argument marks trace 2 as picked, so it is drawn in the picked colour
        // while trace 1, given 0, stays unpicked.
        p.drawTrace(2, t2.data(), 100, 10);
        EXPECT_EQ(rightmost(img, 30, screen_colors::unpicked().rgb()), c.edge1) << c.name;
        EXPECT_EQ(rightmost(img, 30, screen_colors::picked().rgb()), c.edge2) << c.name;
        // The lobe is filled from the zero line; a reversed trace has none.
        EXPECT_EQ(img.pixel(250, 30) == screen_colors::unpicked().rgb(), !c.reverse && c.edge1 >= 250)
            << c.name;
    }
}

// Samples stay positive up to the last one, so the lobe never returns to zero inside the window
// and the painter draws only its line, with no fill between the line and the zero line.
TEST(RecordPainter, LobeOpenAtWindowEndIsNotFilledAndWiggleIsBlack)
{
    std::vector<float> t(100, 0.0f);
    for (int j = 80; j < 100; ++j)
        t[size_t(j)] = 1.0f;   // positive to the last sample
    QImage img(400, 100, QImage::Format_RGB32);
    RecordView v;
    v.firstTrace = 1;
    v.lastTrace = 1;
    v.firstSample = 1;
    v.lastSample = 101;
    v.dt = 1000;
    v.ns = 100;
    v.gain = 0.5;   // the line at 100 units right of the zero line (x = 300)
    RecordPainter p(img, v);
    p.clear();
    p.drawTrace(1, t.data(), 100, 0);
    const QRgb blue = screen_colors::unpicked().rgb();
    EXPECT_EQ(img.pixel(300, 90), blue);
    EXPECT_EQ(img.pixel(250, 90), qRgb(255, 255, 255));  // no fill
    v.wiggleOnly = true;
    // A second painter on the same image with wiggle only; its clear() wipes the blue drawing
    // first, so the checks see only the wiggle.
    RecordPainter w(img, v);
    w.clear();
    // A picked trace drawn as a wiggle is black, like the wiggle of an unpicked one on the record
    // screen.
    w.drawTrace(1, t.data(), 100, 125);
    EXPECT_EQ(img.pixel(300, 90), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(250, 90), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(200, 40), qRgb(0, 0, 0));           // zero line, black
}

// A window with no trace (last trace before first) and one whose last sample equals its first both
// leave the painter invalid.
TEST(RecordPainter, EmptyWindowDrawsNothing)
{
    QImage img(10, 10, QImage::Format_RGB32);
    RecordView v;
    v.firstTrace = 1;
    v.lastTrace = 0;
    v.firstSample = 1;
    v.lastSample = 10;
    EXPECT_FALSE(RecordPainter(img, v).valid());
    v.lastTrace = 1;
    v.lastSample = 1;
    EXPECT_FALSE(RecordPainter(img, v).valid());
}

// ---------------------------------------------------------------- file writes

class PickFiles : public ::testing::Test {
protected:
    // Each test gets a fresh survey in its own temporary folder and puts the field record and the
    // S, S1 and S2 file names into the program state, which isSummedSFile and the pick requests
    // read.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sv = fx::makeSurvey(dir.path());
        state.Raw_SU_File = sv.raw;
        state.S_SU_File = sv.s;
        state.S1_SU_File = sv.s1;
        state.S2_SU_File = sv.s2;
    }
    // A pick on a sum file takes the trace's cdp from the field record's S11 file, because a sum
    // trace's own position names no field trace; any other component file supplies its own cdp.
    PickRequest request(const QString& file, qint64 trace, qint16 word)
    {
        PickRequest r;
        r.componentFile = file;
        r.trace = trace;
        r.word = word;
        r.fieldFile = sv.raw;
        r.cdpSource = isSummedSFile(file, state) ? s11FileOf(sv.raw) : file;
        return r;
    }
    QTemporaryDir dir;
    fx::Survey sv;
    Program_State state;
};

// S, S1 and S2 count as sums; S11 and P do not, and both ways of naming the S11 file lead to the
// same path.
TEST_F(PickFiles, SummedFilesAreRecognisedByName)
{
    EXPECT_TRUE(isSummedSFile(sv.s, state));
    EXPECT_TRUE(isSummedSFile(sv.s1, state));
    EXPECT_TRUE(isSummedSFile(sv.s2, state));
    EXPECT_FALSE(isSummedSFile(sv.s11, state));
    EXPECT_FALSE(isSummedSFile(sv.p, state));
    EXPECT_EQ(s11FileOf(sv.raw), sv.s11);
    EXPECT_EQ(s11FileForSummed(sv.s2, sv.raw), sv.s11);
}

// A field record whose extension is not two letters: the separation names the
// component files from the path less its extension, and a pick on its sum file
// must still be taken for one (never written at the sum trace's own cdp).
TEST(PickNames, SumFilesOfAFieldRecordWithALongerExtension)
{
    // Only the field record's name is set here; the sum names are recognised from that path with
    // the extension ".segy" removed.
    Program_State state;
    state.Raw_SU_File = QStringLiteral("/survey/line.segy");
    EXPECT_TRUE(isSummedSFile(QStringLiteral("/survey/line_S.su"), state));
    EXPECT_TRUE(isSummedSFile(QStringLiteral("/survey/line_S1.su"), state));
    EXPECT_FALSE(isSummedSFile(QStringLiteral("/survey/line_S11.su"), state));
    EXPECT_EQ(s11FileForSummed(QStringLiteral("/survey/line_S.su"), state.Raw_SU_File),
              QStringLiteral("/survey/line_S11.su"));
}

// S1 trace 3 is looked up in S11, whose trace 3 carries the cdp of field trace 12, so the word 777
// lands in the field record at trace 12.
TEST_F(PickFiles, SumFilePickGoesToTheFieldTraceTheS11FileNames)
{
    const QByteArray before = fx::bytesOf(sv.raw);
    const PickOutcome o = writeFirstBreak(request(sv.s1, 3, 777));
    EXPECT_TRUE(o.componentWritten);
    EXPECT_TRUE(o.fieldWritten);
    EXPECT_EQ(o.fieldTrace, 12);               // S11 trace 3 came from field trace 12
    EXPECT_EQ(fx::wordOf(sv.s1, 3), 777);
    EXPECT_EQ(fx::wordOf(sv.raw, 12), 777);
    EXPECT_EQ(fx::wordOf(sv.raw, 3), 0);       // never the sum file's own cdp
    // Nothing else of the field record changed.
    QByteArray after = fx::bytesOf(sv.raw);
    // Byte offset of trace 12's first-break word. The two bytes of that 16-bit word are copied
    // back from the old contents, so any other changed byte fails the comparison.
    const qint64 at = suite::suTraceOffset(12, fx::kNs) + suite::su::FirstBreak;
    after[at] = before[at];
    after[at + 1] = before[at + 1];
    EXPECT_EQ(after, before);
}

// When S11 is missing, or too short to hold trace 3, the sum file still gets its pick, the field
// record is left as it was, and exactly one problem is reported.
TEST_F(PickFiles, SumFilePickWithoutUsableS11WritesOnlyTheSumFile)
{
    struct Case {
        const char* name;
        int s11Traces;   // -1: no S11 file
    };
    for (const Case c : {Case{"missing", -1}, Case{"shorter", 2}}) {
        QFile::remove(sv.s11);
        if (c.s11Traces >= 0) {
            std::vector<suite::SuTrace> t;
            for (int i = 1; i <= c.s11Traces; ++i)
                t.push_back(fx::makeTrace(i, 5 * i - 3, 2, i));
            ASSERT_TRUE(fx::writeTraces(sv.s11, t));
        }
        const QByteArray field = fx::bytesOf(sv.raw);
        const PickOutcome o = writeFirstBreak(request(sv.s, 3, 555));
        EXPECT_TRUE(o.componentWritten) << c.name;
        EXPECT_FALSE(o.fieldWritten) << c.name;
        EXPECT_EQ(o.problems.size(), 1) << c.name;
        EXPECT_EQ(fx::bytesOf(sv.raw), field) << c.name;
        EXPECT_TRUE(QFileInfo::exists(sv.s11) == (c.s11Traces >= 0)) << c.name;   // never created
    }
}

// Traces 0, -1, 4 and 1000 lie outside the three-trace P file. Each is dropped silently: nothing
// is written and no problem is reported.
TEST_F(PickFiles, OutOfRangeTracesAndCdpsChangeNoByte)
{
    const QByteArray p = fx::bytesOf(sv.p), field = fx::bytesOf(sv.raw);
    const qint64 sizeP = p.size();
    for (qint64 trace : {0, -1, 4, 1000}) {
        const PickOutcome o = writeFirstBreak(request(sv.p, trace, 321));
        EXPECT_FALSE(o.traceInFile) << trace;
        EXPECT_FALSE(o.componentWritten) << trace;
        EXPECT_TRUE(o.problems.isEmpty()) << trace;
    }
    EXPECT_EQ(fx::bytesOf(sv.p), p);
    EXPECT_EQ(fx::bytesOf(sv.p).size(), sizeP);

    // A cdp past the field record's end: the component gets the pick, the
    // field record stays as it was and the user is told.
    {
        suite::SuFile f;
        ASSERT_TRUE(f.open(sv.p, suite::SuFile::ReadWrite));
        // Trace 2's cdp becomes 99, which points past the end of the field record.
        ASSERT_TRUE(f.writeInt32(2, suite::su::Cdp, 99));
    }
    const PickOutcome o = writeFirstBreak(request(sv.p, 2, 321));
    EXPECT_TRUE(o.componentWritten);
    EXPECT_FALSE(o.fieldWritten);
    EXPECT_EQ(o.problems.size(), 1);
    EXPECT_EQ(fx::bytesOf(sv.raw), field);
    EXPECT_EQ(fx::bytesOf(sv.raw).size(), field.size());

    // A missing component file is not created.
    const QString gone = dir.path() + "/gone_P.su";
    const PickOutcome g = writeFirstBreak(request(gone, 1, 5));
    EXPECT_FALSE(g.componentWritten);
    EXPECT_FALSE(QFileInfo::exists(gone));
}

// With the P file read-only, a pick is refused with one problem and inversion reports ReadOnly;
// neither file changes.
TEST_F(PickFiles, ReadOnlyFilesAreNotWritten)
{
    QFile::setPermissions(sv.p, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray p = fx::bytesOf(sv.p), field = fx::bytesOf(sv.raw);
    const PickOutcome o = writeFirstBreak(request(sv.p, 1, 42));
    EXPECT_FALSE(o.componentWritten);
    EXPECT_EQ(o.problems.size(), 1);
    EXPECT_EQ(invertTracePolarity(sv.p, 1), InversionResult::ReadOnly);
    EXPECT_EQ(fx::bytesOf(sv.p), p);
    EXPECT_EQ(fx::bytesOf(sv.raw), field);
}

// Only trace 2's samples, which follow its header at 4 bytes each, may change. Each is the exact
// negation of the old float, so a second inversion restores every byte, and trace 4, which does
// not exist, reports NoTrace.
TEST_F(PickFiles, InversionNegatesOneTraceAndTwiceRestores)
{
    const QByteArray before = fx::bytesOf(sv.p);
    ASSERT_EQ(invertTracePolarity(sv.p, 2), InversionResult::Done);
    const QByteArray after = fx::bytesOf(sv.p);
    ASSERT_EQ(after.size(), before.size());
    const qint64 from = suite::suTraceOffset(2, fx::kNs) + suite::su::HeaderBytes;
    const qint64 to = from + 4 * fx::kNs;
    for (qint64 b = 0; b < before.size(); ++b) {
        if (b < from || b >= to) {
            ASSERT_EQ(after[b], before[b]) << "byte " << b;
        }
    }
    for (qint64 j = 0; j < fx::kNs; ++j)
        ASSERT_EQ(suite::getFloatLE(after, from + 4 * j), -suite::getFloatLE(before, from + 4 * j));
    ASSERT_EQ(invertTracePolarity(sv.p, 2), InversionResult::Done);
    EXPECT_EQ(fx::bytesOf(sv.p), before);
    EXPECT_EQ(invertTracePolarity(sv.p, 4), InversionResult::NoTrace);
    EXPECT_EQ(fx::bytesOf(sv.p), before);
}

// ---------------------------------------------------------------- view options

TEST(ViewOptions, GainStepsToOneDecimalAndKeepsTheTextOnOverflow)
{
    // Up doubles and down roughly halves, and each result is rounded to one decimal: 0.5 down
    // gives 0.2 and 0.1 down gives 0. Results must lie in -3276.8..3276.7, so 1638.4 up (3276.8)
    // and 7000 down (3500) both give nullopt, meaning the box keeps its text.
    struct Case { double gain, factor; std::optional<double> expected; };
    const Case cases[] = {
        {1, kGainUp, 2}, {2, kGainUp, 4}, {0, kGainUp, 0}, {0.15, kGainUp, 0.3},
        {1, kGainDown, 0.5}, {0.5, kGainDown, 0.2}, {0.2, kGainDown, 0.1}, {0.1, kGainDown, 0},
        {1638.35, kGainUp, 3276.7}, {-1638.4, kGainUp, -3276.8},
        {1638.4, kGainUp, std::nullopt}, {7000, kGainDown, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(steppedGain(c.gain, c.factor), c.expected) << c.gain << " x " << c.factor;
    // A click adds or takes away 1; a value far past the range gives nullopt.
    EXPECT_EQ(clickedGain(2, true), 3.0);
    EXPECT_EQ(clickedGain(2, false), 1.0);
    EXPECT_EQ(clickedGain(1.5e308, true), std::nullopt);
}

TEST(ViewOptions, ProposedPictureNames)
{
    // The last two characters of the box are replaced by "bmp", so "rec.sgy" becomes "rec.sbmp".
    // When complete is set, ".bmp" is added unless the name already has that extension, so
    // "rec.sgy" becomes "rec.sbmp.bmp" and "" becomes "bmp.bmp".
    struct Case { const char* box; bool complete; const char* expected; };
    const Case cases[] = {
        {"/d/rec_P.su", true, "/d/rec_P.bmp"},
        {"/d/rec_S.SU", true, "/d/rec_S.bmp"},
        {"/d/rec_P.su", false, "/d/rec_P.bmp"},
        {"/d/rec.sgy", true, "/d/rec.sbmp.bmp"},
        {"/d/rec.sgy", false, "/d/rec.sbmp"},
        {"", true, "bmp.bmp"},
        {"a", false, "bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proposedBmpName(QString::fromUtf8(c.box), c.complete), QString::fromUtf8(c.expected)) << c.box;
    EXPECT_TRUE(hasBmpExtension(QStringLiteral("x.BmP")));
    EXPECT_FALSE(hasBmpExtension(QStringLiteral("xbmp")));
}

TEST(ViewOptions, TimeLineSpacingAnswers)
{
    // Cancel and an empty answer both mean 0. Leading blanks and trailing text are ignored, halves
    // round to even (12.5 gives 12, 13.5 gives 14), letters give 0, and 40000, which is beyond a
    // qint16, gives nullopt.
    struct Case { std::optional<QString> answer; std::optional<qint16> expected; };
    const Case cases[] = {
        {std::nullopt, 0}, {QString(), 0}, {QStringLiteral("25"), 25}, {QStringLiteral(" 30 ms"), 30},
        {QStringLiteral("12.5"), 12}, {QStringLiteral("13.5"), 14}, {QStringLiteral("abc"), 0},
        {QStringLiteral("-5"), -5}, {QStringLiteral("32767"), 32767}, {QStringLiteral("40000"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeLineSpacingFrom(c.answer), c.expected) << qPrintable(c.answer.value_or("<cancel>"));
}

// A blue diagonal and a red corner pixel make any shift or flip in the written file show up when
// the picture is read back.
TEST(ViewOptions, BitmapHoldsThePictureAndAFailedWriteLeavesNothing)
{
    QTemporaryDir dir;
    QImage image(37, 21, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < 37; ++x)
        image.setPixel(x, x % 21, qRgb(0, 0, 255));
    image.setPixel(36, 20, qRgb(255, 0, 0));

    const QString path = dir.filePath(QStringLiteral("screen.bmp"));
    ASSERT_TRUE(writeBmp(image, path));
    EXPECT_TRUE(fx::bytesOf(path).startsWith("BM"));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("bmp"));
    const QImage back = reader.read();
    ASSERT_EQ(back.size(), image.size());
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image);

    // A folder that does not exist, and a picture of nothing: false, a reason, no file.
    QString why;
    EXPECT_FALSE(writeBmp(image, dir.filePath(QStringLiteral("none/screen.bmp")), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(writeBmp(QImage(), dir.filePath(QStringLiteral("empty.bmp")), &why));
    // Only the successful write left a file, so neither failure left a partial file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("screen.bmp")}));
}
