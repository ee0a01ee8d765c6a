#pragma once
// Pictures of the tool windows: the zoom window, the check-pointing playback,
// the two plots of the Fourier window, and the printed page of the film.

#include "voltrin/canvas/FilmCanvas.h"
#include "voltrin/film/FilmPrint.h"
#include "voltrin/film/TraceWindows.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <vector>

namespace voltrin {

// The zoom window: silver with a navy frame, the wiggle, the polarity fill
// (the blue zero line serves as its border and stays only with `zeroLine`),
// and the red line at the mouse's sample.
void paintZoom(QImage& image, const ZoomView& view, Polarity polarity, bool zeroLine);

// The check-pointing picture: silver with a navy frame, the blue zero line,
// the wiggle, its polarity fill and the red line at the pick.
void paintCheck(QImage& image, const CheckView& view, Polarity polarity);

// The Fourier window's plots: the spectrum on white with blue lines at
// x = 50..250, and the samples of the selection on white.
void paintSpectrum(QImage& image, const std::vector<QPoint>& points);
void paintSamples(QImage& image, const std::vector<QPoint>& points);

// Where the texts and boxes of the printed page go on a device (fonts follow
// its resolution): the title, the row of trace cells, the frame, the time
// labels and the caption "Time [ms]", which never covers any of them.
struct FilmPageLayout {
    QRect title;                   // "File Name :" and the file name
    int fileNameX = 0;
    QRect cells;                   // the row of numbered trace cells
    int cellTop = 0;
    QRect frame;                   // the trace area
    int labelHeight = 0;
    int labelX = 0;
    std::vector<TimeTick> ticks;
    std::vector<QRect> timeLabels; // one per tick
    QRect caption;                 // "Time [ms]"
};
FilmPageLayout filmPageLayout(const QPaintDevice* device, QSize page, const PickingState& st,
                              const PrintInputs& in, const QString& filmPath);

// The printed page (one routine for printers, PDF files and images): title,
// numbered trace cells, framed trace area with its time scale, the traces
// with the polarity fill, and the picks. `page` is the device's size in its
// own pixels; fonts follow the device's resolution.
void paintFilmPage(QPainter& p, QSize page, const PickingState& st, const PrintInputs& in,
                   Polarity polarity, const QString& filmPath);

} // namespace voltrin
