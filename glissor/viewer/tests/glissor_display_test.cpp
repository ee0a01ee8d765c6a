// The trace displays: settling of the windows, the lobes and lines of the
// wiggle modes, the rows of the amplitude modes, marks, scales and damaged
// input. Shapes are checked as the point lists the displays hand to the
// raster, and the raster's pixels against QPainter's of the same points.
#include "common/Prompts.h"
#include "glissor/tests/GlissorFixtures.h"
#include "glissor/viewer/Display.h"
#include "glissor/viewer/SuOpening.h"
#include "glissor/viewer/TraceFile.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace gls;
using namespace gls_test;

namespace {

constexpr QRgb kRed = 0xFFFF0000;

struct Shown {
    QTemporaryDir dir;
    Viewer_State st;
    QImage ecran{500, 400, QImage::Format_RGB32};
    QImage echelle{40, 400, QImage::Format_RGB32};
    std::vector<TraceDisplay::Shape> shapes;
    DisplayResult result;

    // Writes the traces, opens the file and shows traces first..last.
    void show(const std::vector<Trace>& traces, int dt, int mode, const QString& first = QStringLiteral("1"),
              const QString& last = QStringLiteral("0"))
    {
        const QString path = dir.filePath(QStringLiteral("t.su"));
        ASSERT_TRUE(writeBytes(path, suBytes(traces, dt)));
        suite::ScriptedPrompts p;
        st.setStartDefaults();
        st.Display_Mode = mode;
        ASSERT_TRUE(SuOpening(st, p).openPath(path));
        redraw(first, last);
    }
    void redraw(const QString& first = QStringLiteral("1"), const QString& last = QStringLiteral("0"))
    {
        shapes.clear();
        TraceDisplay d(st);
        d.recordShapes(&shapes);
        result = d.Display_Traces({first, last}, ecran, echelle);
    }
    int count(bool polygon) const
    {
        return int(std::count_if(shapes.begin(), shapes.end(), [&](const auto& s) { return s.polygon == polygon; }));
    }
};

Trace sineTrace(int ns, double periods, int firstBreak = 0)
{
    Trace t;
    t.int32s = {{8, 1}, {12, 1}};
    if (firstBreak)
        t.int16s = {{222, qint16(firstBreak)}};
    for (int j = 0; j < ns; ++j)
        t.samples.push_back(float(std::sin(2 * M_PI * periods * j / (ns - 1))));
    return t;
}

} // namespace

TEST(GlissorDisplay, SettlesTheTraceAndTimeWindows)
{
    struct Case {
        int traces;
        QString first, last;
        qint64 wFirst, wLast;
    };
    const std::vector<Case> cases = {
        {300, "5", "5", 5, 105}, {50, "5", "5", 5, 50}, {60, "1", "", 1, 12}, {60, "13.4", "24.6", 13, 25},
    };
    for (const Case& c : cases) {
        Shown s;
        // 60 traces in records of 12, the others one record
        s.show(c.traces == 60 ? records(5, 12, 50) : records(1, c.traces, 50), 1000, ModeWiggle, c.first, c.last);
        EXPECT_TRUE(s.result.drawn);
        EXPECT_EQ(s.st.Window_First_Trace, c.wFirst) << c.traces << " " << c.first.toStdString();
        EXPECT_EQ(s.st.Window_Last_Trace, c.wLast) << c.traces << " " << c.first.toStdString();
    }
    Shown s;
    s.show(records(2, 10, 200), 1000, ModeWiggleArea);
    EXPECT_EQ(s.st.First_Sample, 1);   // clamped to the file's first sample
    EXPECT_EQ(s.st.Last_Sample, 200);
    EXPECT_FALSE(s.result.scrollVisible);
    EXPECT_EQ(s.result.Text6, QStringLiteral("fldr= 1/ 2"));
    s.st.First_Sample = 150;
    s.st.Last_Sample = 40;   // reversed: swapped
    s.redraw();
    EXPECT_EQ(s.st.First_Sample, 40);
    EXPECT_EQ(s.st.Last_Sample, 150);
    EXPECT_TRUE(s.result.scrollVisible);
    EXPECT_EQ(s.result.scrollStep, 20);
    s.st.First_Sample = s.st.Last_Sample = 90;   // one sample: to the end
    s.redraw();
    EXPECT_EQ(s.st.Last_Sample, 200);
    s.redraw(QStringLiteral("9"), QStringLiteral("4"));   // an empty window draws nothing
    EXPECT_FALSE(s.result.drawn);
}

TEST(GlissorDisplay, StepsFollowThePictureSize)
{
    Shown s;
    s.ecran = QImage(1000, 400, QImage::Format_RGB32);
    s.show(records(2, 1000, 20), 1000, ModeWiggleArea, QStringLiteral("1"), QStringLiteral("2000"));
    EXPECT_EQ(s.st.Trace_Step, 3);
    s.st.Display_Mode = ModeAmplitudeGrey;
    s.redraw(QStringLiteral("1"), QStringLiteral("10"));
    EXPECT_EQ(s.st.Trace_Step, 3);   // kept in the amplitude modes
    EXPECT_EQ(s.st.Row_Width, 400 / 19 + 1);
}

TEST(GlissorDisplay, LobesAndLinesOfTheWiggleModes)
{
    // three periods: three positive half-waves closed, the last lobe open
    const std::vector<Trace> one = {sineTrace(301, 3.25)};
    {
        Shown s;
        s.show(one, 1000, ModeWiggleArea);
        EXPECT_EQ(s.count(true), 3);
        EXPECT_EQ(s.count(false), 1);
        EXPECT_EQ(int(s.shapes.back().points.size()), 301);
        for (const auto& sh : s.shapes)
            EXPECT_EQ(sh.pen, 0xFF000000u);
        // each lobe starts and ends on the zero line
        const int z = s.shapes[0].points.front().x();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s.shapes[std::size_t(i)].points.front().x(), z);
            EXPECT_EQ(s.shapes[std::size_t(i)].points.back().x(), z);
        }
    }
    {
        Shown s;
        s.show(one, 1000, ModePositiveOnly);
        EXPECT_EQ(s.count(true), 3);
        EXPECT_EQ(s.count(false), 0);
    }
    {
        Shown s;
        s.show(one, 1000, ModeColor);
        ASSERT_EQ(s.count(true), 6);
        EXPECT_EQ(s.count(false), 0);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(s.shapes[i].brush, i % 2 == 0 ? 0xFFFF0000u : 0xFF0000FFu) << i;
    }
    {   // the wiggle alone: no zero-line points before or after the samples
        Shown s;
        s.show(one, 1000, ModeWiggle);
        ASSERT_EQ(s.count(false), 1);
        EXPECT_EQ(s.count(true), 0);
        EXPECT_EQ(int(s.shapes[0].points.size()), 301);
    }
}

TEST(GlissorDisplay, TheRasterDrawsWhatQPainterDrawsOfTheSamePoints)
{
    std::vector<Trace> traces;
    for (int i = 0; i < 8; ++i)
        traces.push_back(sineTrace(400, 2.5 + i * 0.7));
    for (int mode : {int(ModeWiggleArea), int(ModeColor), int(ModeWiggle)}) {
        Shown s;
        s.show(traces, 1000, mode);
        QImage ref(s.ecran.size(), QImage::Format_RGB32);
        ref.fill(Qt::white);
        {
            QPainter p(&ref);
            p.setRenderHint(QPainter::Antialiasing, false);
            // the time lines as the display lays them, then the shapes
            for (int y = 50; y <= 400; y += 50) {
                const int row = int(std::lround((y - 1) / s.st.Samples_Per_Pixel));
                p.setPen(QColor(153, 180, 209));
                p.drawLine(0, row, ref.width() - 1, row);
            }
            for (const auto& sh : s.shapes) {
                QPolygon poly;
                for (const QPoint& pt : sh.points)
                    poly << pt;
                p.setPen(QPen(QColor::fromRgb(sh.pen), 0));
                if (sh.polygon) {
                    p.setBrush(QColor::fromRgb(sh.brush));
                    p.drawPolygon(poly, Qt::OddEvenFill);
                } else {
                    p.drawPolyline(poly);
                }
            }
            p.setPen(QPen(Qt::white, 3));
            p.drawLine(0, 0, ref.width() - 1, 0);
        }
        int differing = 0, far = 0;
        for (int y = 2; y < ref.height(); ++y)
            for (int x = 0; x < ref.width(); ++x) {
                if (s.ecran.pixel(x, y) == ref.pixel(x, y))
                    continue;
                ++differing;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = ref.valid(x + dx, y + dy) && ref.pixel(x + dx, y + dy) == s.ecran.pixel(x, y);
                far += !near;
            }
        EXPECT_EQ(far, 0) << "mode " << mode;
        EXPECT_LT(differing, ref.width() * ref.height() / 100) << "mode " << mode;
    }
}

TEST(GlissorDisplay, ClipPicksAndDeadOrOtherFirstTraces)
{
    {   // clip: a scaled 2500 is drawn 1000 units from the zero line
        Trace t;
        t.int32s = {{8, 1}, {12, 1}};
        t.samples = {0, 1, 2.5, 1, 0};
        Shown s;
        s.st.Clip_On = 1;
        s.show({t}, 1000, ModeWiggle);
        // trace equalisation over the samples 1, 2, ... takes 2.5 as 1000 units
        s.st.Amplitude_Factor = 2.5;
        s.redraw();
        const auto& pts = s.shapes.at(0).points;
        const int z = int(std::lround(1000 / s.st.Units_Per_Pixel_X));
        EXPECT_EQ(pts[2].x(), int(std::lround(2000 / s.st.Units_Per_Pixel_X)));
        EXPECT_GT(pts[2].x(), z);
    }
    {   // a first-break word of 1234 at dt 500: the red mark at sample 247
        Shown s;
        s.show({sineTrace(400, 2, 1234)}, 500, ModeWiggle);
        const int row = int(std::lround((247 - 1) / s.st.Samples_Per_Pixel));
        const int mid = s.ecran.width() / 3;
        EXPECT_EQ(s.ecran.pixel(mid / 2, row), kRed);
    }
    {   // trid 3 in trace 1: mode 10, drawn as the wiggle
        std::vector<Trace> t = {sineTrace(100, 2)};
        t[0].int16s = {{28, 3}};
        Shown s;
        s.show(t, 1000, ModeWiggleArea);
        EXPECT_EQ(s.st.Display_Mode, ModeInternal);
        EXPECT_EQ(s.count(false), 1);
        EXPECT_EQ(s.count(true), 0);
    }
    {   // trid 2 in trace 1: grey lines and lobes
        std::vector<Trace> t = {sineTrace(100, 2), sineTrace(100, 3)};
        t[0].int16s = {{28, 2}};
        Shown s;
        s.show(t, 1000, ModeWiggleArea);
        ASSERT_FALSE(s.shapes.empty());
        for (const auto& sh : s.shapes)
            EXPECT_EQ(sh.pen, 0xFF808080u);
    }
}

TEST(GlissorDisplay, ReferenceMaximaAndZeroReferences)
{
    Trace t;
    t.int32s = {{8, 1}, {12, 1}};
    t.samples = {4, 6, 5};
    Shown s;
    s.show({t}, 1000, ModeWiggle);
    s.st.Equalisation_Mode = EqAverage;
    s.redraw();
    EXPECT_EQ(s.st.Max_Amplitude, 4.0f);   // half of 6 is not above 4
    s.st.Equalisation_Mode = EqTrace;
    s.redraw();
    EXPECT_EQ(s.st.Max_Amplitude, 6.0f);

    // a trace without positive sample keeps the normalisation of the one before
    Trace neg = t;
    neg.samples = {-1, -3, 0};
    Shown w;
    w.show({neg, t}, 1000, ModeWiggle);
    w.st.Normalisation = 1;
    w.st.Equalisation_Mode = EqTrueAmplitude;   // the first trace has no reference
    w.redraw();
    EXPECT_EQ(w.st.Normalisation, 1.0f);
    for (const auto& sh : w.shapes)
        for (const QPoint& p : sh.points)
            EXPECT_LT(std::abs(p.x()), 100000);
    // the amplitude displays take 1
    w.st.Display_Mode = ModeAmplitudeColor;
    w.st.Equalisation_Mode = EqTrace;
    w.redraw(QStringLiteral("0"), QStringLiteral("1"));   // trace 0 lies outside the file
    EXPECT_EQ(w.st.Max_Amplitude, 1.0f);
}

TEST(GlissorDisplay, NonFiniteSamplesAndCutTracesDrawFlat)
{
    Trace t = sineTrace(60, 2);
    t.samples[10] = std::numeric_limits<float>::quiet_NaN();
    t.samples[20] = std::numeric_limits<float>::infinity();
    t.samples[30] = -std::numeric_limits<float>::infinity();
    std::vector<Trace> traces = {t, sineTrace(60, 3)};
    Shown s;
    const QString path = s.dir.filePath(QStringLiteral("cut.su"));
    QByteArray bytes = suBytes(traces, 1000);
    bytes.chop(40);   // the second trace cut
    ASSERT_TRUE(writeBytes(path, bytes));
    suite::ScriptedPrompts p;
    s.st.setStartDefaults();
    s.st.Display_Mode = ModeWiggle;
    ASSERT_TRUE(SuOpening(s.st, p).openPath(path));
    s.redraw(QStringLiteral("0"), QStringLiteral("3"));   // traces 0 and 3 are outside the file
    ASSERT_EQ(s.count(false), 2);
    const auto& first = s.shapes[0].points;
    const int z0 = int(std::lround(1000 / s.st.Units_Per_Pixel_X));
    const int z1 = int(std::lround(3000 / s.st.Units_Per_Pixel_X));
    EXPECT_EQ(first[10].x(), z1);   // trace 1 is the second of the window
    EXPECT_EQ(first[20].x(), z1);
    const int z2 = int(std::lround(5000 / s.st.Units_Per_Pixel_X));
    for (const QPoint& pt : s.shapes[1].points)
        EXPECT_EQ(pt.x(), z2);   // the cut trace: flat
    // the traces outside the file stand as their zero lines
    EXPECT_EQ(s.ecran.pixel(z0, 200), 0xFF000000u);

    // a window of two thousand million traces around a file of two: drawn at once
    for (int mode : {int(ModeWiggle), int(ModeAmplitudeGrey)}) {
        s.st.Display_Mode = mode;
        s.redraw(QStringLiteral("0"), QStringLiteral("2000000000"));
        EXPECT_TRUE(s.result.drawn);
        EXPECT_EQ(s.st.Window_Last_Trace, 2000000000);
    }
}

TEST(GlissorDisplay, ARecordNeverHoldsMoreTracesThanTheFile)
{
    std::vector<Trace> t = records(1, 3, 20);
    t[2].int32s = {{8, 1}, {12, 1000000}};
    Shown s;
    s.show(t, 1000, ModeWiggleArea);
    EXPECT_EQ(s.st.Traces_Per_Record, 3);
    EXPECT_EQ(s.st.Window_Last_Trace, 3);
}

TEST(GlissorDisplay, AmplitudeRowsStaticsDeadTracesAndTimeLines)
{
    std::vector<Trace> traces = records(1, 6, 200);
    traces[1].int16s = {{102, 40}};   // tstat 40 ms
    traces[4].int16s = {{28, 2}};     // dead
    Shown s;
    s.ecran = QImage(600, 200, QImage::Format_RGB32);
    s.st.Time_Line_Interval = 0;
    s.show(traces, 1000, ModeAmplitudeColor);
    EXPECT_EQ(s.st.Color_Set, defaultColourSet());
    EXPECT_TRUE(s.result.text7Shown);
    const double upp = s.st.Units_Per_Pixel_X;
    const int x2 = int(std::lround(3000 / upp));   // trace 2's zero line
    const auto row = [&](int k) { return int(std::lround((k - 1) / s.st.Samples_Per_Pixel)); };
    for (int k : {5, 20, 38})
        EXPECT_EQ(s.ecran.pixel(x2, row(k)), 0xFFE0E0E0u) << k;
    EXPECT_NE(s.ecran.pixel(x2, row(41)), 0xFFE0E0E0u);
    const int x5 = int(std::lround((2000 * 5 + 1001 - s.st.X_Left) / upp));
    EXPECT_EQ(s.ecran.pixel(x5, row(100)), kRed);

    // 10 ms lines at dt 1000 on 4000 samples: every 400 samples
    EXPECT_EQ(amplitudeTimeLineStep(10, 1000, 4000), 400);
    EXPECT_EQ(amplitudeTimeLineStep(10, 0, 4000), 0);
    EXPECT_EQ(amplitudeTimeLineStep(0.001, 1000, 40), 0);

    // grey classes and colour classes
    EXPECT_EQ(colourClass(0, 8), 9);
    EXPECT_EQ(colourClass(-0.5, 8), 8);
    EXPECT_EQ(colourClass(-7, 8), 1);
    EXPECT_EQ(colourClass(-100, 8), 1);
    EXPECT_EQ(colourClass(0.5, 8), 9);
    EXPECT_EQ(colourClass(6.5, 8), 15);
    EXPECT_EQ(colourClass(7, 8), 16);
    EXPECT_EQ(greyOfClass(9), 0xFF7F7F7Fu);
    EXPECT_EQ(greyOfClass(8), 0xFF8F8F8Fu);
    EXPECT_EQ(greyOfClass(1), 0xFFFFFFFFu);
    EXPECT_EQ(greyOfClass(16), 0xFF0F0F0Fu);
}

TEST(GlissorDisplay, TimeScaleLabels)
{
    auto texts = [](int first, int last, int dt) {
        QStringList l;
        for (const TimeLabel& t : timeScaleLabels(first, last, dt))
            l << t.text;
        return l;
    };
    // 1000 ms: the 00/50 rule; 1001 and 1200 ms: the 000/500 rule
    EXPECT_EQ(texts(0, 1000, 1000).first(3), QStringList({" 50", " 100", " 150"}));   // no 0 ms label
    EXPECT_EQ(texts(0, 1001, 1000), QStringList({" 500", " 1000"}));
    EXPECT_EQ(texts(0, 1200, 1000), QStringList({" 500", " 1000"}));
    EXPECT_EQ(texts(1, 60, 1000), QStringList({" 10", " 30", " 50"}));   // at least 16 samples apart
    EXPECT_TRUE(timeScaleLabels(1, 100, 0).empty());
    // the tutorial file: 64 samples of 4 ms
    EXPECT_EQ(texts(1, 64, 4000), QStringList({" 100", " 200"}));

    // each label at its tick: the text centred on it, whole inside the box
    struct Place {
        int sample, first, last, height, textHeight, tickY, textTop;
    };
    for (const Place& c : {Place{33, 1, 65, 400, 12, 200, 194},   // centred
                           Place{1, 1, 64, 400, 12, 0, 0},        // the top label stays in
                           Place{25, 1, 25, 400, 12, 399, 388},   // the bottom tick on the last row
                           Place{150, 100, 200, 300, 10, 150, 145},
                           Place{5, 1, 25, 5, 12, 1, 0}}) {       // a box lower than the text
        const TimeLabelPlace at = timeLabelPlace(c.sample, c.first, c.last, c.height, c.textHeight);
        EXPECT_EQ(at.tickY, c.tickY) << c.sample;
        EXPECT_EQ(at.textTop, c.textTop) << c.sample;
    }
}

TEST(GlissorDisplay, RealFiles)
{
    {   // dt 0: traces only, no labels, time lines or marks
        Shown s;
        suite::ScriptedPrompts p;
        s.st.setStartDefaults();
        ASSERT_TRUE(SuOpening(s.st, p).openPath(sourceFile("testdata/equinor__segyio/test-data/small-lsb.su")));
        s.redraw();
        ASSERT_TRUE(s.result.drawn);
        EXPECT_EQ(s.st.Sample_Interval, 0);
        EXPECT_EQ(s.count(false), 25);
        for (int y = 0; y < s.ecran.height(); ++y)
            for (int x = 0; x < s.ecran.width(); ++x)
                ASSERT_NE(s.ecran.pixel(x, y), kRed);
        QImage blank(s.echelle.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        EXPECT_EQ(s.echelle, blank);
    }
    {   // the demo survey's P file: a red mark at every pick
        const QString path = QStringLiteral(SUITE_BIN_DIR "/data/demo1_P.su");
        if (!QFileInfo::exists(path))
            GTEST_SKIP() << "the demo survey is made by the demo_survey target";
        Shown s;
        suite::ScriptedPrompts p;
        s.st.setStartDefaults();
        ASSERT_TRUE(SuOpening(s.st, p).openPath(path));
        s.redraw(QStringLiteral("1"), QString::number(s.st.Trace_Count));
        TraceFile f;
        ASSERT_TRUE(f.open(path, s.st.Samples_Per_Trace, s.st.Trace_Count));
        int picks = 0;
        for (qint64 k = 1; k <= s.st.Trace_Count; ++k) {
            const int w = *f.int16At(k, 222);
            if (w <= 0)
                continue;
            ++picks;
            const double sample = std::nearbyint((w / 10.0) / (s.st.Sample_Interval / 1000.0));
            const int y = int(std::lround((sample - 1) / s.st.Samples_Per_Pixel));
            const int x = int(std::lround((2000.0 * k + 1000 - s.st.X_Left) / s.st.Units_Per_Pixel_X));
            EXPECT_EQ(s.ecran.pixel(x, y), kRed) << "trace " << k;
        }
        EXPECT_GT(picks, 5);
    }
}
