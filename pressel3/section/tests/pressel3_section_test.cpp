// The section page on small generated SU files and on the real sample files:
// what lands on the page (shapes, points, texts) for each step of the layout,
// each display type, the labels, side diagrams, time lines, velocity panel
// and amplitude classes.

#include "common/IniFile.h"
#include "common/TextFile.h"
#include "pressel3/page/PageRenderer.h"
#include "pressel3/section/AmplitudeColors.h"
#include "pressel3/section/VelocityModel.h"
#include "pressel3/section/tests/SectionTestSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

using namespace p3;
using p3test::SectionRun;
using Outcome = SectionDrawing::Outcome;

namespace {


void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Samples +1 on j mod 20 in 1..9, -1 on 11..19, 0 elsewhere (j from 1).
void square(suite::SuTrace& t, int)
{
    for (size_t i = 0; i < t.samples.size(); ++i) {
        const int m = int(i + 1) % 20;
        t.samples[i] = m >= 1 && m <= 9 ? 1.0f : m >= 11 ? -1.0f : 0.0f;
    }
}

void ones(suite::SuTrace& t, int)
{
    std::fill(t.samples.begin(), t.samples.end(), 1.0f);
}

QString testFile(const char* rel)
{
    return QStringLiteral(SUITE_SOURCE_DIR) + QLatin1Char('/') + QString::fromLatin1(rel);
}

} // namespace

// ---------------------------------------------------------------------------
// Layout

TEST(Pressel3Section, NoFileDoesNothing)
{
    SectionRun r;
    r.boxes.combo1 = -1;
    r.st.Display_Type.clear();
    EXPECT_EQ(r.draw(), Outcome::NoFile);
    EXPECT_EQ(r.page.pageCount(), 0);
    EXPECT_TRUE(r.page.items().empty());
    EXPECT_TRUE(r.prompts.asked.isEmpty());
    EXPECT_EQ(r.boxes.combo1, 0);                 // the first entry is chosen
    EXPECT_EQ(r.st.Display_Type, "normal");
}

TEST(Pressel3Section, PlotWidthAgainstThePaperAndAskedSizes)
{
    SectionRun r;
    r.su("w.su", 4, 10, 1000);
    r.boxes.Text4 = "190";                         // 190 + 20 mm fit on 210 mm
    ASSERT_EQ(r.draw(), Outcome::Drawn);
    EXPECT_EQ(r.page.pageCount(), 1);
    const size_t drawn = r.page.items().size();
    r.boxes.Text4 = "191";
    EXPECT_EQ(r.draw(), Outcome::TooWide);
    EXPECT_EQ(r.page.items().size(), drawn);      // the old page stays
    EXPECT_EQ(r.prompts.asked,
              QStringList("message|" + kTitle + "| Your plot width is too large, correct size page or profile width"));
    EXPECT_EQ(r.prompts.icons.back(), suite::Icon::Critical);

    // a trace range wider than the plot's twips (a typo such as 1e999 reads
    // as 2^31 - 1 traces) is refused, the old page kept
    r.boxes.Text4 = "100";                         // 5670 twips
    r.boxes.Text2 = "1";
    for (const char* last : {"5671", "1e999"}) {
        r.prompts.asked.clear();
        r.boxes.Text3 = last;
        EXPECT_EQ(r.draw(), Outcome::TooManyTraces) << last;
        EXPECT_EQ(r.page.items().size(), drawn);
        EXPECT_EQ(r.prompts.asked, QStringList("message|" + kTitle
                                               + "| Too many traces for this plot width, correct the trace range"));
    }
    r.boxes.Text3 = "5670";                        // one trace a twip, blank past the file's end
    ASSERT_EQ(r.draw(), Outcome::Drawn);
    r.boxes.Text3 = "4";

    r.prompts.asked.clear();
    r.boxes.Text4 = "0";
    r.boxes.Text5 = "";
    r.prompts.inputs = {QString(), QStringLiteral("0"), QStringLiteral("150"), QStringLiteral("80.5")};
    ASSERT_EQ(r.draw(), Outcome::Drawn);
    EXPECT_EQ(r.boxes.Text4, "150");
    EXPECT_EQ(r.boxes.Text5, "80.5");
    EXPECT_EQ(r.st.Plot_Width, 8505);
    EXPECT_EQ(r.st.Plot_Height, 4564);            // 56.7 x 80.5 = 4564.35
    const QString width = "input|" + kTitle + "|Enter a plot width  value (mm)|200";
    EXPECT_EQ(r.prompts.asked, QStringList({width, width, width,
                                            "input|" + kTitle + "|Enter a plot height  value (mm)|100"}));

    r.boxes.Text4 = "0";                          // Cancel: the run ends, the page stays
    r.prompts.inputs = {std::nullopt};
    const size_t before = r.page.items().size();
    EXPECT_EQ(r.draw(), Outcome::Cancelled);
    EXPECT_EQ(r.page.items().size(), before);
}

// A section without a sample interval, or of a big-endian file chosen after
// one that could be read, is not drawn: a message says why, the old page stays.
TEST(Pressel3Section, NoIntervalOrBigEndianFileIsRefusedWithAMessage)
{
    SectionRun r;
    const QString path = r.su("i.su", 4, 10, 1000);
    ASSERT_EQ(r.draw(), Outcome::Drawn);
    const size_t drawn = r.page.items().size();
    for (const qint16 dt : {qint16(0), qint16(-250)}) {
        r.prompts.asked.clear();
        r.st.SU_dt = dt;
        EXPECT_EQ(r.draw(), Outcome::Refused);
        EXPECT_EQ(r.page.items().size(), drawn);
        EXPECT_EQ(r.prompts.asked,
                  QStringList("message|" + kTitle + "|The section of " + path
                              + " cannot be drawn: its sample interval (dt, or d1 x 1000 when dt is 0) is "
                              + QString::number(dt) + " microseconds."));
        EXPECT_EQ(r.prompts.icons.back(), suite::Icon::Critical);
    }
    r.st.SU_dt = 1000;
    r.st.SU_File = testFile("testdata/JohnWStockwellJr__SeisUnix/src/Maketars/Third_Party/seg2segy/329.su");
    r.prompts.asked.clear();
    EXPECT_EQ(r.draw(), Outcome::Refused);
    EXPECT_EQ(r.page.items().size(), drawn);
    ASSERT_EQ(r.prompts.asked.size(), 1);
    EXPECT_TRUE(r.prompts.asked[0].contains("seems to be big-endian (ns = 4096 and 3 whole traces"))
        << r.prompts.asked[0].toStdString();
}

TEST(Pressel3Section, GeometryOfTheRun)
{
    SectionRun r;
    r.su("g.su", 24, 50, 2000);
    r.boxes.Text6 = "77";                          // 38.5 samples: 38 drawn
    ASSERT_EQ(r.draw(), Outcome::Drawn);
    EXPECT_EQ(r.st.Section_Top, 3141);            // 30 mm under the one-inch margin
    EXPECT_EQ(r.st.Samples_To_Draw, 38);
    EXPECT_DOUBLE_EQ(r.st.Trace_Spacing, 5670.0 / 24);
    EXPECT_FLOAT_EQ(r.st.Max_Deflection, float(5670.0 / 24 / 1.6));
    // the frame, drawn with the thinnest pen
    const PageItem frame = r.page.items().front();
    EXPECT_EQ(frame.kind(), ItemKind::Polygon);
    EXPECT_EQ(r.page.itemPoints(frame), QPolygonF(QList<QPointF>{{1440, 3141}, {7110, 3141}, {7110, 8811}, {1440, 8811}}));
    EXPECT_EQ(r.page.states()[frame.state()].penWidth, 0);
    EXPECT_EQ(r.page.states()[frame.state()].brushStyle, 1);

    // Last = First - 1: no traces, no spacing
    r.boxes.Text3 = "0";
    ASSERT_EQ(r.draw(), Outcome::Drawn);
    EXPECT_EQ(r.st.Trace_Spacing, 0);
    EXPECT_TRUE(r.shapes(ItemKind::Polyline).empty());
}

TEST(Pressel3Section, TitleEndLabelsAndAxisCaption)
{
    SectionRun r;
    r.su("t.su", 4, 10, 1000);
    r.page.setMargins(1440, 1701, 1440, 1440);     // a 30 mm top margin
    r.boxes.Text1 = "Line 7";
    r.boxes.Text13 = "";
    r.boxes.Text14 = "East";
    ASSERT_EQ(r.draw(), Outcome::Drawn);
    const double T = 3402;
    ASSERT_EQ(r.T(), T);
    EXPECT_EQ(r.textsAt(850.5), QStringList("Line 7"));   // 15 mm below the paper's edge
    for (const auto& t : r.texts())
        if (t.text == "Line 7") {
            EXPECT_EQ(t.x, 1440);
            EXPECT_EQ(t.state.fontSize, 14);
        }
    EXPECT_EQ(r.textsAt(T - 800), QStringList("East"));
    EXPECT_EQ(r.textsAt(T + 5670 + 100), QStringList("Time x 2 (ms)"));

    r.boxes.Text14 = "";                            // both empty: no end labels
    r.draw();
    EXPECT_TRUE(r.textsAt(T - 800).isEmpty());

    r.boxes.Text13 = "Ouest";                       // with the velocity panel: higher up
    r.boxes.velocity = 1;
    r.prompts.files = {std::nullopt};               // no model file: no panel
    r.draw();
    EXPECT_EQ(r.textsAt(T - 2100), QStringList({"Ouest"}));
    EXPECT_EQ(r.prompts.messages(), QStringList("You must locate your velocity model file"));

    const QList<std::tuple<QString, bool, qint32, QString>> captions = {
        {"F", false, 0, "Profondeur (m)"}, {"F", false, 12, "Altitude (m)"}, {"F", true, 0, "Temps double (ms)"},
        {"E", false, 0, "Depth (m)"},      {"S", true, 0, "Tiempo x 2 (ms)"}, {"I", false, 0, "Profondità (m)"},
        {"G", false, 3, "Höhe (m)"},        {"D", true, 0, ""},                {"e", true, 0, ""}};
    for (const auto& [language, time, datum, caption] : captions)
        EXPECT_EQ(SectionDrawing::axisCaption(language, time, datum), caption) << language.toStdString();
    r.st.Language = "F";
    r.boxes.time = 0;
    r.boxes.velocity = 0;
    r.draw();
    EXPECT_EQ(r.textsAt(T + 5670 + 100), QStringList("Profondeur (m)"));
}

TEST(Pressel3Section, HistoryText)
{
    SectionRun r;
    r.su("line.su", 4, 10, 1000);
    r.boxes.prn = 1;
    const double y = 2574;                          // 20 mm + the top margin
    writeFile(r.dir.filePath("line.TXT"), "a,b\r\nsecond line\r\n");
    r.draw();
    EXPECT_EQ(r.textsAt(y), QStringList("a"));
    EXPECT_TRUE(r.prompts.asked.isEmpty());

    QFile::remove(r.dir.filePath("line.TXT"));
    const QString batch = r.dir.filePath("proc.sh");
    writeFile(batch, "SUWIND key=CDP < A.su\nSUGAIN agc=1\n");
    r.prompts.files = {batch, std::nullopt};
    r.draw();
    EXPECT_EQ(r.prompts.asked, QStringList("open|Visual_RASK Batch file|" + r.dir.path() + "/"));
    EXPECT_EQ(r.textsAt(y), QStringList("suwind key=cdp < a.su"));
    EXPECT_EQ(r.textsAt(y + 8 * 20 * 1.15), QStringList("sugain agc=1"));
    r.draw();                                       // cancelled: the box's text again
    EXPECT_EQ(r.textsAt(y), QStringList("suwind key=cdp < a.su"));
}

// ---------------------------------------------------------------------------
// Traces

TEST(Pressel3Section, DisplayTypesOnSquareWaves)
{
    struct Case {
        int type;
        size_t polylines, polygons, bars;
    };
    // 2 traces of 100 samples: five closed positive lobes each
    const Case cases[] = {{0, 2, 1 + 10, 0}, {1, 2, 1, 0}, {2, 0, 1 + 10, 0}, {3, 0, 1, 200}, {4, 0, 1, 200},
                          {5, 4, 1, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SectionRun r;
        r.su("sq.su", 2, 100, 1000, square);
        r.boxes.combo1 = c.type;
        r.prompts.inputs = {QString()};
        ASSERT_EQ(r.draw(), Outcome::Drawn);
        const auto lines = r.shapes(ItemKind::Polyline);
        EXPECT_EQ(lines.size(), c.polylines);
        EXPECT_EQ(r.shapes(ItemKind::Polygon).size(), c.polygons);
        size_t bars = 0;
        for (const PageItem& it : r.shapes(ItemKind::Line))
            if (std::abs(r.page.states()[it.state()].penWidth - 56.7) < 1e-3)
                ++bars;
        EXPECT_EQ(bars, c.bars);
        const double x0 = 2858;                     // column 0: R(2835 / 2 + 1440)
        const double A = float(2835 / 1.6) / (1 + 0.000001);
        if (c.type == 0) {
            EXPECT_EQ(r.page.itemPoints(lines[0]).size(), 99);
            const QPolygonF lobe1 = r.page.itemPoints(r.shapes(ItemKind::Polygon)[1]);
            ASSERT_EQ(lobe1.size(), 11);
            EXPECT_EQ(lobe1[0], lobe1[1]);          // the first lobe starts on its first sample
            EXPECT_EQ(lobe1[1], QPointF(std::round(A + x0), 3198));
            EXPECT_EQ(lobe1.last(), QPointF(x0, 3680));   // crossing between samples 9 and 10
            const QPolygonF lobe2 = r.page.itemPoints(r.shapes(ItemKind::Polygon)[2]);
            EXPECT_EQ(lobe2.first(), QPointF(x0, 4304));  // R((4332 + 4275) / 2)
        }
        if (c.type == 1)
            EXPECT_EQ(r.page.itemPoints(lines[0])[0].x() - x0, std::round(A));
        if (c.type == 3)
            EXPECT_EQ(r.prompts.asked, QStringList("input|" + kTitle + "|Maximale Amplitude|1"));
        if (c.type == 5) {
            const auto white = r.shapes(ItemKind::Polyline, 0xFFFFFF);
            const auto black = r.shapes(ItemKind::Polyline, 0);
            ASSERT_EQ(white.size(), 2u);
            ASSERT_EQ(black.size(), 2u);
            const QPolygonF w = r.page.itemPoints(white[0]), b = r.page.itemPoints(black[0]);
            ASSERT_EQ(w.size(), 100);
            EXPECT_EQ(w[0].x() - b[0].x(), 15);
            EXPECT_EQ(b[0].x() - x0, std::round(2 * A));
            EXPECT_EQ(r.st.Display_Type, "color");
        }
    }
}

TEST(Pressel3Section, InverseOrderAndDeadTraces)
{
    for (int dead : {0, 1}) {
        SCOPED_TRACE(dead);
        SectionRun r;
        r.su("d.su", 24, 20, 1000, [](suite::SuTrace& t, int k) {
            ones(t, k);
            if (k == 24)
                t.setInt16(suite::su::Trid, 2);
        });
        r.boxes.combo1 = 1;
        r.boxes.Inverse_trace = 2;                   // greyed counts as ticked
        r.boxes.Dead = dead;
        r.draw();
        const auto lines = r.shapes(ItemKind::Polyline);
        ASSERT_EQ(lines.size(), dead ? 24u : 23u);
        // trace 24 belongs in the first column: left empty unless dead traces are shown
        const double firstColumn = std::round(5670.0 / 24 / 2 + 1440);
        const double lastColumn = std::round(5670.0 / 24 * 23.5 + 1440);
        const QPointF first = r.page.itemPoints(lines[0])[0];
        EXPECT_EQ(first.x() > lastColumn - 1 ? 0 : first.x() > firstColumn + 150 ? 1 : 0, dead ? 0 : 1);
    }
}

TEST(Pressel3Section, StaticStartFadeAndLeadLine)
{
    struct Case {
        qint16 tstat;
        int type;
        int firstSample;
        bool lead;
    };
    const Case cases[] = {{40, 1, 40, false}, {40, 0, 40, true}, {-10, 1, 1, false}, {300, 0, 300, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tstat);
        SectionRun r;
        r.su("s.su", 1, 200, 1000, [&](suite::SuTrace& t, int k) {
            ones(t, k);
            t.setInt16(102, c.tstat);
        });
        r.boxes.topo = 1;
        r.boxes.combo1 = c.type;
        r.draw();
        EXPECT_EQ(r.st.First_Drawn_Sample, c.firstSample);
        const double x0 = 4275, A = float(5670 / 1.6) / (1 + 0.000001), P = 5670.0 / 200;
        const auto black = r.shapes(ItemKind::Polyline, 0);
        if (c.tstat == 300) {
            // beyond the drawn samples: only the lead line, down to the frame's bottom edge
            EXPECT_TRUE(black.empty());
            bool found = false;
            for (const PageItem& it : r.shapes(ItemKind::Line))
                if (r.page.itemPoints(it) == QPolygonF(QList<QPointF>{{x0, 3141}, {x0, 3141 + 5670}}))
                    found = true;
            EXPECT_TRUE(found);
            continue;
        }
        const QPolygonF wiggle = r.page.itemPoints(black.back());
        const int j0 = c.firstSample;
        EXPECT_EQ(wiggle[0].y(), std::round(3141 + P * j0));
        EXPECT_EQ(wiggle[0].x(), std::round(0.025 * A + x0));            // the first drawn sample at 1/40
        EXPECT_EQ(wiggle[38].x(), std::round(39 * 0.025 * A + x0));
        EXPECT_EQ(wiggle[39].x(), std::round(A + x0));                   // the 40th at full gain
        EXPECT_EQ(wiggle[60].x(), std::round(A + x0));
        bool lead = false;
        for (const PageItem& it : r.shapes(ItemKind::Line))
            if (r.page.itemPoints(it) == QPolygonF(QList<QPointF>{{x0, 3141}, {x0, 3141 + P * j0}}))
                lead = true;
        EXPECT_EQ(lead, c.lead);
    }
}

TEST(Pressel3Section, NothingToDrawAndNoLobeForAllPositive)
{
    SectionRun r;
    r.su("p.su", 3, 50, 1000, ones);
    for (int type : {0, 2}) {
        r.boxes.combo1 = type;
        r.draw();
        EXPECT_EQ(r.shapes(ItemKind::Polygon).size(), 1u) << type;   // the frame only
    }
    r.boxes.combo1 = 0;
    r.boxes.Text6 = "0";                            // no time to draw: no traces
    r.draw();
    EXPECT_TRUE(r.shapes(ItemKind::Polyline).empty());
    r.boxes.Text6 = "50";
    r.st.SU_dt = 0;                                 // no sample interval: neither
    r.draw();
    EXPECT_TRUE(r.shapes(ItemKind::Polyline).empty());
}

TEST(Pressel3Section, CutFileReadsZerosBeyondItsEnd)
{
    SectionRun r;
    r.su("cut.su", 3, 50, 1000, ones, -100);        // the last trace misses 25 samples
    r.boxes.combo1 = 1;
    r.boxes.Text3 = "5";                            // and two traces lie beyond the file
    ASSERT_EQ(r.draw(), Outcome::Drawn);
    const auto lines = r.shapes(ItemKind::Polyline);
    ASSERT_EQ(lines.size(), 5u);
    const QPolygonF third = r.page.itemPoints(lines[2]);
    const double x0 = std::round(5670.0 / 5 * 2.5 + 1440);
    EXPECT_GT(third[0].x(), x0);
    EXPECT_EQ(third.last().x(), x0);
    EXPECT_EQ(r.page.itemPoints(lines[4]).first().x(), std::round(5670.0 / 5 * 4.5 + 1440));
}

TEST(Pressel3Section, MaximaleAmplitudePrompt)
{
    const QList<QPair<std::optional<QString>, float>> answers = {
        {QStringLiteral("0"), 8.0f}, {std::nullopt, 8.0f}, {QStringLiteral("5abc"), 8.0f},
        {QStringLiteral(" 12.5 "), 12.5f}, {QString(), 8.0f}};
    for (const auto& [answer, expected] : answers) {
        SectionRun r;
        r.su("m.su", 4, 30, 1000, [](suite::SuTrace& t, int) { t.samples[0] = 8.4f; });
        r.boxes.combo1 = 3;
        r.prompts.inputs = {answer};
        r.draw();
        EXPECT_EQ(r.prompts.asked, QStringList("input|" + kTitle + "|Maximale Amplitude|8"));
        EXPECT_FLOAT_EQ(r.st.Max_Amplitude, expected) << answer.value_or("<cancel>").toStdString();
    }
    // nothing positive: the largest magnitude keeps the traces in their columns
    SectionRun r;
    r.su("n.su", 4, 30, 1000, [](suite::SuTrace& t, int k) { t.samples[1] = -0.5f * k; });
    r.draw();
    EXPECT_FLOAT_EQ(r.st.Max_Amplitude, 2.0f);
    SectionRun z;
    z.su("z.su", 4, 30, 1000);
    z.draw();
    EXPECT_EQ(z.st.Max_Amplitude, 0.0f);
}

TEST(Pressel3Section, AmplitudeClasses)
{
    ClassColors colors = drawingDefaultColors();
    struct Case {
        double amplitude;
        float max;
        int cls;
        qint32 grey;
    };
    const Case cases[] = {{0.45, 8, 13, 0x3F3F3F}, {-0.45, 8, 4, 0xCFCFCF}, {0, 8, 9, 0x7F7F7F},
                          {0.7, 8, 16, 0x0F0F0F},  {-0.7, 8, 1, 0xFFFFFF},  {1e6, 8, 16, 0x0F0F0F},
                          {0.05, 8, 9, 0x7F7F7F},   {-0.05, 8, 8, 0x8F8F8F}, {3, 0, 16, 0x0F0F0F},
                          {-3, 0, 1, 0xFFFFFF}};
    for (const Case& c : cases) {
        double a = c.amplitude;
        EXPECT_EQ(amplitudeClass(10 * c.amplitude, c.max), c.cls) << c.amplitude;
        EXPECT_EQ(Recherche_couleur(a, c.max, true, colors), drawingDefaultColors()[size_t(c.cls - 1)]);
        a = c.amplitude;
        EXPECT_EQ(Recherche_couleur(a, c.max, false, colors), c.grey) << c.amplitude;
        EXPECT_DOUBLE_EQ(a, std::fabs(10 * c.amplitude));
    }
    // a sixth class below 1000 brings the built-in set, for grey lookups too
    ClassColors red = drawingDefaultColors();
    red[5] = 255;
    double a = 0.1;
    Recherche_couleur(a, 8, false, red);
    EXPECT_EQ(red, builtInColors());

    QTemporaryDir dir;
    const QString ini = dir.filePath("Visual_RASK.ini");
    writeFile(ini, "[VISUAL_RASK]\nAmplitude3=12abc\nAmplitude4=99999999999\nAmplitude5=\n");
    ClassColors read{};
    read[3] = 77;
    readClassColors(ini, drawingDefaultColors(), read);
    EXPECT_EQ(read[2], 12);
    EXPECT_EQ(read[3], 77);                         // beyond 32 bits: unchanged
    EXPECT_EQ(read[4], 0);                          // no number: black
    EXPECT_EQ(read[12], 14691841);                  // the drawing's own default
}

// ---------------------------------------------------------------------------
// Labels, fold, time lines

namespace {

QStringList labelRow(const SectionRun& r)
{
    QStringList row = r.textsAt(r.T() - 300);
    if (!row.isEmpty())
        row.removeFirst();                          // the row's caption
    return row;
}

} // namespace

TEST(Pressel3Section, LabelRow)
{
    struct Case {
        const char* name;
        std::vector<int> cdps;
        const char* first;
        const char* spacing;
        int inverse;
        QStringList labels;
    };
    auto seq = [](int from, int to, int step = 1) {
        std::vector<int> v;
        for (int i = from; i <= to; i += step)
            v.push_back(i);
        return v;
    };
    std::vector<int> skipping10 = seq(8, 9);
    for (int v : seq(11, 27))
        skipping10.push_back(v);
    std::vector<int> gap = seq(1, 14);
    for (int v : seq(16, 21))
        gap.push_back(v);
    const QList<Case> cases = {
        {"from 10 by 5", seq(1, 22), "10", "5", 0, {" 10", " 15", " 20"}},
        {"first 0: from 5", seq(1, 12), "0", "5", 0, {" 5", " 10"}},
        {"first label passed", skipping10, "10", "5", 0, {" 15", " 20", " 25"}},
        {"a gap stops the row", gap, "10", "5", 0, {" 10"}},
        {"inverse 48 by 4", seq(4, 48, 4), "48", "4", 1, {" 48", " 44", " 40", " 36", " 32", " 28", " 24", " 20",
                                                           " 16", " 12", " 8", " 4"}},
        {"spacing 0: every 10", seq(1, 30), "10", "0", 0, {" 10", " 20", " 30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionRun r;
        r.su("l.su", int(c.cdps.size()), 10, 1000, [&](suite::SuTrace& t, int k) {
            t.setInt32(suite::su::Cdp, c.cdps[size_t(k - 1)]);
        });
        r.boxes.CDP = 1;
        r.boxes.Text22 = c.first;
        r.boxes.Text10 = c.spacing;
        r.boxes.Inverse_trace = c.inverse;
        r.draw();
        EXPECT_EQ(r.textsAt(r.T() - 300).value(0), "CDP");
        EXPECT_EQ(labelRow(r), c.labels);
        // a tick of width 20 above each label, then the pen is left at width 10
        int ticks = 0;
        for (const PageItem& it : r.shapes(ItemKind::Line))
            if (r.page.states()[it.state()].penWidth == 20)
                ++ticks;
        EXPECT_EQ(ticks, c.labels.size());
    }
}

TEST(Pressel3Section, TraceNumbersAndStations)
{
    SectionRun r;
    r.su("st.su", 8, 10, 1000, [](suite::SuTrace& t, int k) {
        t.setInt32(suite::su::Tracl, 0);             // no trace numbers: the counter
        t.setInt32(suite::su::Cdp, 2 * k + 3);       // 5, 7, 9 ...
        t.setInt32(suite::su::Gx, 100 * k);
    });
    r.boxes.Text22 = "2";
    r.boxes.Text10 = "3";
    r.boxes.Station = 1;
    r.prompts.inputs = {QStringLiteral("1")};
    r.draw();
    EXPECT_EQ(r.textsAt(r.T() - 300), QStringList({"Trace", " 2", " 5", " 8"}));
    EXPECT_EQ(r.textsAt(r.T() - 500), QStringList({"Station n°", " 4", " 6", " 10"}));   // cdp / 2: 7 -> 4 ...
    EXPECT_EQ(r.prompts.asked,
              QStringList("input|" + kTitle
                          + "|Station number selection: enter SU keyword name (fldr,ep,cdp,sx,gx) else value = CDP / 2|1"));
    r.prompts.inputs = {QStringLiteral("GX")};
    r.draw();
    EXPECT_EQ(r.textsAt(r.T() - 500), QStringList({"Station n°", " 200", " 500", " 800"}));
    r.prompts.inputs = {std::nullopt};               // Cancel: cdp / 2 as well
    r.draw();
    EXPECT_EQ(r.textsAt(r.T() - 500), QStringList({"Station n°", " 4", " 6", " 10"}));
}

TEST(Pressel3Section, FoldDiagram)
{
    SectionRun r;
    r.su("f.su", 6, 10, 1000, [](suite::SuTrace& t, int k) { t.setInt16(32, k == 3 ? 0 : 1); });
    r.boxes.fold = 1;
    r.draw();
    const double FT = 5126;                         // R(65 x 56.7 + 1440)
    EXPECT_EQ(r.st.Fold_Top, FT);
    EXPECT_EQ(r.prompts.messages(), QStringList("Fold max=1 !"));
    EXPECT_EQ(r.prompts.icons.back(), suite::Icon::Critical);
    EXPECT_FALSE(r.hasText("Fold 1"));
    const auto curve = r.shapes(ItemKind::Polyline, r.st.Fold_Line_Color);
    ASSERT_EQ(curve.size(), 1u);
    const QPolygonF pts = r.page.itemPoints(curve[0]);
    ASSERT_EQ(pts.size(), 8);
    EXPECT_EQ(pts[1].y(), FT + 800 - 780);          // fold 1 of 1: 20 twips under the top
    EXPECT_EQ(pts[3].y(), FT + 800);                // fold 0 on the bottom edge
    bool filled = false;
    for (const PageItem& it : r.shapes(ItemKind::Polygon)) {
        const PageState& s = r.page.states()[it.state()];
        if (s.brushStyle == 0 && s.brushColor == r.st.Fold_Fill_Color && r.page.itemPoints(it).size() == 10)
            filled = true;
    }
    EXPECT_TRUE(filled);

    r.prompts.asked.clear();
    r.boxes.Text15 = "30";
    r.draw();
    EXPECT_TRUE(r.prompts.asked.isEmpty());
    EXPECT_EQ(r.textsAt(FT), QStringList("Fold  30"));
    EXPECT_EQ(r.textsAt(FT + 800).value(0), "Fold 1");
    EXPECT_EQ(r.textsAt(FT - 200), QStringList({"Fold", "Fold"}));
    r.st.Language = "X";
    r.draw();
    EXPECT_TRUE(r.textsAt(FT - 200).isEmpty());
}

TEST(Pressel3Section, TimeLines)
{
    struct Case {
        const char* spacing;
        int time;
        const char* datum;
        QStringList first;
        int lines;
    };
    const QList<Case> cases = {
        {"0", 1, "0", {}, 0},
        {"0.4", 1, "0", {}, 0},                     // under half a sample
        {"-10", 1, "0", {}, 0},
        {"10", 1, "0", {" 10 ms", " 20 ms"}, 10},
        {"10", 0, "100", {" 90 m", " 80 m"}, 10},
        {"10", 0, "0", {"-10 m", "-20 m"}, 10},
        {"25.5", 1, "0", {" 26 ms", " 51 ms"}, 3},  // n x spacing, rounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        SectionRun r;
        r.su("tl.su", 2, 100, 1000);
        r.boxes.Text7 = c.spacing;
        r.boxes.time = c.time;
        r.boxes.Text17 = c.datum;
        r.draw();
        QStringList values;
        int lines = 0;
        for (const auto& t : r.texts())
            if (t.x == 1440 - 750)
                values << t.text;
        for (const PageItem& it : r.shapes(ItemKind::Line)) {
            const QPolygonF p = r.page.itemPoints(it);
            if (p[0].x() == 1440 && p[1].x() == 1440 + 5670 && p[0].y() == p[1].y())
                ++lines;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(values.mid(0, 2), c.first);
    }
}

// ---------------------------------------------------------------------------
// Statics and elevation

TEST(Pressel3Section, StaticsScale)
{
    struct Case {
        std::vector<qint16> tstat;
        qint16 word232;
        QStringList scale;   // lowest, highest, middle
    };
    const QList<Case> cases = {
        {{12, 25, 38}, 0, {" 0 ms", " 50 ms", " 25 ms"}},
        {{-25, 0, 14}, 0, {"-20 ms", " 20 ms", " 0 ms"}},
        {{0, 0, 0}, 0, {" 0 ms", " 10 ms", " 5 ms"}},
        {{0, 0, 0}, 100, {" 0 ms", " 10 ms", " 5 ms"}},
    };
    for (const Case& c : cases) {
        SectionRun r;
        r.su("sta.su", 3, 10, 1000, [&](suite::SuTrace& t, int k) {
            t.setInt16(102, c.tstat[size_t(k - 1)]);
            t.setInt16(232, k == 2 ? c.word232 : 0);
        });
        r.boxes.Statik = 1;
        r.draw();
        const double ST = 2858;                     // R(25 x 56.7 + 1440)
        EXPECT_EQ(r.st.Statics_Top, ST);
        EXPECT_EQ(QStringList({r.textsAt(ST + 700).value(0), r.textsAt(ST - 100).value(0),
                               r.textsAt(ST + 300).value(0)}),
                  c.scale);
        const auto curve = r.shapes(ItemKind::Polyline, r.st.Static_Color);
        ASSERT_EQ(curve.size(), 1u);
        const QPolygonF pts = r.page.itemPoints(curve[0]);
        const double highest = c.scale[1].trimmed().split(' ').first().toDouble();
        EXPECT_EQ(pts[2].y(), std::round(800 - (780 / highest) * (c.tstat[1] + (c.word232)) + ST));
        EXPECT_EQ(r.textsAt(ST - 200), QStringList({"Total statics", "Total statics"}));
    }
}

TEST(Pressel3Section, ElevationScale)
{
    struct Case {
        std::vector<qint32> gelev;
        qint16 scalel;
        QStringList scale;   // lowest, middle, highest
    };
    const QList<Case> cases = {
        {{101, 120, 138}, 0, {" 90 m", " 125 m", " 160 m"}},
        {{12345}, -100, {" 110 m", " 125 m", " 140 m"}},     // 123.45 -> 123
        {{12000, 15000}, 0, {" 9990 m", " 12505 m", " 15020 m"}},
    };
    for (const Case& c : cases) {
        SectionRun r;
        r.su("alt.su", int(c.gelev.size()), 10, 1000, [&](suite::SuTrace& t, int k) {
            t.setInt32(40, c.gelev[size_t(k - 1)]);
        });
        r.st.Elevation_Scale = c.scalel < 0 ? 1.0 / -c.scalel : 1;
        r.boxes.Alti = 1;
        r.draw();
        const double ET = 3708;                     // R(40 x 56.7 + 1440)
        EXPECT_EQ(QStringList({r.textsAt(ET + 700).value(0), r.textsAt(ET + 300).value(0),
                               r.textsAt(ET - 100).value(0)}),
                  c.scale);
    }
    SectionRun r;
    r.su("alt.su", 2, 10, 1000);
    r.st.Language = "X";
    r.st.Elevation_Scale = 1;
    r.boxes.Alti = 1;
    r.boxes.Statik = 1;
    r.draw();
    EXPECT_FALSE(r.hasText("Elevation"));
    EXPECT_FALSE(r.hasText("Total statics"));
    r.st.Language = "G";
    r.draw();
    EXPECT_TRUE(r.hasText("Höhe"));
}

// ---------------------------------------------------------------------------
// Velocity model

TEST(Pressel3Velocity, NmoLineToVelTable)
{
    const QString line = "cdp=100,200 tnmo=0.1,0.5 vnmo=1500,2000 tnmo=0.2,0.6 vnmo=1600,2100";
    for (const QString& l : {line, line.toUpper()}) {
        NmoTable t{};
        t[5][50] = 9;                               // beyond column 31: left alone
        EXPECT_EQ(parseNmoLine(l, t), 2);
        const std::array<qint16, 13> row1 = {100, 100, 500, 0, 0, 0, 0, 0, 0, 0, 0, 1500, 2000};
        const std::array<qint16, 13> row2 = {200, 200, 600, 0, 0, 0, 0, 0, 0, 0, 0, 1600, 2100};
        for (int c = 0; c < 13; ++c) {
            EXPECT_EQ(t[0][size_t(c)], row1[size_t(c)]) << c;
            EXPECT_EQ(t[1][size_t(c)], row2[size_t(c)]) << c;
        }
        for (int r = 2; r < 20; ++r)
            for (int c = 0; c < 31; ++c)
                EXPECT_EQ(t[size_t(r)][size_t(c)], 0);
        EXPECT_EQ(t[5][50], 9);
        const QList<QByteArray> rows = velTableText(t).split('\n');
        ASSERT_EQ(rows.size(), 21);
        EXPECT_TRUE(rows[0].startsWith(" 100  100  500  0  0  0  0  0  0  0  0  1500  2000  0 "));
        EXPECT_TRUE(rows[0].endsWith(" 0 \r"));
        EXPECT_EQ(rows[0].count(' '), 62);
    }
    // more than 20 functions: 20 rows, all counted
    QString many = "cdp=";
    for (int i = 1; i <= 25; ++i)
        many += QString::number(i * 10) + (i < 25 ? "," : "");
    for (int i = 1; i <= 25; ++i)
        many += " tnmo=0.1 vnmo=" + QString::number(1000 + i);
    NmoTable t{};
    EXPECT_EQ(parseNmoLine(many, t), 25);
    EXPECT_EQ(t[19][0], 200);
    EXPECT_EQ(t[19][11], 1020);
    // no cdp=: one row of CDP 0
    NmoTable none{};
    none[0][0] = 5;
    EXPECT_EQ(parseNmoLine("tnmo=0.1 vnmo=1500", none), 1);
    EXPECT_EQ(none[0][0], 0);
    // an 11th time is overwritten by the first velocity
    NmoTable eleven{};
    parseNmoLine("cdp=1 tnmo=.1,.2,.3,.4,.5,.6,.7,.8,.9,1,1.1 vnmo=1500", eleven);
    EXPECT_EQ(eleven[0][10], 1000);
    EXPECT_EQ(eleven[0][11], 1500);
}

TEST(Pressel3Velocity, VelValuesDixAndPanelTexts)
{
    const VelTable v = readVelTable(" 100  100  500 \r\n 7,,8\n");
    EXPECT_EQ(v[0][0], 100);
    EXPECT_EQ(v[0][2], 500);
    EXPECT_EQ(v[0][3], 7);
    EXPECT_EQ(v[0][4], 0);
    EXPECT_EQ(v[0][5], 8);
    EXPECT_EQ(v[19][30], 0);

    EXPECT_EQ(DIX(1500, 2000, 100, 300).vint, 2207);
    EXPECT_EQ(DIX(1500, 2000, 300, 100).message, " Times interval must be increasing...");
    EXPECT_EQ(DIX(1500, 2000, 100, 100).message, "Division by zero This low velocity is impossible...");
    EXPECT_EQ(DIX(3000, 1000, 100, 300).message, "Invalid square root This low velocity is impossible...");
    EXPECT_FALSE(DIX(3000, 1000, 100, 300).vint);

    EXPECT_EQ(panelValue(100), "   100");
    EXPECT_EQ(panelValue(1500), " 1500");
    EXPECT_EQ(panelValue(0), "       0");
    EXPECT_EQ(panelValue(-5), "      -5");
    EXPECT_EQ(panelValue(123456), " 123456");
}

TEST(Pressel3Velocity, PanelOnThePage)
{
    SectionRun r;
    r.su("line.su", 4, 10, 1000, [](suite::SuTrace& t, int k) { t.setInt32(suite::su::Cdp, 50 + 50 * k); });
    const QString nmo = r.dir.filePath("model.nmo");
    writeFile(nmo, "cdp=100,200 tnmo=0.1,0.5 vnmo=1500,2000 tnmo=0.2,0.6 vnmo=1600,2100\r\n");
    r.boxes.velocity = 1;
    r.boxes.Text21 = nmo;
    ASSERT_EQ(r.draw(), Outcome::Drawn);
    const QString vel = r.dir.filePath("model.VEL");
    EXPECT_EQ(r.boxes.Text21, vel);
    const QByteArray velBytes = [&] {
        QFile f(vel);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_EQ(velBytes.count("\r\n"), 20);
    EXPECT_EQ(r.st.NMO_Table[1][0], 200);

    const double ST = r.T();
    const double x1 = std::round(5670.0 / 4 / 2 + 1440), x3 = std::round(5670.0 / 4 * 2.5 + 1440);
    EXPECT_EQ(r.textsAt(ST - 1670), QStringList({"  ms Vnmo  Vint ", "  ms Vnmo  Vint "}));
    EXPECT_EQ(r.textsAt(ST - 1700 + 100 + 150), QStringList({"   100  1500  1500", "   200  1600  1600"}));
    EXPECT_EQ(r.textsAt(ST - 1700 + 100 + 300), QStringList({"   500  2000  2106", "   600  2100  2309"}));
    // the boxes: 1300 wide, two velocities give 560 high, with the rule 200 under the top
    int boxes = 0;
    for (const PageItem& it : r.shapes(ItemKind::Polygon)) {
        const QPolygonF p = r.page.itemPoints(it);
        if (p.size() == 4 && p[0] == QPointF(x1, ST - 1700)) {
            EXPECT_EQ(p[2], QPointF(x1 + 1300, ST - 1700 + 560));
            ++boxes;
        }
        if (p.size() == 4 && p[0] == QPointF(x3, ST - 1700))
            ++boxes;
    }
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(r.page.fontName(), "Arial");

    // the next drawing reads the table: the NMO file no longer matters
    writeFile(nmo, "cdp=120 tnmo=0.1,0.2,0.3 vnmo=1500,1600,1700\r\n");
    r.draw();
    EXPECT_EQ(r.textsAt(ST - 1700 + 100 + 150), QStringList({"   100  1500  1500", "   200  1600  1600"}));

    // a function between two traces goes to the first; three velocities: 720 high
    r.boxes.Text21 = nmo;
    r.draw();
    EXPECT_EQ(r.textsAt(ST - 1700 + 100 + 150), QStringList("   100  1500  1500"));
    bool tall = false;
    for (const PageItem& it : r.shapes(ItemKind::Polygon)) {
        const QPolygonF p = r.page.itemPoints(it);
        if (p.size() == 4 && p[0] == QPointF(x1, ST - 1700) && p[2].y() == ST - 1700 + 720)
            tall = true;
    }
    EXPECT_TRUE(tall);
    EXPECT_TRUE(r.prompts.messages().isEmpty());

    // decreasing times: the message, and the previous interval velocity again
    writeFile(vel, " 100  100  300  200  0  0  0  0  0  0  0  1500  2000  2100 \r\n");
    r.boxes.Text21 = vel;
    r.draw();
    EXPECT_EQ(r.prompts.messages(), QStringList(" Times interval must be increasing..."));
    EXPECT_EQ(r.textsAt(ST - 1700 + 100 + 300), QStringList("   300  2000  2207"));
    EXPECT_EQ(r.textsAt(ST - 1700 + 100 + 450), QStringList("   200  2100  2207"));
}

// ---------------------------------------------------------------------------
// Real files

TEST(Pressel3Section, TutorialDataFile)
{
    SectionRun r;
    r.use(testFile("testdata/JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su"), 32, 64, 4000);
    r.boxes.Text22 = "1";
    r.boxes.Text7 = "100";
    r.boxes.Text6 = "256";
    ASSERT_EQ(r.draw(), Outcome::Drawn);
    const auto lines = r.shapes(ItemKind::Polyline);
    ASSERT_EQ(lines.size(), 32u);
    for (const PageItem& l : lines)
        EXPECT_EQ(r.page.itemPoints(l).size(), 63);
    EXPECT_EQ(r.shapes(ItemKind::Polygon).size(), 1u + 69u);
    EXPECT_EQ(labelRow(r), QStringList({" 1", " 6", " 11", " 16", " 21", " 26", " 31"}));
    QStringList times;
    for (const auto& t : r.texts())
        if (t.x == 1440 - 750)
            times << t.text;
    EXPECT_EQ(times, QStringList({" 100 ms", " 200 ms"}));
    EXPECT_EQ(r.st.Max_Amplitude, 3.0f);
}

namespace {

// Fonts of the rendered pages need a GUI application.
void ensureGuiApplication()
{
    static int argc = 1;
    static char arg0[] = "pressel3_section_test";
    static char* argv[] = {arg0, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

} // namespace

TEST(Pressel3Section, AdjacentBarsShareTheirEdge)
{
    ensureGuiApplication();
    // 414 traces over 100 mm: a spacing of 13.70 twips, so that the zero
    // lines round both ways; rendered as the PDF is, at 1200 dpi
    for (const int type : {3, 4}) {
        SCOPED_TRACE(type);
        SectionRun r;
        r.su("flat.su", 414, 75, 4000, ones);
        r.boxes.combo1 = type;
        r.prompts.inputs = {QString()};
        ASSERT_EQ(r.draw(), Outcome::Drawn);
        const double s = 1200.0 / 1440.0;
        const double left = r.L() * s, right = (r.L() + r.st.Plot_Width) * s;
        const double middle = (r.T() + r.st.Plot_Height / 2.0) * s;
        QImage strip(int(right - left) + 20, 9, QImage::Format_RGB32);
        strip.fill(Qt::white);
        {
            QPainter p(&strip);
            PageTransform t;
            t.sx = t.sy = s;
            t.offset = QPointF(10 - left, 4 - middle);
            renderPage(r.page, p, t);
        }
        const QRgb bar = strip.pixel(12, 4);
        ASSERT_NE(bar, qRgb(255, 255, 255));
        int gaps = 0;
        for (int x = 12; x < int(right - left) + 8; ++x)
            gaps += strip.pixel(x, 4) != bar;
        EXPECT_EQ(gaps, 0);
    }
}

TEST(Pressel3Section, DemoSurveyInColourToPdf)
{
    ensureGuiApplication();
    const QString demo = QStringLiteral(SUITE_BIN_DIR) + QStringLiteral("/data/demo1_P.su");
    ASSERT_TRUE(QFile::exists(demo)) << "the demo survey is made by the demo_survey target";
    SectionRun r;
    r.use(demo, 20, 1000, 250);
    r.boxes.CDP = 1;
    r.boxes.Text22 = "1";
    r.draw();
    EXPECT_EQ(labelRow(r).size(), 20);
    EXPECT_EQ(labelRow(r).first(), " 1");
    EXPECT_EQ(labelRow(r).last(), " 96");

    r.boxes.combo1 = 3;
    r.prompts.inputs = {QString()};
    ASSERT_EQ(r.draw(), Outcome::Drawn);
    EXPECT_EQ(r.shapes(ItemKind::Line).size(), 20u * 1000u + 20u);   // the bars and the label ticks
    const QString pdf = r.dir.filePath("demo.pdf");
    ASSERT_TRUE(writePagePdf(r.page, pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString bytes = QString::fromLatin1(f.readAll());
    EXPECT_EQ(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 1);
}
