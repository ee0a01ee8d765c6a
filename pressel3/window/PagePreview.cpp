#include "pressel3/window/PagePreview.h"

#include "pressel3/page/PageRenderer.h"

#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace p3 {

namespace {
constexpr int kDesk = 12;   // grey border around the page, pixels
}

PagePreview::PagePreview(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

void PagePreview::setDocument(PageDocument* page)
{
    page_ = page;
    if (page_)
        page_->setChangedHandler([this] { documentChanged(); });
    documentChanged();
}

void PagePreview::documentChanged()
{
    // a document being drawn keeps the last finished picture on screen
    if (page_ && page_->isDrawing())
        return;
    invalidate();
}

void PagePreview::invalidate()
{
    stale_ = true;
    updateScrollBars();
    viewport()->update();
}

void PagePreview::setZoom(int percent)
{
    if (percent <= 0)
        return;
    percent_ = percent;
    invalidate();
}

void PagePreview::setZoomMode(int mode)
{
    if (mode < Percentage || mode > Stretch)
        return;
    mode_ = mode;
    invalidate();
}

void PagePreview::setShowGuides(bool on)
{
    guides_ = on;
    viewport()->update();
}

void PagePreview::setPhysicalPage(bool on)
{
    physical_ = on;
    invalidate();
}

QRectF PagePreview::shownTwips() const
{
    if (!page_)
        return QRectF(0, 0, kA4Width, kA4Height);
    return physical_ ? page_->paperRect() : page_->printableRect();
}

QSizeF PagePreview::scale() const
{
    const QRectF shown = shownTwips();
    const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
    const QSize view = viewport()->size() - QSize(2 * kDesk, 2 * kDesk);
    const double vw = std::max(16, view.width()), vh = std::max(16, view.height());
    const double fitW = vw / shown.width(), fitH = vh / shown.height();
    switch (mode_) {
    case Thumbnail: {          // a quarter of the view: half its width and height
        const double s = std::min(fitW / 2, fitH / 2);
        return {s, s};
    }
    case TwoPages: {           // half the view's width
        const double s = std::min(fitW / 2, fitH);
        return {s, s};
    }
    case WholePage: {
        const double s = std::min(fitW, fitH);
        return {s, s};
    }
    case PageWidth:
        return {fitW, fitW};
    case Stretch:
        return {fitW, fitH};
    default:
        return {percent_ / 100.0 * dpiX / kTwipsPerInch, percent_ / 100.0 * dpiY / kTwipsPerInch};
    }
}

void PagePreview::reportTooLarge()
{
    // told after the paint that found it, never from inside a paint
    QMetaObject::invokeMethod(this, [this] { emit error(2); }, Qt::QueuedConnection);
}

const QImage& PagePreview::pagePicture()
{
    const QSizeF s = scale();
    if (!stale_ && s == pictureScale_)
        return picture_;
    stale_ = false;
    pictureScale_ = s;
    const QRectF shown = shownTwips();
    const int w = std::max(1, int(std::lround(shown.width() * s.width())));
    const int h = std::max(1, int(std::lround(shown.height() * s.height())));
    if (qint64(w) * h > 200'000'000LL) {
        picture_ = QImage();
        reportTooLarge();
        return picture_;
    }
    picture_ = QImage(w, h, QImage::Format_RGB32);
    if (picture_.isNull()) {
        reportTooLarge();
        return picture_;
    }
    picture_.fill(Qt::white);
    if (page_) {
        QPainter p(&picture_);
        PageTransform t;
        t.sx = s.width();
        t.sy = s.height();
        t.offset = QPointF(-shown.left() * t.sx, -shown.top() * t.sy);
        renderPage(*page_, p, t);
    }
    return picture_;
}

QRect PagePreview::pageRect()
{
    const QImage& pic = pagePicture();
    const QSize view = viewport()->size();
    int x = kDesk - horizontalScrollBar()->value();
    int y = kDesk - verticalScrollBar()->value();
    if (pic.width() + 2 * kDesk < view.width())
        x = (view.width() - pic.width()) / 2;
    if (pic.height() + 2 * kDesk < view.height())
        y = (view.height() - pic.height()) / 2;
    return QRect(QPoint(x, y), pic.size());
}

void PagePreview::updateScrollBars()
{
    const QSizeF s = scale();
    const QRectF shown = shownTwips();
    const int w = int(std::lround(shown.width() * s.width())) + 2 * kDesk;
    const int h = int(std::lround(shown.height() * s.height())) + 2 * kDesk;
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, w - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, h - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void PagePreview::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void PagePreview::scrollContentsBy(int, int)
{
    viewport()->update();
}

void PagePreview::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QRect r = pageRect();
    if (picture_.isNull())
        return;
    p.fillRect(r.translated(3, 3), QColor(60, 60, 60));   // shadow
    p.drawImage(r.topLeft(), picture_);
    if (guides_ && page_) {
        const QSizeF s = pictureScale_;
        const QRectF shown = shownTwips();
        const double l = r.left() + (page_->marginLeft() - shown.left()) * s.width();
        const double t = r.top() + (page_->marginTop() - shown.top()) * s.height();
        const double rt = r.left() + (page_->paperWidth() - page_->marginRight() - shown.left()) * s.width();
        const double b = r.top() + (page_->paperHeight() - page_->marginBottom() - shown.top()) * s.height();
        QPen pen(QColor(128, 128, 128), 0, Qt::DashLine);
        p.setPen(pen);
        p.drawLine(QPointF(l, r.top()), QPointF(l, r.bottom()));
        p.drawLine(QPointF(rt, r.top()), QPointF(rt, r.bottom()));
        p.drawLine(QPointF(r.left(), t), QPointF(r.right(), t));
        p.drawLine(QPointF(r.left(), b), QPointF(r.right(), b));
    }
}

} // namespace p3
