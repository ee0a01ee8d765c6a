#pragma once
// Draws a page on any Qt paint device: the preview's picture, a printer, a
// PDF file, a PNG file and the clipboard picture all come from renderPage().
// Twips become device pixels at the device's resolution; everything is
// clipped to the paper; bars (wide lines across the page) are filled
// rectangles.

#include "pressel3/page/PageDocument.h"

#include <QImage>
#include <QPointF>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;

namespace p3 {

// Scale and place of a page on a device: device x = offset.x + twips x * sx.
struct PageTransform {
    double sx = 96.0 / kTwipsPerInch;
    double sy = 96.0 / kTwipsPerInch;
    QPointF offset;
};

// Draws what the page holds (not the white paper) with `painter`.
// `progress` as for walkPage(): called now and then, false stops the drawing.
bool renderPage(const PageDocument& page, QPainter& painter, const PageTransform& t,
                const std::function<bool(qsizetype, qsizetype)>& progress = {});

// The page as a white picture of the paper at `dpiX` x `dpiY` dots per inch.
// A null image when it cannot be made (too large for memory).
QImage renderPageImage(const PageDocument& page, double dpiX, double dpiY);

// Prints the page as one sheet of its paper size on `printer` (PDF or a real
// printer). False with *error when the printer does not start.
bool printPage(const PageDocument& page, QPrinter& printer, QString* error = nullptr,
               const std::function<bool(qsizetype, qsizetype)>& progress = {});

// One-page PDF and PNG files of the page.
bool writePagePdf(const PageDocument& page, const QString& path, QString* error = nullptr);
bool writePagePng(const PageDocument& page, const QString& path, double dpi = 96,
                  QString* error = nullptr);

} // namespace p3
