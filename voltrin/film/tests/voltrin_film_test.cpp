// Pick files, film series, the view maths of the film area and the settings file.

#include "voltrin/film/FilmSeries.h"
#include "voltrin/film/FilmView.h"
#include "voltrin/film/PickFile.h"
#include "voltrin/film/Settings.h"
#include "voltrin/film/tests/FilmTestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace voltrin;

namespace {

PickingState filmState(int traces, int samples, double interval = 0.001)
{
    PickingState st;
    st.film.TraceCount = traces;
    st.film.SampleCount = samples;
    st.film.SampleInterval = interval;
    return st;
}

using voltrin_test::readAll;
using voltrin_test::writeAll;

} // namespace

// ------------------------------------------------------------------ pick files

TEST(VoltrinPickFile, DelayIsTakenOffOnSaveAndAddedBackOnLoad)
{
    QTemporaryDir dir;
    PickingState st = filmState(3, 100);
    st.film.Delay = 5;
    st.Pick[2] = 12.3f;
    const QString p = dir.filePath(QStringLiteral("a.fbp"));
    FilmMessages m;
    ASSERT_TRUE(SaveFbpFile(p, st, m));
    EXPECT_EQ(readAll(p), QByteArray("-5.0\r\n7.3\r\n-5.0\r\n"));
    st.Pick = {};
    ASSERT_TRUE(LoadFbpFile(p, st, m));
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(st.Pick[1], 0.0f);
    EXPECT_NEAR(st.Pick[2], 12.3f, 1e-5);
    EXPECT_EQ(st.Pick[3], 0.0f);
}

TEST(VoltrinPickFile, ReadingLikePascalRead)
{
    struct Case {
        const char* name;
        QString text;
        bool ok;
        std::vector<float> picks;
        QString message;   // start of it
    };
    const Case cases[] = {
        {"CR LF and LF", "1.5\r\n2.5\n3\n", true, {1.5f, 2.5f, 3}, {}},
        {"blank lines skipped, rest of a line ignored", "\n  1.5 x\n\n 2 \n3.0;c\n", true, {1.5f, 2, 3}, {}},
        {"longer file", "1\n2\n3\n4\n5\n", true, {1, 2, 3}, {}},
        {"too few lines", "1\n2\n", true, {1, 2, 0}, "The pick file f.fbp holds picks for 2 of the 3 traces"},
        {"line without a number", "1\nabc\n3\n", false, {}, "The pick file f.fbp: line 2 holds no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PickFileRead r = parsePickFile(c.text, 3, 0, QStringLiteral("f.fbp"));
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.picks, c.picks);
        if (c.message.isEmpty())
            EXPECT_TRUE(r.messages.empty());
        else {
            ASSERT_EQ(r.messages.size(), 1u);
            EXPECT_TRUE(r.messages[0].text.startsWith(c.message)) << r.messages[0].text.toStdString();
            EXPECT_EQ(r.messages[0].kind, c.ok ? MessageKind::Warning : MessageKind::Error);
        }
    }
    // an error leaves the picks as they were
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("b.fbp"));
    writeAll(p, "1\nnone\n");
    PickingState st = filmState(2, 10);
    st.Pick[1] = 9;
    FilmMessages m;
    EXPECT_FALSE(LoadFbpFile(p, st, m));
    EXPECT_EQ(st.Pick[1], 9.0f);
    m.clear();
    EXPECT_FALSE(LoadFbpFile(dir.filePath(QStringLiteral("missing.fbp")), st, m));
    EXPECT_EQ(m.size(), 1u);
}

TEST(VoltrinPickFile, PickFileBesideTheFilm)
{
    EXPECT_EQ(fbpPath(QStringLiteral("/d/shot007.dat")), QStringLiteral("/d/shot007.fbp"));
    EXPECT_EQ(fbpPath(QStringLiteral("/d.x/shot")), QStringLiteral("/d.x/shot.fbp"));
    EXPECT_EQ(fbpPath(QStringLiteral("/d/a.b.DAT")), QStringLiteral("/d/a.b.fbp"));
}

// ------------------------------------------------------------------ film series

TEST(VoltrinFilmSeries, NumbersAndSteps)
{
    struct Case {
        QString path;
        qint64 number;
        int digits;
        QString next;
    };
    const Case cases[] = {
        {"/d/shot007.dat", 7, 3, "/d/shot008.dat"},
        {"/d/shot099.dat", 99, 3, "/d/shot100.dat"},
        {"/d/shot99.dat", 99, 2, "/d/shot10.dat"},
        {"/d/run2.old/shot007.dat", 7, 3, "/d/run2.old/shot008.dat"},
        {"/d/run.2/shot007.dat", 7, 3, "/d/run.2/shot008.dat"},
        {"/d/File010690.dat", 10690, 6, "/d/File010691.dat"},
        {"/d/shot9.tar.dat", 9, 1, "/d/shot1.tar.dat"},
        {"/d/shot.dat", 0, 0, ""},
        {"/d/shot000.dat", 0, 3, "/d/shot001.dat"},
        {"/d7/shot", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FilmNumber n = filmNumber(c.path);
        EXPECT_EQ(n.number, c.number);
        EXPECT_EQ(n.digits, c.digits);
        EXPECT_EQ(filmStepPath(c.path, n, n.number + 1), c.next);
    }
    const FilmNumber n = filmNumber(QStringLiteral("/d/shot007.dat"));
    EXPECT_EQ(n.start, 8);
    EXPECT_EQ(n.text, QStringLiteral("007"));
    EXPECT_EQ(filmStepPath(QStringLiteral("/d/shot007.dat"), n, 6), QStringLiteral("/d/shot006.dat"));
    // a number cut to its field reads back as the digits written
    const FilmNumber cut = steppedNumber(filmNumber(QStringLiteral("/d/shot99.dat")), 100);
    EXPECT_EQ(cut.number, 10);
    EXPECT_EQ(cut.text, QStringLiteral("10"));
}

TEST(VoltrinFilmSeries, KillSelectionShiftsByOneTrace)
{
    PickingState st = filmState(4, 10);
    st.TraceSelected[1] = st.TraceSelected[3] = st.TraceSelected[4] = true;
    shiftSelection(st, true);
    EXPECT_EQ((std::vector<bool>{st.TraceSelected[1], st.TraceSelected[2], st.TraceSelected[3],
                                 st.TraceSelected[4]}),
              (std::vector<bool>{false, true, true, false}));
    shiftSelection(st, false);
    EXPECT_EQ((std::vector<bool>{st.TraceSelected[1], st.TraceSelected[2], st.TraceSelected[3],
                                 st.TraceSelected[4]}),
              (std::vector<bool>{false, false, true, true}));
}

// ------------------------------------------------------------------ view maths

TEST(VoltrinFilmView, RowsTimesAndPickRows)
{
    PickingState st = filmState(24, 4000, 0.00025);
    applyDisplayMode(st, DisplayMode::OneOfOne, 500);
    EXPECT_EQ(rowTimeText(st, 8), QStringLiteral("2.0"));
    st.FirstSample = 100;
    EXPECT_EQ(rowTimeText(st, 8), QStringLiteral("27.0"));
    EXPECT_EQ(rowSampleIndex(st, 8), 108);

    // pick rows: above FirstSample + 2 rows or at the bottom row: not drawn
    st.FirstSample = 0;
    const int height = 100;
    struct Case {
        float pick;
        std::optional<int> row;
    };
    const Case cases[] = {{0, std::nullopt}, {0.25f, std::nullopt}, {0.5f, 2}, {24.75f, 99}, {25.0f, std::nullopt}};
    for (const Case& c : cases) {
        st.Pick[1] = c.pick;
        EXPECT_EQ(pickRow(st, 1, height), c.row) << c.pick;
    }
    // rows past the last sample draw nothing
    EXPECT_EQ(pointSample(st, 3999, false), 3999);
    EXPECT_EQ(pointSample(st, 4000, false), -1);
    st.SampleStep = 2;
    EXPECT_EQ(pointSample(st, 2000, false), -1);
}

TEST(VoltrinFilmView, ColumnsAndTraceWindows)
{
    PickingState st = filmState(24, 100);
    st.TraceSpacing = 7;
    EXPECT_EQ(columnCentre(1, 7), 4);    // 3.5 -> 4
    EXPECT_EQ(columnCentre(2, 7), 10);   // 10.5 -> 10
    EXPECT_EQ(columnCentre(1, 5), 2);    // 2.5 -> 2
    st.FirstTrace = 3;
    EXPECT_EQ(traceAtX(st, 13), 4);
    EXPECT_EQ(columnLeft(st, 13), 7);

    st.TracesInView = 10;
    st.FirstTrace = 1;
    nextTraces(st);
    EXPECT_EQ(st.FirstTrace, 11);
    nextTraces(st);
    EXPECT_EQ(st.FirstTrace, 15);   // last window
    nextTraces(st);
    EXPECT_EQ(st.FirstTrace, 15);
    previousTraces(st);
    EXPECT_EQ(st.FirstTrace, 5);
    previousTraces(st);
    EXPECT_EQ(st.FirstTrace, 1);
}

TEST(VoltrinFilmView, RangeEntries)
{
    const std::pair<QString, std::optional<int>> texts[] = {
        {"12", 12}, {"1", 1}, {"99", 99}, {" 5", 5}, {"0", std::nullopt}, {"", std::nullopt},
        {"abc", std::nullopt}, {"1.5", std::nullopt}, {"-3", std::nullopt}, {"100", std::nullopt}};
    for (const auto& [text, want] : texts)
        EXPECT_EQ(parseRange(text), want) << text.toStdString();

    PickingState st = filmState(24, 100);
    st.FirstTrace = 20;
    setRange(st, 30);
    EXPECT_EQ(st.TracesInView, 24);
    EXPECT_EQ(st.FirstTrace, 1);
    st.FirstTrace = 20;
    setRange(st, 6);
    EXPECT_EQ(st.FirstTrace, 19);
    EXPECT_EQ(spacingFor(1000, 24), 41);
    EXPECT_EQ(spacingFor(50, 99), 1);
}

TEST(VoltrinFilmView, TracesInViewAfterLoad)
{
    PickingState st = filmState(24, 100);
    st.TracesInView = 10;
    EXPECT_EQ(tracesInViewAfterLoad(st, 24, true), 24);   // 10 means "not chosen"
    st.TracesInView = 12;
    EXPECT_EQ(tracesInViewAfterLoad(st, 24, true), 12);
    EXPECT_EQ(tracesInViewAfterLoad(st, 8, true), 8);
    EXPECT_EQ(tracesInViewAfterLoad(st, 24, false), 24);
    EXPECT_EQ(tracesInViewAfterLoad(st, 150, false), 120);
}

TEST(VoltrinFilmView, ScrollAndDisplayModes)
{
    EXPECT_EQ(scrollFirstSample(4000, 600, 50, 100), 1700);   // 3399 * 0.5 = 1699.5 -> 1700
    EXPECT_EQ(scrollFirstSample(4000, 600, 0, 100), 0);
    EXPECT_EQ(scrollFirstSample(300, 600, 100, 100), 0);      // film shorter than the area

    PickingState st = filmState(24, 4001, 0.000125);
    st.FirstSample = 50;
    applyDisplayMode(st, DisplayMode::FitInWindow, 400);
    EXPECT_DOUBLE_EQ(st.VerticalScale, 10.0);
    EXPECT_DOUBLE_EQ(st.MsPerPixel, 1.25);
    EXPECT_EQ(st.FirstSample, 0);
    EXPECT_EQ(st.SampleStep, 1);
    EXPECT_EQ(pointSample(st, 400, true), 4000);
    applyDisplayMode(st, DisplayMode::OneOfTwo, 400);
    EXPECT_DOUBLE_EQ(st.MsPerPixel, 0.125);
    EXPECT_EQ(st.SampleStep, 2);
    EXPECT_EQ(st.FirstSample, 0);
}

// ------------------------------------------------------------------ settings

TEST(VoltrinSettingsFile, DefaultsStrayValuesAndClamps)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("VOLTRIN.INI"));
    const VoltrinSettings none = readSettings(p);
    EXPECT_EQ(none.Gain, 10);
    EXPECT_EQ(none.Display, 2);
    EXPECT_EQ(none.Film_Ratio, 2);
    EXPECT_EQ(none.Zoom_Window_Size, 1);
    EXPECT_TRUE(none.Zoom_Vertical_Axe);
    EXPECT_FALSE(none.Save_Film_Auto);

    writeAll(p, "[Tools]\r\nGain=5000\r\nPolarity=7\r\nZoom=1\r\n[Options]\r\nDisplay=5\r\n"
                "Film_Ratio=3\r\nZoom_Size=1\r\nZoom_Window_Size=0\r\nKill_Traces_Auto=2\r\n");
    const VoltrinSettings s = readSettings(p);
    EXPECT_EQ(s.Gain, 999);
    EXPECT_EQ(s.Polarity, std::nullopt);
    EXPECT_TRUE(s.Zoom);
    EXPECT_EQ(s.Display, 5);
    EXPECT_EQ(s.Film_Ratio, std::nullopt);
    EXPECT_EQ(s.Zoom_Size, 2);
    EXPECT_EQ(s.Zoom_Window_Size, 0);
    EXPECT_TRUE(s.Kill_Traces_Auto);
}

TEST(VoltrinSettingsFile, WrittenInTheProgramsOrder)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("VOLTRIN.INI"));
    VoltrinSettings s;
    s.Display = 1;
    s.Gain = 25;
    ASSERT_TRUE(writeSettings(p, s));
    EXPECT_EQ(readAll(p), QByteArray("[Tools]\r\nGain=25\r\nZoom=0\r\nLimited_Area=0\r\nPolarity=0\r\n"
                                     "[Options]\r\nDisplay=1\r\nFilm_Ratio=2\r\nSave_FBP_Auto=0\r\n"
                                     "Save_Film_Auto=0\r\nKill_Traces_Auto=0\r\nZoom_Window_Size=1\r\n"
                                     "Zoom_Size=2\r\nZoom_Vertical_Axe=1\r\n"));
    EXPECT_EQ(readSettings(p).Display, 1);
}
