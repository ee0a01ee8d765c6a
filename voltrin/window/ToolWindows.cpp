/*
 * ToolBox builds the frame that four borderless, always-on-top windows over the main window share:
 * a raised panel, a sunken box around a centred text, and an OK button near the bottom. Each show
 * and hide that the program itself asks for is passed to the subclass's FormShow and FormHide,
 * which put the picking state into a mode, lock the main window's tools and set the film cursor,
 * and then undo all of that. Kill, Mute Y and Mute Poly take an undo copy of the film when shown:
 * Undo restores it and hides, while OK hides and clears FilmUnchanged. Mute Y and Mute Poly draw
 * their overlay with the notXor helpers, and call the same drawing once more before the window
 * closes.
 */
#include "voltrin/window/ToolWindows.h"

#include "voltrin/canvas/FilmCanvas.h"
#include "voltrin/window/Pointeur.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace voltrin {

// ------------------------------------------------------------------ shared frame

ToolBox::ToolBox(TPointeur& main, const QString& name, const QString& caption, QPoint place, QSize size,
                 const QString& text)
    : QWidget(&main, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      main_(main), st_(main.state()), place_(place)
{
    setObjectName(name);
    setWindowTitle(caption);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setFixedSize(size);
    // The raised panel covers the whole fixed size, so it has to be created before the other
    // children, which are then stacked above it.
    Window = new QFrame(this);
    Window->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Window->setLineWidth(2);
    Window->setGeometry(rect());
    Cadre = new QFrame(this);
    Cadre->setObjectName(QStringLiteral("Cadre"));
    Cadre->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // The box is inset by 6 px on each side and is 64 px high; for a 120-px-wide box that makes it
    // 108 px wide.
    Cadre->setGeometry(6, 8, size.width() - 12, 64);
    auto* topLine = new QFrame(this);   // the bottom-line bevel along the top edge
    topLine->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    topLine->setGeometry(0, 0, size.width(), 3);
    Txt = new QLabel(text, this);
    Txt->setWordWrap(true);
    Txt->setAlignment(Qt::AlignCenter);
    Txt->setGeometry(10, 12, size.width() - 20, 56);
    // OK sits 76 px above the bottom edge: with a height of 261 it spans y 185 to 215, which
    // leaves room for the Undo button placed at y 225.
    OKBtn = button(QStringLiteral("OKBtn"), QStringLiteral("&OK"), QRect(10, size.height() - 76, size.width() - 20, 30));
}

// Creates a push button as a child of this window, with its object name, its fixed geometry and a
// bold font unless bold is false.
QPushButton* ToolBox::button(const QString& name, const QString& text, QRect r, bool bold)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    QFont f = b->font();
    f.setBold(bold);
    b->setFont(f);
    b->setGeometry(r);
    return b;
}

void ToolBox::showEvent(QShowEvent* e)
{
    // The position is taken again on each show, relative to the main window's top-left corner, so
    // the box keeps its place beside the main window after that window has moved.
    move(main_.mapToGlobal(place_));
    QWidget::showEvent(e);
    // Spontaneous show events come from the window system, not from a call to show(), so FormShow
    // runs only when the program opens the box.
    if (!e->spontaneous())
        FormShow();
}

void ToolBox::hideEvent(QHideEvent* e)
{
    // As with showing, only a hide the program asked for leaves the tool's mode.
    QWidget::hideEvent(e);
    if (!e->spontaneous())
        FormHide();
}

// ------------------------------------------------------------------ kill

TKillBox::TKillBox(TPointeur& main)
    : ToolBox(main, QStringLiteral("KillBox"), QStringLiteral("Kill Trace"), {3, 109}, {120, 261},
              QStringLiteral("Clic on Header to select Traces"))
{
    Window->setObjectName(QStringLiteral("KillWindow"));
    Txt->setObjectName(QStringLiteral("KillTxt"));
    // The large KILL button is placed just below the text box; it acts on whatever traces are
    // selected at the time of the click.
    Kill = button(QStringLiteral("Kill"), QStringLiteral("KILL"), QRect(10, 86, 100, 56));
    UndoBtn = button(QStringLiteral("UndoBtn"), QStringLiteral("&Undo"), QRect(10, 225, 100, 30));
    connect(Kill, &QPushButton::clicked, this, &TKillBox::KillClick);
    connect(OKBtn, &QPushButton::clicked, this, &TKillBox::OKBtnClick);
    connect(UndoBtn, &QPushButton::clicked, this, &TKillBox::UndoBtnClick);
}

void TKillBox::FormShow()
{
    // In trace-select mode, clicks in the selection strip choose traces; KillBoxShown tells the
    // rest of the window that it is this box, and not Invert, that is open.
    st_.TraceSelectMode = true;
    st_.KillBoxShown = true;
    main_.toolLock(true, false);
    main_.Image->setCursor(Qt::ArrowCursor);
    // The undo copy is taken anew on each opening, so Undo goes back to the film as it was when
    // the box appeared, however many kills were done since.
    undo_ = takeUndoCopy(st_.film);
    UndoBtn->setEnabled(true);
    // The strip is repainted so that it reflects the new mode at once.
    main_.TrSelectPaint();
}

void TKillBox::KillClick()
{
    killSelected(st_);
    main_.ImagePaint();
}

void TKillBox::OKBtnClick()
{
    hide();
    // FilmUnchanged is cleared after hiding; the undo copy has already been released by FormHide
    // by that time.
    st_.film.FilmUnchanged = false;
}

void TKillBox::UndoBtnClick()
{
    // The film has to be restored before hide(), because hiding runs FormHide, which replaces
    // undo_ with an empty copy.
    restoreUndoCopy(st_.film, undo_);
    hide();
    main_.ImagePaint();
}

void TKillBox::FormHide()
{
    st_.TraceSelectMode = false;
    st_.KillBoxShown = false;
    main_.toolLock(false, false);
    main_.Image->setCursor(Qt::CrossCursor);
    // Releases the film copy once the box closes; FormShow enables Undo each time it takes a copy.
    if (UndoBtn->isEnabled())
        undo_ = UndoCopy();
    main_.TrSelectPaint();
}

// ------------------------------------------------------------------ invert

TInverseBox::TInverseBox(TPointeur& main)
    : ToolBox(main, QStringLiteral("InverseBox"), QStringLiteral("Inverser"), {2, 110}, {120, 257},
              QStringLiteral("Clic on Header to select Traces"))
{
    Window->setObjectName(QStringLiteral("InverseWindow"));
    Txt->setObjectName(QStringLiteral("InverseTxt"));
    Inverse = button(QStringLiteral("Inverse"), QStringLiteral("INVERT"), QRect(10, 86, 100, 56));
    // The Invert box is 257 px high, so the default OK position (181) is moved down to 221, under
    // the INVERT button.
    OKBtn->setGeometry(10, 221, 100, 30);
    connect(Inverse, &QPushButton::clicked, this, &TInverseBox::InverseClick);
    connect(OKBtn, &QPushButton::clicked, this, &TInverseBox::OKBtnClick);
}

// Unlike Kill, this mode takes no undo copy and sets no shown flag.
void TInverseBox::FormShow()
{
    st_.TraceSelectMode = true;
    main_.toolLock(true, false);
    main_.Image->setCursor(Qt::ArrowCursor);
    main_.TrSelectPaint();
}

void TInverseBox::InverseClick()
{
    invertSelected(st_);
    main_.ImagePaint();
}

void TInverseBox::OKBtnClick()
{
    hide();
}

void TInverseBox::FormHide()
{
    st_.TraceSelectMode = false;
    main_.toolLock(false, false);
    main_.Image->setCursor(Qt::CrossCursor);
    main_.TrSelectPaint();
}

// ------------------------------------------------------------------ Mute Y

TMuteYBox::TMuteYBox(TPointeur& main)
    : ToolBox(main, QStringLiteral("MuteYBox"), QStringLiteral("Mute Y"), {5, 109}, {120, 261},
              QStringLiteral("Select Window"))
{
    Window->setObjectName(QStringLiteral("MuteYWindow"));
    Txt->setObjectName(QStringLiteral("MuteYTxt"));
    GardeChx = new QCheckBox(QStringLiteral("Keep"), this);
    GardeChx->setObjectName(QStringLiteral("GardeChx"));
    GardeChx->setGeometry(22, 80, 90, 22);
    MuteY = button(QStringLiteral("MuteY"), QStringLiteral("MUTE"), QRect(10, 106, 100, 56));
    UndoBtn = button(QStringLiteral("UndoBtn"), QStringLiteral("&Undo"), QRect(10, 225, 100, 30));
    connect(MuteY, &QPushButton::clicked, this, &TMuteYBox::MuteYClick);
    connect(OKBtn, &QPushButton::clicked, this, &TMuteYBox::OKBtnClick);
    connect(UndoBtn, &QPushButton::clicked, this, &TMuteYBox::UndoBtnClick);
}

void TMuteYBox::FormShow()
{
    st_.MuteYMode = true;
    // A column of -1 means that no time window has been chosen yet, and toggleRectangle draws
    // nothing until one is.
    st_.MuteYColumnX = -1;
    main_.toolLock(true, true);
    main_.Image->setCursor(Qt::SizeVerCursor);
    undo_ = takeUndoCopy(st_.film);
    UndoBtn->setEnabled(true);
}

// Draws the chosen window as a frame one trace wide, between MuteYTop and MuteYBottom; with
// MuteYColumnX 40 and TraceSpacing 8 it spans x 40 to 48. Calling it again with the same state
// draws the same frame over it.
void TMuteYBox::toggleRectangle()
{
    if (st_.MuteYColumnX == -1)
        return;
    notXorFrame(main_.Image->image(), {st_.MuteYColumnX, st_.MuteYTop},
                {st_.MuteYColumnX + st_.TraceSpacing, st_.MuteYBottom}, Qt::red);
    main_.Image->update();
}

void TMuteYBox::MuteYClick()
{
    // The Keep box is passed to applyMuteY along with the state, which holds the chosen column and
    // time range.
    applyMuteY(st_, GardeChx->isChecked());
    main_.ImagePaint();
    toggleRectangle();   // drawn again on the repainted film, so that it stays visible
}

void TMuteYBox::OKBtnClick()
{
    // The frame is drawn once more before hiding, while MuteYColumnX still holds the chosen
    // column.
    toggleRectangle();
    hide();
    st_.film.FilmUnchanged = false;
}

void TMuteYBox::UndoBtnClick()
{
    // The frame is drawn over first, then the film is restored before hide() throws away the copy,
    // and the film is repainted last so that the restored data is shown.
    toggleRectangle();
    restoreUndoCopy(st_.film, undo_);
    hide();
    main_.ImagePaint();
}

void TMuteYBox::FormHide()
{
    st_.MuteYMode = false;
    main_.toolLock(false, true);
    main_.Image->setCursor(Qt::CrossCursor);
    if (UndoBtn->isEnabled())
        undo_ = UndoCopy();
}

// ------------------------------------------------------------------ Mute Poly

TMutePBox::TMutePBox(TPointeur& main)
    : ToolBox(main, QStringLiteral("MutePBox"), QStringLiteral("Mute Poly"), {1, 109}, {120, 261}, QString())
{
    Window->setObjectName(QStringLiteral("MuteWindow"));
    Txt->setObjectName(QStringLiteral("MPolTxt"));
    // A small 12x12 button with no text; the label beside it carries the words and forwards its
    // clicks through the event filter.
    MPolAffiche = button(QStringLiteral("MPolAffiche"), QString(), QRect(10, 16, 12, 12));
    MPolAfficheTxt = new QLabel(QStringLiteral("Show Old Polygon"), this);
    MPolAfficheTxt->setObjectName(QStringLiteral("MPolAfficheTxt"));
    MPolAfficheTxt->setWordWrap(true);
    MPolAfficheTxt->setGeometry(26, 10, 88, 40);
    MPolAfficheTxt->installEventFilter(this);
    // Cadre keeps the base geometry (6, 8, 108 x 64) and now frames the "Show Old Polygon" line
    // instead of the hidden text.
    Cadre->setObjectName(QStringLiteral("MCadre"));
    // below the frame of "Show Old Polygon", above OK
    PolyClose = button(QStringLiteral("PolyClose"), QStringLiteral("CLOSE"), QRect(10, 78, 100, 30));
    GardeChx = new QCheckBox(QStringLiteral("Keep"), this);
    GardeChx->setObjectName(QStringLiteral("GardeChx"));
    GardeChx->setGeometry(22, 111, 90, 22);
    MutePoly = button(QStringLiteral("MutePoly"), QStringLiteral("MUTE"), QRect(10, 136, 100, 44));
    UndoBtn = button(QStringLiteral("UndoBtn"), QStringLiteral("&Undo"), QRect(10, 225, 100, 30));
    Txt->hide();
    connect(PolyClose, &QPushButton::clicked, this, &TMutePBox::PolyCloseClick);
    connect(MutePoly, &QPushButton::clicked, this, &TMutePBox::MutePolyClick);
    connect(MPolAffiche, &QPushButton::clicked, this, &TMutePBox::MPolAfficheClick);
    connect(OKBtn, &QPushButton::clicked, this, &TMutePBox::OKBtnClick);
    connect(UndoBtn, &QPushButton::clicked, this, &TMutePBox::UndoBtnClick);
}

bool TMutePBox::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release on the label counts as a click on the small button, and returning true stops
    // the label from handling the event itself.
    if (watched == MPolAfficheTxt && event->type() == QEvent::MouseButtonRelease) {
        MPolAfficheClick();
        return true;
    }
    return ToolBox::eventFilter(watched, event);
}

void TMutePBox::FormShow()
{
    st_.PolyMode = true;
    st_.ButtonHeld = false;
    st_.PolyShown = false;
    // The label is greyed when no polygon points are stored, since there is then no old polygon to
    // show.
    MPolAfficheTxt->setStyleSheet(st_.PolyPointCount == 0 ? QStringLiteral("color: rgb(128, 128, 128)")
                                                          : QStringLiteral("color: black"));
    main_.toolLock(true, true);
    undo_ = takeUndoCopy(st_.film);
    UndoBtn->setEnabled(true);
}

// Red edges come from polygonOutline and blue marks from crossingMarks; the same call shows the
// polygon and, made a second time, is used to take it off again.
void TMutePBox::drawPolygon()
{
    QImage& img = main_.Image->image();
    for (const QLine& l : polygonOutline(st_))
        notXorLine(img, l.p1(), l.p2(), Qt::red);
    for (const QLine& l : crossingMarks(st_))
        notXorLine(img, l.p1(), l.p2(), Qt::blue);
    main_.Image->update();
}

void TMutePBox::PolyCloseClick()
{
    // The cursor point is taken at the middle of the marked trace column: with CursorMarkX 40 and
    // TraceSpacing 8 it is x 44.
    const QPoint cursor(st_.CursorMarkX + st_.TraceSpacing / 2, st_.CursorMarkY);
    PolyMarks marks;
    // When closePolygon fails, nothing is drawn and the label keeps its colour.
    if (!closePolygon(st_, &marks))
        return;
    // A closed polygon now exists, so the "Show Old Polygon" label turns black.
    MPolAfficheTxt->setStyleSheet(QStringLiteral("color: black"));
    QImage& img = main_.Image->image();
    for (const QLine& l : marks.ticks)
        notXorLine(img, l.p1(), l.p2(), Qt::blue);
    for (const QLine& l : marks.crossings)
        notXorLine(img, l.p1(), l.p2(), Qt::blue);
    const QPoint last = st_.PolyPoint[st_.PolyPointCount - 1];
    if (st_.CursorMarkX > -1)
        notXorLine(img, last, cursor, Qt::red);   // the rubber edge goes
    // The closing edge runs from the last point to the entry stored at index PolyPointCount.
    notXorLine(img, last, st_.PolyPoint[st_.PolyPointCount], Qt::red);   // the closing edge
    main_.Image->update();
}

void TMutePBox::MutePolyClick()
{
    // The image height is passed along with the Keep setting; when applyMutePoly fails, the film
    // is left alone and no overlay is drawn.
    if (!applyMutePoly(st_, GardeChx->isChecked(), main_.Image->height()))
        return;
    main_.ImagePaint();
    drawPolygon();
    // After a mute the polygon is drawn on the fresh film and marked as shown, so the next toggle
    // takes it off.
    st_.PolyShown = true;
}

void TMutePBox::MPolAfficheClick()
{
    // Toggling does nothing when there are no points, or while ButtonHeld is set.
    if (st_.PolyPointCount == 0 || st_.ButtonHeld)
        return;
    st_.PolyShown = !st_.PolyShown;
    drawPolygon();
}

void TMutePBox::OKBtnClick()
{
    if (st_.PolyShown)
        MPolAfficheClick();
    hide();
    st_.film.FilmUnchanged = false;
}

void TMutePBox::UndoBtnClick()
{
    if (st_.PolyShown)
        MPolAfficheClick();
    // Restoring comes before hide(), because FormHide empties undo_.
    restoreUndoCopy(st_.film, undo_);
    hide();
    main_.ImagePaint();
}

void TMutePBox::FormHide()
{
    st_.PolyMode = false;
    if (st_.ButtonHeld)
        main_.ImagePaint();   // wipes the unfinished outline
    main_.toolLock(false, true);
    if (UndoBtn->isEnabled())
        undo_ = UndoCopy();
}

} // namespace voltrin
