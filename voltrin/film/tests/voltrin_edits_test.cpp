// Kill, invert and the two mute tools on display samples, raw blocks and the
// edit mask.

#include "voltrin/film/FilmEdits.h"
#include "voltrin/film/FilmSamples.h"
#include "voltrin/film/Seg2File.h"
#include "voltrin/film/tests/Seg2Builder.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace voltrin;
using voltrin_test::Seg2Builder;

namespace {

// A film of `traces` int16 traces of `samples` samples, value 100 * trace + j + 1.
PickingState film(int traces, int samples, int format = 1)
{
    Seg2Builder b;
    b.traces = traces;
    b.samples = quint32(samples);
    b.format = quint8(format);
    for (int t = 1; t <= traces; ++t) {
        QByteArray block(qsizetype(b.effectiveBlockSize()), '\0');
        for (int j = 0; j < samples; ++j) {
            const qint16 v = qint16((j % 2 ? -1 : 1) * (100 * t + j + 1));
            switch (format) {
            case 1: qToLittleEndian<qint16>(v, block.data() + 2 * j); break;
            case 2: qToLittleEndian<qint32>(v * 1000, block.data() + 4 * j); break;
            case 3:
                if (j / 4 * 10 + 9 < block.size())
                    qToLittleEndian<qint16>(v, block.data() + 10 * (j / 4) + 2 + 2 * (j % 4));
                break;
            case 4: qToLittleEndian<float>(v * 0.5f, block.data() + 4 * j); break;
            case 5: qToLittleEndian<double>(v * 0.25, block.data() + 8 * j); break;
            }
        }
        if (format == 3 && block.size() >= 10)
            block[0] = char(0x21);   // exponents of samples 2 and 3 of group 0
        b.blocks.push_back(block);
    }
    PickingState st;
    LoadResult r = readSeg2Film(b.build(), 0.001);
    EXPECT_TRUE(r.ok);
    st.film = r.film;
    NormaliseFilm(st.film, true, false);
    st.TraceSpacing = 10;
    st.TracesInView = traces;
    return st;
}

std::vector<qint16> zeros(int n) { return std::vector<qint16>(std::size_t(n), 0); }

} // namespace

TEST(VoltrinKill, KillUndoAndTheChangedMark)
{
    PickingState st = film(4, 6);
    const UndoCopy undo = takeUndoCopy(st.film);
    const auto before = st.film.DisplayTrace;
    killSelected(st);   // nothing selected: no sample changes, the film is changed
    EXPECT_EQ(st.film.DisplayTrace, before);
    EXPECT_FALSE(st.film.FilmUnchanged);
    st.TraceSelected[2] = true;
    killSelected(st);
    EXPECT_EQ(st.film.DisplayTrace[2], zeros(6));
    st.TraceSelected[4] = true;
    killSelected(st);
    EXPECT_EQ(st.film.DisplayTrace[4], zeros(6));
    EXPECT_EQ(st.film.DisplayTrace[1], before[1]);
    restoreUndoCopy(st.film, undo);
    EXPECT_EQ(st.film.DisplayTrace, before);
    // the undone kill is not carried into the raw block
    ApplyTraceEdits(st.film, 2);
    EXPECT_EQ(traceValues(st.film, 2)[0], 201);
}

TEST(VoltrinInvert, TwiceRestoresDisplayAndRawInEveryFormat)
{
    for (int format : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(format);
        PickingState st = film(2, 6, format);
        const auto display = st.film.DisplayTrace;
        const auto raw = st.film.RawTrace;
        const std::vector<double> values = traceValues(st.film, 1);
        st.TraceSelected[1] = true;
        invertSelected(st);
        EXPECT_FALSE(st.film.FilmUnchanged);
        const std::vector<double> inverted = traceValues(st.film, 1);
        for (std::size_t j = 0; j < values.size(); ++j) {
            EXPECT_EQ(inverted[j], -values[j]) << j;
            EXPECT_EQ(st.film.DisplayTrace[1][j], -display[1][j]);
        }
        EXPECT_EQ(st.film.RawTrace[2], raw[2]);
        invertSelected(st);
        EXPECT_EQ(st.film.DisplayTrace, display);
        EXPECT_EQ(st.film.RawTrace, raw);
    }
    // code 3: exponents stay, the incomplete last group is not negated in the raw block
    PickingState st = film(1, 6, 3);
    QByteArray& block = st.film.RawTrace[1];
    block.append(QByteArray(4, '\x05'));   // bytes past the whole groups
    const QByteArray before = block;
    invertTrace(st.film, 1);
    EXPECT_EQ(block[0], before[0]);
    EXPECT_EQ(block[1], before[1]);
    EXPECT_EQ(block.mid(10), before.mid(10));
    // the most negative integers wrap onto themselves
    PickingState m = film(1, 2, 1);
    qToLittleEndian<qint16>(-32768, m.film.RawTrace[1].data());
    m.film.DisplayTrace[1][0] = -32768;
    invertTrace(m.film, 1);
    EXPECT_EQ(qFromLittleEndian<qint16>(m.film.RawTrace[1].constData()), -32768);
    EXPECT_EQ(m.film.DisplayTrace[1][0], -32768);
}

TEST(VoltrinMuteY, WindowsKeepAndClipping)
{
    struct Case {
        const char* name;
        int column, top, bottom;
        bool keep;
        std::vector<int> zeroed;   // samples of the trace that become 0
        int trace;
    };
    const Case cases[] = {
        {"window", 10, 2, 4, false, {2, 3, 4}, 2},
        {"upward: nothing", 10, 4, 2, false, {}, 2},
        {"upward kept: everything", 10, 4, 2, true, {0, 1, 2, 3, 4, 5, 6, 7}, 2},
        {"keep", 10, 2, 5, true, {0, 1, 2, 5, 6, 7}, 2},
        {"below the film: clipped", 0, 6, 40, false, {6, 7}, 1},
        {"release above the film", 0, -5, -2, true, {0, 1, 2, 3, 4, 5, 6, 7}, 1},
        {"no rectangle yet: first trace in view", -1, 0, 0, false, {0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickingState st = film(3, 8);
        st.MuteYColumnX = c.column;
        st.MuteYTop = c.top;
        st.MuteYBottom = c.bottom;
        applyMuteY(st, c.keep);
        EXPECT_FALSE(st.film.FilmUnchanged);
        std::vector<int> zeroed;
        for (int j = 0; j < 8; ++j)
            if (st.film.DisplayTrace[c.trace][j] == 0)
                zeroed.push_back(j);
        EXPECT_EQ(zeroed, c.zeroed);
    }
    // rows count through the vertical scale and the scroll offset
    PickingState st = film(1, 40);
    st.VerticalScale = 2.5;
    st.FirstSample = 3;
    st.MuteYColumnX = 0;
    st.MuteYTop = 2;      // trunc(5) + 3 = 8
    st.MuteYBottom = 3;   // trunc(7.5) + 3 = 10
    const MuteYWindow w = muteYWindow(st);
    EXPECT_EQ(w.s1, 8);
    EXPECT_EQ(w.s2, 10);
}

TEST(VoltrinMutePoly, CloseBuildsTheCrossingTable)
{
    PickingState st = film(5, 100);
    st.PolyPointCount = 2;
    st.PolyPoint[1] = {5, 10};
    st.PolyPoint[2] = {25, 20};
    EXPECT_FALSE(closePolygon(st));   // fewer than three corners
    EXPECT_EQ(st.PolyPointCount, 2);

    // a triangle whose middle corner lies between its neighbours in x
    st.PolyPointCount = 3;
    st.PolyPoint[3] = {45, 10};
    st.ButtonHeld = true;
    PolyMarks marks;
    ASSERT_TRUE(closePolygon(st, &marks));
    EXPECT_FALSE(st.ButtonHeld);
    EXPECT_TRUE(st.PolyShown);
    EXPECT_EQ(st.PolyPointCount, 4);
    EXPECT_EQ(st.PolyPoint[4], QPoint(5, 10));
    EXPECT_EQ(st.PolyPoint[5], QPoint(25, 20));
    auto rows = [&](int c) {
        const PolyCrossing& e = st.PolyCrossings[c];
        return std::vector<int>(e.CrossingRows.begin() + 1, e.CrossingRows.begin() + std::max(e.CrossingCount, 1));
    };
    EXPECT_EQ(rows(0), (std::vector<int>{10, 10}));   // the first corner turns back: both stay
    EXPECT_EQ(rows(1), (std::vector<int>{10, 15}));   // 15 = halfway down the edge at x 15
    EXPECT_EQ(rows(2), (std::vector<int>{10, 20}));   // one of the two 20s removed
    EXPECT_EQ(rows(3), (std::vector<int>{10, 15}));
    EXPECT_EQ(rows(4), (std::vector<int>{10, 10}));
    EXPECT_EQ(marks.ticks.size(), 3u);
    EXPECT_EQ(marks.crossings.size(), 10u);

    // MUTE inside: between the pairs of crossings
    ASSERT_TRUE(applyMutePoly(st, false, 100));
    auto zeroedRows = [&](int t) {
        std::vector<int> z;
        for (int j = 0; j < 100; ++j)
            if (st.film.DisplayTrace[t][j] == 0)
                z.push_back(j);
        return z;
    };
    EXPECT_EQ(zeroedRows(1), (std::vector<int>{10}));   // a turning corner: the single sample
    EXPECT_EQ(zeroedRows(3).front(), 10);
    EXPECT_EQ(zeroedRows(3).back(), 20);
    EXPECT_EQ(zeroedRows(3).size(), 11u);
    EXPECT_TRUE(st.film.FilmUnchanged);   // MUTE does not mark the film
}

TEST(VoltrinMutePoly, KeepMutesOutsideAndRightOfTheView)
{
    PickingState st = film(6, 50);
    st.TracesInView = 3;   // columns 0..2 in view; traces 4..6 lie right of it
    st.PolyPointCount = 3;
    st.PolyPoint[1] = {5, 10};
    st.PolyPoint[2] = {15, 30};
    st.PolyPoint[3] = {5, 30};
    ASSERT_TRUE(closePolygon(st));
    st.ButtonHeld = true;
    EXPECT_FALSE(applyMutePoly(st, true, 50));   // a polygon being drawn: nothing
    st.ButtonHeld = false;
    ASSERT_TRUE(applyMutePoly(st, true, 50));
    auto kept = [&](int t) {
        std::vector<int> k;
        for (int j = 0; j < 50; ++j)
            if (st.film.DisplayTrace[t][j] != 0)
                k.push_back(j);
        return k;
    };
    // trace 1 keeps only the inside (its boundary rows muted), traces 3..6 are muted whole
    EXPECT_EQ(kept(1).front(), 11);
    EXPECT_EQ(kept(1).back(), 29);
    for (int t = 3; t <= 6; ++t)
        EXPECT_TRUE(kept(t).empty()) << t;
    EXPECT_EQ(st.PolyCrossings[2].CrossingCount, 1);   // set by Keep, stays
}

TEST(VoltrinMutePoly, CrowdedColumnsKeepTenCrossings)
{
    PickingState st = film(2, 200);
    // a zigzag across column 1 and back, 14 times
    int n = 0;
    for (int i = 0; i < 15; ++i)
        st.PolyPoint[++n] = {i % 2 ? 15 : 5, 10 * i};
    st.PolyPointCount = n;
    ASSERT_TRUE(closePolygon(st));
    EXPECT_EQ(st.PolyCrossings[1].CrossingCount, kMaxCrossings + 1);
    ASSERT_TRUE(applyMutePoly(st, true, 200));   // Keep still has its slot
    EXPECT_EQ(st.PolyCrossings[1].CrossingRows[kMaxCrossings + 1], 200 - 1);
    // the hundredth corner replaces the 99th (done by the mouse handler): CLOSE
    // with 99 corners puts the closing corner over the 99th
    PickingState full = film(1, 10);
    full.PolyPointCount = kMaxPolyPoints;
    for (int i = 1; i <= kMaxPolyPoints; ++i)
        full.PolyPoint[i] = {5, i};
    ASSERT_TRUE(closePolygon(full));
    EXPECT_EQ(full.PolyPointCount, kMaxPolyPoints);
    EXPECT_EQ(full.PolyPoint[kMaxPolyPoints], full.PolyPoint[1]);
    EXPECT_EQ(full.PolyPoint[kMaxPolyPoints + 1], full.PolyPoint[2]);
}
