#include "conversion/exchange/Wiggle.h"

#include "common/NumberText.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace conv {

double WiggleFrame::unitsPerPixelX() const
{
    return width > 0 ? 20.0 * channels / width : 1.0;
}

double WiggleFrame::unitsPerPixelY() const
{
    const double down = ns > 1 ? ns - 1 : 1;
    return height > 0 ? down / height : 1.0;
}

QPoint WiggleFrame::pixel(double u, double v) const
{
    const double ux = unitsPerPixelX();
    const double uy = unitsPerPixelY();
    auto clamp = [](double p) { return std::isnan(p) ? 0 : int(std::lround(std::clamp(p, -1e9, 1e9))); };
    return QPoint(ux > 0 ? clamp(u / ux) : 0, uy > 0 ? clamp(v / uy) : 0);
}

WiggleTrace wiggleTrace(const std::vector<float>& samples, int i, const WiggleFrame& frame, double scale,
                        WiggleCarry& carry)
{
    WiggleTrace t;
    const double gain = std::isfinite(scale) ? scale : 0.0;   // refused like a bad number: flat
    double maximum = 0;
    for (float s : samples)
        if (std::isfinite(s))
            maximum = std::max(maximum, double(s));
    if (maximum != 0)
        carry.normalisation = 10.0 / maximum;
    const double zero = 20.0 * i - 10.0;
    const int x0 = frame.pixel(zero, 0).x();
    QPolygon lobe;
    t.line.reserve(qsizetype(samples.size()));
    for (size_t k = 1; k <= samples.size(); ++k) {
        const double s = std::isfinite(samples[k - 1]) ? samples[k - 1] : 0.0;
        const double a = gain * carry.normalisation * s;
        const QPoint p = frame.pixel(zero + a, double(k));
        const int y = p.y();
        if (k == 1 && a > 0)
            lobe << QPoint(x0, y);
        if (carry.previousA <= 0 && a > 0) {
            lobe << QPoint(x0, y);
            carry.lobeOpen = true;
        }
        if (a > 0 && carry.lobeOpen)
            lobe << p;
        if (carry.previousA > 0 && a <= 0) {
            lobe << QPoint(x0, y);
            carry.lobeOpen = false;
            t.lobes.push_back(lobe);
            lobe.clear();
        }
        t.line << p;
        carry.previousA = a;
    }
    return t;
}

void paintWiggle(QPainter& painter, const WiggleTrace& trace)
{
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(QColor(128, 128, 128));
    for (const QPolygon& lobe : trace.lobes)
        painter.drawPolygon(lobe);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(trace.line);
}

QString wiggleReadout(double x, double y, int dt)
{
    const float time = float(dt) * float(y) / 1000.0f;
    const double trace = std::floor(x / 20.0);
    return suite::signedNumberText(time, suite::Precision::Single) + QStringLiteral(" ms Trace=")
           + suite::signedNumberText(trace);
}

} // namespace conv
