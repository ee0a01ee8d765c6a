/*
 * Lays out and draws the millisecond time scale beside a record screen. timeScaleLayout picks a
 * labelling mode from the window's span in ms and walks the samples, collecting each labelled tick
 * with its text and label position. paintTimeScale clears the image, takes that layout and maps
 * the scale units (x 0..10, y firstSample..lastSample) to pixels.
 */
#include "tellurix/screens/TimeScale.h"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace tlx {

QString timeLabelText(int ms)
{
    // The blank keeps " 50" and "-50" the same length. Zero becomes " 0", which fails the "00"
    // test, so 0 ms is never a Hundreds or Fifties label.
    return ms < 0 ? QString::number(ms) : QLatin1Char(' ') + QString::number(ms);
}

TimeScaleLayout timeScaleLayout(int firstSample, int lastSample, int dt)
{
    TimeScaleLayout out;
    // With dt 0 every sample would be 0 ms, so the layout keeps mode None and has no labels.
    if (dt == 0)
        return out;
    // nearbyint rounds halves to even under the default rounding mode. For example, 200 samples at
    // 250 µs give 50 ms, which chooses Tens.
    const double span = std::nearbyint((static_cast<double>(lastSample) - firstSample) * dt / 1000.0);
    out.spanMs = static_cast<int>(span);
    int jump = 11;
    double labelOffset = 15;
    if (span > 500) {
        out.mode = TimeScaleMode::Hundreds;
        jump = 16;
    } else if (span > 100) {
        out.mode = TimeScaleMode::Fifties;
    } else {
        out.mode = TimeScaleMode::Tens;
        labelOffset = 5;
    }
    // i is long long so that i + jump cannot overflow near INT_MAX. Skipping jump samples after a
    // label stops neighbouring samples with the same rounded ms from repeating it: at dt 250,
    // samples 40 and 41 both give 10 ms.
    for (long long i = static_cast<long long>(firstSample) + 5; i <= lastSample;) {
        const int ms = static_cast<int>(std::nearbyint(static_cast<double>(i) * dt / 1000.0));
        const QString text = timeLabelText(ms);
        bool labelled = false;
        switch (out.mode) {
        case TimeScaleMode::Hundreds:
            labelled = text.endsWith(QLatin1String("00"));
            break;
        case TimeScaleMode::Fifties:
            labelled = text.endsWith(QLatin1String("00")) || text.endsWith(QLatin1String("50"));
            break;
        case TimeScaleMode::Tens:
            labelled = text.endsWith(QLatin1Char('0'));
            break;
        case TimeScaleMode::None:
            break;
        }
        if (!labelled) {
            ++i;
            continue;
        }
        // The label's top lies labelOffset samples above its tick.
        out.labels.push_back({static_cast<int>(i), ms, text, static_cast<double>(i) - labelOffset});
        i += jump;
    }
    return out;
}

void paintTimeScale(QImage& image, int firstSample, int lastSample, int dt)
{
    // The image is cleared before any check, so an empty window or a window without labels leaves
    // plain white.
    image.fill(Qt::white);
    const int W = image.width();
    const int H = image.height();
    const double span = static_cast<double>(lastSample) - firstSample;
    if (W <= 0 || H <= 0 || span <= 0)
        return;
    const TimeScaleLayout layout = timeScaleLayout(firstSample, lastSample, dt);
    if (layout.labels.empty())
        return;
    auto px = [&](double x) { return static_cast<int>(std::nearbyint(x * W / 10.0)); };
    auto py = [&](double y) { return static_cast<int>(std::nearbyint((y - firstSample) * H / span)); };

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont font = p.font();
    font.setPointSizeF(7);
    p.setFont(font);
    const QFontMetrics fm(font, &image);
    // In Hundreds mode the corner dot is white on the white background; the other modes draw it
    // grey.
    const QColor dot = layout.mode == TimeScaleMode::Hundreds ? QColor(Qt::white) : QColor(128, 128, 128);
    for (const TimeScaleLabel& l : layout.labels) {
        // A tick on the last sample lies on the last pixel row; a label near
        // either end is moved inside the box, so that it is read whole.
        const int y = std::min(py(l.sample), H - 1);
        p.setPen(Qt::black);
        p.drawLine(px(1), y, px(3), y);
        const QPoint at(px(3), std::clamp(py(l.labelY), 0, std::max(0, H - fm.height())));
        p.setPen(dot);
        p.drawPoint(at);
        p.setPen(Qt::black);
        // drawText places the baseline at the given point, so adding the ascent puts the text's
        // top at the clamped corner.
        p.drawText(QPoint(at.x(), at.y() + fm.ascent()), l.text);
    }
}

} // namespace tlx
