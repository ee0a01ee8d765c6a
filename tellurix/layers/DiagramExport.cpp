/*
 * Turns one DepthChart into its outputs: a page rectangle and a painted page for printing, an
 * image, a placeable metafile file and clipboard data. printChart fits the view's viewport size
 * into the device page with chartPageRect and renders vectors through a QPainter. The metafile and
 * clipboard paths both start from chartPicture, the chart's rendered image.
 */
#include "tellurix/layers/DiagramExport.h"

#include "common/Wmf.h"
#include "tellurix/layers/DepthChart.h"

#include <QChartView>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QPainter>

namespace tlx {

QString proposedPictureName(const QString& rawSuFile, const QString& suffix)
{
    // Cuts exactly three characters, so "line.su" with "_veloc.wmf" gives "line_veloc.wmf"; a path
    // under three characters gives an empty name.
    if (rawSuFile.size() < 3)
        return QString();
    return rawSuFile.left(rawSuFile.size() - 3) + suffix;
}

QRectF chartPageRect(const QSizeF& chartSize, const QRectF& printable)
{
    if (chartSize.isEmpty() || printable.isEmpty())
        return printable;
    // A 400x800 chart in a 1000x1000 area scales to 500x1000 and starts 250 in from the left; an
    // 800x600 chart becomes 1000x750 at the left edge.
    const QSizeF fitted = chartSize.scaled(printable.size(), Qt::KeepAspectRatio);
    return QRectF(printable.left() + (printable.width() - fitted.width()) / 2.0, printable.top(),
                  fitted.width(), fitted.height());
}

bool printChart(const DepthChart& chart, QPagedPaintDevice& device)
{
    const QChartView* view = chart.view();
    if (!view)
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The painter's window is the printable area in device pixels.
    const QRectF page(0.0, 0.0, device.width(), device.height());
    // The rectangle keeps the viewport's proportions, so the page shows the chart as the view
    // does, only larger or smaller.
    const bool drawn = chart.render(painter, chartPageRect(view->viewport()->size(), page));
    // end() runs even after a failed render so the page is always closed; success needs both.
    return painter.end() && drawn;
}

QImage chartPicture(const DepthChart& chart)
{
    return chart.renderImage();
}

bool saveChartMetafile(const DepthChart& chart, const QString& path)
{
    return suite::writePlaceableWmf(path, chartPicture(chart));
}

bool copyChartToClipboard(const DepthChart& chart)
{
    const QImage picture = chartPicture(chart);
    if (picture.isNull())
        return false;
    auto* data = new QMimeData;
    data->setImageData(picture);
    const QByteArray wmf = suite::placeableWmf(picture);
    // The image is always offered; the metafile bytes are added only when the conversion produced
    // some.
    if (!wmf.isEmpty())
        data->setData(QString::fromLatin1(kWmfMimeType), wmf);
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

} // namespace tlx
