// The amplitude colour and grey displays (modes 3, 4 and 7): one row per drawn
// sample, coloured by the amplitude class of the sample.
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

void TraceDisplay::Draw_Amplitude_Rows(QImage& ecran, TraceFile& file)
{
    Viewer_State& s = st_;
    const int ns = s.Samples_Per_Trace;
    const int mode = s.Display_Mode;
    suite::ScanlineRaster r(ecran);
    const int W = r.width(), H = r.height();
    s.Trace_Bytes = 240 + 4 * qint64(ns);
    // a colour mode without a loaded set takes the default set
    if ((mode == ModeAmplitudeColor || mode == ModeAmplitudeColorWiggle) && s.Color_Set[6] < 1000)
        s.Color_Set = defaultColourSet();
    const qint64 first = s.Window_First_Trace, last = s.Window_Last_Trace;
    s.Window_Width = 2000.0 * double(last - first + 1);
    s.X_Left = float(2000.0 * double(first));
    s.X_Right = float(2000.0 * (double(last) + 1));
    r.fill(white);
    s.Samples_Per_Pixel = double(std::max(1, s.Last_Sample - s.First_Sample)) / H;
    s.Units_Per_Pixel_X = s.Window_Width / W;
    const double upp = s.Units_Per_Pixel_X, spp = s.Samples_Per_Pixel;
    if (s.Normalisation == 0)
        s.Normalisation = 1;

    std::array<QRgb, 17> classColour{};
    for (int c = 1; c <= 16; ++c)
        classColour[c] = mode == ModeAmplitudeGrey ? greyOfClass(c) : winToRgb(s.Color_Set[c]);

    auto px = [W](double v) { return suite::pixelCoordinate(v, W); };   // NaN-safe, pulled in from far away
    const qint64 step = std::max<qint64>(1, s.Trace_Step);
    const int sstep = std::max(1, s.Sample_Step);
    const int rowWidth = std::max(1, s.Row_Width);
    const int before = (rowWidth - 1) / 2;
    auto& wig = s.Area_Points;
    if (mode == ModeAmplitudeColorWiggle)
        wig.reserve(std::size_t(s.Last_Sample - s.First_Sample) / sstep + 2);
    QByteArray header;
    for (qint64 i = first; i <= last; i += step) {
        const bool inFile = i >= 1 && i <= s.Trace_Count;
        const double xr = 2000.0 * double(i - first) + 1000.0;
        const int left = px((xr - 1200.0 * double(step)) / upp);
        const int right = px((xr + 1200.0 * double(step)) / upp);
        s.Trace_X = float(2000.0 * double(i) + 1001.0);
        if (!inFile) {
            // outside the file: rows of the zero class over the whole run at once
            qint64 runEnd = i < 1 ? std::min<qint64>(last, 0) : last;
            runEnd = i + (runEnd - i) / step * step;
            const int runRight = px((2000.0 * double(runEnd - first) + 1000.0 + 1200.0 * double(step)) / upp);
            for (int y = 0; y < H; ++y)
                r.hline(y, left, runRight, classColour[9]);
            i = runEnd;
            continue;
        }
        s.Trace_Offset = (i - 1) * s.Trace_Bytes;
        file.trace(i, header, s.Trace_Samples);
        const std::vector<float>& smp = s.Trace_Samples;

        // reference maximum; 0 counts as 1
        if (s.Equalisation_Mode == EqTrace) {
            s.Max_Amplitude = 0;
            for (int j = 1; j <= ns - 1; j += 3)
                s.Max_Amplitude = smp[std::size_t(j - 1)] > s.Max_Amplitude ? smp[std::size_t(j - 1)] : s.Max_Amplitude;
        } else if (s.Equalisation_Mode == EqTrueAmplitude) {
            if (i == first)
                s.Max_Amplitude = float(referenceMaximum(smp, EqTrueAmplitude));
        } else {
            s.Max_Amplitude = float(referenceMaximum(smp, s.Equalisation_Mode));
        }
        if (s.Max_Amplitude == 0)
            s.Max_Amplitude = 1;
        s.Normalisation = 1000.0f / s.Max_Amplitude;
        const double m = s.Max_Amplitude;

        const qint16 trid = qFromLittleEndian<qint16>(header.constData() + 28);
        if (trid == 2) {
            const int x = px((s.Trace_X - s.X_Left) / upp);
            r.line(QPoint(x, rowOf(1)), QPoint(x, rowOf(s.Last_Sample)), red);
            continue;
        }
        const qint16 tstat = qFromLittleEndian<qint16>(header.constData() + 102);
        r.setPixel(px((s.Trace_X - s.X_Left) / upp), rowOf(1), black);
        const int ts = s.Sample_Interval != 0 ? int(suite::roundHalfEven(tstat / (s.Sample_Interval / 1000.0))) : 0;
        const double gain = s.Amplitude_Factor * s.Polarity;
        const double norm = s.Normalisation;
        wig.clear();
        for (int k = s.First_Sample; k <= s.Last_Sample; k += sstep) {
            const int y = px((k - s.First_Sample) / spp);
            double v = smp[std::size_t(k - 1)] * gain;
            if (!std::isfinite(v))
                v = 0;
            if (mode == ModeAmplitudeColorWiggle)
                wig.push_back(QPoint(px((v * norm + xr) / upp), px((k - s.First_Sample) / spp - 1)));
            QRgb c = classColour[colourClass(v, m)];
            if (tstat > 0 && ts > k)
                c = staticRows;
            for (int w = 0; w < rowWidth; ++w)
                r.hline(y - before + w, left, right, c);
        }
        s.Sample_Position = float(s.Last_Sample);
        if (mode == ModeAmplitudeColorWiggle)
            polyline(r, wig, black);
    }
    wig.clear();
    wig.shrink_to_fit();

    // time lines
    const int d = amplitudeTimeLineStep(s.Time_Line_Interval, s.Sample_Interval, ns);
    if (d >= 1)
        for (int y = d; y <= ns; y += d)
            if (y >= s.First_Sample - d && y <= s.Last_Sample + d)
                r.hline(rowOf(y), 0, W - 1, timeLine);
}

} // namespace gls
