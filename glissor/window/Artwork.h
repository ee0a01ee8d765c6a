#pragma once
// The toolbar pictures of the viewer window (ImageList1), drawn in code.

#include <QIcon>
#include <QString>

namespace gls {

// The picture of a toolbar key ("open", "gain", "S_Left" ...); a plain frame
// for a key without a picture of its own.
QIcon Viewer_Icon(const QString& key);

} // namespace gls
