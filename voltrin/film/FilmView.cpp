#include "voltrin/film/FilmView.h"

#include "common/NumberText.h"

#include <algorithm>
#include <cmath>

namespace voltrin {

int columnCentre(int k, int spacing)
{
    return int(suite::roundHalfEven((k - 0.5) * spacing));
}

int traceAtX(const PickingState& st, int x)
{
    return x / std::max(st.TraceSpacing, 1) + st.FirstTrace;
}

int columnLeft(const PickingState& st, int x)
{
    const int s = std::max(st.TraceSpacing, 1);
    return s * (x / s);
}

int pointSample(const PickingState& st, int i, bool fit)
{
    const double s = fit ? std::trunc(st.VerticalScale * i)
                         : double(i) * st.SampleStep + st.FirstSample;
    if (s < 0 || s >= st.film.SampleCount)
        return -1;
    return int(s);
}

double rowTime(const PickingState& st, int y)
{
    return st.MsPerPixel * (st.FirstSample + y);
}

QString rowTimeText(const PickingState& st, int y)
{
    return suite::fixedText(rowTime(st, y), 1);
}

std::optional<int> pickRow(const PickingState& st, int trace, int height)
{
    if (trace < 1 || trace > kTraceSlots || st.MsPerPixel == 0)
        return std::nullopt;
    const double r = suite::roundHalfEven(double(st.Pick[trace]) / st.MsPerPixel);
    if (st.FirstSample + 1 < r && r < st.FirstSample + height)
        return int(r) - st.FirstSample;
    return std::nullopt;
}

int rowSampleIndex(const PickingState& st, int y)
{
    return int(suite::roundHalfEven(st.VerticalScale * y + st.FirstSample));
}

void previousTraces(PickingState& st)
{
    st.FirstTrace = st.FirstTrace - st.TracesInView > 0 ? st.FirstTrace - st.TracesInView : 1;
}

void nextTraces(PickingState& st)
{
    const int n = st.film.TraceCount;
    if (st.FirstTrace + 2 * st.TracesInView <= n + 1)
        st.FirstTrace += st.TracesInView;
    else
        st.FirstTrace = std::max(n - st.TracesInView + 1, 1);
}

std::optional<int> parseRange(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 2)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int v = t.toInt();
    if (v < 1)
        return std::nullopt;
    return v;
}

void setRange(PickingState& st, int range)
{
    const int n = st.film.TraceCount;
    st.TracesInView = std::clamp(range, 1, std::max(std::min(n, kMaxTraces), 1));
    if (st.FirstTrace + st.TracesInView > n)
        st.FirstTrace = std::max(n - st.TracesInView + 1, 1);
}

int spacingFor(int availableWidth, int tracesInView)
{
    return std::max(availableWidth / std::max(tracesInView, 1), 1);
}

int tracesInViewAfterLoad(const PickingState& st, int traceCount, bool keepRange)
{
    const int all = std::min(traceCount, kMaxTraces);
    if (!keepRange)
        return all;
    if (traceCount < st.TracesInView || st.TracesInView == 10)
        return all;
    return st.TracesInView;
}

int scrollFirstSample(int sampleCount, int height, int position, int range)
{
    if (range <= 0)
        return 0;
    const double v = suite::roundHalfEven(double(sampleCount - 1 - height) * position / range);
    return std::max(int(v), 0);
}

void updateMsPerPixel(PickingState& st)
{
    st.MsPerPixel = st.film.SampleInterval * 1000.0 * st.VerticalScale;
}

void applyDisplayMode(PickingState& st, DisplayMode mode, int height)
{
    switch (mode) {
    case DisplayMode::OneOfOne:
    case DisplayMode::OneOfTwo:
        st.VerticalScale = 1.0;
        st.SampleStep = mode == DisplayMode::OneOfOne ? 1 : 2;
        break;
    case DisplayMode::FitInWindow:
        st.SampleStep = 1;
        st.VerticalScale = height > 0 ? double(st.film.SampleCount - 1) / height : 1.0;
        st.FirstSample = 0;
        break;
    }
    updateMsPerPixel(st);
}

} // namespace voltrin
