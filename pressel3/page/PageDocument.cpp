#include "pressel3/page/PageDocument.h"

#include <QColor>

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace p3 {

size_t PageStateHash::operator()(const PageState& s) const noexcept
{
    quint32 w;
    std::memcpy(&w, &s.penWidth, sizeof w);
    quint32 f;
    std::memcpy(&f, &s.fontSize, sizeof f);
    size_t h = size_t(quint32(s.penColor)) * 0x9E3779B97F4A7C15ull;
    h ^= (size_t(w) << 1) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= size_t(quint32(s.brushColor)) + (h << 6) + (h >> 2);
    h ^= size_t(quint32(s.brushStyle) | (quint32(s.bold) << 8)) + (h << 6) + (h >> 2);
    h ^= (size_t(f) ^ (size_t(quint32(s.font)) << 32)) + (h << 6) + (h >> 2);
    return h;
}

namespace {
constexpr size_t kHugePage = size_t(2) << 20;
}

void* allocatePageBlock(size_t bytes)
{
    if (bytes >= 2 * kHugePage) {
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        if (void* p = std::aligned_alloc(kHugePage, rounded)) {
#ifdef MADV_HUGEPAGE
            madvise(p, rounded, MADV_HUGEPAGE);
#endif
            return p;
        }
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(bytes ? bytes : 1))
        return p;
    throw std::bad_alloc();
}

void freePageBlock(void* p, size_t) noexcept
{
    std::free(p);
}

QColor windowsColor(qint32 value)
{
    const quint32 v = quint32(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

PageDocument::PageDocument()
{
    fontNames_ << QStringLiteral("Arial");
}

void PageDocument::notify()
{
    if (changed_)
        changed_();
}

void PageDocument::setPaper(double width, double height)
{
    if (width <= 0 || height <= 0)
        return;
    paperWidth_ = width;
    paperHeight_ = height;
    notify();
}

void PageDocument::setMargins(double left, double top, double right, double bottom)
{
    marginLeft_ = left;
    marginTop_ = top;
    marginRight_ = right;
    marginBottom_ = bottom;
    notify();
}

void PageDocument::setMarginLeft(double left)
{
    marginLeft_ = left;
    notify();
}

QRectF PageDocument::printableRect() const
{
    const QRectF r = printable_.intersected(paperRect());
    return r.isEmpty() ? paperRect() : r;
}

void PageDocument::setPrintableRect(const QRectF& r)
{
    printable_ = r;
    notify();
}

void PageDocument::startDoc()
{
    items_.clear();
    points_.clear();
    states_.clear();
    stateIndex_.clear();
    texts_.clear();
    drawing_ = true;
    pages_ = 0;
    notify();
}

void PageDocument::endDoc()
{
    if (!drawing_)
        return;
    drawing_ = false;
    pages_ = items_.empty() ? 0 : 1;
    notify();
}

void PageDocument::clear()
{
    startDoc();
    endDoc();
}

void PageDocument::reserve(size_t items, size_t points)
{
    items_.reserve(items_.size() + items);
    points_.reserve(points_.size() + points);
}

void PageDocument::setFontName(const QString& name)
{
    qsizetype i = fontNames_.indexOf(name);
    if (i < 0) {
        fontNames_ << name;
        i = fontNames_.size() - 1;
    }
    cur_.font = qint32(i);
}

quint32 PageDocument::stateIndex()
{
    const auto it = stateIndex_.find(cur_);
    if (it != stateIndex_.end())
        return it->second;
    const quint32 i = quint32(states_.size());
    states_.push_back(cur_);
    stateIndex_.emplace(cur_, i);
    return i;
}

void PageDocument::addShape(ItemKind kind, std::span<const QPointF> points)
{
    if (!drawing_ || points.size() < 2)
        return;
    PageItem item;
    item.kindState = (quint32(kind) << 24) | (stateIndex() & 0xFFFFFF);
    item.first = quint32(points_.size());
    item.count = quint32(points.size());
    for (const QPointF& p : points)
        points_.push_back({float(p.x()), float(p.y())});
    items_.push_back(item);
}

void PageDocument::drawLine(double x1, double y1, double x2, double y2)
{
    const QPointF p[2] = {{x1, y1}, {x2, y2}};
    addShape(ItemKind::Line, p);
}

void PageDocument::drawPolyline(std::span<const QPointF> points)
{
    addShape(ItemKind::Polyline, points);
}

void PageDocument::drawPolygon(std::span<const QPointF> points)
{
    addShape(ItemKind::Polygon, points);
}

void PageDocument::drawPolyline(const QPolygon& p)
{
    drawPolyline(QPolygonF(p));
}

void PageDocument::drawPolygon(const QPolygon& p)
{
    drawPolygon(QPolygonF(p));
}

void PageDocument::printText(const QString& text)
{
    if (!drawing_ || text.isEmpty())
        return;
    // A text of several lines: one line below the other.
    QString all = text;
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = all.split(QLatin1Char('\n'));
    const double step = lineHeight();
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (lines[k].isEmpty())
            continue;
        PageItem item;
        item.kindState = (quint32(ItemKind::Text) << 24) | (stateIndex() & 0xFFFFFF);
        item.first = quint32(points_.size());
        item.count = quint32(texts_.size());
        points_.push_back({float(textX_), float(textY_ + k * step)});
        texts_ << lines[k];
        items_.push_back(item);
    }
}

QPolygonF PageDocument::itemPoints(const PageItem& item) const
{
    if (item.kind() == ItemKind::Text)
        return {textPosition(item)};
    QPolygonF out;
    out.reserve(item.count);
    for (quint32 i = 0; i < item.count; ++i) {
        const PagePoint& p = points_[item.first + i];
        out << QPointF(p.x, p.y);
    }
    return out;
}

QPointF PageDocument::textPosition(const PageItem& item) const
{
    const PagePoint& p = points_[item.first];
    return {p.x, p.y};
}

QString PageDocument::itemText(const PageItem& item) const
{
    return item.kind() == ItemKind::Text ? texts_.value(item.count) : QString();
}

} // namespace p3
