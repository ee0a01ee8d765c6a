#pragma once
// Placing a top-level window centred on another window or on the screen, kept
// whole on the screen: a window larger than its owner, or an owner near a
// screen edge, must not put part of the new window (its title bar above all)
// off the screen.

#include <QRect>

class QWidget;

namespace suite {

// Moves the top-level window `w` so that its frame is centred on `area` (screen
// coordinates), then shifts it as little as needed to lie inside the available
// area of the screen that holds the centre of `area` (the window's own screen,
// else the primary one, when no screen holds it). A window larger than the
// screen keeps its top-left corner on it.
void centreWindowOn(QWidget& w, const QRect& area);

// Centred on the available area of the window's screen (the primary screen when
// it has none yet).
void centreWindowOnScreen(QWidget& w);

} // namespace suite
