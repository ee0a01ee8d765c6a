/*
 * Draws every picture the window uses with QPainter at run time, so no image files are loaded.
 * Toolbar_Icon paints one of a fixed set of 24-pixel glyphs, picked by a key string, onto a
 * transparent pixmap. Welcome_Picture paints a borehole survey scene scaled to the requested size.
 * Logo_Picture paints a blue disc with a damped white trace. None of them keep state between
 * calls: each call builds a fresh pixmap and painter, and ends the painter before the pixmap is
 * returned.
 */
#include "tellurix/window/Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace tlx {

namespace {

// Side of the square toolbar pixmap in pixels; all glyph coordinates below are written for this 24
// by 24 grid.
constexpr int kIcon = 24;

// Paints the glyph for key onto p, assuming a 24 by 24 surface. Keys are compared exactly and
// case-sensitively, so any unknown key falls through to the plain grey square at the end rather
// than failing.
void drawGlyph(QPainter& p, const QString& key)
{
    const QColor ink(30, 30, 30);
    const QColor blue(0, 70, 200);
    const QColor red(200, 20, 20);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(ink, 1.6);
    p.setPen(pen);

    // Draws a vertical damped trace of twelve segments from (x0, y0) down to y0 + h. The sideways
    // offset is 3.5 * sin(1.3 i) * exp(-0.12 i), so it shrinks along the trace: at i = 1 the
    // factor is about 0.89, at i = 12 about 0.24. It leaves the pen set to c, which later drawing
    // in the same branch inherits unless it sets its own.
    auto wiggle = [&](double x0, double y0, double h, const QColor& c) {
        QPainterPath path(QPointF(x0, y0));
        for (int i = 1; i <= 12; ++i)
            path.lineTo(x0 + 3.5 * std::sin(i * 1.3) * std::exp(-0.12 * i), y0 + h * i / 12.0);
        p.setPen(QPen(c, 1.4));
        p.drawPath(path);
    };
    // Circle, handle and a horizontal bar; plus adds the vertical bar that turns the minus into a
    // plus.
    auto magnifier = [&](bool plus) {
        p.setPen(QPen(ink, 2));
        p.drawEllipse(QRectF(3, 3, 12, 12));
        p.drawLine(QPointF(14, 14), QPointF(21, 21));
        p.drawLine(QPointF(6, 9), QPointF(12, 9));
        if (plus)
            p.drawLine(QPointF(9, 6), QPointF(9, 12));
    };

    if (key == QLatin1String("open")) {
        p.setBrush(QColor(240, 200, 80));
        p.drawPolygon(QPolygonF({{2, 7}, {9, 7}, {11, 9}, {21, 9}, {21, 20}, {2, 20}}));
    } else if (key == QLatin1String("save")) {
        p.setBrush(QColor(60, 90, 170));
        p.drawRect(QRectF(3, 3, 18, 18));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.drawRect(QRectF(6, 14, 12, 7));
    } else if (key == QLatin1String("tosu")) {
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(2, 5, 9, 14));
        p.drawLine(QPointF(12, 12), QPointF(16, 12));
        p.drawLine(QPointF(14, 10), QPointF(16, 12));
        p.drawLine(QPointF(14, 14), QPointF(16, 12));
        wiggle(19, 4, 16, blue);
    } else if (key == QLatin1String("loupe1")) {
        magnifier(true);
    } else if (key == QLatin1String("loupe2")) {
        magnifier(false);
    } else if (key == QLatin1String("EcranSu")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2, 3, 20, 15));
        wiggle(7, 4, 13, ink);
        wiggle(12, 4, 13, ink);
        wiggle(17, 4, 13, ink);
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(8, 21), QPointF(16, 21));
    } else if (key == QLatin1String("DrawLine")) {
        p.setPen(QPen(red, 2.2));
        p.drawLine(QPointF(3, 20), QPointF(21, 4));
        p.setPen(QPen(ink, 1));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(4 + 5 * i, 3), QPointF(4 + 5 * i, 21));
    } else if (key == QLatin1String("filtre")) {
        p.setBrush(QColor(120, 170, 230));
        p.drawPolygon(QPolygonF({{2, 4}, {22, 4}, {14, 13}, {14, 20}, {10, 22}, {10, 13}}));
    } else if (key == QLatin1String("edit")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 2, 14, 20));
        for (int y = 6; y <= 18; y += 4)
            p.drawLine(QPointF(7, y), QPointF(15, y));
    } else if (key == QLatin1String("header")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2, 3, 20, 18));
        p.setBrush(QColor(230, 200, 100));
        p.drawRect(QRectF(2, 3, 20, 5));
        for (int y = 12; y <= 18; y += 3)
            p.drawLine(QPointF(5, y), QPointF(19, y));
    } else if (key == QLatin1String("dromo")) {
        p.drawLine(QPointF(3, 3), QPointF(3, 21));
        p.drawLine(QPointF(3, 3), QPointF(21, 3));
        p.setPen(QPen(blue, 2));
        p.drawPolyline(QPolygonF({{4, 5}, {9, 10}, {13, 15}, {20, 20}}));
        p.setPen(QPen(red, 2));
        p.drawPolyline(QPolygonF({{4, 5}, {6, 11}, {9, 17}, {12, 21}}));
    } else if (key == QLatin1String("rezize")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 3, 18, 18));
        p.setPen(QPen(red, 2));
        p.drawLine(QPointF(3, 9), QPointF(21, 9));
        p.drawLine(QPointF(3, 16), QPointF(21, 16));
    } else if (key == QLatin1String("herz")) {
        p.drawLine(QPointF(2, 21), QPointF(22, 21));
        p.setBrush(blue);
        // Bar heights for the seven spectrum columns; each bar is 2.2 wide, steps 2.8 to the
        // right, and stands on the baseline at y = 21.
        const int h[] = {4, 10, 16, 12, 7, 4, 2};
        for (int i = 0; i < 7; ++i)
            p.drawRect(QRectF(3 + 2.8 * i, 21 - h[i], 2.2, h[i]));
    } else if (key == QLatin1String("inverse")) {
        wiggle(8, 3, 18, ink);
        p.setPen(QPen(red, 2));
        p.drawLine(QPointF(13, 12), QPointF(21, 12));
        p.drawLine(QPointF(13, 12), QPointF(16, 9));
        p.drawLine(QPointF(21, 12), QPointF(18, 15));
    } else if (key == QLatin1String("print")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 2, 12, 8));
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(2, 9, 20, 9));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 15, 12, 7));
    } else if (key == QLatin1String("help")) {
        p.setBrush(QColor(40, 110, 210));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(2, 2, 20, 20));
        QFont f;
        f.setPixelSize(16);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
    } else if (key == QLatin1String("stop")) {
        p.setBrush(red);
        p.setPen(Qt::NoPen);
        QPolygonF oct;
        for (int i = 0; i < 8; ++i) {
            // Vertices start at 22.5 degrees and step by 45, so the octagon's flat edges face up,
            // down, left and right; radius 10 around (12, 12) keeps it inside the 24-pixel square.
            const double a = (22.5 + 45.0 * i) * M_PI / 180.0;
            oct << QPointF(12 + 10 * std::cos(a), 12 + 10 * std::sin(a));
        }
        p.drawPolygon(oct);
        p.setPen(QPen(Qt::white, 2.5));
        p.drawLine(QPointF(8, 8), QPointF(16, 16));
        p.drawLine(QPointF(16, 8), QPointF(8, 16));
    } else {
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4, 4, 16, 16));
    }
}

} // namespace

// The painter must end before the pixmap is wrapped, so that all drawing is done when QIcon takes
// it.
QIcon Toolbar_Icon(const QString& key)
{
    QPixmap pm(kIcon, kIcon);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    drawGlyph(p, key);
    p.end();
    return QIcon(pm);
}

// Sizes below 40 pixels are raised to 40, so tiny or empty sizes still give a drawable picture.
// The pixmap is not cleared first: the sky rectangle and the first ground layer together cover the
// whole area.
QPixmap Welcome_Picture(const QSize& size)
{
    const int w = qMax(size.width(), 40);
    const int h = qMax(size.height(), 40);
    QPixmap pm(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Sky and layered ground.
    const double ground = h * 0.22;
    QLinearGradient sky(0, 0, 0, ground);
    sky.setColorAt(0, QColor(170, 205, 240));
    sky.setColorAt(1, QColor(225, 238, 250));
    p.fillRect(QRectF(0, 0, w, ground), sky);
    const QColor layers[] = {QColor(214, 190, 140), QColor(190, 160, 110), QColor(160, 140, 120),
                             QColor(130, 120, 110), QColor(105, 100, 100)};
    const double band = (h - ground) / 5.0;
    // Layers are painted top to bottom, each from its wavy top edge to the bottom of the picture,
    // so each later layer covers the lower part of the one before. Layer 0 has a straight top at
    // the ground line; the others wave by 6 pixels with sin(i + x / 90).
    for (int i = 0; i < 5; ++i) {
        QPainterPath path;
        const double top = ground + band * i;
        path.moveTo(0, top + (i ? 6 * std::sin(i) : 0));
        for (int x = 0; x <= w; x += 20)
            path.lineTo(x, top + (i ? 6 * std::sin(i + x / 90.0) : 0));
        path.lineTo(w, h);
        path.lineTo(0, h);
        path.closeSubpath();
        p.fillPath(path, layers[i]);
    }

    // Borehole with receivers, and the shot points with ray paths.
    const double well = w * 0.62;
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(QRectF(well - 5, ground - 10, 10, h - ground + 10));
    const double shotX[] = {well - w * 0.22, well + w * 0.2};
    // Seven receivers at eighths of the depth below ground, excluding the ground line and the
    // bottom; each gets a translucent ray from both shot points, drawn before the receiver dot so
    // the dot stays on top.
    for (int r = 1; r <= 7; ++r) {
        const double y = ground + (h - ground) * r / 8.0;
        p.setPen(QPen(QColor(200, 30, 30, 120), 1));
        for (double sx : shotX)
            p.drawLine(QPointF(sx, ground), QPointF(well, y));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 60, 190));
        p.drawEllipse(QPointF(well, y), 4, 4);
    }
    p.setBrush(QColor(220, 30, 30));
    for (double sx : shotX) {
        QPolygonF star;
        // Ten points alternating between radius 9 and 4 make a five-pointed star; starting at
        // minus 90 degrees puts one point straight up, and the centre sits 4 pixels above the
        // ground line.
        for (int i = 0; i < 10; ++i) {
            const double a = i * M_PI / 5 - M_PI / 2;
            const double r = i % 2 ? 4 : 9;
            star << QPointF(sx + r * std::cos(a), ground - 4 + r * std::sin(a));
        }
        p.drawPolygon(star);
    }

    // The program name.
    QFont f;
    f.setBold(true);
    // Title size follows the height with a floor of 14 pixels; for h = 400 it is 44.
    f.setPixelSize(qMax(14, h / 9));
    p.setFont(f);
    const QRectF title(w * 0.04, h * 0.3, w * 0.45, h * 0.2);
    p.setPen(QColor(40, 40, 40, 120));
    // A translucent dark copy shifted by 2 pixels is drawn first to act as a shadow under the
    // light title.
    p.drawText(title.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tellurix"));
    p.setPen(QColor(255, 250, 230));
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tellurix"));
    f.setBold(false);
    f.setPixelSize(qMax(10, h / 24));
    p.setFont(f);
    p.drawText(QRectF(w * 0.04, h * 0.48, w * 0.5, h * 0.1), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Borehole seismic surveys"));
    p.end();
    return pm;
}

QPixmap Logo_Picture(const QSize& size)
{
    // Sizes below 16 pixels are raised to 16.
    const int w = qMax(size.width(), 16);
    const int h = qMax(size.height(), 16);
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(QColor(30, 80, 170));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, w - 2, h - 2));
    // Pen width grows with the width (w / 30) but never drops below 1.5.
    p.setPen(QPen(Qt::white, qMax(1.5, w / 30.0)));
    QPainterPath path(QPointF(w * 0.5, h * 0.12));
    // Twenty-four segments from 12 to 88 percent of the height; the sideways swing is 0.22 w *
    // sin(14 t) * exp(-2.5 t), so at the bottom (t = 1) the envelope has fallen to about 8 percent
    // of its start.
    for (int i = 1; i <= 24; ++i) {
        const double t = i / 24.0;
        path.lineTo(w * 0.5 + w * 0.22 * std::sin(t * 14) * std::exp(-2.5 * t), h * (0.12 + 0.76 * t));
    }
    p.drawPath(path);
    p.end();
    return pm;
}

} // namespace tlx
