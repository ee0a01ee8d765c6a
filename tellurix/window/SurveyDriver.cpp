/*
 * Drives the program through its own widgets, the way a user would, so that whole survey workflows
 * can run without a person at the screen. Mouse and key events are built and delivered straight to
 * the target widget with QApplication::sendEvent, and events are then processed so that the
 * handlers run before the next step reads the result. Before each click, a step queues the
 * expected file names, answers and typed inputs in prompts_. finish() then checks that the program
 * consumed all of them, asked nothing unscripted and reported no warning. The steps depend on
 * earlier ones: picking needs the P and S files made by runProcessing, and the layer steps need
 * the data tab's table. After a failed step, error_ holds the reason and the questions asked
 * during that step.
 */
#include "tellurix/window/SurveyDriver.h"

#include "common/NumberText.h"
#include "common/PictureBox.h"
#include "common/SuFile.h"
#include "tellurix/Controls.h"
#include "tellurix/layers/LayerTable.h"
#include "tellurix/layers/LayerTableGrid.h"
#include "tellurix/project/ShotTable.h"
#include "tellurix/project/SyntheticSurvey.h"
#include "tellurix/screens/RecordScreens.h"
#include "tellurix/window/MainWindow.h"
#include "tellurix/window/Tellurix.h"
#include "tellurix/window/frmSplash.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace tlx {

namespace {

// 2 maps to right, 4 to middle, and 1 or any other value to left.
Qt::MouseButton qtButton(int button)
{
    switch (button) {
    case 2: return Qt::RightButton;
    case 4: return Qt::MiddleButton;
    default: return Qt::LeftButton;
    }
}

// The event is delivered straight to w without going through the window system. Its global
// position is mapped from the local one.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    const QPointF local(at);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A cell without an item reads as empty text.
QString cellText(const QTableWidget* grid, int row, int col)
{
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

// The depth as typed into a cell: the shortest decimal form.
QString depthText(double depth)
{
    return suite::plainNumberText(depth);
}

} // namespace

// ---------------------------------------------------------------- set-up

SurveyDriver::SurveyDriver()
    : program_(std::make_unique<Tellurix>(prompts_))
{
    // The end-program hook and the associated-program lookup are replaced before Form_Load: one
    // with a no-op, the other with a lookup that always returns empty.
    MainWindow& w = program_->window();
    w.endProgram = [] {};
    w.findAssociatedProgram = [](const QString&) { return QString(); };
    w.Form_Load();
    // The splash screen shown by Form_Load is closed, and pending events are handled before the
    // first step.
    if (frmSplash* start = w.splash())
        start->close();
    QApplication::processEvents();
}

SurveyDriver::~SurveyDriver() = default;

Program_State& SurveyDriver::state() { return program_->state(); }
Controls& SurveyDriver::controls() { return program_->controls(); }

void SurveyDriver::setModuleFolder(const QString& folder) { program_->setModuleFolder(folder); }
void SurveyDriver::setScriptFolder(const QString& folder) { program_->setScriptFolder(folder); }

// ---------------------------------------------------------------- input

void SurveyDriver::click(QWidget* w, const QPoint& at, int button)
{
    const Qt::MouseButton b = qtButton(button);
    sendMouse(w, QEvent::MouseButtonPress, at, b, b);
    // The release carries no held buttons, as a real release does.
    sendMouse(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
    QApplication::processEvents();
}

void SurveyDriver::click(QWidget* w)
{
    click(w, w->rect().center());
}

// Sends the sequence Qt delivers for a real double-click: press, release, double-click, release.
void SurveyDriver::doubleClick(QWidget* w, const QPoint& at)
{
    sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    sendMouse(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
}

void SurveyDriver::pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods)
{
    QString text;
    // Only Backspace carries text. Other keys, such as Return or Ctrl+A, are sent with empty text.
    if (key == Qt::Key_Backspace)
        text = QStringLiteral("\b");
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

void SurveyDriver::typeText(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        // Qt's key codes for letters equal the upper-case code points, so 'a' is sent as Key_A
        // with the text "a".
        const int key = ch.isLetter() ? ch.toUpper().unicode() : ch.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

void SurveyDriver::selectTab(int index)
{
    QTabWidget* tabs = controls().SSTab1;
    // A tab that is already current is left alone. Otherwise the tab bar is clicked, so the change
    // goes through the program's own tab handling.
    if (!tabs || tabs->currentIndex() == index)
        return;
    QTabBar* bar = tabs->tabBar();
    click(bar, bar->tabRect(index).center());
}

QWidget* SurveyDriver::openEditor(QWidget* view) const
{
    // Takes the first visible line edit under the view, which is taken to be the cell editor
    // opened by the typing.
    const auto edits = view->findChildren<QLineEdit*>();
    for (QLineEdit* e : edits)
        if (e->isVisible())
            return e;
    return nullptr;
}

// A click on the cell, the text typed (the first key opens the editor with the
// old text selected, so the typing replaces it) and Return.
bool SurveyDriver::typeIntoCell(QTableWidget* grid, int row, int col, const QString& text)
{
    QTableWidgetItem* item = grid->item(row, col);
    // An empty item is added, so an empty cell also has a rectangle to click.
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, col, item);
    }
    grid->scrollToItem(item);
    click(grid->viewport(), grid->visualItemRect(item).center());
    // Fails if the click did not make this cell current. It also fails on empty text, since there
    // would be no first key to open the editor.
    if (grid->currentRow() != row || grid->currentColumn() != col || text.isEmpty())
        return false;
    typeText(grid, text.left(1));
    QWidget* editor = openEditor(grid->viewport());
    if (!editor)
        return false;
    typeText(editor, text.mid(1));
    pressKey(editor, Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

// ---------------------------------------------------------------- checks

SurveyDriver::Mark SurveyDriver::mark() const
{
    // Records how many questions and messages existed and the unscripted count, so later checks
    // look only at what this step caused.
    return {prompts_.asked.size(), prompts_.messages().size(), prompts_.unscripted};
}

bool SurveyDriver::fail(const char* step, const Mark& m, const QString& why)
{
    // Questions asked since the mark are appended to the message. The queued prompts are cleared
    // so the next step starts empty. The result is always false.
    error_ = QString::fromLatin1(step) + QStringLiteral(": ") + why;
    const QStringList asked = prompts_.asked.mid(m.asked);
    if (!asked.isEmpty())
        error_ += QStringLiteral("\nQuestions asked:\n  ") + asked.join(QStringLiteral("\n  "));
    prompts_.answers.clear();
    prompts_.inputs.clear();
    prompts_.files.clear();
    return false;
}

// The checks run in order: the step's own result, then any unscripted question, then prompts left
// unused, then any critical or warning message since the mark. The first that fails is reported.
bool SurveyDriver::finish(const char* step, const Mark& m, bool ok, const QString& why)
{
    if (!ok)
        return fail(step, m, why);
    if (prompts_.unscripted != m.unscripted)
        return fail(step, m, QStringLiteral("the program asked a question the step did not expect"));
    if (!prompts_.answers.empty() || !prompts_.inputs.empty() || !prompts_.files.empty())
        return fail(step, m, QStringLiteral("the program did not ask every question the step expects"));
    const QStringList texts = prompts_.messages();
    for (qsizetype i = m.messages; i < texts.size() && i < qsizetype(prompts_.icons.size()); ++i) {
        const suite::Icon icon = prompts_.icons[size_t(i)];
        if (icon == suite::Icon::Critical || icon == suite::Icon::Warning)
            return fail(step, m, QStringLiteral("the program reported: ") + texts[i]);
    }
    return true;
}

// ---------------------------------------------------------------- steps

bool SurveyDriver::loadFieldRecord(const QString& path, const QString& distanceText,
                                   const std::optional<QString>& recordingTimeS)
{
    const Mark m = mark();
    std::optional<qint16> delrt;
    {
        suite::SuFile f;
        if (!f.open(path) || !f.plausible())
            return fail("Load a SU file", m, path + QStringLiteral(" is not a readable SU file"));
        delrt = f.readInt16(1, suite::su::Delrt);
    }
    // The queued order must match the order of the program's questions. For example, a record with
    // a delay and a recording time gives the answers No, Yes, Yes and the inputs time, distance.
    const bool removeDelay = delrt.value_or(0) != 0 && recordingTimeS.has_value();
    selectTab(TabField);
    prompts_.files = {path};
    prompts_.answers = {suite::Answer::No};                 // no backup copy
    if (delrt.value_or(0) != 0)
        prompts_.answers.push_back(removeDelay ? suite::Answer::Yes : suite::Answer::No);
    if (removeDelay)
        prompts_.inputs.push_back(*recordingTimeS);
    prompts_.answers.push_back(suite::Answer::Yes);         // fill the grid from the headers
    prompts_.inputs.push_back(distanceText);
    click(controls().Command15);

    const Program_State& st = state();
    QTableWidget* grid = controls().grid;
    const auto sampling = suite::readSuSampling(path);
    // Row 0 is the fixed row, so a record of 24 traces must give 25 rows.
    const bool loaded = st.Raw_SU_File == path && sampling && grid
                        && grid->rowCount() == sampling->traceCount + 1;
    return finish("Load a SU file", m, loaded,
                  QStringLiteral("the shot table does not hold one row per trace of ") + path);
}

bool SurveyDriver::setShotTable(const std::vector<ShotEntry>& rows)
{
    const Mark m = mark();
    QTableWidget* grid = controls().grid;
    if (!grid || grid->rowCount() != int(rows.size()) + 1)
        return fail("Shot table", m, QStringLiteral("the table does not have one row per entry"));
    selectTab(TabField);
    for (int r = 1; r <= int(rows.size()); ++r) {
        const ShotEntry& e = rows[size_t(r - 1)];
        // The depth is typed only when the cell does not already read the same number. Either way
        // it is checked again just below.
        if (suite::readNumber(cellText(grid, r, shotcol::Depth)) != e.depth
            && !typeIntoCell(grid, r, shotcol::Depth, depthText(e.depth)))
            return fail("Shot table", m, QStringLiteral("row %1: the depth cell did not open").arg(r));
        if (suite::readNumber(cellText(grid, r, shotcol::Depth)) != e.depth)
            return fail("Shot table", m,
                        QStringLiteral("row %1: the depth cell holds \"%2\" after typing %3")
                            .arg(r)
                            .arg(cellText(grid, r, shotcol::Depth), depthText(e.depth)));
        // The double-click cycle has six types.
        for (int turn = 0; turn < 6; ++turn) {
            if (cellText(grid, r, shotcol::Type).compare(e.type, Qt::CaseInsensitive) == 0)
                break;
            QTableWidgetItem* item = grid->item(r, shotcol::Type);
            if (!item)
                return fail("Shot table", m, QStringLiteral("row %1 has no type cell").arg(r));
            grid->scrollToItem(item);
            doubleClick(grid->viewport(), grid->visualItemRect(item).center());
        }
        if (cellText(grid, r, shotcol::Type).compare(e.type, Qt::CaseInsensitive) != 0)
            return fail("Shot table", m,
                        QStringLiteral("row %1: the type cell never showed %2").arg(r).arg(e.type));
    }
    return finish("Shot table", m);
}

bool SurveyDriver::runProcessing()
{
    const Mark m = mark();
    selectTab(TabField);
    click(controls().Command3);
    const Program_State& st = state();
    // Both component files must read as SU files, and Processed_Flag must be 1.
    const bool made = st.Processed_Flag == 1 && suite::readSuSampling(st.P_SU_File).has_value()
                      && suite::readSuSampling(st.S_SU_File).has_value();
    return finish("Run Processing", m, made, QStringLiteral("no P or S component file was made"));
}

std::vector<double> SurveyDriver::modelTimes(PickScreen screen, const synth::Model& model) const
{
    const Program_State& st = program_->state();
    const QString path = screen == PickScreen::P ? st.P_SU_File : st.S_SU_File;
    std::vector<double> times;
    suite::SuFile f;
    if (!f.open(path) || !f.plausible())
        return times;
    for (qint64 k = 1; k <= f.traceCount(); ++k) {
        // Sdepth is divided by 100: 1250 gives 12.5. A missing value counts as 0. The result is
        // empty when the file can't be read.
        const double depth = double(f.readFloat(k, suite::su::Sdepth).value_or(0.0f)) / 100.0;
        times.push_back(model.travelTimeMs(depth, screen == PickScreen::S));
    }
    return times;
}

bool SurveyDriver::pick(PickScreen screen, qint64 trace, double ms)
{
    const Mark m = mark();
    const bool p = screen == PickScreen::P;
    const char* step = p ? "Pick on the P screen" : "Pick on the S screen";
    Program_State& st = state();
    const QString path = p ? st.P_SU_File : st.S_SU_File;
    const auto sampling = suite::readSuSampling(path);
    if (!sampling || sampling->dt <= 0)
        return fail(step, m, path + QStringLiteral(" is not a readable SU file"));
    const int dt = sampling->dt;
    selectTab(p ? TabP : TabS);

    // Time window: a few samples around the time, so that one pixel is a
    // small fraction of a hundredth of a millisecond.
    const double y = ms * 1000.0 / dt;
    st.First_Sample_Shown = std::max(1, int(std::floor(y)) - 4);
    st.Last_Sample_Shown = st.First_Sample_Shown + 8;
    if (p)
        program_->screens().Display_P(st.P_SU_File);
    else
        program_->screens().Display_S(st.S_SU_File);
    QApplication::processEvents();

    suite::PictureBox* box = p ? controls().EcranP : controls().EcranS;
    // In this code's user coordinates, trace n is centred at x = 400n + 200. The pixel is accepted
    // only if traceAt maps it back to the same trace.
    const int x = int(std::lround(box->toPixel(QPointF(400.0 * trace + 200.0, y)).x()));
    if (x < 0 || x >= box->width() || program_->screens().traceAt(box->toUser(QPointF(x, 0)).x()) != trace)
        return fail(step, m, QStringLiteral("trace %1 is not on the screen").arg(trace));

    // The pixels whose time, cut to hundredths, reads as the wanted time; the
    // middle one is clicked.
    const qint64 wanted = qint64(std::floor(100.0 * ms));
    int first = -1, last = -1;
    for (int row = 0; row < box->height(); ++row) {
        const double t = box->toUser(QPointF(x, row)).y() * dt / 1000.0;
        if (qint64(std::floor(100.0 * t)) == wanted) {
            if (first < 0)
                first = row;
            last = row;
        }
    }
    if (first < 0)
        return fail(step, m, QStringLiteral("no pixel of the screen shows %1 ms").arg(ms));
    click(box, QPoint(x, (first + last) / 2));
    return finish(step, m);
}

void SurveyDriver::showWholeRecord()
{
    Program_State& st = state();
    // If the P file can't be read, the shown range stays as it was, but both screens are still
    // redrawn.
    if (const auto s = suite::readSuSampling(st.P_SU_File)) {
        st.First_Sample_Shown = 1;
        st.Last_Sample_Shown = s->ns;
    }
    program_->screens().Display_P(st.P_SU_File);
    program_->screens().Display_S(st.S_SU_File);
    QApplication::processEvents();
}

bool SurveyDriver::pickAll(const synth::Model& model)
{
    // S is picked before P, on traces 1 to n. The first failed pick stops the run, and its reason
    // stays in error_.
    for (PickScreen screen : {PickScreen::S, PickScreen::P}) {
        const std::vector<double> times = modelTimes(screen, model);
        if (times.empty()) {
            error_ = QStringLiteral("Picks: no component file to pick on");
            return false;
        }
        for (size_t k = 0; k < times.size(); ++k)
            if (!pick(screen, qint64(k + 1), times[k]))
                return false;
    }
    showWholeRecord();
    return true;
}

bool SurveyDriver::setLayer(int row, int layer)
{
    const Mark m = mark();
    QTableWidget* grid2 = controls().grid2;
    // Row 0 is the fixed row, so valid rows run from 1 to rowCount - 1.
    if (!grid2 || row < 1 || row >= grid2->rowCount())
        return fail("Layer number", m, QStringLiteral("the layer table has no row %1").arg(row));
    selectTab(TabData);
    const bool typed = typeIntoCell(grid2, row, ColLayer, QString::number(layer));
    const bool ok = typed && suite::readNumber(cellText(grid2, row, ColLayer)) == layer;
    return finish("Layer number", m, ok,
                  QStringLiteral("row %1 holds \"%2\" after typing %3")
                      .arg(row)
                      .arg(cellText(grid2, row, ColLayer))
                      .arg(layer));
}

bool SurveyDriver::groupLayers(const synth::Model& model)
{
    QTableWidget* grid2 = controls().grid2;
    const auto& depths = program_->layers().rebuildDepths();
    const int rows = grid2 ? std::min(grid2->rowCount() - 1, int(depths.size())) : 0;
    if (rows < 2)
        return true;
    // A new table numbers its rows 1, 2, 3 ...: 1 typed into row 2 puts the
    // whole table into layer 1, then each row that starts a model layer gets
    // the next number, which the table copies down to the last row.
    if (!setLayer(2, 1))
        return false;
    int current = 1;
    // A missing depth counts as 0. For example, model layers 1, 1, 2, 2 on rows 1 to 4 give
    // setLayer(2, 1) and then setLayer(3, 2).
    int previous = model.layerAt(depths[0].value_or(0.0));
    for (int r = 2; r <= rows; ++r) {
        const int layer = model.layerAt(depths[size_t(r - 1)].value_or(0.0));
        if (layer != previous && !setLayer(r, ++current))
            return false;
        previous = layer;
    }
    return true;
}

bool SurveyDriver::compute()
{
    const Mark m = mark();
    selectTab(TabData);
    // Only the prompt checks judge this step; no computed value is checked.
    click(controls().Command12);
    return finish("Compute", m);
}

bool SurveyDriver::typeWellDistance(const QString& text)
{
    const Mark m = mark();
    QLineEdit* box = controls().Text18;
    if (!box || !box->isEnabled())
        return fail("Shot-to-well distance", m, QStringLiteral("the distance box is not enabled"));
    selectTab(TabData);
    // Ctrl+A selects the old text, so the typing replaces it.
    pressKey(box, Qt::Key_A, Qt::ControlModifier);
    typeText(box, text);
    return finish("Shot-to-well distance", m, box->text() == text,
                  QStringLiteral("the box shows \"%1\"").arg(box->text()));
}

bool SurveyDriver::saveProject(const QString& tlx, const QString& shotTable, const QString& layerTable,
                               bool overwrite)
{
    const Mark m = mark();
    selectTab(TabField);
    // The three file dialogs are answered in this order. Ok is queued only when an overwrite
    // confirmation is expected. The shot-table path is not checked afterwards.
    prompts_.files = {tlx, shotTable, layerTable};
    if (overwrite)
        prompts_.answers = {suite::Answer::Ok};
    click(controls().Command14);
    const Program_State& st = state();
    return finish("Save a TLX file", m, st.TLX_File == tlx && st.Grid2_File == layerTable,
                  QStringLiteral("the project was saved as \"%1\" with the layer table \"%2\"")
                      .arg(st.TLX_File, st.Grid2_File));
}

bool SurveyDriver::openProject(const QString& tlx)
{
    const Mark m = mark();
    selectTab(TabField);
    prompts_.files = {tlx};
    click(controls().Command2);
    const Program_State& st = state();
    // A project counts as open only if it is the current TLX file and Processed_Flag is 1.
    return finish("Load a TLX file", m, st.TLX_File == tlx && st.Processed_Flag == 1,
                  QStringLiteral("the project %1 is not the open one").arg(tlx));
}

bool SurveyDriver::openRecent(int n)
{
    const Mark m = mark();
    QAction* item = program_->window().menuItem(QStringLiteral("file%1").arg(n));
    if (!item)
        return fail("Recent project", m, QStringLiteral("the File menu has no item file%1").arg(n));
    // The entry's caption is read as the project path. An empty caption counts as failure.
    const QString path = item->text();
    item->trigger();
    QApplication::processEvents();
    const Program_State& st = state();
    return finish("Recent project", m, !path.isEmpty() && st.TLX_File == path && st.Processed_Flag == 1,
                  QStringLiteral("the project \"%1\" did not open").arg(path));
}

} // namespace tlx
