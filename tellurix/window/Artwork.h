#pragma once
// Pictures of the main program drawn in code: the toolbar icons (ImageList1),
// the welcome picture and the start window's logo.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tlx {

// The picture of a toolbar key ("open", "save", "tosu" ...); a plain square for
// an unknown key.
QIcon Toolbar_Icon(const QString& key);

// The welcome picture of the "Field data" tab: a borehole with receivers and
// two shot points over layered ground, and the program name.
QPixmap Welcome_Picture(const QSize& size);

// The logo of the start window.
QPixmap Logo_Picture(const QSize& size);

} // namespace tlx
