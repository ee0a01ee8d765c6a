/*
 * Centres a window on a rectangle, then clamps its top-left so the window lies in the available
 * geometry of the screen that holds the rectangle's centre. The screen is looked up from that
 * point, then from the widget, then the primary screen.
 */
#include "common/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace suite {

namespace {

QScreen* screenFor(const QWidget& w, const QPoint& at)
{
    if (QScreen* s = QGuiApplication::screenAt(at))
        return s;
    if (QScreen* s = w.screen())
        return s;
    return QGuiApplication::primaryScreen();
}

} // namespace

void centreWindowOn(QWidget& w, const QRect& area)
{
    if (!area.isValid())
        return;
    // Before the first show the frame is not known yet: the client size stands in.
    const QSize size = w.isVisible() ? w.frameGeometry().size() : w.size();
    QPoint pos = area.center() - QPoint(size.width() / 2, size.height() / 2);
    if (const QScreen* s = screenFor(w, area.center())) {
        const QRect avail = s->availableGeometry();
        // QRect::right() is left + width - 1, hence the + 1. The max comes last, so a window wider
        // than the screen keeps its left edge at avail.left().
        pos.setX(std::max(avail.left(), std::min(pos.x(), avail.right() + 1 - size.width())));
        pos.setY(std::max(avail.top(), std::min(pos.y(), avail.bottom() + 1 - size.height())));
    }
    w.move(pos);
}

void centreWindowOnScreen(QWidget& w)
{
    QScreen* s = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    if (s)
        centreWindowOn(w, s->availableGeometry());
}

} // namespace suite
