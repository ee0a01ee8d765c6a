/*
 * Runs the header editor window. choix_file asks for an SU file, takes its ns and trace count
 * once, and builds a grid of 86 word rows by up to 120 trace columns. lecture_data then reads the
 * words of the traces named in the first-trace box into words_, and Affiche_grille copies them
 * into the cells. One event filter on the grid and on the first-trace box routes typing, pasting
 * and clipboard copy, which change only cell text and colours. A double-click hands the current
 * cell to writeHeaderWord with the window's own ns and trace count. Positions and sizes are given
 * in twips and turned into pixels at 15 twips each.
 */
#include "tellurix/tools/Header.h"

#include "common/ShowOrRaise.h"

#include "common/FileHelpers.h"
#include "common/GridCsv.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "tellurix/ProgramState.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace tlx {

namespace {

// At most this many trace columns. It is also the span that Text2_Change keeps between the first
// and last trace boxes.
constexpr int kMaxColumns = 120;
const QString kNoFileTitle = QStringLiteral("Tellurix 5");

// Twips to pixels at 15 twips per pixel, rounded to nearest: 7680 twips gives 512 px, and 700
// gives 47.
int px(double twips) { return int(std::lround(twips / 15.0)); }
double twips(int pixels) { return pixels * 15.0; }

QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// A whole number from a box or cell text, kept inside a sane range.
qint64 wholeNumber(const QString& text)
{
    // readNumber's value is rounded half to even ("2.5" gives 2, "3.5" gives 4) and clamped to
    // plus or minus 1e15, so that the cast to qint64 stays in range.
    const double v = suite::roundHalfEven(suite::readNumber(text));
    return qint64(std::clamp(v, -1e15, 1e15));
}

// Shows the wait cursor for the lifetime of a scope. The destructor restores it on every way out,
// early returns included.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// Keys the grid handles itself to move its current cell. The event filter passes them on, and
// Flexarray_KeyDown leaves cell text alone for them.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End: case Qt::Key_Home:
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

// Modifier keys pressed alone; they must not mark a cell as typed.
bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
        || key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

// Row 0 and columns 0 and 1 hold these cells. They are enabled but neither selectable nor
// editable, and grey so they stand apart from the word cells.
QTableWidgetItem* fixedItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(QColor(192, 192, 192));
    item->setForeground(Qt::black);
    return item;
}

} // namespace

// Builds the widgets at their design positions in twips. No file is chosen here; Show_Header calls
// Form_Load for that.
Header::Header(Program_State& state, suite::Prompts& prompts, QWidget* parent)
    : QDialog(parent), st_(state), prompts_(prompts)
{
    setObjectName(QStringLiteral("Header"));
    setWindowTitle(QStringLiteral("Header editor"));
    setModal(false);
    setSizeGripEnabled(true);
    resize(px(7680), px(6555));

    const auto make = [this](auto* w, const char* name, QRect r) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(r);
        return w;
    };
    Command2 = make(new QPushButton(QStringLiteral("Load SU"), this), "Command2", twipsRect(120, 120, 975, 255));
    Text1 = make(new QLineEdit(QStringLiteral(" "), this), "Text1", twipsRect(1080, 120, 6495, 285));
    Label1 = make(new QLabel(QStringLiteral("First trace"), this), "Label1", twipsRect(240, 480, 855, 255));
    // A label is widened to its text when the design width is too narrow for the font in use.
    Label1->resize(std::max(Label1->width(), Label1->sizeHint().width()), Label1->height());
    Text2 = make(new QLineEdit(QStringLiteral("1"), this), "Text2", twipsRect(1200, 480, 735, 285));
    Text2->setToolTip(QStringLiteral("Enter here the first trace number to edit, and press ENTER"));
    Label2 = make(new QLabel(QStringLiteral("Last trace"), this), "Label2", twipsRect(2400, 480, 975, 255));
    Label2->resize(std::max(Label2->width(), Label2->sizeHint().width()), Label2->height());
    Text3 = make(new QLineEdit(QStringLiteral("120"), this), "Text3", twipsRect(3480, 480, 735, 285));
    // The last trace is never typed; only Text2_Change sets it.
    Text3->setEnabled(false);
    Command1 = make(new QPushButton(QStringLiteral("Display"), this), "Command1", twipsRect(4320, 480, 3255, 300));
    Command1->setToolTip(QStringLiteral("Select the first trace to display then press on DISPLAY"));
    // Display is the default button, so Enter in Text2, or in the grid (whose filter passes Enter
    // on), shows the chosen traces. Load SU must not take Enter.
    Command1->setDefault(true);
    Command2->setAutoDefault(false);
    Flexarray = make(new QTableWidget(this), "Flexarray", twipsRect(120, 840, 7455, 5655));
    Flexarray->setToolTip(QStringLiteral("Change a value then double click to save "));
    // No editor ever opens. Cell text changes only through Flexarray_KeyDown and pasteClipboard.
    Flexarray->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Flexarray->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Flexarray->horizontalHeader()->hide();
    Flexarray->verticalHeader()->hide();
    // Tab leaves the grid instead of moving between its cells, following the tab order set below.
    Flexarray->setTabKeyNavigation(false);

    setTabOrder(Flexarray, Text3);
    setTabOrder(Text3, Text2);
    setTabOrder(Text2, Text1);
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    Flexarray->setFocus();

    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Text2, &QLineEdit::textEdited, this, [this] { Text2_Change(); });
    // A value typed or pasted wider than its column widens the column.
    connect(Flexarray, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Skipped while choix_file and Affiche_grille fill the grid with updates off; those fit
        // whole columns afterwards.
        if (Flexarray->updatesEnabled())
            fitCell(item);
    });
    // The grid is watched for keys, its viewport for double-clicks (mouse events arrive at the
    // viewport), and Text2 for the digit filter.
    Flexarray->installEventFilter(this);
    Flexarray->viewport()->installEventFilter(this);
    Text2->installEventFilter(this);
}

Header* Header::Show_Header(QPointer<Header>& slot, Program_State& state, suite::Prompts& prompts,
                            QWidget* owner)
{
    // showOrRaise either raises the window already in slot or makes a new one. Only a new window
    // asks for a file.
    auto [w, made] = suite::showOrRaise(slot, [&] { return new Header(state, prompts, owner); });
    if (made) {
        w->Flexarray->setFocus();
        w->Form_Load();
    }
    return w;
}

void Header::Form_Load() { choix_file(); }
void Header::Command2_Click() { choix_file(); }

void Header::Command1_Click()
{
    lecture_data();
    Affiche_grille();
}

void Header::message(const QString& text)
{
    prompts_.message(st_.Program_Title, text, suite::Icon::Critical, suite::Buttons::Ok);
}

void Header::choix_file()
{
    const std::optional<QString> chosen = prompts_.openFile(
        QStringLiteral("Seismic Unix File selection"), st_.Data_Folder,
        QStringLiteral("File SU (*.SU *.su);;All (*)"));
    if (!chosen || chosen->trimmed().isEmpty())
        return;  // cancelled: nothing of the window changes

    // ns and the trace count, taken once; a file too short for them is refused
    // and the window keeps its previous file
    suite::SuFile file;
    if (!file.open(*chosen, suite::SuFile::ReadOnly)) {
        message(file.errorString());
        return;
    }
    const int ns = file.ns();
    const qint64 ntr = file.traceCount();
    if (ntr < 1) {
        // When the file holds no whole trace, plausible() may put a reason in errorString. If it
        // stays empty, the message names the file instead.
        file.plausible();
        message(file.errorString().isEmpty()
                    ? QStringLiteral("%1 holds no whole trace").arg(*chosen)
                    : file.errorString());
        return;
    }
    // Closed before the grid is built; lecture_data opens the file again by its path.
    file.close();

    Text1->setText(*chosen);
    ns_ = ns;
    ntr_ = ntr;
    // The main window's state gets the same values. SU_ntr is capped at INT32_MAX because it holds
    // 32 bits.
    st_.SU_ns_Long = ns;
    st_.SU_ntr = int32_t(std::min<qint64>(ntr, INT32_MAX));
    // The previous file's words are dropped before the grid is rebuilt.
    words_.clear();

    // For example, 300 traces give 120 trace columns and 50 give 50. Two more columns hold the
    // word numbers and captions, and row 0 holds the trace numbers.
    const int c = int(std::min<qint64>(ntr_, kMaxColumns));
    {
        BusyCursor busy;
        // Updates are off while up to 87 x 122 items are made, and turned back on once the fixed
        // columns are fitted.
        Flexarray->setUpdatesEnabled(false);
        Flexarray->clear();
        Flexarray->setColumnCount(c + 2);
        Flexarray->setRowCount(Header_Word_Count + 1);
        Flexarray->setItem(0, 0, fixedItem(QString()));
        Flexarray->setItem(0, 1, fixedItem(QStringLiteral("Trace Nb")));
        for (int k = 1; k <= c; ++k)
            Flexarray->setItem(0, k + 1, fixedItem(QString::number(k)));
        for (int w = 1; w <= Header_Word_Count; ++w) {
            Flexarray->setItem(w, 0, fixedItem(QString::number(w)));
            Flexarray->setItem(w, 1, fixedItem(QString::fromLatin1(Header_Word_Table(w)->caption)));
            for (int k = 2; k < c + 2; ++k) {
                auto* item = new QTableWidgetItem;
                // Word cells are selectable, so copy and paste can take ranges, but not editable.
                // Their text comes from Affiche_grille.
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                Flexarray->setItem(w, k, item);
            }
        }
        fitColumn(0);
        fitColumn(1);
        Flexarray->setUpdatesEnabled(true);
    }
    lecture_data();
    Affiche_grille();
}

// The first-trace box as a whole number, never below 1: a value of 0 or below gives trace 1.
qint64 Header::firstTrace() const
{
    return std::max<qint64>(1, wholeNumber(Text2->text()));
}

// Reads the traces from first to last into words_, at index trace - first. words_ is first reset
// to 121 empty entries, so traces that are not read show as empty cells.
void Header::lecture_data()
{
    const QString path = Text1->text();
    if (path.trimmed().isEmpty()) {
        prompts_.message(kNoFileTitle, QStringLiteral("No file selected "), suite::Icon::None,
                         suite::Buttons::Ok);
        return;
    }
    const qint64 first = firstTrace();
    // The last trace comes from Text3, capped at the file's trace count. For example, first 250,
    // Text3 370 and 300 traces read traces 250 to 300.
    const qint64 last = std::min(wholeNumber(Text3->text()), ntr_);

    words_.assign(kMaxColumns + 1, HeaderTraceWords{});
    wordsFirst_ = first;
    // When there is nothing to read, words_ stays empty and wordsFirst_ has still moved, so the
    // grid shows empty cells.
    if (last < first)
        return;

    suite::SuFile file;
    if (!file.open(path, suite::SuFile::ReadOnly)) {
        message(file.errorString());
        return;
    }
    QString firstError;
    // at most the 121 traces Header_Words holds
    const qint64 end = std::min(last, first + kMaxColumns);
    for (qint64 t = first; t <= end; ++t) {
        st_.SU_Trace_Pos = suite::suTraceOffset(t, ns_);
        QString error;
        // A cut trace still fills the words it holds. Only the first error is kept, so one message
        // follows the loop instead of one per trace.
        if (!readHeaderTrace(file, t, ns_, words_[std::size_t(t - first)], &error)
            && firstError.isEmpty())
            firstError = error;
    }
    file.close();
    if (!firstError.isEmpty())
        message(firstError);
}

// Looks up trace - wordsFirst_ in words_. A trace or word outside what lecture_data last read
// gives nothing, which headerValueText shows as empty text.
std::optional<HeaderValue> Header::headerWord(int word, qint64 trace) const
{
    const qint64 i = trace - wordsFirst_;
    if (word < 1 || word > Header_Word_Count || i < 0 || i >= qint64(words_.size()))
        return std::nullopt;
    return words_[std::size_t(i)][std::size_t(word)];
}

// Relabels the trace columns from the first-trace box and fills every word cell from headerWord,
// setting each cell back to white and black.
void Header::Affiche_grille()
{
    const int c = int(std::min<qint64>(ntr_, kMaxColumns));
    // Returns when no file is loaded or the grid was not built for this many columns, so every
    // cell read below exists.
    if (c < 1 || Flexarray->columnCount() < c + 2)
        return;
    BusyCursor busy;
    Flexarray->setUpdatesEnabled(false);
    // Labels and words are both looked up by trace number. If the box changed without Display,
    // column 1 labelled 10 still shows trace 10's words, or empty cells when that trace was not
    // read.
    const qint64 first = firstTrace();
    for (int k = 1; k <= c; ++k)
        Flexarray->item(0, k + 1)->setText(QString::number(first + k - 1));
    for (int k = 1; k <= c; ++k) {
        for (int w = 1; w <= Header_Word_Count; ++w) {
            QTableWidgetItem* item = Flexarray->item(w, k + 1);
            item->setBackground(Qt::white);
            item->setForeground(Qt::black);
            item->setText(headerValueText(headerWord(w, first + k - 1)));
        }
    }
    for (int k = 2; k < c + 2; ++k)
        fitColumn(k);
    Flexarray->setCurrentCell(Header_Word_Count, c + 1, QItemSelectionModel::NoUpdate);
    Flexarray->setUpdatesEnabled(true);
}

void Header::fitColumn(int col)
{
    if (col < 0 || col >= Flexarray->columnCount())
        return;
    // What the view needs for the column's cells (all 87 rows), grid line included.
    const int need = static_cast<const QAbstractItemView*>(Flexarray)->sizeHintForColumn(col);
    // A trace column is at least 500 twips (33 px) and a fixed column at least 700 (47 px). A
    // wider text widens it, and a column whose text has become narrower shrinks back to that
    // minimum.
    const int width = std::max(px(col < 2 ? 700 : 500), need);
    if (width != Flexarray->columnWidth(col))
        Flexarray->setColumnWidth(col, width);
}

void Header::fitCell(const QTableWidgetItem* item)
{
    // Only ever widens. A column whose cell text became shorter keeps its width until fitColumn
    // runs in Affiche_grille.
    const int need = suite::gridCellWidth(*Flexarray, item->row(), item->column());
    if (need > Flexarray->columnWidth(item->column()))
        Flexarray->setColumnWidth(item->column(), need);
}

bool Header::Enregistre_dans_Header(qint64 trace_header, int word_header_Nb, double valeur_header,
                                    QString* error)
{
    // The state's trace position is set even when the write is then refused.
    st_.SU_Trace_Pos = suite::suTraceOffset(trace_header, ns_);
    // ntr_ stays 0 until a file has been chosen, so nothing is written before choix_file succeeds.
    if (ntr_ < 1) {
        if (error)
            *error = QStringLiteral("No file selected ");
        return false;
    }
    // Passes the window's ns_ and ntr_, so writeHeaderWord refuses when the file's ns no longer
    // matches what was read at choice time.
    return writeHeaderWord(Text1->text(), trace_header, ns_, ntr_, word_header_Nb, valeur_header,
                           error);
}

// Keeps the last trace at first + 120 and inside the file. With 300 traces, typing 250 gives 370,
// which is more than 300, so the last trace becomes 300 and the first is pulled back to 180. A
// file of fewer than 120 traces gets a first trace of 1.
void Header::Text2_Change()
{
    const qint64 f = wholeNumber(Text2->text());
    // setText does not emit textEdited: the rule does not start itself again
    Text3->setText(QString::number(f + kMaxColumns));
    if (f + kMaxColumns > ntr_) {
        Text3->setText(QString::number(ntr_));
        Text2->setText(QString::number(ntr_ - kMaxColumns));
    }
    if (ntr_ < kMaxColumns)
        Text2->setText(QStringLiteral("1"));
}

int Header::Text2_KeyPress(int ch)
{
    // Only digits pass Key_Filter; a 0 result makes the event filter swallow the key.
    return suite::Key_Filter(ch, QStringLiteral("0123456789"), true, prompts_, st_.Program_Title);
}

// Writes the current cell, which need not be the cell under the mouse. Its row is the word number,
// and row 0 of its column gives the trace number.
void Header::Flexarray_DblClick()
{
    const int r = Flexarray->currentRow();
    const int c = Flexarray->currentColumn();
    if (r < 1 || r > Header_Word_Count || c < 2 || c >= Flexarray->columnCount())
        return;
    QTableWidgetItem* item = Flexarray->item(r, c);
    QTableWidgetItem* head = Flexarray->item(0, c);
    if (!item || !head)
        return;
    // headerTextValue turns the typed text into a number. writeHeaderWord rounds it for integer
    // words and refuses values the word's type cannot hold.
    const double v = headerTextValue(item->text());
    const qint64 t = wholeNumber(head->text());
    QString error;
    if (!Enregistre_dans_Header(t, r, v, &error)) {
        message(error);  // the cell keeps its typed colours: nothing was saved
        return;
    }
    // A saved cell turns grey and shows plainNumberText of the value sent. A failed save leaves
    // the typed yellow and red.
    item->setBackground(savedBackground());
    item->setForeground(Qt::black);
    item->setText(suite::plainNumberText(v));
}

// Ctrl+C, Ctrl+X and Ctrl+Insert copy, and Ctrl+X clears nothing; Ctrl+V and Shift+Insert paste.
// Any other key on a word cell marks it typed, and digits, the point and Backspace change only the
// end of its text.
void Header::Flexarray_KeyDown(int key, Qt::KeyboardModifiers mods)
{
    const bool keypad = mods.testFlag(Qt::KeypadModifier);
    // The keypad flag is dropped so that Ctrl with a keypad key compares equal to plain Ctrl. It
    // is kept in keypad so that the keypad comma can act as a point.
    mods &= ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        if (key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_Insert)
            copySelection();
        else if (key == Qt::Key_V)
            pasteClipboard();
        return;
    }
    if (mods == Qt::ShiftModifier && key == Qt::Key_Insert) {
        pasteClipboard();
        return;
    }
    if (isNavigationKey(key) || isModifierKey(key))
        return;
    const int r = Flexarray->currentRow();
    const int c = Flexarray->currentColumn();
    if (r < 1 || c < 2)
        return;
    QTableWidgetItem* item = Flexarray->item(r, c);
    if (!item)
        return;
    // Every key that gets this far marks the cell typed, even one that changes no text.
    item->setBackground(typedBackground());
    item->setForeground(typedText());
    QString text = item->text();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        text += QChar(u'0' + (key - Qt::Key_0));
    else if (key == Qt::Key_Period || (keypad && key == Qt::Key_Comma))
        text += QLatin1Char('.');
    else if (key == Qt::Key_Backspace && !text.isEmpty())
        text.chop(1);
    item->setText(text);
}

int Header::Flexarray_KeyPress(int ch)
{
    // Checks the character against digits, minus and point through Key_Filter. The cell text
    // itself was already changed by Flexarray_KeyDown.
    return suite::Key_Filter(ch, QStringLiteral("0123456789-."), true, prompts_, st_.Program_Title);
}

void Header::copySelection()
{
    QClipboard* clip = QGuiApplication::clipboard();
    // Cleared first, so the clipboard ends up empty when there is neither a selection nor a
    // current cell.
    clip->clear();
    QTableWidgetSelectionRange range;
    const QList<QTableWidgetSelectionRange> ranges = Flexarray->selectedRanges();
    if (!ranges.isEmpty())
        range = ranges.first();
    else if (Flexarray->currentRow() >= 0 && Flexarray->currentColumn() >= 0)
        range = QTableWidgetSelectionRange(Flexarray->currentRow(), Flexarray->currentColumn(),
                                           Flexarray->currentRow(), Flexarray->currentColumn());
    else
        return;
    // Cells are joined by tabs and rows by carriage returns: a 2 x 2 range gives "a\tb\rc\td".
    QStringList rows;
    for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
        QStringList cells;
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
            const QTableWidgetItem* item = Flexarray->item(r, c);
            cells << (item ? item->text() : QString());
        }
        rows << cells.join(QLatin1Char('\t'));
    }
    clip->setText(rows.join(QLatin1Char('\r')));
}

void Header::pasteClipboard()
{
    QString text = QGuiApplication::clipboard()->text();
    // Every kind of line end becomes \r, and one trailing line end is dropped, so "1\t2\r\n"
    // pastes a single row of two cells.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\r'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return;

    // With one cell or none selected, pasting starts at that cell (or the current one) and may run
    // on to the grid's last row and column.
    int top = Flexarray->currentRow();
    int left = Flexarray->currentColumn();
    int bottom = Flexarray->rowCount() - 1;
    int right = Flexarray->columnCount() - 1;
    const QList<QTableWidgetSelectionRange> ranges = Flexarray->selectedRanges();
    if (!ranges.isEmpty()) {
        const QTableWidgetSelectionRange& s = ranges.first();
        top = s.topRow();
        left = s.leftColumn();
        if (s.rowCount() > 1 || s.columnCount() > 1) {  // a range: filled, never overrun
            bottom = s.bottomRow();
            right = s.rightColumn();
        }
    }
    if (top < 0 || left < 0)
        return;
    for (int i = 0; i < lines.size() && top + i <= bottom; ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size() && left + j <= right; ++j) {
            const int r = top + i;
            const int c = left + j;
            if (r < 1 || c < 2)
                continue;  // fixed cells stay
            if (QTableWidgetItem* item = Flexarray->item(r, c))
                item->setText(cells[j]);
        }
    }
}

bool Header::eventFilter(QObject* watched, QEvent* event)
{
    // Double-clicks on the viewport save the current cell. Key presses on Text2 and on the grid go
    // to their handlers, and returning true swallows the event.
    if (watched == Flexarray->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Flexarray_DblClick();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    // A key with Ctrl, Alt or Meta skips the character filters.
    const bool ctrlAlt = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);

    if (watched == Text2) {
        if (ctrlAlt || key->text().isEmpty())
            return false;
        const int ch = key->text().at(0).unicode();
        if ((ch < 32 && ch != 8) || ch == 127)
            return false;  // Enter goes to "Display", Escape to the window
        // Text2 gets the key only when Text2_KeyPress returns non-zero; the textEdited that
        // follows runs Text2_Change.
        return Text2_KeyPress(ch) == 0;
    }
    if (watched == Flexarray) {
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Backtab
            || k == Qt::Key_Escape)
            return false;  // Enter presses "Display", Tab moves the focus
        // Flexarray_KeyDown sees every other key before the grid does; this is how text gets typed
        // with edit triggers off.
        Flexarray_KeyDown(k, key->modifiers());
        if (isNavigationKey(k))
            return false;  // the grid moves its current cell itself
        if (!ctrlAlt && !key->text().isEmpty()) {
            const int ch = key->text().at(0).unicode();
            if (ch >= 32 && ch != 127)
                Flexarray_KeyPress(ch);
            else if (ch == 8)
                Flexarray_KeyPress(ch);
        }
        // Everything but navigation is swallowed, so the grid never starts its own editing or
        // keyboard search.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Header::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void Header::Form_Resize()
{
    // Flexarray is null until the constructor has made it.
    if (!Flexarray)
        return;
    const QRect outer = frameGeometry();
    // Keeps the grid 300 twips narrower and 1300 twips shorter than the outer window. A size that
    // would come to 0 or less keeps the grid's current size.
    const double w = twips(outer.width()) - 300;
    const double h = twips(outer.height()) - 1300;
    Flexarray->resize(w > 0 ? px(w) : Flexarray->width(), h > 0 ? px(h) : Flexarray->height());
}

} // namespace tlx
