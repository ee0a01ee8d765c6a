#include "glissor/window/Artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>

namespace gls {

QIcon Viewer_Icon(const QString& key)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPen ink(QColor(30, 30, 30), 1.6);
    p.setPen(ink);
    auto arrow = [&](bool left) {
        p.setBrush(QColor(40, 110, 200));
        const double d = left ? -1 : 1;
        // the tip on the side the arrow points to
        p.drawPolygon(QPolygonF({{12 + 8 * d, 12}, {12 - 2 * d, 4}, {12 - 2 * d, 9}, {12 - 8 * d, 9},
                                 {12 - 8 * d, 15}, {12 - 2 * d, 15}, {12 - 2 * d, 20}}));
    };
    auto wiggle = [&](double amp, const QColor& c) {
        QPainterPath path(QPointF(2, 12));
        for (int x = 2; x <= 22; ++x)
            path.lineTo(x, 12 - amp * std::sin((x - 2) * 0.9) * (0.4 + 0.6 * std::exp(-(x - 2) / 12.0)));
        p.setPen(QPen(c, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    if (key == QLatin1String("open")) {
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF({{2, 6}, {9, 6}, {11, 8}, {21, 8}, {21, 19}, {2, 19}}));
        p.setBrush(QColor(250, 220, 120));
        p.drawPolygon(QPolygonF({{4, 11}, {23, 11}, {21, 19}, {2, 19}}));
    } else if (key == QLatin1String("save")) {
        p.setBrush(QColor(70, 90, 160));
        p.drawRect(QRectF(3, 3, 18, 18));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.drawRect(QRectF(6, 14, 12, 7));
    } else if (key == QLatin1String("HelpFile")) {
        p.setBrush(QColor(60, 130, 210));
        p.drawEllipse(QRectF(2, 2, 20, 20));
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(15);
        p.setFont(f);
        p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("i"));
    } else if (key == QLatin1String("Filter")) {
        p.setBrush(QColor(120, 190, 120));
        p.drawPolygon(QPolygonF({{2, 20}, {7, 5}, {17, 5}, {22, 20}}));   // the pass band
    } else if (key == QLatin1String("gain")) {
        wiggle(8, QColor(200, 40, 40));
    } else if (key == QLatin1String("S_Left")) {
        arrow(true);
    } else if (key == QLatin1String("S_Right")) {
        arrow(false);
    } else if (key == QLatin1String("minus") || key == QLatin1String("plus")) {
        wiggle(key == QLatin1String("plus") ? 9 : 4, QColor(30, 30, 30));
        p.setPen(QPen(QColor(200, 40, 40), 2.4));
        p.drawLine(QPointF(14, 4), QPointF(22, 4));
        if (key == QLatin1String("plus"))
            p.drawLine(QPointF(18, 0.5), QPointF(18, 7.5));
    } else if (key == QLatin1String("reverse")) {
        wiggle(7, QColor(30, 30, 30));
        p.setPen(QPen(QColor(200, 40, 40), 1.6, Qt::DashLine));
        QPainterPath path(QPointF(2, 12));
        for (int x = 2; x <= 22; ++x)
            path.lineTo(x, 12 + 7 * std::sin((x - 2) * 0.9) * (0.4 + 0.6 * std::exp(-(x - 2) / 12.0)));
        p.drawPath(path);
    } else if (key == QLatin1String("stop")) {
        p.setBrush(QColor(200, 50, 50));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
        p.setPen(QPen(Qt::white, 2.2));
        p.drawLine(QPointF(8, 8), QPointF(16, 16));
        p.drawLine(QPointF(16, 8), QPointF(8, 16));
    } else {
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3, 3, 18, 18));
    }
    return QIcon(pm);
}

} // namespace gls
