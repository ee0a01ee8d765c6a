/*
 * Draws a field record on ecran1 and handles its mouse and scroll input. Display_Origine is the
 * single drawing path: it reads ns and dt into Program_State, forces a zero elevation scalar in
 * place, refuses records of more than 7000 samples, then chooses the trace window from VScroll3
 * and Traces_To_Display. paintFieldRecord gets a source lambda that reads whole traces in blocks.
 * A mouse press, a scroll change, nt2d and Redisplay_Record all redraw st_.Raw_SU_File; a mouse
 * move only updates state, the tooltip and an overlay line.
 */
#include "tellurix/project/FieldScreen.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/PictureBox.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "tellurix/project/FieldRecordHeaders.h"
#include "tellurix/project/FieldScreenPaint.h"

#include <QAction>
#include <QCheckBox>
#include <QMenuBar>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QtEndian>
#include <QTableWidget>

#include <cmath>

namespace tlx {

using suite::Icon;

namespace {
// Samples per trace above this get a message, and the record is not drawn.
constexpr int kMaxSamples = 7000;
}

FieldScreen::FieldScreen(Program_State& state, Controls& controls, suite::Prompts& prompts,
                         QObject* parent)
    : QObject(parent), st_(state), c_(controls), prompts_(prompts) {
    // When the lookup gives no box, setGainBox creates the screen's own box.
    setGainBox(c_.find("Text17", c_.Text17));
}

FieldScreen::~FieldScreen() = default;

// After this call Text17_ is never null. A given box releases any own box; a null box is replaced
// by a fresh own box that holds "1".
void FieldScreen::setGainBox(QLineEdit* box) {
    if (box) {
        Text17_ = box;
        ownGain_.reset();
        return;
    }
    ownGain_ = std::make_unique<QLineEdit>(QStringLiteral("1"));
    ownGain_->setObjectName(QStringLiteral("Text17"));
    Text17_ = ownGain_.get();
}

void FieldScreen::connectSignals() {
    if (c_.ecran1) {
        connect(c_.ecran1, &suite::PictureBox::mousePressed, this, &FieldScreen::ecran1_MouseDown);
        connect(c_.ecran1, &suite::PictureBox::mouseMoved, this, &FieldScreen::ecran1_MouseMove);
    }
    if (c_.VScroll3)
        connect(c_.VScroll3, &QScrollBar::valueChanged, this, &FieldScreen::VScroll3_Change);
    // Utility menu "Number of trace to display".
    if (QAction* nt2d = c_.menuItem("nt2d"))
        connect(nt2d, &QAction::triggered, this, &FieldScreen::nt2d_Click);
}

// Returns without a message for an empty path, a missing file or a file under 1000 bytes. It also
// returns when a drawing is already under way (drawing_), so a nested call does nothing.
void FieldScreen::Display_Origine(const QString& P) {
    // 1. Nothing to draw, no message.
    if (drawing_ || P.isEmpty() || !suite::FileExists(P) || QFileInfo(P).size() < 1000) return;

    // 2. Header checks.
    {
        suite::SuFile f;
        if (!f.open(P) || !f.plausible()) {
            // Told once per file: the layout redraws on every resize.
            if (P != refusedPath_)
                prompts_.message(kApplicationTitle,
                                 f.errorString() + st_.Line_Break + QStringLiteral("The record is not drawn."),
                                 Icon::Critical);
            // The path is stored even on a repeated refusal. Only a plausible file (next step)
            // clears it, so the message shows again after a different file was drawn.
            refusedPath_ = P;
            return;
        }
        refusedPath_.clear();
        // SU_ns and SU_dt are narrowed to 16 bits; SU_ns_Long keeps the full count for the
        // 7000-sample check.
        st_.SU_ns = qint16(f.ns());
        st_.SU_ns_Long = f.ns();
        st_.SU_dt = qint16(f.dt());
        // Only trace 1's scalel is checked. A failed read counts as 0, so no repair follows.
        const qint16 scalel = f.readInt16(1, suite::su::Scalel).value_or(0);
        f.close();
        if (scalel != 0) {
            prompts_.message(kApplicationTitle,
                             QStringLiteral("Scalar elevation is ") + suite::signedNumberText(scalel) +
                                 QStringLiteral("but must be set to ZERO"),
                             Icon::Critical);
            QString error;
            // The header file is closed above first; the repair opens the file again, read-write.
            const std::optional<qint64> n = clearElevationScalar(P, &error);
            // The trace count is clamped so it fits the 32-bit state field.
            if (n) st_.SU_ntr = qint32(qMin<qint64>(*n, INT32_MAX));
            else prompts_.message(kApplicationTitle, error, Icon::Critical);
        }
    }

    // 3. At most 7000 samples per trace.
    if (st_.SU_ns_Long > kMaxSamples) {
        prompts_.message(kApplicationTitle,
                         QStringLiteral("Too many samples/ traces, only 7000 Samples allowed, use "
                                        "UTILITY/RESAMPLE RECORD to reduce sample number"),
                         Icon::Critical);
        return;
    }
    if (!c_.ecran1) return;

    suite::SuFile f;
    // A failed second open returns before drawing_ is set, so later calls are not blocked.
    if (!f.open(P)) return;
    drawing_ = true;
    QElapsedTimer clock;
    clock.start();
    c_.ecran1->setCursor(Qt::WaitCursor);

    // 5. Trace window.
    st_.First_Sample_Shown = 1;
    st_.Last_Sample_Shown = st_.SU_ns_Long;
    // Without a grid, rows is traceCount + 1, so rows - 1 is the last trace.
    const qint64 rows = c_.grid ? c_.grid->rowCount() : f.traceCount() + 1;
    qint64 first = 1;
    if (c_.VScroll3) {
        // The blocker stops valueChanged from reaching VScroll3_Change while the range is set.
        const QSignalBlocker block(c_.VScroll3);
        c_.VScroll3->setMinimum(1);
        c_.VScroll3->setMaximum(int(qMax<qint64>(1, qMin<qint64>(rows, INT32_MAX))));
        first = c_.VScroll3->value();
    }
    // The window holds Traces_To_Display + 1 traces. With 100 traces (rows 101), 50 to display and
    // the scroll at 80, last 130 is cut to 100 and first becomes 50. With fewer traces, first may
    // drop below 1; those bands are drawn flat.
    qint64 last = first + st_.Traces_To_Display;
    if (last > rows - 1) {
        last = rows - 1;
        first = last - st_.Traces_To_Display;
    }
    st_.First_Trace_Shown = qint32(first);
    st_.Last_Trace_Shown = qint32(last);

    // 6. Coordinates: x = sample number, y = 400 units per trace.
    const qint64 bands = last - first + 1;
    // 400 units per band: a 51-trace window gives 20400.
    st_.Trace_Width = 400.0 * double(bands);
    // y starts at 400 * first, so a mouse y divided by 400 is a trace number, as ecran1_MouseMove
    // uses it.
    c_.ecran1->setUserScale(QRectF(st_.First_Sample_Shown, 400.0 * double(first),
                                   qMax(1, st_.Last_Sample_Shown - st_.First_Sample_Shown),
                                   400.0 * double(qMax<qint64>(bands, 1))));

    // 7. The traces.
    FieldWindow w;
    w.firstTrace = first;
    w.lastTrace = last;
    w.firstSample = st_.First_Sample_Shown;
    w.lastSample = st_.Last_Sample_Shown;
    w.gain = Text17_ ? suite::readNumber(Text17_->text()) : 1.0;
    w.clip = c_.A_Clik && c_.A_Clik->isChecked();
    // Traces are read in blocks of consecutive traces (one read per block).
    const qint64 traceBytes = f.traceLength();
    // Only whole traces are read: a cut last trace (counted by the rounded
    // trace count) is drawn flat and does not spoil the block before it.
    const qint64 ntr = qMin(f.traceCount(), f.fileSize() / traceBytes);
    const int ns = f.ns();
    // Blocks stay below the size that malloc serves from fresh pages, so the
    // memory is reused from block to block.
    const qint64 perBlock = qMax<qint64>(1, (96 << 10) / traceBytes);
    QByteArray block;
    qint64 blockFirst = 0, blockCount = 0;
    // A trace outside the held block starts a new read of up to perBlock traces, cut off at ntr.
    // Traces beyond ntr, or a failed read, return false and are drawn flat. With ns 1000, a trace
    // is 240 + 4000 = 4240 bytes if the header is 240 bytes, so each read covers 98304 / 4240 = 23
    // traces.
    auto source = [&](qint64 i, std::vector<float>& samples, int& duse) {
        if (i < 1 || i > ntr) return false;
        if (i < blockFirst || i >= blockFirst + blockCount) {
            const qint64 count = qMin(perBlock, ntr - i + 1);
            const std::optional<QByteArray> raw = f.readRaw(f.traceOffset(i), count * traceBytes);
            if (!raw) return false;
            block = *raw;
            blockFirst = i;
            blockCount = count;
        }
        const qint64 at = (i - blockFirst) * traceBytes;
        // duse is read from the trace header inside the block. The samples that follow are taken
        // as raw 32-bit little-endian words into the float buffer.
        duse = suite::getInt16LE(block, at + suite::su::Duse);
        samples.resize(std::size_t(ns));
        // Little-endian 32-bit words to floats (a plain copy on little-endian hosts).
        qFromLittleEndian<quint32>(block.constData() + at + suite::su::HeaderBytes, ns, samples.data());
        return true;
    };
    paintFieldRecord(c_.ecran1->image(), w, source, c_.ecran1->background());
    c_.ecran1->update();

    // 8.-9.
    c_.ecran1->setCursor(Qt::CrossCursor);
    // The time covers reading and painting, not the checks and messages before them.
    lastDrawMs_ = double(clock.nsecsElapsed()) / 1e6;
    drawing_ = false;
}

void FieldScreen::ecran1_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, QPointF) {
    if (!Text17_) return;
    const double g = suite::readNumber(Text17_->text());
    // A left click divides the gain by 1.5 (1 becomes 0.666...); any other button doubles it. The
    // record is then redrawn with the new gain.
    Text17_->setText(suite::plainNumberText(button == Qt::LeftButton ? g / 1.5 : g * 2.0));
    Display_Origine(st_.Raw_SU_File);
}

void FieldScreen::ecran1_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPointF pos) {
    const double x = pos.x(), y = pos.y();
    // 1.
    st_.Click_X = x;
    // The width is recomputed from the window left by the last drawing.
    st_.Trace_Width = 400.0 * double(st_.Last_Trace_Shown - st_.First_Trace_Shown + 1);
    // 2. Read-out.
    const double trace = std::floor(y / 400.0);
    // x is a sample number and dt is in microseconds: sample 500 at dt 1000 gives 500 ms, with
    // halves rounded to even.
    const double ms = suite::roundHalfEven(x * st_.SU_dt / 1000.0);
    if (c_.ecran1)
        c_.ecran1->setToolTip(suite::signedNumberText(ms) + QStringLiteral("ms") +
                              QStringLiteral(" ,Trace:") + suite::signedNumberText(trace));
    // 3.
    if (c_.VScroll3) st_.First_Trace_Shown = c_.VScroll3->value();
    // The line spans from the top of the first band to the bottom of band First_Trace_Shown +
    // Traces_To_Display.
    st_.Last_Trace_Shown = st_.First_Trace_Shown + st_.Traces_To_Display;
    // 4. Cursor line (overlay: the picture itself is not touched).
    if (c_.ecran1)
        c_.ecran1->setOverlayLines({QLineF(x, 400.0 * st_.First_Trace_Shown, x,
                                           400.0 * st_.Last_Trace_Shown + 400.0)});
    st_.Cursor_Line_X = x;
}

void FieldScreen::VScroll3_Change() { Display_Origine(st_.Raw_SU_File); }

void FieldScreen::Redisplay_Record() { Display_Origine(st_.Raw_SU_File); }

void FieldScreen::nt2d_Click() {
    const std::optional<QString> a = prompts_.input(
        kApplicationTitle, QStringLiteral("Enter the trace number to display "), QStringLiteral("50"));
    if (!a) return;
    // An answer that cannot be rounded into 16 bits, or a negative one, leaves the setting
    // unchanged. An answer of 0 shows a single trace (last = first).
    const std::optional<qint16> n = suite::roundToInt16(suite::readNumber(*a));
    if (!n || *n < 0) return;
    st_.Traces_To_Display = *n;
    Display_Origine(st_.Raw_SU_File);
}

} // namespace tlx
