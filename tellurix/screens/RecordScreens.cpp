/*
 * Draws the P and S component SU files onto their screens and time scales, and routes a press on a
 * screen to a pick, a polarity inversion or the start of a drag. Both screens map positions
 * through the trace and sample window held in Program_State. Display_P and Display_S set that
 * window, Trace_Width and FBP_P/FBP_S, and traceAt, pick and invert read them afterwards.
 * shownPath_ records the file each screen actually drew, and pick and invert refuse to write when
 * it is empty or differs from the named file. refusedPath_ keeps a refused file from being
 * reported again on each redraw.
 */
#include "tellurix/screens/RecordScreens.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/PictureBox.h"
#include "common/SuFile.h"
#include "tellurix/screens/Picking.h"
#include "tellurix/screens/RecordPainter.h"
#include "tellurix/screens/TimeScale.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QtEndian>

#include <cmath>
#include <vector>

namespace tlx {

namespace {

// Option controls are created by buildPanels, so an absent box reads as unticked and an absent
// edit as empty text.
bool ticked(const QCheckBox* c) { return c && c->isChecked(); }
QString textOf(const QLineEdit* e) { return e ? e->text() : QString(); }

} // namespace

RecordScreens::RecordScreens(Program_State& state, Controls& controls, suite::Prompts& prompts,
                             QObject* parent)
    : QObject(parent), state_(state), controls_(controls), prompts_(prompts)
{
    // The order matters: connectSignals connects the pointers (Check1, Text7, Command21 and the
    // rest) that buildPanels assigns.
    buildPanels();
    connectSignals();
    connectTools();
}

RecordScreens::~RecordScreens() = default;

void RecordScreens::redraw(Side side)
{
    if (side == Side::P)
        Display_P(state_.P_SU_File);
    else
        Display_S(state_.S_SU_File);
}

void RecordScreens::Redisplay_P() { Display_P(state_.P_SU_File); }
void RecordScreens::Redisplay_S() { Display_S(state_.S_SU_File); }

void RecordScreens::Refused_P(const QString& path) { refusalTold(Side::P, path); }
void RecordScreens::Refused_S(const QString& path) { refusalTold(Side::S, path); }

void RecordScreens::refusalTold(Side side, const QString& path)
{
    // Index 0 is P and 1 is S. draw compares this path before warning, so a later drawing of the
    // same file blanks the screen silently.
    refusedPath_[side == Side::P ? 0 : 1] = path;
    blankScreen(side, path);
}

void RecordScreens::warn(const QString& text)
{
    prompts_.message(kScreensTitle, text, suite::Icon::Warning, suite::Buttons::Ok);
}

// ---------------------------------------------------------------- drawing

void RecordScreens::Display_P(const QString& SUP_fichier) { draw(Side::P, SUP_fichier); }
void RecordScreens::Display_S(const QString& SUS_fichier) { draw(Side::S, SUS_fichier); }

void RecordScreens::draw(Side side, const QString& path)
{
    const bool p = side == Side::P;
    // A call for a side that is already drawing returns at once. The early blank at the size check
    // happens before the flag is set.
    bool& busy = drawing_[p ? 0 : 1];
    if (busy)
        return;
    // Any file under 1000 bytes, missing or unnamed is blanked rather than drawn.
    if (path.isEmpty() || !suite::FileExists(path) || QFileInfo(path).size() < 1000) {
        blankScreen(side, path);   // never the picture of another file
        return;
    }
    busy = true;
    // Clears the busy flag on every return from here on, including the open failure and the
    // refusal below.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{busy};
    clearToolLayer(side, false);

    suite::PictureBox* screen = p ? controls_.EcranP : controls_.EcranS;
    QScrollBar* scroll = p ? controls_.HScroll1 : controls_.HScroll2;
    QLineEdit* countBox = p ? Text28 : Text27;
    std::vector<Variant>& fbp = p ? state_.FBP_P : state_.FBP_S;

    // Header values. A file that cannot be opened for writing (read-only, or
    // while a processing step rewrites the survey's files) is drawn without
    // its numbering words being rewritten.
    suite::SuFile file;
    // The && chain skips the ReadWrite open while Busy is set or the file is read-only; the
    // ReadOnly open below is then the only attempt.
    bool writable = !state_.Busy && !isReadOnlyFile(path) && file.open(path, suite::SuFile::ReadWrite);
    if (!writable && !file.open(path, suite::SuFile::ReadOnly)) {
        blankScreen(side, path);
        return;
    }
    // A file the shared SU probe refuses (big-endian, no whole trace) is not
    // drawn: its words would be garbage. Told once per file: the screens
    // redraw on every resize.
    QString& refused = refusedPath_[p ? 0 : 1];
    if (!file.plausible(suite::DtUse::NotNeeded)) {
        if (refused != path)
            warn(file.errorString() + state_.Line_Break + QStringLiteral("The record is not drawn."));
        refused = path;
        file.close();
        blankScreen(side, path);
        return;
    }
    refused.clear();
    shownPath_[p ? 0 : 1] = path;
    // SU_ns keeps ns cut to 16 bits, while SU_ns_Long keeps the full value that "Full display"
    // uses.
    const int ns = file.ns();
    state_.SU_ns = static_cast<int16_t>(ns);
    state_.SU_ns_Long = ns;
    state_.SU_dt = static_cast<int16_t>(file.dt());
    // The trace numbering words are rewritten only in a file of whole traces
    // (no cut one) with dt > 0: the probe above has judged the rest.
    writable = writable && file.dt() > 0 && !file.isCut();
    // A file with no samples per trace counts as holding no traces, so nothing is read and the
    // scroll range collapses to 1.
    const qint64 n = ns >= 1 ? file.traceCount() : 0;
    state_.SU_ntr = static_cast<int32_t>(n);

    // Count box: empty or 0 takes the trace count; never more than the file holds.
    qint64 shown = static_cast<qint64>(suite::roundHalfEven(suite::readNumber(textOf(countBox))));
    // Example: with 40 traces, the text "12.5" rounds to 12 and is kept, while "0" or "75" becomes
    // 40 and the box is rewritten.
    if (shown <= 0) {
        shown = n;
        if (countBox)
            countBox->setText(QString::number(n));
    }
    if (shown > n) {
        shown = n;
        if (countBox)
            countBox->setText(QString::number(n));
    }
    if (!p && Text6)
        Text6->setText(path);

    if (scroll) {
        // The blocker stops setRange's clamping of the value from emitting valueChanged, which
        // would otherwise call redraw while busy is still set. Example: 48 traces with 24 shown
        // gives the range 1..25, so the last position shows traces 25..48.
        const QSignalBlocker block(scroll);
        scroll->setRange(1, static_cast<int>(std::max<qint64>(1, n - shown + 1)));
    }
    // Only the P screen moves the trace window, and only when no zoom is active. The S screen
    // draws the window the P side last set.
    if (p && state_.Zoom_Mode == 0 && state_.Zoom_Done == 0) {
        state_.First_Trace_Shown = scroll ? scroll->value() : 1;
        state_.Last_Trace_Shown = static_cast<int32_t>(state_.First_Trace_Shown + shown - 1);
    }
    // A zero sample bound means unset, so the window defaults to samples 1..ns.
    if (p) {
        if (state_.Last_Sample_Shown == 0)
            state_.Last_Sample_Shown = ns;
        if (state_.First_Sample_Shown == 0)
            state_.First_Sample_Shown = 1;
    }
    const qint64 first = state_.First_Trace_Shown;
    const qint64 last = state_.Last_Trace_Shown;
    // Each trace takes a 400-unit band, so 24 shown traces give a Trace_Width of 9600.
    state_.Trace_Width = 400.0 * static_cast<double>(last - first + 1);

    if (screen)
        screen->setCursor(Qt::WaitCursor);
    // With Overdraw ticked on S, the image is neither cleared nor rescaled, and the new traces are
    // painted over the old ones.
    const bool overdraw = !p && ticked(Check8);
    QImage scratch;
    // Without a screen, painting goes to a throwaway image so the pass below still reads picks and
    // renumbers traces.
    QImage& image = screen ? screen->image() : scratch;
    if (screen && !overdraw) {
        // x runs from 400*first across 400 units per trace; y runs from the first to the last
        // shown sample.
        screen->setUserScale(QRectF(400.0 * first, state_.First_Sample_Shown,
                                    400.0 * static_cast<double>(last - first + 1),
                                    static_cast<double>(state_.Last_Sample_Shown) - state_.First_Sample_Shown));
    }

    RecordView view;
    view.firstTrace = static_cast<int>(first);
    view.lastTrace = static_cast<int>(last);
    view.firstSample = state_.First_Sample_Shown;
    view.lastSample = state_.Last_Sample_Shown;
    view.dt = state_.SU_dt;
    view.ns = ns;
    view.wiggleOnly = ticked(p ? Check1 : Check5);
    view.clip = ticked(p ? clip : Check4);
    view.equalise = ticked(p ? Check3 : Check2);
    view.reversePolarity = ticked(p ? Check6 : Check7);
    view.gain = suite::readNumber(textOf(p ? Text7 : Text8));
    view.timeLineSpacing = state_.Time_Line_Spacing;
    RecordPainter painter(image, view);
    if (!overdraw)
        painter.clear();
    painter.drawTimeLines();

    // One pass over the file: the numbering words of every trace, and the
    // pick and samples of every displayed trace.
    if (static_cast<qint64>(fbp.size()) != n + 1)
        fbp.resize(static_cast<size_t>(n + 1));
    const qint64 traceBytes = file.traceLength();
    std::vector<float> samples(static_cast<size_t>(std::max(ns, 1)));
    // The first four header words must read i, i, 1, i. A word is written only when it differs, so
    // an already numbered file is left untouched.
    auto renumber = [&](qint64 i, const QByteArray& head) {
        const qint32 want[4] = {qint32(i), qint32(i), 1, qint32(i)};
        for (int w = 0; w < 4; ++w)
            if (suite::getInt32LE(head, 4 * w) != want[w])
                file.writeInt32(i, 4 * w, want[w]);
    };
    // A writable file is walked end to end for renumbering; otherwise only the displayed range
    // clipped to 1..n is read. Example: window 25..48 in a 40-trace file reads traces 25..40.
    const qint64 from = writable ? 1 : std::max<qint64>(1, first);
    const qint64 to = writable ? n : std::min<qint64>(n, last);
    for (qint64 i = from; i <= to; ++i) {
        const bool displayed = i >= first && i <= last;
        const qint64 offset = file.traceOffset(i);
        state_.SU_Trace_Pos = offset;
        // A trace outside the window needs only its 16 bytes of numbering words.
        std::optional<QByteArray> raw = file.readRaw(offset, displayed ? traceBytes : qint64(16));
        if (!raw) {
            // A cut last trace: its numbering words may still be there.
            if (writable)
                if (auto head = file.readRaw(offset, 16))
                    renumber(i, *head);
            continue;
        }
        if (writable)
            renumber(i, *raw);
        if (!displayed)
            continue;
        const qint16 word = suite::getInt16LE(*raw, suite::su::FirstBreak);
        // The first-break word is stored divided by 10, so the word 1234 gives 123.4. fbp is
        // indexed by trace number, and index 0 is unused.
        fbp[static_cast<size_t>(i)] = word / 10.0;
        // Converts ns little-endian floats that follow the trace header into the samples buffer.
        qFromLittleEndian<float>(raw->constData() + suite::su::HeaderBytes, ns, samples.data());
        painter.drawTrace(static_cast<int>(i), samples.data(), ns, word);
    }
    file.close();
    if (screen)
        screen->update();

    // The scale is drawn after the traces. It clears the scale's tool layer and reads the sample
    // window this drawing used.
    if (p)
        Display_echelle_p();
    else
        Display_echelle_s();
    if (screen)
        screen->setCursor(state_.Inverse_Mode != 0 ? Qt::SizeHorCursor : Qt::CrossCursor);
    // The kept velocity line is drawn last so that it lies on top of the fresh picture.
    if (ticked(p ? Check9 : Check10)) {
        const auto& hook = p ? onTraceLineP : onTraceLineS;
        if (hook)
            hook();
    }
}

void RecordScreens::Display_echelle_p()
{
    clearToolLayer(Side::P, true);
    // shownPath_ is what draw last accepted, so a refused or blank screen gets an empty scale.
    if (shownPath_[0].isEmpty()) {   // a blank screen has a blank scale
        if (controls_.Echelle_P)
            controls_.Echelle_P->clear();
        return;
    }
    if (suite::PictureBox* box = controls_.Echelle_P) {
        // A width of 10 matches the 0..10 X range that the scale's mouse handlers use.
        box->setUserScale(QRectF(0, state_.First_Sample_Shown, 10,
                                 double(state_.Last_Sample_Shown) - state_.First_Sample_Shown));
        paintTimeScale(box->image(), state_.First_Sample_Shown, state_.Last_Sample_Shown, state_.SU_dt);
        box->update();
    }
}

void RecordScreens::Display_echelle_s()
{
    clearToolLayer(Side::S, true);
    if (shownPath_[1].isEmpty()) {
        if (controls_.Echelle_S)
            controls_.Echelle_S->clear();
        return;
    }
    if (suite::PictureBox* box = controls_.Echelle_S) {
        box->setUserScale(QRectF(0, state_.First_Sample_Shown, 10,
                                 double(state_.Last_Sample_Shown) - state_.First_Sample_Shown));
        paintTimeScale(box->image(), state_.First_Sample_Shown, state_.Last_Sample_Shown, state_.SU_dt);
        box->update();
    }
}

// ---------------------------------------------------------------- mouse

std::optional<qint64> RecordScreens::traceAt(double x) const
{
    const double count = std::fabs(double(state_.Last_Trace_Shown) - state_.First_Trace_Shown + 1);
    // Returns nothing before the first drawing has set Trace_Width, or when the window holds no
    // trace.
    if (!state_.Trace_Width || count == 0)
        return std::nullopt;
    const double band = *state_.Trace_Width / count;
    if (band == 0 || !std::isfinite(x / band))
        return std::nullopt;
    // Example: band 400 and x 10150 give trace 25, since the user scale starts at 400*first.
    return static_cast<qint64>(std::floor(x / band));
}

void RecordScreens::EcranP_MouseDown(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    press(Side::P, Button, X, Y);
}

void RecordScreens::EcranS_MouseDown(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    press(Side::S, Button, X, Y);
}

void RecordScreens::press(Side side, int button, double x, double y)
{
    suite::PictureBox* screen = side == Side::P ? controls_.EcranP : controls_.EcranS;
    // Order of precedence: velocity-line drawing, then inversion, then the zoom or spectral drag,
    // and picking only when none of these is active. Drag_Points holds the press for the move and
    // release handlers.
    if (state_.Draw_Line_Mode) {
        if (screen)
            screen->setCursor(Qt::WhatsThisCursor);
        state_.Drag_Points[0] = x;
        state_.Drag_Points[1] = y;
        return;
    }
    // invert reads this stored x, not its own argument.
    state_.Click_X = x;
    if (state_.Inverse_Mode == 1) {
        invert(side);
        return;
    }
    if (state_.Zoom_Mode == 1 || (state_.Spectrum_Mode == 1 && state_.Zoom_Done == 0)) {
        if (screen)
            screen->setCursor(Qt::WhatsThisCursor);
        state_.Drag_Points[0] = x;
        state_.Drag_Points[1] = y;
        return;
    }
    pick(side, button, x, y);
}

void RecordScreens::pick(Side side, int button, double x, double y)
{
    const bool p = side == Side::P;
    if (suite::PictureBox* screen = p ? controls_.EcranP : controls_.EcranS)
        screen->setCursor(Qt::SizeHorCursor);
    if (state_.Busy) {
        warn(QStringLiteral("A processing step is rewriting the survey files: pick again when it has ended."));
        return;
    }
    // A blank screen (no file, or one that was refused) has no trace to pick.
    if (shownPath_[p ? 0 : 1].isEmpty()) {
        warn(QStringLiteral("The first break was not written: the ") + QLatin1String(p ? "P" : "S")
             + QStringLiteral(" screen shows no file."));
        return;
    }
    const std::optional<qint64> trace = traceAt(x);
    if (!trace || *trace < 1)
        return;

    const double shift = suite::readNumber(textOf(p ? Text25 : Text26));
    qint64 hundredths = pickHundredths(y, state_.SU_dt, shift);
    // Buttons are 1 left, 2 right, 4 middle. On P any button but left clears the pick; on S only
    // right clears it, and middle picks.
    const bool clears = p ? button > 1 : button == 2;
    if (clears)
        hundredths = 0;
    const qint64 word = firstBreakWordFor(p ? PickScreen::P : PickScreen::S, hundredths);
    // The range check runs before any file is touched, so an out-of-range pick writes nothing
    // anywhere.
    if (!fitsFirstBreakWord(word)) {
        warn(QStringLiteral("A first break at %1 ms cannot be stored: the trace header holds "
                            "first breaks from -3276.8 to 3276.7 ms. Nothing was written.")
                 .arg(QString::number(hundredths / 100.0, 'f', 2)));
        return;
    }

    const QString component = p ? state_.P_SU_File : state_.S_SU_File;
    PickRequest request;
    request.componentFile = component;
    request.trace = *trace;
    request.word = static_cast<qint16>(word);
    request.fieldFile = state_.Raw_SU_File;
    // For a summed S file, the trace positions are taken from the file s11FileForSummed names;
    // otherwise they come from the component file itself.
    request.cdpSource =
        isSummedSFile(component, state_) ? s11FileForSummed(component, state_.Raw_SU_File) : component;
    const PickOutcome outcome = writeFirstBreak(request);
    // A trace that was drawn but is no longer in the file: the file has been
    // cut or replaced since it was drawn.
    const std::vector<Variant>& drawn = p ? state_.FBP_P : state_.FBP_S;
    // A trace inside the drawn table that the file no longer holds means the file shrank since
    // drawing. Problems reported by writeFirstBreak are shown below instead.
    if (!outcome.traceInFile && outcome.problems.isEmpty() && *trace < static_cast<qint64>(drawn.size())) {
        warn(QStringLiteral("Trace %1 is no longer in %2: the file has been cut or changed since it was "
                            "drawn. Nothing was written.")
                 .arg(*trace)
                 .arg(component));
        return;
    }

    // FBP is updated only when the component file took the pick, and grows to include the trace if
    // needed.
    if (outcome.componentWritten) {
        std::vector<Variant>& fbp = p ? state_.FBP_P : state_.FBP_S;
        if (static_cast<qint64>(fbp.size()) <= *trace)
            fbp.resize(static_cast<size_t>(*trace + 1));
        fbp[static_cast<size_t>(*trace)] = hundredths / 100.0;
    }
    if (outcome.fieldNs > 0) {
        state_.SU_ns = static_cast<int16_t>(outcome.fieldNs);
        state_.SU_ns_Long = outcome.fieldNs;
    }
    if (outcome.fieldWritten)
        state_.SU_Trace_Pos = suite::suTraceOffset(outcome.fieldTrace, outcome.fieldNs);
    if (!outcome.problems.isEmpty())
        warn(outcome.problems.join(state_.Line_Break));
    if (!outcome.componentWritten)
        return;

    // The redraw reloads every pick from the file before onPicked recomputes the layers.
    if (p)
        Display_P(state_.P_SU_File);
    else
        Display_S(state_.S_SU_File);
    if (onPicked)
        onPicked();
}

void RecordScreens::invert(Side side)
{
    const bool p = side == Side::P;
    // The target comes from the name box, and the check below rejects it unless the screen drew
    // that same file.
    const QString path = textOf(p ? Text9 : Text6);
    if (isReadOnlyFile(path)) {
        prompts_.message(kScreensTitle, QStringLiteral("Not possible with read only file"),
                         suite::Icon::None, suite::Buttons::Ok);
        return;
    }
    if (state_.Busy) {
        warn(QStringLiteral("A processing step is rewriting the survey files: try again when it has ended."));
        return;
    }
    // Only the file the screen shows is written into: after a field record
    // is loaded, or when a project names no usable P file, the name box may
    // name the field record while the screen is blank or shows another file.
    const int k = p ? 0 : 1;
    const QString& shown = shownPath_[k];
    if (shown.isEmpty() || shown != path) {
        warn(QStringLiteral("No trace is inverted: the ") + QLatin1String(p ? "P" : "S")
             + (shown.isEmpty() ? QStringLiteral(" screen shows no file")
                                : QStringLiteral(" screen shows ") + shown + QStringLiteral(", not ") + path)
             + QLatin1Char('.'));
        return;
    }
    // Click_X was stored by press just before invert was called.
    const std::optional<qint64> trace = traceAt(num(state_.Click_X));
    if (!trace || *trace < 1)
        return;
    // A trace not found in the file causes no redraw.
    if (invertTracePolarity(path, *trace) == InversionResult::NoTrace)
        return;
    if (p)
        Display_P(path);
    else
        Display_S(path);
}

void RecordScreens::Affiche_FBP_P()
{
    suite::SuFile f;
    if (!f.open(state_.P_SU_File, suite::SuFile::ReadWrite) || !f.plausible())
        return;
    // Writes traces 1 to the smaller of Last_Trace_Shown and the file's trace count. A trace
    // beyond the FBP_P table gets 0.
    const qint64 last = std::min<qint64>(state_.Last_Trace_Shown, f.traceCount());
    for (qint64 k = 1; k <= last; ++k) {
        const double ms = k < static_cast<qint64>(state_.FBP_P.size()) ? num(state_.FBP_P[size_t(k)]) : 0.0;
        // The stored value times 10 goes back into the word (123.4 gives 1234). A value that
        // rounds outside the 16-bit range leaves the word unchanged.
        if (const std::optional<qint16> w = suite::roundToInt16(10.0 * ms))
            f.writeInt16(k, suite::su::FirstBreak, *w);
    }
}

} // namespace tlx
