#pragma once
// Printing, metafile export and clipboard copy of one depth diagram. Every
// output draws the chart that the diagram's view shows: vectors on a printed
// or PDF page, the view's picture in a metafile and on the clipboard.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPagedPaintDevice;

namespace tlx {

class DepthChart;

// The name proposed for a diagram's metafile: the field SU path without its
// last three characters (its ".su") followed by `suffix`; empty when the path
// is shorter than three characters.
QString proposedPictureName(const QString& rawSuFile, const QString& suffix);

// Where a chart of `chartSize` stands on a printed page: as wide as the
// printable area allows with the chart's proportions kept (never taller than
// the area), centred across, at the top.
QRectF chartPageRect(const QSizeF& chartSize, const QRectF& printable);

// Prints the chart as one page on a printer or PDF writer. False when the
// chart has no view or the device cannot be painted on.
bool printChart(const DepthChart& chart, QPagedPaintDevice& device);

// The chart as the view shows it, at the view's size (null without a view).
QImage chartPicture(const DepthChart& chart);

// Writes the chart as a placeable metafile; false when nothing was written.
bool saveChartMetafile(const DepthChart& chart, const QString& path);

// MIME type of the metafile bytes put on the clipboard beside the image.
inline constexpr const char* kWmfMimeType = "image/wmf";

// Puts the chart on the clipboard as an image and as metafile bytes. False
// when the chart gives no picture.
bool copyChartToClipboard(const DepthChart& chart);

} // namespace tlx
