// Film display and mouse picking: painting, the trace strip, the range and
// scroll controls, the Display and Film Ratio menus, zoom options, and the
// three mouse handlers of the film area.

#include "voltrin/window/Pointeur.h"

#include "common/NumberText.h"
#include "voltrin/film/FilmSamples.h"
#include "voltrin/window/Dialogs.h"
#include "voltrin/window/ZoomCheck.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>

namespace voltrin {

PaintOptions TPointeur::paintOptions() const
{
    PaintOptions o;
    o.gain = GainEdit->value();
    o.limitedArea = Airelim->isChecked();
    o.polarity = Polarity(std::clamp(Polchx->currentIndex(), 0, 3));
    o.fitInWindow = displayMode_ == DisplayMode::FitInWindow;
    return o;
}

void TPointeur::ImagePaint()
{
    if (!imageTag_) {
        st_.CursorMarkX = -1;
        Image->clear();   // no film in memory: nothing of an earlier one stays shown
        return;
    }
    voltrin::ImagePaint(Image->image(), st_, paintOptions());
    Image->update();
}

void TPointeur::TrSelectPaint()
{
    if (!imageTag_) {
        TrSelect->clear();
        return;
    }
    voltrin::TrSelectPaint(TrSelect->image(), st_, client_->font());
    // the cell under the mouse stays lit
    const int hover = st_.HoverTrace - st_.FirstTrace;
    if (st_.HoverTrace > 0 && hover >= 0 && hover < st_.TracesInView)
        voltrin::TrSelectLight(TrSelect->image(), st_, hover, -1, false, client_->font());
    TrSelect->update();
}

void TPointeur::TrSelectLight(int newCell, int oldCell, bool red)
{
    voltrin::TrSelectLight(TrSelect->image(), st_, newCell, oldCell, red, client_->font());
    TrSelect->update();
}

// ------------------------------------------------------------------ trace strip

void TPointeur::TrSelectMouseMove(int x, int)
{
    if (x < 0 || !imageTag_)
        return;
    st_.PointerTrace = traceAtX(st_, x);
    if (st_.HoverTrace != st_.PointerTrace)
        TrSelectLight(st_.PointerTrace - st_.FirstTrace, st_.HoverTrace - st_.FirstTrace, false);
    AffTrace->setText(QString::number(st_.PointerTrace));
    st_.HoverTrace = st_.PointerTrace;
}

void TPointeur::TrSelectMouseDown(Qt::MouseButton button, int x, int y)
{
    st_.StripDownX = x;
    st_.StripDownY = y;
    st_.StripDownButton = int(button);
}

void TPointeur::TrSelectClick()
{
    if (!st_.TraceSelectMode || !imageTag_)
        return;
    const int t = traceAtX(st_, st_.StripDownX);
    if (t < 1 || t > st_.film.TraceCount)
        return;
    st_.TraceSelected[t] = !st_.TraceSelected[t];
    // redrawn red when now selected, white when now free
    TrSelectLight(-1, t - st_.FirstTrace, false);
}

// ------------------------------------------------------------------ range and scroll

void TPointeur::TracegClick()
{
    previousTraces(st_);
    TrSelectPaint();
    ImagePaint();
}

void TPointeur::TracedClick()
{
    nextTraces(st_);
    TrSelectPaint();
    ImagePaint();
}

void TPointeur::InterveditKeyPress()
{
    if (Intervedit->text().isEmpty())
        return;
    const std::optional<int> range = parseRange(Intervedit->text());
    if (!range) {
        prompts_.message(messageTitle(MessageKind::Error), QStringLiteral("The Range must be between 1 and 999"),
                         suite::Icon::Critical);
        Intervedit->setText(QString::number(st_.TracesInView));
        return;
    }
    setRange(st_, *range);
    Intervedit->setText(QString::number(st_.TracesInView));
    layoutColumns(false);
    TrSelectPaint();
    ImagePaint();
}

void TPointeur::ScrollImgScroll()
{
    if (!imageTag_)
        return;
    st_.FirstSample = scrollFirstSample(st_.film.SampleCount, Image->height(), ScrollImg->value(),
                                        ScrollImg->maximum() - ScrollImg->minimum());
    ImagePaint();
}

// ------------------------------------------------------------------ display menus

void TPointeur::syncChecks()
{
    mAfficher1->setChecked(displayMode_ == DisplayMode::OneOfOne);
    mAfficher2->setChecked(displayMode_ == DisplayMode::OneOfTwo);
    mFitInWindow->setChecked(displayMode_ == DisplayMode::FitInWindow);
    mNormalise1->setChecked(eachTrace_);
    mNormalise2->setChecked(!eachTrace_);
    mSauveFBPAuto->setChecked(autoFbp_);
    mSauveFilmAuto->setChecked(autoFilm_);
    mKillTraceAuto->setChecked(autoKill_);
}

void TPointeur::setDisplayMode(DisplayMode mode)
{
    if (displayMode_ == mode) {
        syncChecks();
        return;
    }
    displayMode_ = mode;
    syncChecks();
    applyDisplayMode(st_, mode, Image->height());
    refreshControls();
    ImagePaint();
}

void TPointeur::mAfficher1Click() { setDisplayMode(DisplayMode::OneOfOne); }
void TPointeur::mAfficher2Click() { setDisplayMode(DisplayMode::OneOfTwo); }
void TPointeur::mFitInWindowClick() { setDisplayMode(DisplayMode::FitInWindow); }

void TPointeur::setFilmRatio(bool eachTrace)
{
    eachTrace_ = eachTrace;
    syncChecks();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    NormaliseFilm(st_.film, false, eachTrace_);
    QApplication::restoreOverrideCursor();
    ImagePaint();
}

void TPointeur::mNormalise1Click() { setFilmRatio(true); }
void TPointeur::mNormalise2Click() { setFilmRatio(false); }


void TPointeur::mZoomClick()
{
    const TZOption::Values before = ZOption->values();
    if (execDialog(*ZOption) != QDialog::Accepted) {
        ZOption->setValues(before);
        return;
    }
    st_.ZoomSize = ZOption->Grosschx->value();
    st_.ZoomLines = (ZOption->TailleBoxIndex() == 1 ? 136 : 272) / st_.ZoomSize;
    if (ZoomBox->isVisible())
        ZoomBox->FormShow();   // the shown zoom window takes its new size at once
}

// ------------------------------------------------------------------ mouse on the film

void TPointeur::ImageMouseMove(int x, int y)
{
    if (!imageTag_ || x < 0 || x >= Image->width() - 1)
        return;
    QImage& img = Image->image();
    const int s = st_.TraceSpacing;
    st_.PointerTrace = traceAtX(st_, x);
    if (!st_.TraceSelectMode) {
        if (st_.CursorMarkX > -1)
            notXorLine(img, {st_.CursorMarkX, st_.CursorMarkY}, {st_.CursorMarkX + s, st_.CursorMarkY}, Qt::red);
        x = columnLeft(st_, x);
        notXorLine(img, {x, y}, {x + s, y}, Qt::red);
        if (st_.HoverTrace != st_.PointerTrace)
            TrSelectLight(st_.PointerTrace - st_.FirstTrace, st_.HoverTrace - st_.FirstTrace, false);
    }
    AffTemps->setText(rowTimeText(st_, y));
    AffTrace->setText(QString::number(st_.PointerTrace));
    if (Zoom->isChecked())
        PaintZoomWindow(st_.PointerTrace, rowSampleIndex(st_, y), GainEdit->value() * st_.ZoomSize * 0.001);
    if (st_.MuteYMode && st_.ButtonHeld) {
        notXorFrame(img, {st_.MuteYColumnX, st_.MuteYTop}, {st_.MuteYColumnX + s, st_.CursorMarkY}, Qt::red);
        notXorFrame(img, {st_.MuteYColumnX, st_.MuteYTop}, {st_.MuteYColumnX + s, y}, Qt::red);
    }
    if (st_.PolyMode && st_.ButtonHeld && st_.CursorMarkX > -1 && st_.PolyPointCount > 0) {
        const QPoint last = st_.PolyPoint[st_.PolyPointCount];
        notXorLine(img, last, {st_.CursorMarkX + s / 2, st_.CursorMarkY}, Qt::red);
        notXorLine(img, last, {x + s / 2, y}, Qt::red);
    }
    if (!st_.KillBoxShown)
        st_.HoverTrace = st_.PointerTrace;
    st_.CursorMarkX = x;
    st_.CursorMarkY = y;
    Image->update();
}

void TPointeur::ImageMouseDown(Qt::MouseButton, int x, int y)
{
    if (!imageTag_ || x < 0 || y < 0 || st_.TraceSelectMode)
        return;
    QImage& img = Image->image();
    const int s = st_.TraceSpacing;
    x = columnLeft(st_, x);
    if (st_.MuteYMode) {
        if (st_.MuteYColumnX != -1)
            notXorFrame(img, {st_.MuteYColumnX, st_.MuteYTop}, {st_.MuteYColumnX + s, st_.MuteYBottom}, Qt::red);
        st_.MuteYColumnX = x;
        st_.MuteYTop = y;
        st_.ButtonHeld = true;
    } else if (st_.PolyMode) {
        if (!st_.ButtonHeld && st_.PolyPointCount != 0) {
            ImagePaint();   // a finished polygon is on the film
            st_.PolyPointCount = 0;
        }
        if (st_.PolyPointCount < kMaxPolyPoints)
            ++st_.PolyPointCount;
        st_.ButtonHeld = true;
        st_.PolyPoint[st_.PolyPointCount] = QPoint(x + s / 2, y);
        notXorLine(img, {x, y}, {x + s, y}, Qt::blue);
    } else {
        // the trace named by the read-out at the last move; "0" names none
        const int t = AffTrace->text().toInt();
        if (t < 1 || t > st_.film.TraceCount)
            return;
        if (const std::optional<int> row = pickRow(st_, t, Image->height())) {
            const int left = (t - st_.FirstTrace) * s;
            notXorLine(img, {left, *row}, {left + s, *row}, Qt::blue);
        }
        notXorLine(img, {x, y}, {x + s, y}, Qt::blue);
        st_.Pick[t] = float(suite::readNumber(AffTemps->text()));
    }
    Image->update();
}

void TPointeur::ImageMouseUp(Qt::MouseButton, int, int y)
{
    if (!st_.MuteYMode)
        return;
    st_.MuteYBottom = y;
    st_.ButtonHeld = false;
}

} // namespace voltrin
