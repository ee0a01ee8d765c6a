// The wiggle, area and colour-lobe displays (modes 0, 2, 5, 6, 8, 10).
#include "common/NumberText.h"
#include "common/ScanlineRaster.h"
#include "glissor/viewer/Display.h"
#include "glissor/viewer/TraceFile.h"

#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>

namespace gls {

namespace {
using namespace colours;
} // namespace


void TraceDisplay::Draw_Wiggle_Traces(QImage& ecran, TraceFile& file)
{
    Viewer_State& s = st_;
    const int ns = s.Samples_Per_Trace;
    suite::ScanlineRaster r(ecran);
    const int W = r.width(), H = r.height();
    s.Trace_Bytes = 240 + 4 * qint64(ns);
    const qint64 first = s.Window_First_Trace, last = s.Window_Last_Trace;
    s.Window_Width = 2000.0 * double(last - first + 1);
    s.X_Left = float(2000.0 * double(first));
    s.X_Right = float(2000.0 * (double(last) + 1.5));
    r.fill(white);
    s.Samples_Per_Pixel = double(std::max(1, s.Last_Sample - s.First_Sample)) / H;
    s.Units_Per_Pixel_X = (2000.0 * (double(last) + 1.5) - 2000.0 * double(first)) / W;
    const double upp = s.Units_Per_Pixel_X, spp = s.Samples_Per_Pixel;

    // 50 ms time lines
    s.Time_Line_Interval = 50;
    if (s.Sample_Interval != 0) {
        const double d = 1000.0 * 50 / s.Sample_Interval;
        const int step = int(suite::roundHalfEven(d));
        if (d > 0 && d < 2000 && step >= 1) {
            const int from = std::max(step, (s.First_Sample / step) * step);
            for (int y = from; y <= std::min(ns, s.Last_Sample + step); y += step)
                r.hline(rowOf(y), 0, W - 1, timeLine);
        }
    }

    const auto trid1 = file.int16At(1, 28);
    if (trid1 && *trid1 > 2)
        s.Display_Mode = ModeInternal;
    const int mode = s.Display_Mode;
    if (mode == ModeBlackWhiteNegative)
        r.fill(black);

    QRgb line = black, lobe = black;
    if (mode == ModeBlackWhiteNegative)
        line = lobe = white;
    if (trid1 && *trid1 == 2
        && (mode == ModeWiggleArea || mode == ModePositiveOnly || mode == ModeBlackWhiteNegative))
        line = lobe = grey;
    const QRgb positive = winToRgb(s.Positive_Color), negative = winToRgb(s.Negative_Color);

    const bool lobes = mode == ModeWiggleArea || mode == ModePositiveOnly || mode == ModeBlackWhiteNegative;
    const bool withLine = mode == ModeWiggleArea || mode == ModeBlackWhiteNegative;
    const bool wiggle = mode == ModeWiggle || mode == ModeInternal;
    const bool colour = mode == ModeColor;

    auto& area = s.Area_Points;
    auto& lines = s.Line_Points;
    auto& neg = s.Negative_Points;
    const std::size_t perTrace = std::size_t(std::max(0, s.Last_Sample - s.First_Sample)) / std::max(1, s.Sample_Step) + 4;
    area.reserve(perTrace);
    lines.reserve(withLine ? perTrace : 0);
    neg.reserve(colour ? perTrace : 0);

    auto px = [W](double v) { return suite::pixelCoordinate(v, W); };   // NaN-safe, pulled in from far away

    double p = 0;   // previous scaled value (none counts as 0)
    int f = 0;      // lobe flag
    QByteArray header;
    std::vector<std::pair<qint64, qint16>> picks;   // trace, first-break word
    picks.reserve(std::size_t(std::clamp<qint64>(last - first + 1, 0, 1 << 20)));
    int lastFlatColumn = INT_MIN;
    for (qint64 i = first; i <= last; ++i) {
        const double xr = 2000.0 * double(i - first) + 1000.0;
        const int z = px(xr / upp);
        area.clear();
        lines.clear();
        neg.clear();
        if (i < 1 || i > s.Trace_Count) {
            // outside the file: flat traces, their zero lines only; a run
            // denser than the pixels fills every column it covers at once
            const qint64 runEnd = i < 1 ? std::min<qint64>(last, 0) : last;
            if (p > 0 && (lobes || colour))
                f = 0;
            if (p < 0 && colour)
                f = 1;
            p = 0;
            if (withLine || wiggle) {
                const int y1 = px(1.0), y2 = px(double(s.Last_Sample - s.First_Sample) / spp + 1);
                const int zEnd = px((2000.0 * double(runEnd - first) + 1000.0) / upp);
                if (runEnd - i + 1 > W) {
                    for (int x = std::max(z, 0); x <= std::min(zEnd, W - 1); ++x)
                        r.line(QPoint(x, y1), QPoint(x, y2), line);
                } else {
                    for (qint64 j = i; j <= runEnd; ++j) {
                        const int zj = px((2000.0 * double(j - first) + 1000.0) / upp);
                        if (zj != lastFlatColumn)
                            r.line(QPoint(zj, y1), QPoint(zj, y2), line);
                        lastFlatColumn = zj;
                    }
                }
            }
            i = runEnd;
            continue;
        }
        s.Trace_Offset = (i - 1) * s.Trace_Bytes;
        file.trace(i, header, s.Trace_Samples);
        picks.emplace_back(i, qFromLittleEndian<qint16>(header.constData() + 222));
        const std::vector<float>& smp = s.Trace_Samples;

        // normalisation
        switch (s.Equalisation_Mode) {
        case EqTrace:
        case EqAverage:
        case EqFirstQuarter:
            s.Max_Amplitude = float(referenceMaximum(smp, s.Equalisation_Mode));
            if (s.Max_Amplitude != 0)
                s.Normalisation = 1000.0f / s.Max_Amplitude;
            break;
        case EqTrueAmplitude:
            if (i == first) {
                s.Max_Amplitude = float(referenceMaximum(smp, EqTrueAmplitude));
                if (s.Max_Amplitude != 0)
                    s.Normalisation = 1000.0f / s.Max_Amplitude + 0.00001f;
            }
            break;
        default:
            s.Normalisation = 1;
            break;
        }
        s.Trace_X = float(2000.0 * double(i) + 1001.0);
        const double g = s.Polarity * double(s.Normalisation) * s.Amplitude_Factor;

        for (int k = s.First_Sample; k <= s.Last_Sample; k += s.Sample_Step) {
            s.Sample_Position = float(k);
            double v = g * smp[std::size_t(k - 1)];
            if (!std::isfinite(v))
                v = 0;
            if (s.Clip_On == 1 && std::fabs(v) > 1000)
                v = v > 0 ? 1000 : -1000;
            const QPoint xy(px((v + xr) / upp), px((k - s.First_Sample) / spp + 1));
            const QPoint zy(z, xy.y());
            if (lobes) {
                if (k == s.First_Sample && v > 0)
                    area.push_back(zy);
                if (p <= 0 && v > 0) {
                    area.push_back(zy);
                    f = 1;
                }
                if (v > 0 && f == 1)
                    area.push_back(xy);
                if (p > 0 && v <= 0) {
                    area.push_back(zy);
                    f = 0;
                    polygon(r, area, lobe, lobe);
                    area.clear();
                }
                if (withLine)
                    lines.push_back(xy);
            } else if (colour) {
                if (k == s.First_Sample) {
                    if (v > 0)
                        area.push_back(zy);
                    if (v < 0)
                        neg.push_back(zy);
                }
                if (p <= 0 && v > 0) {
                    area.push_back(zy);
                    f = 1;
                }
                if (v >= 0 && f == 1)
                    area.push_back(xy);
                if (v <= 0 && f == 0)
                    neg.push_back(xy);
                if (p > 0 && v <= 0) {
                    neg.push_back(zy);
                    area.push_back(zy);
                    polygon(r, area, positive, positive);
                    area.clear();
                    f = 0;
                }
                if (p < 0 && v >= 0) {
                    neg.push_back(zy);
                    polygon(r, neg, negative, negative);
                    neg.clear();
                    f = 1;
                }
            } else if (wiggle) {
                area.push_back(xy);
            }
            p = v;
            s.Sample_Value = float(v);
        }
        if (wiggle) {
            polyline(r, area, black);
        } else {
            area.push_back(QPoint(z, 0));   // closes nothing: an open lobe is not filled
            if (withLine)
                polyline(r, lines, line);
        }
    }
    area.clear();
    lines.clear();
    neg.clear();
    area.shrink_to_fit();
    lines.shrink_to_fit();
    neg.shrink_to_fit();

    // pick marks, last
    if (s.Sample_Interval != 0) {
        int lastRow = INT_MIN, lastX = INT_MIN;
        for (const auto& [i, w] : picks) {
            const double sample = suite::roundHalfEven((w / 10.0) / (s.Sample_Interval / 1000.0));
            const double left = 2000.0 * double(i) - s.X_Left;
            const int x1 = px(left / upp), x2 = px((left + 2000.0) / upp), y = rowOf(sample);
            if (!(x1 == lastX && y == lastRow))
                r.hline(y, x1, x2, red);
            lastX = x1;
            lastRow = y;
        }
    }
}

} // namespace gls
