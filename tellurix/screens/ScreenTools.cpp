// The mouse tools of the record screens: the moves and releases over a screen
// (velocity line, zoom box, spectral-analysis window, read-out under the
// pointer) and the time-window drag on the time scales. The press that starts
// a drag is the press dispatch in RecordScreens.cpp: a drag tool only gets a
// press point while its mode is on, every other press picks.
//
// Rubber bands and lines go on the screen's ToolLayer, so a pointer move
// never redraws the traces.

#include "tellurix/screens/RecordScreens.h"

#include "common/NumberText.h"
#include "common/PictureBox.h"
#include "common/ProgramStarter.h"
#include "tellurix/screens/ScreenToolsMath.h"
#include "tellurix/screens/ToolLayer.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QTableWidget>

#include <cmath>

namespace tlx {

namespace {

// Fill and outline of the zoom rubber band. The spectral pair below draws the spectral-analysis
// box, so the two drags look different on the same screen.
const QColor kZoomFill(255, 255, 128);
const QColor kZoomOutline(0, 0, 0);
const QColor kSpectralFill(128, 255, 255);
const QColor kSpectralOutline(0, 0, 255);
// Pen colour of the velocity line, both the rubber line on the tool layer and the line that
// traceLine paints into the picture. It is also the fill and outline of the time-scale band.
const QColor kBlue(0, 0, 255);

// A drag is under way when its press point is stored and not 0.
bool stored(const Variant& v) { return v && *v != 0; }

// Gives an empty string for a null grid, a row or column at or past the count, or a cell with no
// item, so askSpacing can read a grid that is not filled yet.
QString cellText(const QTableWidget* grid, int row, int col)
{
    if (!grid || row >= grid->rowCount() || col >= grid->columnCount())
        return QString();
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

} // namespace

// Wires the PictureBox signals to the handlers, which take a Button, a Shift and a point. The
// keyboard modifiers are dropped, so Shift is always 0. The screens get only move and release
// here, because their press goes through the press dispatch. The time scales also get their press.
void RecordScreens::connectTools()
{
    onTraceLineP = [this] { Trace_Line_P(); };
    onTraceLineS = [this] { Trace_Line_S(); };
    // Masking with 7 keeps Qt's left (1), right (2) and middle (4) bits and drops any extra
    // buttons. buttons does the same for a move, which can report several buttons held at once.
    auto button = [](Qt::MouseButton b) { return static_cast<int>(b) & 7; };
    auto buttons = [](Qt::MouseButtons b) { return static_cast<int>(b) & 7; };
    if (auto* s = controls_.EcranP) {
        connect(s, &suite::PictureBox::mouseMoved, this, [this, buttons](Qt::MouseButtons b, Qt::KeyboardModifiers, QPointF pos) {
            EcranP_MouseMove(buttons(b), 0, pos.x(), pos.y());
        });
        connect(s, &suite::PictureBox::mouseReleased, this, [this, button](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF pos) {
            EcranP_MouseUp(button(b), 0, pos.x(), pos.y());
        });
    }
    if (auto* s = controls_.EcranS) {
        connect(s, &suite::PictureBox::mouseMoved, this, [this, buttons](Qt::MouseButtons b, Qt::KeyboardModifiers, QPointF pos) {
            EcranS_MouseMove(buttons(b), 0, pos.x(), pos.y());
        });
        connect(s, &suite::PictureBox::mouseReleased, this, [this, button](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF pos) {
            EcranS_MouseUp(button(b), 0, pos.x(), pos.y());
        });
    }
    if (auto* e = controls_.Echelle_P) {
        connect(e, &suite::PictureBox::mousePressed, this, [this, button](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF pos) {
            Echelle_P_MouseDown(button(b), 0, pos.x(), pos.y());
        });
        connect(e, &suite::PictureBox::mouseMoved, this, [this, buttons](Qt::MouseButtons b, Qt::KeyboardModifiers, QPointF pos) {
            Echelle_P_MouseMove(buttons(b), 0, pos.x(), pos.y());
        });
        connect(e, &suite::PictureBox::mouseReleased, this, [this, button](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF pos) {
            Echelle_P_MouseUp(button(b), 0, pos.x(), pos.y());
        });
    }
    if (auto* e = controls_.Echelle_S) {
        connect(e, &suite::PictureBox::mousePressed, this, [this, button](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF pos) {
            Echelle_S_MouseDown(button(b), 0, pos.x(), pos.y());
        });
        connect(e, &suite::PictureBox::mouseMoved, this, [this, buttons](Qt::MouseButtons b, Qt::KeyboardModifiers, QPointF pos) {
            Echelle_S_MouseMove(buttons(b), 0, pos.x(), pos.y());
        });
        connect(e, &suite::PictureBox::mouseReleased, this, [this, button](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF pos) {
            Echelle_S_MouseUp(button(b), 0, pos.x(), pos.y());
        });
    }
    // Utility menu "Linear velocity".
    if (QAction* item = controls_.menuItem("LV"))
        connect(item, &QAction::triggered, this, &RecordScreens::LV_Click);
}

// Looks only for a ToolLayer that is a direct child of the box. A box whose layer was never
// created is left as it is.
void RecordScreens::clearToolLayer(Side side, bool scale)
{
    suite::PictureBox* box = side == Side::P ? (scale ? controls_.Echelle_P : controls_.EcranP)
                                             : (scale ? controls_.Echelle_S : controls_.EcranS);
    if (box)
        if (auto* layer = box->findChild<ToolLayer*>(QString(), Qt::FindDirectChildrenOnly))
            layer->clear();
}

// Clears the rubber bands first, then the pictures of both the screen and its scale, then the
// side's FBP list and shown path. Index 0 of shownPath_ belongs to P and index 1 to S. Only the S
// side writes the given path into Text6.
void RecordScreens::blankScreen(Side side, const QString& path)
{
    const bool p = side == Side::P;
    clearToolLayer(side, false);
    clearToolLayer(side, true);
    for (suite::PictureBox* box : {p ? controls_.EcranP : controls_.EcranS,
                                   p ? controls_.Echelle_P : controls_.Echelle_S})
        if (box)
            box->clear();
    (p ? state_.FBP_P : state_.FBP_S).clear();
    shownPath_[p ? 0 : 1].clear();
    if (!p && Text6)
        Text6->setText(path);
}

// ---------------------------------------------------------------- spacing

void RecordScreens::askSpacing()
{
    // Asks at most once while a spacing is set. The askingSpacing_ flag stops a second prompt if a
    // mouse move reaches readout while this prompt is still open. A cancelled prompt stores 0, so
    // the next read-out asks again.
    if (num(state_.Measure_Spacing) != 0 || askingSpacing_)
        return;
    askingSpacing_ = true;
    // The offered default is the gap between column 1 of rows 2 and 3 of grid2. For example, 12.5
    // and 10 offer 2.5.
    const double a = suite::readNumber(cellText(controls_.grid2, 2, 1));
    const double b = suite::readNumber(cellText(controls_.grid2, 3, 1));
    const std::optional<QString> answer = prompts_.input(
        state_.Program_Title,
        QStringLiteral("Enter the average distance between two measurements, then press mouse, move and release"),
        suite::signedNumberText(std::fabs(a - b)));
    state_.Measure_Spacing = answer ? suite::readNumber(*answer) : 0.0;
    askingSpacing_ = false;
}

// ---------------------------------------------------------------- screens

void RecordScreens::EcranP_MouseMove(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    mouseMove(Side::P, X, Y);
}

void RecordScreens::EcranS_MouseMove(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    mouseMove(Side::S, X, Y);
}

void RecordScreens::EcranP_MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    mouseUp(Side::P, X, Y);
}

void RecordScreens::EcranS_MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    mouseUp(Side::S, X, Y);
}

// When velocity-line mode is on, a failed line move ends here with no read-out. A successful one
// goes on, so the tooltip also follows the pointer.
void RecordScreens::mouseMove(Side side, double x, double y)
{
    if (state_.Draw_Line_Mode && !velocityLineMove(side, x, y))
        return;
    suite::PictureBox* screen = side == Side::P ? controls_.EcranP : controls_.EcranS;
    const Variant& x1 = state_.Drag_Points[0];
    const Variant& y1 = state_.Drag_Points[1];
    // A press point counts as a drag only when both coordinates are above 0. That is stricter than
    // stored, which also accepts negative values.
    const bool dragging = num(x1) > 0 && num(y1) > 0;
    if ((state_.Zoom_Mode == 1 || state_.Spectrum_Mode == 1) && dragging) {
        const bool zoom = state_.Zoom_Mode == 1;
        if (screen) {
            screen->setCursor(Qt::WhatsThisCursor);
            ToolLayer* layer = ToolLayer::of(screen);
            // Clearing first keeps only the band from the press to the current pointer, not a
            // trail of old bands.
            layer->clear();
            layer->setBand(QPointF(*x1, *y1), QPointF(x, y), zoom ? kZoomFill : kSpectralFill,
                           zoom ? kZoomOutline : kSpectralOutline);
        }
        return;
    }
    readout(side, x, y);
}

// Asks for the spacing before the first read-out, because readoutText needs it for the depth. When
// readoutText gives nothing, the previous tooltip stays.
void RecordScreens::readout(Side side, double x, double y)
{
    askSpacing();
    suite::PictureBox* screen = side == Side::P ? controls_.EcranP : controls_.EcranS;
    const std::optional<QString> text =
        readoutText(x, y, shownTraceBand(state_.Trace_Width, state_.First_Trace_Shown, state_.Last_Trace_Shown),
                    num(state_.Start_Depth), num(state_.Measure_Spacing), state_.SU_dt);
    if (screen && text)
        screen->setToolTip(*text);
}

// velocityLineUp zeroes the press point, so the check below then returns. A release that ends a
// velocity line never also applies a zoom or spectral box.
void RecordScreens::mouseUp(Side side, double x, double y)
{
    if (state_.Draw_Line_Mode && stored(state_.Drag_Points[0]) && stored(state_.Drag_Points[1]))
        velocityLineUp(side, x, y);
    // Only a release that ends a drag begun on a screen applies a box: after
    // a pick (zoom applied, spectral mode on) there is no press point.
    if (!stored(state_.Drag_Points[0]) || !stored(state_.Drag_Points[1]))
        return;
    if (state_.Zoom_Mode == 1)
        zoomUp(side, x, y);
    else if (state_.Spectrum_Mode == 1)
        spectralUp(side, x, y);
}

// Applies the dragged box as a trace and sample window for one redraw. The release point is kept
// in Drag_Points[2] and [3]. With no shown trace band it returns with the zoom mode still on.
void RecordScreens::zoomUp(Side side, double x, double y)
{
    const bool p = side == Side::P;
    suite::PictureBox* screen = p ? controls_.EcranP : controls_.EcranS;
    state_.Drag_Points[2] = x;
    state_.Drag_Points[3] = y;
    const qint32 savedFirst = state_.First_Sample_Shown;
    const qint32 savedLast = state_.Last_Sample_Shown;
    const std::optional<double> band =
        shownTraceBand(state_.Trace_Width, state_.First_Trace_Shown, state_.Last_Trace_Shown);
    if (!band)
        return;
    const ZoomWindow z = zoomWindow(num(state_.Drag_Points[0]), num(state_.Drag_Points[1]), x, y, *band,
                                    state_.First_Trace_Shown, state_.Last_Trace_Shown, state_.SU_ns_Long);
    // A box that covers one trace is refused. The mode ends and the screen is redrawn with its old
    // window.
    if (z.oneTrace) {
        prompts_.message(kScreensTitle, QStringLiteral("1 trace, display not Possible"), suite::Icon::None,
                         suite::Buttons::Ok);
        state_.Zoom_Mode = 0;
        redraw(side);
        return;
    }
    // The new window must be in state_ before redraw runs. The saved sample window is put back
    // only after it.
    state_.First_Sample_Shown = z.firstSample;
    state_.Last_Sample_Shown = z.lastSample;
    state_.First_Trace_Shown = static_cast<int32_t>(z.firstTrace);
    state_.Last_Trace_Shown = static_cast<int32_t>(z.lastTrace);
    redraw(side);
    state_.Zoom_Mode = 0;
    // Zoom_Done is set to 1 here once the zoom has been applied.
    state_.Zoom_Done = 1;
    if (screen)
        screen->setCursor(Qt::CrossCursor);
    // Later redraws show the zoomed traces over the time window of before.
    state_.First_Sample_Shown = savedFirst;
    state_.Last_Sample_Shown = savedLast;
    state_.Drag_Points[0] = 0.0;
    state_.Drag_Points[1] = 0.0;
    // Only the S side also zeroes the release point. On the P side it stays in Drag_Points[2] and
    // [3].
    if (!p) {
        state_.Drag_Points[2] = 0.0;
        state_.Drag_Points[3] = 0.0;
    }
}

// Turns the dragged box into a trace and sample window and hands it to the external "Ombrelle"
// program. The mode and the rubber band end before any check, so every release leaves spectral
// mode, even one that is refused.
void RecordScreens::spectralUp(Side side, double x, double y)
{
    const bool p = side == Side::P;
    suite::PictureBox* screen = p ? controls_.EcranP : controls_.EcranS;
    state_.Drag_Points[2] = x;
    state_.Drag_Points[3] = y;
    // The traces under the box: the width of one shown trace band, as the zoom
    // takes it, so the numbers hold whatever window is shown.
    const std::optional<double> band =
        shownTraceBand(state_.Trace_Width, state_.First_Trace_Shown, state_.Last_Trace_Shown);
    const SpectralWindow w = spectralWindow(num(state_.Drag_Points[0]), num(state_.Drag_Points[1]), x, y,
                                            band.value_or(1.0));
    // The 75-trace message only informs. The work goes on with the window that spectralWindow cut.
    // Without a band the default width of 1.0 is used only to fill the window before the
    // Impossible message below.
    if (band && w.cut)
        prompts_.message(kScreensTitle, QStringLiteral("Maximum 75 traces"), suite::Icon::None, suite::Buttons::Ok);
    state_.Spectrum_Mode = 0;
    clearToolLayer(side, false);
    // The P screen passes trace numbers counted from 0, the S screen from 1.
    const qint64 ftr = p ? w.firstTrace - 1 : w.firstTrace;
    const qint64 ltr = p ? w.lastTrace - 1 : w.lastTrace;
    // A window of no height is refused, here before the band check. Both refusals return before
    // the press point is zeroed.
    if (w.firstSample == w.lastSample) {
        prompts_.message(kScreensTitle, QStringLiteral("Same point, impossible"), suite::Icon::None,
                         suite::Buttons::Ok);
        return;
    }
    if (!band) {
        prompts_.message(kScreensTitle, QStringLiteral("Impossible"), suite::Icon::None, suite::Buttons::Ok);
        return;
    }
    if (screen)
        screen->setCursor(Qt::WaitCursor);
    const QString file = p ? state_.P_SU_File : state_.S_SU_File;
    const suite::StartResult started = suite::startProgram(
        QStringLiteral("Ombrelle"), spectralArguments(file, ftr, ltr, w.firstSample, w.lastSample));
    // On success the user is told the traces, samples and time span sent. On failure the path the
    // starter tried is shown instead.
    if (started.ok)
        prompts_.message(state_.Program_Title, spectralInfoText(ftr, ltr, w.firstSample, w.lastSample, state_.SU_dt),
                         suite::Icon::Information, suite::Buttons::Ok);
    else
        prompts_.message(kScreensTitle, QStringLiteral("Unable to shell application:") + started.path,
                         suite::Icon::None, suite::Buttons::Ok);
    if (screen)
        screen->setCursor(Qt::CrossCursor);
    state_.Drag_Points = {0.0, 0.0, 0.0, 0.0};
}

// ---------------------------------------------------------------- velocity line

void RecordScreens::Linear_Velocity()
{
    // Asks for the spacing before the mode goes on, because lineVelocity divides distance by time
    // using it. The window keeps the wait cursor until velocityLineUp sets the arrow back.
    askSpacing();
    state_.Draw_Line_Mode = true;
    if (controls_.window)
        controls_.window->setCursor(Qt::WaitCursor);
}

// The rubber line and the velocity under the pointer; false ends the move.
bool RecordScreens::velocityLineMove(Side side, double x, double y)
{
    const bool p = side == Side::P;
    const Variant& x1 = state_.Drag_Points[0];
    const Variant& y1 = state_.Drag_Points[1];
    if (!stored(x1) || x == *x1 || !stored(y1) || y == *y1)
        return false;
    if (suite::PictureBox* screen = p ? controls_.EcranP : controls_.EcranS) {
        screen->setCursor(Qt::WhatsThisCursor);
        ToolLayer* layer = ToolLayer::of(screen);
        layer->clear();
        layer->setLine(QPointF(*x1, *y1), QPointF(x, y), kBlue, 2);
    }
    // Text19 shows the P velocity and Text20 the S velocity, in state_.Velocity_Unit.
    if (QLineEdit* box = p ? Text19 : Text20)
        box->setText(velocityText(
            lineVelocity(*x1, *y1, x, y,
                         shownTraceBand(state_.Trace_Width, state_.First_Trace_Shown, state_.Last_Trace_Shown),
                         num(state_.Measure_Spacing), state_.SU_dt),
            state_.Velocity_Unit));
    return true;
}

// Stores the line as x pair then y pair, the layout traceLine reads back. A press at (10,200) and
// a release at (40,350) give {10,40,200,350}, and traceLine draws from (10,200) to (40,350).
void RecordScreens::velocityLineUp(Side side, double x, double y)
{
    const bool p = side == Side::P;
    const double x1 = num(state_.Drag_Points[0]);
    const double y1 = num(state_.Drag_Points[1]);
    (p ? state_.P_Velocity_Line : state_.S_Velocity_Line) = {x1, x, y1, y};
    if (QLineEdit* box = p ? Text19 : Text20)
        box->setText(velocityText(
            lineVelocity(x1, y1, x, y,
                         shownTraceBand(state_.Trace_Width, state_.First_Trace_Shown, state_.Last_Trace_Shown),
                         num(state_.Measure_Spacing), state_.SU_dt),
            state_.Velocity_Unit));
    if (suite::PictureBox* screen = p ? controls_.EcranP : controls_.EcranS)
        screen->setCursor(Qt::ArrowCursor);
    if (controls_.window)
        controls_.window->setCursor(Qt::ArrowCursor);
    // Only the press point is reset. A stored velocity line stays for traceLine.
    state_.Draw_Line_Mode = false;
    state_.Drag_Points[0] = 0.0;
    state_.Drag_Points[1] = 0.0;
}

void RecordScreens::Trace_Line_P() { traceLine(Side::P); }
void RecordScreens::Trace_Line_S() { traceLine(Side::S); }

// Paints the stored line into the screen's own image at width 1, not on the tool layer. The line
// is therefore part of the picture until that image is drawn anew. A line whose four entries are
// all empty is skipped.
void RecordScreens::traceLine(Side side)
{
    const bool p = side == Side::P;
    suite::PictureBox* screen = p ? controls_.EcranP : controls_.EcranS;
    const std::array<Variant, 4>& l = p ? state_.P_Velocity_Line : state_.S_Velocity_Line;
    if (!screen || (!l[0] && !l[1] && !l[2] && !l[3]))
        return;
    // toPixel turns the stored screen coordinates into image pixels.
    QPainter painter(&screen->image());
    painter.setPen(QPen(kBlue, 1));
    painter.drawLine(screen->toPixel(QPointF(num(l[0]), num(l[2]))), screen->toPixel(QPointF(num(l[1]), num(l[3]))));
    painter.end();
    screen->update();
}

// ---------------------------------------------------------------- time scales

void RecordScreens::Echelle_P_MouseDown(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    state_.Drag_Points[0] = X;
    state_.Drag_Points[1] = Y;
}

void RecordScreens::Echelle_S_MouseDown(int Button, int Shift, double X, double Y)
{
    // Delegates because both scales keep their press in the same Drag_Points slots.
    Echelle_P_MouseDown(Button, Shift, X, Y);
}

void RecordScreens::Echelle_P_MouseMove(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    scaleMove(Side::P, Y);
}

void RecordScreens::Echelle_S_MouseMove(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    scaleMove(Side::S, Y);
}

void RecordScreens::Echelle_P_MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    scaleUp(Side::P, Y);
}

void RecordScreens::Echelle_S_MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    scaleUp(Side::S, Y);
}

// The cursor is reset to the arrow on every move. The band shows only while a press y above 0 is
// stored and SU_dt is not 0.
void RecordScreens::scaleMove(Side side, double y)
{
    suite::PictureBox* scale = side == Side::P ? controls_.Echelle_P : controls_.Echelle_S;
    if (!scale)
        return;
    scale->setCursor(Qt::ArrowCursor);
    if (!(num(state_.Drag_Points[1]) > 0 && state_.SU_dt != 0))
        return;
    scale->setCursor(Qt::WhatsThisCursor);
    ToolLayer* layer = ToolLayer::of(scale);
    layer->clear();
    // The band spans x from 9.8 to 0 on the scale and y from the press to the pointer.
    layer->setBand(QPointF(9.8, num(state_.Drag_Points[1])), QPointF(0, y), kBlue, kBlue);
}

// timeWindow maps the press and release heights onto a sample window within SU_ns_Long. The press
// y is cleared before the redraw, so later moves on the scale draw no band.
void RecordScreens::scaleUp(Side side, double y)
{
    const bool p = side == Side::P;
    const SampleWindow w = timeWindow(num(state_.Drag_Points[1]), y, state_.SU_ns_Long);
    state_.First_Sample_Shown = w.first;
    state_.Last_Sample_Shown = w.last;
    state_.Drag_Points[1] = 0.0;
    suite::PictureBox* scale = p ? controls_.Echelle_P : controls_.Echelle_S;
    suite::PictureBox* screen = p ? controls_.EcranP : controls_.EcranS;
    if (controls_.window)
        controls_.window->setCursor(Qt::WaitCursor);
    if (scale)
        scale->setCursor(Qt::WaitCursor);
    // Focus moves to the screen, and the wait cursors stay on through the redraw of that side.
    if (screen)
        screen->setFocus();
    redraw(side);
    if (controls_.window)
        controls_.window->setCursor(Qt::ArrowCursor);
    if (scale)
        scale->setCursor(Qt::ArrowCursor);
}

} // namespace tlx
