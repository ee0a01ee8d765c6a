#pragma once
// The temporary drawing of a picture box: a transparent child widget above
// the box that shows the rubber bands and lines of the mouse tools without
// touching the box's image. A band is masked onto the image (image AND
// colour), so it tints the traces without hiding them; clear() removes
// everything. The layer follows the box's size and lets the mouse through.

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QWidget>

namespace suite { class PictureBox; }

namespace tlx {

class ToolLayer : public QWidget {
    Q_OBJECT
public:
    // The layer of a box, made on first use.
    static ToolLayer* of(suite::PictureBox* box);

    // A box from corner to corner in the box's user units, filled with `fill`
    // and outlined with `outline`, both masked onto the image.
    void setBand(const QPointF& from, const QPointF& to, const QColor& fill, const QColor& outline);
    // A line in user units.
    void setLine(const QPointF& from, const QPointF& to, const QColor& colour, int width);
    void clear();

    bool hasBand() const { return hasBand_; }
    bool hasLine() const { return hasLine_; }
    QRectF band() const { return QRectF(bandFrom_, bandTo_).normalized(); }
    QLineF line() const { return QLineF(lineFrom_, lineTo_); }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ToolLayer(suite::PictureBox* box);
    suite::PictureBox* box_;
    bool hasBand_ = false;
    bool hasLine_ = false;
    QPointF bandFrom_, bandTo_, lineFrom_, lineTo_;
    QColor fill_, outline_, lineColour_;
    int lineWidth_ = 1;
};

} // namespace tlx
