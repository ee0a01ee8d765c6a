#include "glissor/viewer/Display.h"

#include "common/NumberText.h"
#include "common/ScanlineRaster.h"
#include "glissor/viewer/TraceFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace gls {

using suite::roundHalfEven;


// ---------------------------------------------------------------- colours

const std::array<WinColor, 17>& defaultColourSet()
{
    static const std::array<WinColor, 17> set = {
        0,        0xFFFBFB, 0xFDB3BA, 0xFC8793, 0xFA5F6F, 0xF9283E, 0xEB071E, 0x69030E, 0x740A01,
        0xFFFBFB, 0xFFFBFB, 0xB0B6E3, 0x6C73E3, 0x444BDB, 0x2831D5, 0x2831D5, 0x1E2499};
    return set;
}

namespace {
std::array<WinColor, 17> setOf(const int (&rgb)[16][3])
{
    std::array<WinColor, 17> s{};
    for (int i = 0; i < 16; ++i)
        s[i + 1] = winColor(rgb[i][0], rgb[i][1], rgb[i][2]);
    return s;
}
} // namespace

const std::array<WinColor, 17>& colourSet1()
{
    static const int rgb[16][3] = {{255, 0, 0},     {255, 36, 36},   {255, 73, 73},   {255, 109, 109},
                                   {255, 146, 146}, {255, 182, 182}, {255, 219, 219}, {255, 255, 255},
                                   {255, 255, 255}, {219, 219, 243}, {182, 182, 228}, {146, 146, 214},
                                   {109, 109, 201}, {73, 73, 187},   {36, 36, 174},   {0, 0, 160}};
    static const auto set = setOf(rgb);
    return set;
}

const std::array<WinColor, 17>& colourSet2()
{
    static const int rgb[16][3] = {{41, 41, 140},   {57, 57, 132},   {63, 63, 132},   {74, 74, 132},
                                   {90, 90, 123},   {98, 98, 123},   {107, 107, 123}, {123, 123, 115},
                                   {140, 140, 115}, {156, 156, 107}, {173, 173, 107}, {189, 189, 99},
                                   {206, 206, 99},  {214, 214, 99},  {222, 222, 90},  {239, 239, 90}};
    static const auto set = setOf(rgb);
    return set;
}

int colourClass(double v, double m)
{
    if (v == 0)
        return 9;
    if (v < 0) {
        const double a = -v;
        for (int j = 1; j <= 7; ++j)
            if (a < j * m / 8)
                return 9 - j;
        return 1;
    }
    for (int j = 1; j <= 7; ++j)
        if (v < j * m / 8)
            return 8 + j;
    return 16;
}

quint32 greyOfClass(int cls)
{
    // entries 8 .. 1: negative, weak to strong (8F .. FF); 9 .. 16: zero and
    // positive, weak to strong (7F .. 0F)
    const int g = cls <= 8 ? 0x7F + 0x10 * (9 - cls) : 0x7F - 0x10 * (cls - 9);
    return 0xFF000000u | (quint32(g) << 16) | (quint32(g) << 8) | quint32(g);
}

// ---------------------------------------------------------------- time scale

std::vector<TimeLabel> timeScaleLabels(int firstSample, int lastSample, int dt)
{
    std::vector<TimeLabel> out;
    if (dt == 0)
        return out;
    const double span = roundHalfEven((lastSample - firstSample) * double(dt) / 1000.0);
    for (int i = firstSample; i <= lastSample; ++i) {
        const int t = int(roundHalfEven(i * double(dt) / 1000.0));
        const QString text = (t >= 0 ? QStringLiteral(" ") : QString()) + QString::number(t);
        bool match;
        if (span > 1000)
            match = text.right(3) == QLatin1String("000") || text.right(3) == QLatin1String("500");
        else if (span > 100)
            match = text.right(2) == QLatin1String("00") || text.right(2) == QLatin1String("50");
        else
            match = text.right(1) == QLatin1String("0");
        if (!match)
            continue;
        out.push_back({i, t, text});
        i += 15;
    }
    return out;
}

void TraceDisplay::Draw_Time_Scale(QImage& echelle)
{
    echelle.fill(Qt::white);
    const int first = st_.First_Sample, last = st_.Last_Sample;
    const int dt = st_.Sample_Interval;
    if (dt == 0 || echelle.isNull())
        return;
    const double span_ms = roundHalfEven((last - first) * double(dt) / 1000.0);
    const QColor dot = span_ms > 1000 ? QColor(Qt::white) : QColor(0x80, 0x80, 0x80);
    const auto labels = timeScaleLabels(first, last, dt);
    if (labels.empty())
        return;
    QPainter p(&echelle);
    p.setRenderHint(QPainter::Antialiasing, false);
    const bool text = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (text) {
        QFont f = p.font();
        f.setPointSizeF(7);
        p.setFont(f);
    }
    const int textHeight = text ? p.fontMetrics().height() : 0;
    const int tickLeft = int(roundHalfEven(1 * echelle.width() / 10.0));
    const int tickRight = int(roundHalfEven(3 * echelle.width() / 10.0));
    int freeFrom = std::numeric_limits<int>::min();   // first row below the last label drawn
    for (const TimeLabel& l : labels) {
        const TimeLabelPlace at = timeLabelPlace(l.sample, first, last, echelle.height(), textHeight);
        p.setPen(Qt::black);
        p.drawLine(QPoint(tickLeft, at.tickY), QPoint(tickRight, at.tickY));
        if (at.textTop < freeFrom)
            continue;   // the text would cover the label above it: the tick alone
        const QPoint print(tickRight, at.textTop);
        p.setPen(dot);
        p.drawPoint(print);
        if (text) {
            p.setPen(Qt::black);
            p.drawText(QRect(print, QSize(echelle.width() - tickRight, textHeight)), Qt::AlignLeft | Qt::AlignTop,
                       l.text);
        }
        freeFrom = at.textTop + textHeight;
    }
}

TimeLabelPlace timeLabelPlace(int sample, int firstSample, int lastSample, int height, int textHeight)
{
    TimeLabelPlace at;
    if (height <= 0)
        return at;
    const double perSample = height / double(std::max(1, lastSample - firstSample));
    // the tick at its sample, the last one on the bottom row rather than below it
    at.tickY = std::clamp(int(roundHalfEven((sample - firstSample) * perSample)), 0, height - 1);
    // the text centred on its tick and kept whole inside the box
    at.textTop = std::clamp(at.tickY - textHeight / 2, 0, std::max(0, height - textHeight));
    return at;
}

void TraceDisplay::Draw_Time_Mark(QImage& ecran)
{
    st_.X_Left = 2000.0f * st_.Window_First_Trace;
    st_.X_Right = 2000.0f * (st_.Window_Last_Trace + 1.5f);
    if (ecran.isNull() || st_.Sample_Interval == 0)
        return;
    const double span = std::max(1, st_.Last_Sample - st_.First_Sample);
    st_.Samples_Per_Pixel = span / ecran.height();
    st_.Units_Per_Pixel_X = (st_.X_Right - st_.X_Left) / ecran.width();
    const double sample = 1000.0 * st_.Time_Mark / st_.Sample_Interval;
    suite::ScanlineRaster r(ecran);
    r.hline(rowOf(sample), 0, r.width() - 1, colours::red);
}

int TraceDisplay::rowOf(double sample) const
{
    return suite::pixelCoordinate((sample - st_.First_Sample) / st_.Samples_Per_Pixel, 1 << 20);
}

int amplitudeTimeLineStep(double intervalMs, int dt, int ns)
{
    if (!(intervalMs > 0) || dt == 0 || ns <= 0)
        return 0;
    double d = 1000.0 * intervalMs / dt;
    if (ns / d > 100)
        d = 20 * d;
    if (ns / d > 50)
        d = 10 * d;
    if (ns / d > 10)
        d = 2 * d;
    if (d > ns)
        d = ns / 10.0;
    const double r = roundHalfEven(d);
    return r >= 1 && r <= ns ? int(r) : 0;
}

// ---------------------------------------------------------------- shapes

void TraceDisplay::polygon(suite::ScanlineRaster& r, const std::vector<QPoint>& pts, quint32 pen,
                           quint32 brush)
{
    if (pts.empty())
        return;
    if (shapes_)
        shapes_->push_back({true, pts, pen, brush});
    r.polygon(pts.data(), int(pts.size()), pen, brush);
}

void TraceDisplay::polyline(suite::ScanlineRaster& r, const std::vector<QPoint>& pts, quint32 pen)
{
    if (pts.empty())
        return;
    if (shapes_)
        shapes_->push_back({false, pts, pen, 0});
    r.polyline(pts.data(), int(pts.size()), pen);
}

double TraceDisplay::referenceMaximum(const std::vector<float>& s, int mode) const
{
    const int ns = int(s.size());
    const int step = std::max(1, st_.Sample_Step);
    double m = 0;
    switch (mode) {
    case EqTrueAmplitude:
    case EqTrace:
        for (int j = 1; j <= ns; j += step)
            m = s[j - 1] > m ? s[j - 1] : m;
        break;
    case EqAverage:
        for (int j = 1; j <= ns; j += step)
            if (s[j - 1] / 2.0 > m)
                m = s[j - 1];
        break;
    case EqFirstQuarter:
        for (int j = 1; j <= ns / 4; j += step)
            m = s[j - 1] > m ? s[j - 1] : m;
        break;
    default:
        break;
    }
    return m;
}

// ---------------------------------------------------------------- Display_Traces

DisplayResult TraceDisplay::Display_Traces(const DisplayBoxes& boxes, QImage& ecran, QImage& echelle)
{
    DisplayResult res;
    Viewer_State& s = st_;
    if (s.Trace_Count == 0 || s.Samples_Per_Trace == 0 || s.SU_Path.isEmpty())
        return res;
    const int ns = s.Samples_Per_Trace;
    res.caption = kViewerTitle + QStringLiteral(": ") + s.SU_Path + QStringLiteral("  ")
                  + QFileInfo(s.SU_Path).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    // the time window: sample k is the file's k-th sample, 1 .. ns
    if (s.First_Sample == s.Last_Sample)
        s.Last_Sample = ns;
    if (s.First_Sample > s.Last_Sample)
        std::swap(s.First_Sample, s.Last_Sample);
    s.First_Sample = std::clamp(s.First_Sample, 1, ns);
    s.Last_Sample = std::clamp(s.Last_Sample, 1, ns);

    // windows in the file, with the trace window as it stood
    const qint64 before = s.Window_Last_Trace - s.Window_First_Trace + 1;
    const double windows = before >= 1 ? roundHalfEven(double(s.Trace_Count) / double(before)) : 0;

    auto boxNumber = [](const QString& t) {
        const double v = roundHalfEven(suite::readNumber(t));
        return qint64(std::clamp(v, -9.0e15, 9.0e15));
    };
    s.Window_First_Trace = boxNumber(boxes.Text1);
    s.Window_Last_Trace = boxNumber(boxes.Text3);
    if (s.Window_First_Trace == s.Window_Last_Trace) {
        s.Window_Last_Trace = s.Trace_Count;
        if (s.Window_Last_Trace > s.Window_First_Trace + 100)
            s.Window_Last_Trace = s.Window_First_Trace + 100;
    }
    if (s.Window_First_Trace == 1 && s.Window_Last_Trace == 0)
        s.Window_Last_Trace = s.Traces_Per_Record;
    const qint64 traces = s.Window_Last_Trace - s.Window_First_Trace + 1;
    if (traces < 1 || ecran.isNull())
        return res;   // an empty trace window draws nothing

    const int height = std::max(1, ecran.height());
    const int width = std::max(1, ecran.width());
    const int span = s.Last_Sample - s.First_Sample;
    s.Sample_Step = std::max(1, span / height);
    if (s.Display_Mode == ModeWiggleArea || s.Display_Mode == ModePositiveOnly || s.Display_Mode == ModeWiggle)
        s.Trace_Step = traces / width + 1;
    if (s.Trace_Step < 1)
        s.Trace_Step = 1;
    if (s.Amplitude_Factor == 0) {
        s.Amplitude_Factor = 1;
        res.Text4 = QStringLiteral(" 1");
    }
    if (s.Normalisation == 0)
        s.Normalisation = 1;
    if (s.Polarity == 0)
        s.Polarity = 1;
    s.Row_Width = span > 0 ? height / span + 1 : height;

    TraceFile file;
    file.open(s.SU_Path, ns, s.Trace_Count);
    if (auto f = file.int32At(s.Window_First_Trace, 8))
        s.Window_FLDR = *f;
    if (auto dt = file.int16At(s.Window_First_Trace, 116))
        s.Sample_Interval = *dt;
    res.Text6 = QStringLiteral("fldr=") + suite::signedNumberText(s.Window_FLDR) + QStringLiteral("/")
                + suite::signedNumberText(windows);

    if (s.Display_Mode == ModeAmplitudeColor || s.Display_Mode == ModeAmplitudeGrey
        || s.Display_Mode == ModeAmplitudeColorWiggle) {
        Draw_Amplitude_Rows(ecran, file);
        res.text7Shown = true;
    } else {
        Draw_Wiggle_Traces(ecran, file);
    }
    file.close();

    res.scrollVisible = !(s.First_Sample == 1 && s.Last_Sample == ns);
    res.scrollMin = 1;
    res.scrollMax = ns;
    res.scrollStep = std::max(1, int(roundHalfEven(ns / 10.0)));

    Draw_Time_Scale(echelle);
    if (s.Time_Mark != 0)
        Draw_Time_Mark(ecran);

    suite::ScanlineRaster r(ecran);
    r.line(QPoint(0, 0), QPoint(r.width() - 1, 0), colours::white, 3);

    res.ecranScale = QRectF(QPointF(s.X_Left, s.First_Sample), QPointF(s.X_Right, s.Last_Sample));
    res.echelleScale = QRectF(QPointF(0, s.First_Sample), QPointF(10, s.Last_Sample));
    res.drawn = true;
    return res;
}

} // namespace gls
