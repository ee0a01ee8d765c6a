/*
 * TZoomBox is a tool window that holds a picture box; PaintZoomWindow fills it through zoomView
 * and paintZoom from the picking state, with polarity and axis options read from the main window.
 * FormShow sets the window's size and the number of zoom lines from the zoom options, and event()
 * hides the window while a modal window blocks it and brings it back afterwards. TChkPoint is a
 * modal dialog: while it plays, its timer steps CheckTrace on each tick and paints that trace's
 * check view. The speed bar sets the timer interval, and each way of closing the dialog stops the
 * timer.
 */
#include "voltrin/window/ZoomCheck.h"

#include "voltrin/canvas/ToolCanvas.h"
#include "voltrin/window/Dialogs.h"
#include "voltrin/window/Pointeur.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>

namespace voltrin {

// ------------------------------------------------------------------ zoom

TZoomBox::TZoomBox(TPointeur& main)
    : QWidget(&main, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      main_(main)
{
    setObjectName(QStringLiteral("ZoomBox"));
    setWindowTitle(QStringLiteral("Zoom"));
    ZPaint = new suite::PictureBox(this);
    ZPaint->setObjectName(QStringLiteral("ZPaint"));
    ZPaint->setBackground(QColor(0xC0, 0xC0, 0xC0));
    ZPaint->setCursor(Qt::CrossCursor);
    // The 165x115 size is only a start; FormShow replaces it before the window first appears.
    ZPaint->setGeometry(0, 0, 165, 115);
    setFixedSize(165, 115);
}

void TZoomBox::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (e->spontaneous())
        return;
    // FormShow runs before the first placement, so the window is centred with the size it will
    // really have. For example, an available area of 1920x1040 has its centre at (959, 519), and a
    // 396x272 window has its rect centre at (197, 135), so the window moves to (762, 384).
    FormShow();
    if (!placed_) {
        if (const QScreen* screen = main_.screen())
            move(screen->availableGeometry().center() - rect().center());
        // Later shows keep wherever the user has dragged the window.
        placed_ = true;
    }
}

bool TZoomBox::event(QEvent* e)
{
    if (e->type() == QEvent::WindowBlocked && isVisible()) {
        // WindowBlocked arrives when a modal window opens; hiddenByModal_ records that this hide
        // was caused by the block, so WindowUnblocked only brings back a window hidden that way,
        // and only while the Zoom option is still checked.
        hiddenByModal_ = true;
        hide();
    } else if (e->type() == QEvent::WindowUnblocked && hiddenByModal_) {
        hiddenByModal_ = false;
        if (main_.Zoom->isChecked())
            show();
    }
    return QWidget::event(e);
}

void TZoomBox::FormShow()
{
    PickingState& st = main_.state();
    st.ZoomSize = main_.ZOption->Grosschx->value();
    // Index 1 of the size box gives the small window; any other index gives the large one, twice
    // the size.
    const bool small = main_.ZOption->TailleBoxIndex() == 1;
    const QSize size = small ? QSize(198, 136) : QSize(396, 272);
    // This is integer division: a 272-px window at zoom size 8 shows 34 lines.
    st.ZoomLines = size.height() / st.ZoomSize;
    setFixedSize(size);
    ZPaint->setGeometry(QRect(QPoint(0, 0), size));
    ZPaint->clear();
}

void TZoomBox::PaintZoomWindow(int t, int s, double g)
{
    // The title shows the trace number t.
    setWindowTitle(QStringLiteral("Zoom - ") + QString::number(t));
    // The view is computed for the picture box's current size, which FormShow set.
    const ZoomView view = zoomView(main_.state(), t, s, g, ZPaint->width(), ZPaint->height());
    paintZoom(ZPaint->image(), view, Polarity(main_.Polchx->currentIndex()), main_.ZOption->ZAxe->isChecked());
    ZPaint->update();
}

// ------------------------------------------------------------------ check pointing

TChkPoint::TChkPoint(TPointeur& main) : QDialog(&main), main_(main)
{
    setObjectName(QStringLiteral("ChkPoint"));
    setWindowTitle(QStringLiteral("Check Pointing"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // The height is 257 plus 40; the 229-px picture takes the top part and the controls sit below
    // it.
    setFixedSize(317, 257 + 40);
    QFont arial(QStringLiteral("Arial"));
    setFont(arial);
    CPaint = new suite::PictureBox(this);
    CPaint->setObjectName(QStringLiteral("CPaint"));
    CPaint->setBackground(QColor(0xC0, 0xC0, 0xC0));
    CPaint->setGeometry(0, 0, 317, 229);
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(4, 234, 200, 58);
    auto* speedTxt = new QLabel(QStringLiteral("Speed"), this);
    speedTxt->setObjectName(QStringLiteral("SpeedTxt"));
    speedTxt->setGeometry(12, 240, 60, 20);
    Speed = new QLabel(QStringLiteral("50"), this);
    Speed->setObjectName(QStringLiteral("Speed"));
    QFont bold = arial;
    bold.setBold(true);
    Speed->setFont(bold);
    Speed->setGeometry(80, 240, 60, 20);
    SpeedBar = new QScrollBar(Qt::Horizontal, this);
    SpeedBar->setObjectName(QStringLiteral("SpeedBar"));
    SpeedBar->setRange(0, 100);
    SpeedBar->setPageStep(10);
    SpeedBar->setValue(50);
    SpeedBar->setGeometry(12, 264, 184, 18);
    PlayBtn = new QPushButton(QStringLiteral("&Play"), this);
    PlayBtn->setObjectName(QStringLiteral("PlayBtn"));
    PlayBtn->setFont(bold);
    PlayBtn->setGeometry(212, 236, 98, 26);
    CloseBtn = new QPushButton(QStringLiteral("&Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setFont(bold);
    CloseBtn->setGeometry(212, 266, 98, 26);
    CTimer = new QTimer(this);
    CTimer->setObjectName(QStringLiteral("CTimer"));
    // 500 ms matches the speed bar's start value of 50.
    CTimer->setInterval(500);   // the speed bar's start position
    connect(PlayBtn, &QPushButton::clicked, this, &TChkPoint::PlayBtnClick);
    // Close accepts the dialog, and both accept and reject end in done(), where the timer is
    // stopped.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(SpeedBar, &QScrollBar::valueChanged, this, &TChkPoint::SpeedBarScroll);
    connect(CTimer, &QTimer::timeout, this, &TChkPoint::CTimerTimer);
}

void TChkPoint::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormActivate();
}

void TChkPoint::FormActivate()
{
    // Each opening starts again from trace 1 in the stopped state; the timer itself was stopped by
    // done() when the dialog last closed.
    CheckTrace = 1;
    PlayBtn->setText(QStringLiteral("&Play"));
}

void TChkPoint::PlayBtnClick()
{
    // The button's own text holds the play state: "&Play" means that the timer is stopped.
    if (PlayBtn->text() == QStringLiteral("&Play")) {
        PlayBtn->setText(QStringLiteral("&Stop"));
        CTimer->start();
    } else {
        PlayBtn->setText(QStringLiteral("&Play"));
        CTimer->stop();
    }
}

void TChkPoint::SpeedBarScroll(int position)
{
    // The bar position is turned into the timer interval and the displayed speed by checkInterval
    // and checkSpeedLabel.
    CTimer->setInterval(checkInterval(position));
    Speed->setText(QString::number(checkSpeedLabel(position)));
}

void TChkPoint::done(int r)
{
    CTimer->stop();   // FormClose
    QDialog::done(r);
}

void TChkPoint::CTimerTimer()
{
    const PickingState& st = main_.state();
    // With no traces there is nothing to step through, so the tick is ignored.
    if (st.film.TraceCount < 1)
        return;
    CheckTrace = nextCheckTrace(CheckTrace, st.film.TraceCount);
    // The gain box value is scaled by 0.001, so 1500 becomes a gain of 1.5.
    CheckGain = main_.GainEdit->value() * 0.001;
    setWindowTitle(QStringLiteral("Check Pointing - ") + QString::number(CheckTrace));
    const CheckView view = checkView(st, CheckTrace, CheckGain, CPaint->width(), CPaint->height());
    // The start of the painted window is kept in CheckWindowStart.
    CheckWindowStart = view.start;
    paintCheck(CPaint->image(), view, Polarity(main_.Polchx->currentIndex()));
    CPaint->update();
}

} // namespace voltrin
