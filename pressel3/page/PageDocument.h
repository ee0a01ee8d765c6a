#pragma once
// One printed page of pressel3, in twips (1440 per inch, 56.7 per millimetre)
// from the paper's top-left corner: the paper and its margins, the current
// pen, brush, font and text position, and the shapes drawn since the document
// was started (lines, polylines, polygons, texts).
//
// The storage is compact so that a section of millions of sample bars fits:
// every shape is one 12-byte item pointing into one shared pool of float
// points and to one entry of a table of distinct drawing states.
//
//   PageDocument page;
//   page.startDoc();
//   page.setPenWidth(20);
//   page.drawLine(1440, 1440, 4000, 1440);
//   page.setTextX(1440); page.setTextY(850.5); page.setFontSize(14);
//   page.printText("line 1");
//   page.endDoc();                     // pageCount() == 1

#include <QColor>
#include <QPolygon>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

namespace p3 {

inline constexpr double kTwipsPerMm = 56.7;
inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kTwipsPerPoint = 20.0;

// Paper of the page when no printer tells another: A4 portrait.
inline constexpr double kA4Width = 11906.0;   // 210 mm
inline constexpr double kA4Height = 16838.0;  // 297 mm
inline constexpr double kDefaultMargin = 1440.0;

// The drawing attributes of one item.
struct PageState {
    qint32 penColor = 0;          // Windows colour value: red + 256 green + 65536 blue
    float penWidth = 0;           // twips; 0 or less: the thinnest line
    qint32 brushColor = 0xFFFFFF;
    qint8 brushStyle = 0;         // 0 solid, 1 none
    bool bold = false;
    float fontSize = 10;          // points
    qint32 font = 0;              // index into PageDocument::fontNames()

    bool operator==(const PageState&) const = default;
};

struct PageStateHash {
    size_t operator()(const PageState& s) const noexcept;
};

enum class ItemKind : quint8 { Line = 0, Polyline = 1, Polygon = 2, Text = 3 };

struct PagePoint {
    float x = 0, y = 0;
};

// One shape: kind and state packed into one word; shapes point at `count`
// points from `first`; a text has its position at point `first` and its
// string at texts()[count].
struct PageItem {
    quint32 kindState = 0;
    quint32 first = 0;
    quint32 count = 0;

    ItemKind kind() const { return ItemKind(kindState >> 24); }
    quint32 state() const { return kindState & 0xFFFFFF; }
};

// The allocator of the page's large arrays: blocks of several megabytes are
// asked for in huge pages, so that a section of millions of bars does not
// pay one page fault per 4 kB on its first drawing.
template <class T>
struct PageAllocator {
    using value_type = T;
    PageAllocator() = default;
    template <class U>
    PageAllocator(const PageAllocator<U>&) noexcept {}
    T* allocate(size_t n);
    void deallocate(T* p, size_t n) noexcept;
    template <class U>
    bool operator==(const PageAllocator<U>&) const noexcept { return true; }
};
void* allocatePageBlock(size_t bytes);
void freePageBlock(void* p, size_t bytes) noexcept;
template <class T>
T* PageAllocator<T>::allocate(size_t n)
{
    return static_cast<T*>(allocatePageBlock(n * sizeof(T)));
}
template <class T>
void PageAllocator<T>::deallocate(T* p, size_t n) noexcept
{
    freePageBlock(p, n * sizeof(T));
}
template <class T>
using PageVector = std::vector<T, PageAllocator<T>>;

// A Windows colour value as a Qt colour.
QColor windowsColor(qint32 value);

class PageDocument {
public:
    PageDocument();

    // Paper and margins (twips).
    double paperWidth() const { return paperWidth_; }
    double paperHeight() const { return paperHeight_; }
    void setPaper(double width, double height);
    double marginLeft() const { return marginLeft_; }
    double marginTop() const { return marginTop_; }
    double marginRight() const { return marginRight_; }
    double marginBottom() const { return marginBottom_; }
    void setMargins(double left, double top, double right, double bottom);
    void setMarginLeft(double left);
    // The part of the paper a printer can print on (the whole paper unless set).
    QRectF printableRect() const;
    void setPrintableRect(const QRectF& r);
    QRectF paperRect() const { return QRectF(0, 0, paperWidth_, paperHeight_); }

    // Document.
    void startDoc();                 // drops the shapes, starts drawing
    void endDoc();                   // ends drawing; one page when anything was drawn
    void clear();                    // no document, no page
    bool isDrawing() const { return drawing_; }
    int pageCount() const { return pages_; }

    // Room for this many more items and points (a hint for long drawings).
    void reserve(size_t items, size_t points);

    // Drawing attributes.
    void setPenColor(qint32 c) { cur_.penColor = c; }
    void setPenWidth(double twips) { cur_.penWidth = float(twips); }
    void setBrushColor(qint32 c) { cur_.brushColor = c; }
    void setBrushStyle(int style) { cur_.brushStyle = qint8(style == 0 ? 0 : 1); }
    void setFontName(const QString& name);
    void setFontSize(double points) { cur_.fontSize = float(points); }
    void setFontBold(bool bold) { cur_.bold = bold; }
    void setTextX(double x) { textX_ = x; }
    void setTextY(double y) { textY_ = y; }
    qint32 penColor() const { return cur_.penColor; }
    double penWidth() const { return cur_.penWidth; }
    qint32 brushColor() const { return cur_.brushColor; }
    int brushStyle() const { return cur_.brushStyle; }
    QString fontName() const { return fontNames_.value(cur_.font); }
    double fontSize() const { return cur_.fontSize; }
    bool fontBold() const { return cur_.bold; }
    double textX() const { return textX_; }
    double textY() const { return textY_; }

    // Shapes; ignored while no document is being drawn. A polyline or
    // polygon needs two points at least.
    void drawLine(double x1, double y1, double x2, double y2);
    void drawPolyline(std::span<const QPointF> points);
    void drawPolygon(std::span<const QPointF> points);
    void drawPolyline(const QPolygonF& p) { drawPolyline(std::span(p.constData(), size_t(p.size()))); }
    void drawPolygon(const QPolygonF& p) { drawPolygon(std::span(p.constData(), size_t(p.size()))); }
    void drawPolyline(const QPolygon& p);
    void drawPolygon(const QPolygon& p);
    // Prints a text with its top-left corner at the text position (always
    // black); the lines of a text of several lines one lineHeight() apart.
    void printText(const QString& text);
    double lineHeight() const { return cur_.fontSize * kTwipsPerPoint * 1.15; }

    // What was drawn.
    const PageVector<PageItem>& items() const { return items_; }
    const PageVector<PagePoint>& points() const { return points_; }
    const std::vector<PageState>& states() const { return states_; }
    const QStringList& texts() const { return texts_; }
    const QStringList& fontNames() const { return fontNames_; }
    QPolygonF itemPoints(const PageItem& item) const;   // a shape's points
    QPointF textPosition(const PageItem& item) const;
    QString itemText(const PageItem& item) const;

    // Called after every change of what a preview shows (start, end, clear,
    // paper, margins).
    void setChangedHandler(std::function<void()> f) { changed_ = std::move(f); }

private:
    quint32 stateIndex();
    void addShape(ItemKind kind, std::span<const QPointF> points);
    void notify();

    double paperWidth_ = kA4Width, paperHeight_ = kA4Height;
    double marginLeft_ = kDefaultMargin, marginTop_ = kDefaultMargin;
    double marginRight_ = kDefaultMargin, marginBottom_ = kDefaultMargin;
    QRectF printable_;
    bool drawing_ = false;
    int pages_ = 0;

    PageState cur_;
    double textX_ = 0, textY_ = 0;
    PageVector<PageItem> items_;
    PageVector<PagePoint> points_;
    std::vector<PageState> states_;
    std::unordered_map<PageState, quint32, PageStateHash> stateIndex_;
    QStringList texts_;
    QStringList fontNames_;
    std::function<void()> changed_;
};

} // namespace p3
