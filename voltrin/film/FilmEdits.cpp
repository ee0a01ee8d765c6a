#include "voltrin/film/FilmEdits.h"

#include "common/NumberText.h"
#include "voltrin/film/FilmSamples.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace voltrin {

UndoCopy takeUndoCopy(const Seg2Film& film)
{
    UndoCopy c;
    c.display = film.DisplayTrace;
    c.mask = film.EditMask;
    return c;
}

void restoreUndoCopy(Seg2Film& film, const UndoCopy& copy)
{
    if (copy.empty())
        return;
    film.DisplayTrace = copy.display;
    film.EditMask = copy.mask;
}

void zeroSamples(Seg2Film& film, int trace, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, film.SampleCount - 1);
    for (int j = first; j <= last; ++j)
        zeroDisplaySample(film, trace, j);
}

void killSelected(PickingState& st)
{
    st.film.FilmUnchanged = false;
    for (int k = 1; k <= st.film.TraceCount; ++k)
        if (st.TraceSelected[k])
            zeroSamples(st.film, k, 0, st.film.SampleCount - 1);
}

namespace {

template <class T>
void negateEach(char* b, qsizetype count)
{
    for (qsizetype j = 0; j < count; ++j) {
        const T v = qFromLittleEndian<T>(b + j * qsizetype(sizeof(T)));
        // two's complement: the most negative value stays as it is
        qToLittleEndian<T>(T(0u - std::make_unsigned_t<T>(v)), b + j * qsizetype(sizeof(T)));
    }
}

} // namespace

void invertTrace(Seg2Film& film, int trace)
{
    if (trace < 1 || trace > film.TraceCount)
        return;
    for (qint16& v : film.DisplayTrace[trace])
        v = qint16(-int(v));
    QByteArray& block = film.RawTrace[trace];
    const int n = film.SampleCount;
    if (block.size() < Seg2Film::sampleBytes(film.DataFormat, n))
        return;
    char* b = block.data();
    switch (film.DataFormat) {
    case 1: negateEach<qint16>(b, n); break;
    case 2: negateEach<qint32>(b, n); break;
    case 3:
        for (int g = 0; g < n / 4; ++g)
            negateEach<qint16>(b + 10 * qsizetype(g) + 2, 4);
        break;
    case 4:
        for (int j = 0; j < n; ++j)
            b[4 * qsizetype(j) + 3] = char(uchar(b[4 * qsizetype(j) + 3]) ^ 0x80);
        break;
    case 5:
        for (int j = 0; j < n; ++j)
            b[8 * qsizetype(j) + 7] = char(uchar(b[8 * qsizetype(j) + 7]) ^ 0x80);
        break;
    default:
        break;
    }
}

void invertSelected(PickingState& st)
{
    st.film.FilmUnchanged = false;
    for (int k = 1; k <= st.film.TraceCount; ++k)
        if (st.TraceSelected[k])
            invertTrace(st.film, k);
}

// ------------------------------------------------------------------ Mute Y

MuteYWindow muteYWindow(const PickingState& st)
{
    MuteYWindow w;
    // integer division toward zero: no rectangle yet (-1) names the first trace in view
    w.trace = st.MuteYColumnX / std::max(st.TraceSpacing, 1) + st.FirstTrace;
    w.s1 = int(std::trunc(st.VerticalScale * st.MuteYTop)) + st.FirstSample;
    w.s2 = int(std::trunc(st.VerticalScale * st.MuteYBottom)) + st.FirstSample;
    return w;
}

void applyMuteY(PickingState& st, bool keep)
{
    st.film.FilmUnchanged = false;
    const MuteYWindow w = muteYWindow(st);
    if (w.trace < 1 || w.trace > st.film.TraceCount)
        return;
    const int n = st.film.SampleCount;
    if (!keep) {
        if (w.s2 >= w.s1)
            zeroSamples(st.film, w.trace, w.s1, w.s2);
        return;
    }
    if (w.s1 >= 0)
        zeroSamples(st.film, w.trace, 0, w.s1);
    if (w.s2 <= n - 1)
        zeroSamples(st.film, w.trace, w.s2, n - 1);
}

// ------------------------------------------------------------------ Mute Poly

namespace {

void insertCrossing(PolyCrossing& e, int y)
{
    if (e.CrossingCount == 0) {
        e.CrossingRows[1] = y;
        e.CrossingCount = 2;
        return;
    }
    if (e.CrossingCount - 1 >= kMaxCrossings)
        return;   // the table is full: further crossings are ignored
    int m = 1;
    while (m < e.CrossingCount && e.CrossingRows[m] <= y)
        ++m;
    for (int k = e.CrossingCount; k > m; --k)
        e.CrossingRows[k] = e.CrossingRows[k - 1];
    e.CrossingRows[m] = y;
    ++e.CrossingCount;
}

void removeCrossing(PolyCrossing& e, int y)
{
    for (int m = 1; m < e.CrossingCount; ++m) {
        if (e.CrossingRows[m] != y)
            continue;
        for (int k = m; k < e.CrossingCount - 1; ++k)
            e.CrossingRows[k] = e.CrossingRows[k + 1];
        e.CrossingRows[e.CrossingCount - 1] = 0;
        --e.CrossingCount;
        return;
    }
}

} // namespace

std::vector<QLine> crossingMarks(const PickingState& st)
{
    std::vector<QLine> out;
    const int s = st.TraceSpacing;
    for (int k = 1; k <= std::min(st.film.TraceCount, kTraceSlots); ++k) {
        const PolyCrossing& e = st.PolyCrossings[k - 1];
        for (int m = 1; m < e.CrossingCount; ++m)
            out.emplace_back((k - 1) * s, e.CrossingRows[m], k * s, e.CrossingRows[m]);
    }
    return out;
}

std::vector<QLine> polygonOutline(const PickingState& st)
{
    std::vector<QLine> out;
    for (int k = 2; k <= st.PolyPointCount; ++k)
        out.emplace_back(st.PolyPoint[k - 1], st.PolyPoint[k]);
    return out;
}

bool closePolygon(PickingState& st, PolyMarks* marks)
{
    if (st.PolyPointCount < 3)
        return false;
    if (st.PolyPointCount < kMaxPolyPoints)
        ++st.PolyPointCount;
    st.ButtonHeld = false;
    const int n = st.PolyPointCount;
    st.PolyPoint[n] = st.PolyPoint[1];
    st.PolyPoint[n + 1] = st.PolyPoint[2];
    st.PolyCrossings.fill(PolyCrossing());
    const int s = std::max(st.TraceSpacing, 1);

    for (int k = 2; k <= n; ++k) {
        const QPoint a = st.PolyPoint[k - 1];
        const QPoint b = st.PolyPoint[k];
        if (a.x() == b.x())
            continue;
        const double slope = double(b.y() - a.y()) / double(b.x() - a.x());
        for (int c = std::min(a.x(), b.x()) / s; c <= std::max(a.x(), b.x()) / s; ++c) {
            if (c < 0 || c >= kTraceSlots)
                continue;
            const int xc = c * s + s / 2;
            const int y = int(suite::roundHalfEven((xc - a.x()) * slope + a.y()));
            insertCrossing(st.PolyCrossings[c], y);
        }
    }
    for (int k = 2; k <= n; ++k) {
        const QPoint p = st.PolyPoint[k];
        const QPoint prev = st.PolyPoint[k - 1];
        const QPoint next = st.PolyPoint[k + 1];
        if (marks)
            marks->ticks.emplace_back(p.x() - s / 2, p.y(), p.x() + s / 2, p.y());
        // the outline passes through the corner's column: its two equal crossings count once
        const bool between = (prev.x() < p.x() && p.x() < next.x()) || (next.x() < p.x() && p.x() < prev.x());
        const int c = p.x() / s;
        if (between && c >= 0 && c < kTraceSlots)
            removeCrossing(st.PolyCrossings[c], p.y());
    }
    if (marks)
        marks->crossings = crossingMarks(st);
    st.PolyShown = true;
    return true;
}

bool applyMutePoly(PickingState& st, bool keep, int imageHeight)
{
    if (st.ButtonHeld || !st.PolyShown)
        return false;
    const int n = st.film.SampleCount;
    const int bottom = st.VerticalScale == 1.0 ? n - 1 - st.FirstSample : imageHeight;
    auto r = [&](const PolyCrossing& e, int m) { return int(std::trunc(st.VerticalScale * e.CrossingRows[m])); };
    for (int c = 0; c < kTraceSlots && st.FirstTrace + c <= st.film.TraceCount; ++c) {
        const int t = st.FirstTrace + c;
        PolyCrossing& e = st.PolyCrossings[c];
        if (!keep) {
            for (int j = 1; 2 * j < kCrossingSlots && j <= e.CrossingCount / 2; ++j)
                if (r(e, 2 * j) >= r(e, 2 * j - 1))
                    zeroSamples(st.film, t, st.FirstSample + r(e, 2 * j - 1), st.FirstSample + r(e, 2 * j));
            continue;
        }
        if (e.CrossingCount == 0)
            e.CrossingCount = 1;
        e.CrossingRows[e.CrossingCount] = bottom;   // stays in the table
        for (int j = 0; 2 * j + 1 < kCrossingSlots && j <= e.CrossingCount / 2; ++j)
            if (r(e, 2 * j + 1) >= r(e, 2 * j))
                zeroSamples(st.film, t, st.FirstSample + r(e, 2 * j), st.FirstSample + r(e, 2 * j + 1));
    }
    return true;
}

} // namespace voltrin
