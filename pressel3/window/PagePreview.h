#pragma once
// The print preview of pressel3's page (control `vp` of the preview window):
// the page on a grey desk, at a zoom percentage (100 % = real size on the
// screen) or in a zoom mode, with dashed margin guides and the whole paper
// (physical page) or only its printable area. The page's picture is cached
// for the zoom shown and made again only when the page or the zoom changes;
// while a document is being drawn the last finished picture stays shown.

#include "pressel3/page/PageDocument.h"

#include <QAbstractScrollArea>
#include <QImage>

namespace p3 {

class PagePreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum ZoomMode { Percentage = 0, Thumbnail = 1, TwoPages = 2, WholePage = 3, PageWidth = 4,
                    Stretch = 5 };

    explicit PagePreview(QWidget* parent = nullptr);

    void setDocument(PageDocument* page);
    PageDocument* document() const { return page_; }

    void setZoom(int percent);
    int zoom() const { return percent_; }
    void setZoomMode(int mode);
    int zoomMode() const { return mode_; }
    void setShowGuides(bool on);
    bool showGuides() const { return guides_; }
    void setPhysicalPage(bool on);
    bool physicalPage() const { return physical_; }

    // Pixels per twip across and down at the current zoom.
    QSizeF scale() const;
    // The cached picture of the page part shown (made when needed).
    const QImage& pagePicture();
    // Where that picture stands in the viewport.
    QRect pageRect();

    // Called when the document changed (start, end, clear, paper, margins).
    void documentChanged();

signals:
    // The preview could not make its picture (2: the picture is too large).
    void error(int code);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QRectF shownTwips() const;     // the paper, or its printable area
    void updateScrollBars();
    void invalidate();
    void reportTooLarge();

    PageDocument* page_ = nullptr;
    int percent_ = 100;
    int mode_ = Percentage;
    bool guides_ = true;
    bool physical_ = true;
    QImage picture_;
    QSizeF pictureScale_;
    bool stale_ = true;
};

} // namespace p3
