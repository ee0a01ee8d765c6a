/*
 * Connects the diagram option controls to Program_State and to Diagrams. Unit and plot-limit menu
 * actions write state fields and then ask Diagrams to redraw. Symbol-size boxes are filtered to
 * digits and redraw on every change, and the plot-title box redraws the travel-time chart when
 * focus leaves it. Print, metafile and copy handlers pick charts by number through
 * Diagrams::chart, ask through Prompts first, and hand the charts to the DiagramExport functions.
 * The constructor wires only the controls that exist; menu actions can also be set later through
 * setMenuItems, which drops their old connections first.
 */
#include "tellurix/layers/DiagramOptions.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"
#include "tellurix/layers/DiagramExport.h"
#include "tellurix/layers/Diagrams.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QTableWidget>

namespace tlx {

namespace {

// The only characters Key_Filter is given to accept in the symbol-size boxes.
const QString kDigits = QStringLiteral("0123456789");
// File-dialog filter shared by every metafile export.
const QString kWmfFilter = QStringLiteral(" *.WMF (*.wmf *.WMF)");


} // namespace

DiagramOptions::DiagramOptions(Program_State& state, Controls& controls, suite::Prompts& prompts,
                               Diagrams& diagrams, QObject* parent)
    : QObject(parent), state_(state), controls_(controls), prompts_(prompts), diagrams_(diagrams)
{
    // Without a menu bar the actions stay null until setMenuItems is called, and every menu
    // handler checks for null before touching them.
    if (controls.menuBar)
        setMenuItems(controls.menuItem("ms"), controls.menuItem("fs"), controls.menuItem("V_max"),
                     controls.menuItem("mpd"), controls.menuItem("Plot_max"));

    // Text1 and Text16 get their keys filtered here, and Text10 gets its focus-out handled, all in
    // eventFilter; Text15 only redraws on change.
    for (QLineEdit* box : {controls.Text1, controls.Text16, controls.Text10})
        if (box)
            box->installEventFilter(this);
    if (controls.Text1)
        connect(controls.Text1, &QLineEdit::textChanged, this, &DiagramOptions::Text1_Change);
    if (controls.Text15)
        connect(controls.Text15, &QLineEdit::textChanged, this, &DiagramOptions::Text15_Change);
    if (controls.Text16)
        connect(controls.Text16, &QLineEdit::textChanged, this, &DiagramOptions::Text16_Change);

    // Skips buttons that Controls does not hold, so a form without one of them still builds.
    const auto button = [this](QPushButton* b, void (DiagramOptions::*handler)()) {
        if (b)
            connect(b, &QPushButton::clicked, this, handler);
    };
    button(controls.Command7, &DiagramOptions::Command7_Click);
    button(controls.Command9, &DiagramOptions::Command9_Click);
    button(controls.Command30, &DiagramOptions::Command30_Click);
    button(controls.Command8, &DiagramOptions::Command8_Click);
    button(controls.Command10, &DiagramOptions::Command10_Click);
    button(controls.Command31, &DiagramOptions::Command31_Click);

    // Charts 1 to 5 copy on double-click; chart 6 gets no connection.
    connect(&diagrams_.chart(1), &DepthChart::doubleClicked, this, &DiagramOptions::Chart2D1_CopyChart);
    connect(&diagrams_.chart(2), &DepthChart::doubleClicked, this, &DiagramOptions::Chart2D2_CopyChart);
    connect(&diagrams_.chart(3), &DepthChart::doubleClicked, this, &DiagramOptions::Chart2D3_CopyChart);
    connect(&diagrams_.chart(4), &DepthChart::doubleClicked, this, &DiagramOptions::Chart2D4_CopyChart);
    connect(&diagrams_.chart(5), &DepthChart::doubleClicked, this, &DiagramOptions::Chart2D5_CopyChart);
}

DiagramOptions::~DiagramOptions() = default;

void DiagramOptions::setMenuItems(QAction* ms, QAction* fs, QAction* V_max, QAction* mpd,
                                  QAction* Plot_max)
{
    // Old actions are disconnected first, so an action replaced by another no longer reaches these
    // handlers.
    for (QAction* old : {ms_, fs_, V_max_, mpd_, Plot_max_})
        if (old)
            disconnect(old, nullptr, this, nullptr);
    ms_ = ms;
    fs_ = fs;
    V_max_ = V_max;
    mpd_ = mpd;
    Plot_max_ = Plot_max;
    // UniqueConnection keeps a second call with the same actions from connecting a handler twice,
    // which would make it run twice per trigger.
    const auto hook = [this](QAction* a, void (DiagramOptions::*handler)()) {
        if (a)
            connect(a, &QAction::triggered, this, handler, Qt::UniqueConnection);
    };
    // The two unit items act as a pair of checkable choices; the click handlers keep exactly one
    // of them checked.
    for (QAction* a : {ms_, fs_})
        if (a)
            a->setCheckable(true);
    hook(ms_, &DiagramOptions::ms_Click);
    hook(fs_, &DiagramOptions::fs_Click);
    hook(V_max_, &DiagramOptions::V_max_Click);
    hook(mpd_, &DiagramOptions::mpd_Click);
    hook(Plot_max_, &DiagramOptions::Plot_max_Click);
}

// ---------------------------------------------------------------------------
// Units and plot limits

void DiagramOptions::ms_Click()
{
    // The leading spaces are part of the unit text, because the drawings append it straight after
    // an axis title such as "depth".
    state_.Depth_Unit = QStringLiteral("  m.");
    state_.Velocity_Unit = QStringLiteral("  m/s");
    if (ms_)
        ms_->setChecked(true);
    if (fs_)
        fs_->setChecked(false);
}

void DiagramOptions::fs_Click()
{
    // Sets feet and feet per second and unchecks the metre item, mirroring ms_Click.
    state_.Velocity_Unit = QStringLiteral(" f/s");
    state_.Depth_Unit = QStringLiteral("  feet");
    if (fs_)
        fs_->setChecked(true);
    if (ms_)
        ms_->setChecked(false);
}

// An empty optional means the box was cancelled, which every caller takes as "change nothing".
std::optional<QString> DiagramOptions::askLimit(const QString& prompt, const QString& proposed)
{
    return prompts_.input(state_.Program_Title, prompt, proposed);
}

// A cancelled box changes nothing: neither the limit, nor the caption, nor the charts.
void DiagramOptions::V_max_Click()
{
    const auto answer = askLimit(QStringLiteral("Enter the maximum P velocity for all plots "),
                                 QStringLiteral("2000"));
    if (!answer)
        return;
    // A velocity beyond the 16-bit range leaves the limit as it was.
    if (const auto v = suite::roundToInt16(suite::readNumber(*answer)))
        state_.Max_Plot_Velocity = *v;
    // The caption repeats the typed text, not the stored value.
    if (V_max_)
        V_max_->setText(QStringLiteral("Maximum plot velocity=") + *answer);
    redrawAllTwice();
}

void DiagramOptions::mpd_Click()
{
    const auto answer = askLimit(QStringLiteral("Enter the depth for all plots "), QStringLiteral("1"));
    if (!answer)
        return;
    // Whatever readNumber makes of the text is stored; a zero depth is treated by the drawings as
    // no limit.
    state_.Min_Plot_Depth = suite::readNumber(*answer);
    if (mpd_)
        mpd_->setText(QStringLiteral("Minimum plot depth=") + *answer);
    redrawAllTwice();
}

void DiagramOptions::Plot_max_Click()
{
    // Proposed: the depth of the last row of the layer table.
    double last = 0.0;
    // The proposal stays 0 when the grid is missing, has one row or none, or its last row has no
    // depth cell in column 1.
    if (const QTableWidget* g = controls_.grid2; g && g->rowCount() > 1)
        if (const QTableWidgetItem* cell = g->item(g->rowCount() - 1, 1))
            last = suite::readNumber(cell->text());
    // The proposed text is the last row's depth, so pressing OK straight away limits the plots to
    // the table's full depth.
    const auto answer = askLimit(QStringLiteral("Enter the depth for all plots "),
                                 suite::plainNumberText(last));
    if (!answer)
        return;
    state_.Max_Plot_Depth = suite::readNumber(*answer);
    if (Plot_max_)
        Plot_max_->setText(QStringLiteral("Maximum plot depth=") + *answer);
    redrawAllTwice();
}

void DiagramOptions::redrawAllTwice()
{
    // Each redraw re-reads the table and draws all six charts.
    diagrams_.display_diagram();
    diagrams_.display_diagram();
}

// ---------------------------------------------------------------------------
// Symbol sizes and plot title

int DiagramOptions::Text1_KeyPress(int key)
{
    // Key_Filter decides from the key and the digit set; its result is the key to keep, or 0 when
    // it is dropped.
    return suite::Key_Filter(key, kDigits, true, prompts_, state_.Program_Title);
}

int DiagramOptions::Text16_KeyPress(int key)
{
    return suite::Key_Filter(key, kDigits, true, prompts_, state_.Program_Title);
}

// Every edit of a symbol-size box redraws all charts, even when the text is not yet a number.
void DiagramOptions::Text1_Change() { redrawAllTwice(); }
void DiagramOptions::Text15_Change() { redrawAllTwice(); }
void DiagramOptions::Text16_Change() { redrawAllTwice(); }

void DiagramOptions::Text10_LostFocus()
{
    // A missing selector gives empty text, which takes the P+S drawing below.
    const QString sel = controls_.Combo3 ? controls_.Combo3->currentText() : QString();
    // Any selector text other than "P" or "S", including "P+S", draws both curves.
    void (Diagrams::*draw)() = &Diagrams::Display_Dromo_PS;
    if (sel == QLatin1String("P"))
        draw = &Diagrams::Display_Dromo_P;
    else if (sel == QLatin1String("S"))
        draw = &Diagrams::Display_Dromo_S;
    (diagrams_.*draw)();
    (diagrams_.*draw)();
}

bool DiagramOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == controls_.Text1 || watched == controls_.Text16)) {
        // A code of 0 means the event carries no typed key, such as an arrow key, and the event
        // passes on unfiltered.
        const int code = suite::typedKeyCode(static_cast<QKeyEvent*>(event));
        if (code == 0)
            return false;
        const int kept = watched == controls_.Text1 ? Text1_KeyPress(code) : Text16_KeyPress(code);
        // Returning true swallows the key, so a dropped key never reaches the box.
        return kept == 0;
    }
    if (event->type() == QEvent::FocusOut && watched == controls_.Text10) {
        // Focus that moves inside the window, not the window losing activation
        // or a popup opening over the box.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        // Other reasons, such as Tab or a mouse click elsewhere, redraw the chart with the new
        // title.
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            Text10_LostFocus();
    }
    // Events not handled above go to QObject's default filter, which lets them through.
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Printing

void DiagramOptions::Command7_Click()
{
    printPair(1, QStringLiteral(" Do you want to print the travel time "),
              4, QStringLiteral(" Do you want to print the velocity chart "));
}

void DiagramOptions::Command9_Click()
{
    printPair(2, QStringLiteral(" Do you want to print the young modulus diagram ?"),
              3, QStringLiteral(" Do you want to print the Poisson diagram ? "));
}

void DiagramOptions::Command30_Click()
{
    printPair(5, QStringLiteral(" Do you want to print the shear modulus diagram ?"),
              6, QStringLiteral(" Do you want to print the Bulk modulus diagram ?"));
}

void DiagramOptions::printPair(int first, const QString& firstQuestion, int second,
                               const QString& secondQuestion)
{
    // The background question comes before both print questions, so a white-background redraw is
    // already done when printing starts.
    diagrams_.Back_Color_Choice();
    // Each diagram is asked about separately; declining the first does not skip the second.
    if (prompts_.yes(state_.Program_Title, firstQuestion, suite::Icon::None))
        printOne(first);
    if (prompts_.yes(state_.Program_Title, secondQuestion, suite::Icon::None))
        printOne(second);
}

void DiagramOptions::printOne(int chart)
{
    // An unset openPrinter is treated like a missing printer, and the user is told instead of
    // anything being printed.
    std::unique_ptr<QPagedPaintDevice> printer = openPrinter ? openPrinter() : nullptr;
    if (!printer) {
        prompts_.message(state_.Program_Title,
                         QStringLiteral("No printer is available: the diagram is not printed."),
                         suite::Icon::Warning);
        return;
    }
    // The device is owned here and destroyed when printOne returns, after printChart has ended the
    // painter.
    printChart(diagrams_.chart(chart), *printer);
}

// ---------------------------------------------------------------------------
// Metafiles

void DiagramOptions::Command8_Click()
{
    // Chart 1 is the travel-time chart and chart 4 the velocity chart; each gets its own file
    // dialog.
    exportPair(true, {1, "_Dromo.wmf", "Select a Windows Meta File name for travel time"},
               {4, "_veloc.wmf", "Select a Windows Meta File name for depth/velocity graph"});
}

void DiagramOptions::Command10_Click()
{
    exportPair(true, {2, "_Young.wmf", "Select a Windows Meta File name for Young Modulus WMF"},
               {3, "_Poisson.wmf", "Select a Windows Meta File name for Poisson WMF"});
}

void DiagramOptions::Command31_Click()
{
    // The shear and bulk pair skips the white-background question that the other two exports ask
    // first.
    exportPair(false, {5, "_shear.wmf", "Select a Windows Meta File name for shear modulus WMF"},
               {6, "_bulk.wmf", "Select a Windows Meta File name for Bulk modulus WMK"});
}

void DiagramOptions::exportPair(bool askBackground, const Picture& first, const Picture& second)
{
    if (askBackground)
        diagrams_.Back_Color_Choice();
    exportOne(first);
    exportOne(second);
}

void DiagramOptions::exportOne(const Picture& picture)
{
    // The proposed file name follows the loaded field file, e.g. "line.su" with "_shear.wmf" gives
    // "line_shear.wmf".
    QString proposed = proposedPictureName(state_.Raw_SU_File, QString::fromLatin1(picture.suffix));
    if (proposed.isEmpty())
        proposed = state_.Data_Folder;            // no name: the dialog opens in the data folder
    const auto path = prompts_.saveFile(QString::fromLatin1(picture.title), proposed, kWmfFilter);
    if (!path || path->isEmpty())
        return;                                   // cancelled: nothing written for this diagram
    // A failed write is not reported to the user.
    saveChartMetafile(diagrams_.chart(picture.chart), *path);
}

// ---------------------------------------------------------------------------
// Clipboard

void DiagramOptions::Chart2D1_CopyChart() { copyChart(1); }
void DiagramOptions::Chart2D2_CopyChart() { copyChart(2); }
void DiagramOptions::Chart2D3_CopyChart() { copyChart(3); }
void DiagramOptions::Chart2D4_CopyChart() { copyChart(4); }
void DiagramOptions::Chart2D5_CopyChart() { copyChart(5); }

// Every double-click handler ends here; the message appears only when copyChartToClipboard returns
// true, so a chart with no picture copies nothing silently.
void DiagramOptions::copyChart(int chart)
{
    if (copyChartToClipboard(diagrams_.chart(chart)))
        prompts_.message(state_.Program_Title, QStringLiteral("You can now paste the graph in your app!"),
                         suite::Icon::Information, suite::Buttons::Ok);
}

} // namespace tlx
