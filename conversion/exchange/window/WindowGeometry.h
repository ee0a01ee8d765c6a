#pragma once
// Building the exchange windows from their sizes in twips (15 per pixel).

#include "common/WindowPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace conv {

inline int px(double twips)
{
    return qRound(twips / 15.0);
}

inline QRect twips(double left, double top, double width, double height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// A child control with its name as objectName, placed at `geometry`.
template <class T>
T* named(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

// A top-level window of a fixed client size, without minimise and maximise buttons.
inline void fixedWindow(QWidget* w, double widthTwips, double heightTwips)
{
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                      | Qt::MSWindowsFixedSizeDialogHint);
    w->setFixedSize(px(widthTwips), px(heightTwips));
}

inline void centreOnScreen(QWidget* w)
{
    suite::centreWindowOnScreen(*w);
}

} // namespace conv
