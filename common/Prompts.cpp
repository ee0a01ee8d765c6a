/*
 * Provides two prompt implementations. QtPrompts shows real modal Qt dialogs: it picks an owner
 * window for each one so the dialog opens over the window the user works in, and afterwards it
 * gives that window the focus back. ScriptedPrompts answers from queues that tests fill in
 * advance, and records each question in `asked` as a line whose parts are joined by "|". Both
 * derive the offered buttons and the answer for a closed box from offered() and cancelLike(), so
 * closing a real box and an unscripted question end alike. WorkWindow is an application-wide event
 * filter that remembers the last non-modal window activated, for owner().
 */
#include "common/Prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace suite {

namespace {

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    // Icon::None, and any value not listed, shows no icon.
    return QMessageBox::NoIcon;
}

// The buttons of a box, the first one being the default button.
std::vector<Answer> offered(Buttons buttons)
{
    // message() makes the first answer in each list the default button, so the order here matters.
    switch (buttons) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    }
    return {Answer::Ok};
}

// What closing the box without a choice means.
Answer cancelLike(Buttons buttons)
{
    // Example: a YesNo box has no Cancel, so closing it answers No, and closing an
    // AbortRetryIgnore box answers Abort. Every answer returned here is among the buttons
    // offered() lists for the same set.
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel: break;
    }
    return Answer::Cancel;
}

QMessageBox::StandardButton toQt(Answer a)
{
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QString line(std::initializer_list<QString> parts)
{
    QStringList l(parts);
    // Example: {"input", "Name", "Enter", "x"} gives "input|Name|Enter|x".
    return l.join(QLatin1Char('|'));
}

} // namespace

// ---------------------------------------------------------------------------
// QtPrompts

namespace {

// A dialog shown modal (every box and dialog of this file, and the modal
// windows of the programs): never the window a user works in.
bool isModalDialog(const QWidget* w)
{
    return w->isModal();
}

// The width a dialog needs for its title: the window manager cuts a title
// that is wider than the window ("Dodaror ... arava 1.0"). The title bar's
// font is often bolder than the dialog's, and its buttons take room too.
int titleRoom(const QWidget& dialog, const QString& title)
{
    // Example: a title 300 px wide needs 300 × 6 / 5 + 120 = 480 px. The arithmetic is in
    // integers.
    return dialog.fontMetrics().horizontalAdvance(title) * 6 / 5 + 120;
}

// A message box at least as wide as its title needs (a short text makes it
// narrower than its title otherwise).
void keepTitleRoom(QMessageBox& box, const QString& title)
{
    // The spacer sits in a new row that spans every column; a layout that is not a grid is left
    // alone.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleRoom(box, title), 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

// Follows which window the user works in: the last top-level window that was
// activated and is no modal dialog. A dialog that has just closed leaves the
// application without an active window for a moment (the window manager
// hands the focus back later), so the active window alone cannot say where
// the next box of a run of questions belongs.
class QtPrompts::WorkWindow : public QObject {
public:
    WorkWindow()
    {
        // An application without an instance gets no filter, and window() then always returns
        // null.
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }
    QWidget* window() const
    {
        // QPointer turns null when the window is destroyed; a hidden or minimized window also
        // gives null, so owner() falls through to its next choice.
        return last_ && last_->isVisible() && !last_->isMinimized() ? last_.data() : nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // Popups and tooltips are skipped, as are modal dialogs, since they are never the
            // window a user works in.
            if (w->isWindow() && !isModalDialog(w) && !(w->windowType() == Qt::Popup)
                && !(w->windowType() == Qt::ToolTip))
                last_ = w;
        }
        // Returning false passes every event on unchanged.
        return false;
    }

private:
    QPointer<QWidget> last_;
};

// Activations are tracked only from the moment the object is built.
QtPrompts::QtPrompts(QWidget* parent) : parent_(parent), work_(std::make_unique<WorkWindow>()) {}

QtPrompts::~QtPrompts() = default;

QWidget* QtPrompts::owner() const
{
    // A box asked while a dialog is open goes over that dialog.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    // The window a PromptsOwner names (it may ask before it was ever active).
    if (scopes_ > 0 && parent_ && parent_->isVisible())
        return parent_;
    // Order of choice: a visible modal dialog, then `parent_` while `scopes_` is above zero, then
    // the last work window, then a non-modal active window, and last `parent_`, which may be null.
    if (QWidget* w = work_->window())
        return w;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible() && !isModalDialog(active))
        return active;
    return parent_;
}

void QtPrompts::bringBack(QWidget* owner)
{
    if (!owner)
        return;
    // The owner may be a child widget, so its top-level window is the one raised.
    QWidget* window = owner->window();
    // a box that closed by itself while the user works in another program
    // takes nothing from it
    if (!window->isVisible() || window->isMinimized()
        || QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    window->raise();
    window->activateWindow();
}

Answer QtPrompts::message(const QString& title, const QString& text, Icon icon, Buttons buttons)
{
    // Being a QPointer, `asker` becomes null if the owner is destroyed during exec(), and
    // bringBack() then does nothing.
    const QPointer<QWidget> asker = owner();
    // The box starts with no buttons so that only the offered ones appear.
    QMessageBox box(toQt(icon), title, text, QMessageBox::NoButton, asker);
    const std::vector<Answer> answers = offered(buttons);
    for (Answer a : answers)
        box.addButton(toQt(a));
    box.setDefaultButton(toQt(answers.front()));
    // The escape button is the cancel-like answer. Because that answer is always one of the
    // offered buttons, Esc gives the same answer as closing the box.
    box.setEscapeButton(box.button(toQt(cancelLike(buttons))));
    keepTitleRoom(box, title);
    // exec() returns the standard button pressed, which the loop below maps back to an Answer.
    const int pressed = box.exec();
    bringBack(asker);
    for (Answer a : answers)
        if (pressed == toQt(a))
            return a;
    // A result that matches no offered button falls back to the cancel-like answer.
    return cancelLike(buttons);
}

std::optional<QString> QtPrompts::input(const QString& title, const QString& prompt,
                                        const QString& preset)
{
    const QPointer<QWidget> asker = owner();
    QInputDialog dialog(asker);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(preset);
    // the dialog's layout sets its minimum size: the text box carries the width
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        const QStyle* style = dialog.style();
        const int margins = style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &dialog)
                            + style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &dialog);
        edit->setMinimumWidth(titleRoom(dialog, title) - margins);
    }
    const bool ok = dialog.exec() == QDialog::Accepted;
    bringBack(asker);
    // On cancel, any typed text is dropped.
    if (!ok)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtPrompts::openFile(const QString& title, const QString& folder,
                                           const QString& filter)
{
    const QPointer<QWidget> asker = owner();
    const QString path = QFileDialog::getOpenFileName(asker, title, folder, filter);
    bringBack(asker);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtPrompts::saveFile(const QString& title, const QString& proposed,
                                           const QString& filter)
{
    const QPointer<QWidget> asker = owner();
    const QString path = QFileDialog::getSaveFileName(asker, title, proposed, filter, nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    bringBack(asker);
    // Callers ask their own overwrite questions.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QStringList> QtPrompts::openFiles(const QString& title, const QString& folder,
                                                const QString& filter)
{
    const QPointer<QWidget> asker = owner();
    const QStringList paths = QFileDialog::getOpenFileNames(asker, title, folder, filter);
    bringBack(asker);
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

std::optional<QColor> QtPrompts::color(const QString& title, const QColor& initial)
{
    const QPointer<QWidget> asker = owner();
    const QColor c = QColorDialog::getColor(initial, asker, title);
    bringBack(asker);
    // QColorDialog returns an invalid colour on cancel.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> QtPrompts::font(const QString& title, const QFont& initial)
{
    bool ok = false;
    const QPointer<QWidget> asker = owner();
    const QFont f = QFontDialog::getFont(&ok, initial, asker, title);
    bringBack(asker);
    if (!ok)
        return std::nullopt;
    return f;
}

bool QtPrompts::printSetup(const QString& title, QPrinter& printer)
{
    const QPointer<QWidget> asker = owner();
    QPrintDialog dialog(&printer, asker);
    dialog.setWindowTitle(title);
    const bool ok = dialog.exec() == QDialog::Accepted;
    bringBack(asker);
    return ok;
}

namespace {

// Paper, orientation and margins for a printer that Qt's own page-setup
// dialog does not serve (a PDF printer, the only one of a machine without
// printers).
bool ownPageSetup(const QString& title, QPrinter& printer, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* form = new QFormLayout(&dialog);
    auto* paper = new QComboBox(&dialog);
    paper->setObjectName(QStringLiteral("paper"));
    const QPageLayout layout = printer.pageLayout();
    // If the printer's size is not in this list, the combo stays on its first item, A5, and
    // accepting sets A5.
    const QPageSize::PageSizeId ids[] = {QPageSize::A5, QPageSize::A4, QPageSize::A3, QPageSize::A2,
                                         QPageSize::A1, QPageSize::A0, QPageSize::B5, QPageSize::B4,
                                         QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid};
    for (QPageSize::PageSizeId id : ids) {
        // The size id is stored as item data and read back when the layout is built.
        paper->addItem(QPageSize::name(id), int(id));
        if (layout.pageSize().id() == id)
            paper->setCurrentIndex(paper->count() - 1);
    }
    form->addRow(QObject::tr("Paper:"), paper);
    auto* orientation = new QComboBox(&dialog);
    orientation->setObjectName(QStringLiteral("orientation"));
    orientation->addItems({QObject::tr("Portrait"), QObject::tr("Landscape")});
    // Index 1 is Landscape; the same index is tested when the choice is read.
    orientation->setCurrentIndex(layout.orientation() == QPageLayout::Landscape ? 1 : 0);
    form->addRow(QObject::tr("Orientation:"), orientation);
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    QDoubleSpinBox* boxes[4];
    const double values[4] = {m.left(), m.top(), m.right(), m.bottom()};
    const QString names[4] = {QObject::tr("Left margin (mm):"), QObject::tr("Top margin (mm):"),
                              QObject::tr("Right margin (mm):"), QObject::tr("Bottom margin (mm):")};
    for (int i = 0; i < 4; ++i) {
        boxes[i] = new QDoubleSpinBox(&dialog);
        // Margins range from 0 to 200 mm with one decimal; a larger current margin is clamped to
        // 200.
        boxes[i]->setRange(0, 200);
        boxes[i]->setDecimals(1);
        boxes[i]->setValue(values[i]);
        form->addRow(names[i], boxes[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The chosen paper, orientation and margins, in millimetres, replace the printer's whole page
    // layout.
    const QPageLayout chosen(QPageSize(QPageSize::PageSizeId(paper->currentData().toInt())),
                             orientation->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(boxes[0]->value(), boxes[1]->value(), boxes[2]->value(),
                                       boxes[3]->value()),
                             QPageLayout::Millimeter);
    printer.setPageLayout(chosen);
    return true;
}

} // namespace

bool QtPrompts::pageSetup(const QString& title, QPrinter& printer)
{
    const QPointer<QWidget> asker = owner();
    bool ok = false;
    // Native printers get Qt's page-setup dialog; any other output format, such as PDF, gets the
    // dialog above.
    if (printer.outputFormat() != QPrinter::NativeFormat) {
        ok = ownPageSetup(title, printer, asker);
    } else {
        QPageSetupDialog dialog(&printer, asker);
        dialog.setWindowTitle(title);
        ok = dialog.exec() == QDialog::Accepted;
    }
    bringBack(asker);
    return ok;
}

void QtPrompts::timedMessage(const QString& title, const QString& text, int ms, Icon icon)
{
    const QPointer<QWidget> asker = owner();
    QMessageBox box(toQt(icon), title, text, QMessageBox::Ok, asker);
    keepTitleRoom(box, title);
    // The timer's context is the box, so it cannot fire after the box is gone. A negative time
    // counts as 0, which closes the box on the first pass of its event loop.
    QTimer::singleShot(std::max(ms, 0), &box, [&box] { box.done(QMessageBox::Ok); });
    box.exec();
    bringBack(asker);
}

void QtPrompts::beep()
{
    QApplication::beep();
}

// ---------------------------------------------------------------------------
// ScriptedPrompts

Answer ScriptedPrompts::message(const QString& title, const QString& text, Icon icon,
                                Buttons buttons)
{
    // Texts from message() and timedMessage() both go to `messageTexts_`, which messages()
    // returns.
    asked << line({QStringLiteral("message"), title, text});
    icons.push_back(icon);
    messageTexts_ << text;
    const std::vector<Answer> choices = offered(buttons);
    // The front answer is used only when it is one of the box's buttons; otherwise it stays
    // queued. Example: a front answer of Yes for an OkCancel box is left in place, and the box
    // answers Cancel.
    if (!answers.empty()
        && std::find(choices.begin(), choices.end(), answers.front()) != choices.end()) {
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // A box with only Ok needs no script and is never counted as unscripted.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    ++unscripted;
    return cancelLike(buttons);
}

// The front answer of a queue; an empty queue counts as an unscripted question
// and answers like a cancel.
std::optional<QString> ScriptedPrompts::next(std::deque<std::optional<QString>>& queue)
{
    if (queue.empty()) {
        ++unscripted;
        return std::nullopt;
    }
    std::optional<QString> a = queue.front();
    queue.pop_front();
    return a;
}

std::optional<QString> ScriptedPrompts::input(const QString& title, const QString& prompt,
                                              const QString& preset)
{
    asked << line({QStringLiteral("input"), title, prompt, preset});
    return next(inputs);
}

std::optional<QString> ScriptedPrompts::openFile(const QString& title, const QString& folder,
                                                 const QString&)
{
    asked << line({QStringLiteral("open"), title, folder});
    // Open and save questions share the `files` queue, so its order must follow the order in which
    // both kinds are asked.
    return next(files);
}

std::optional<QString> ScriptedPrompts::saveFile(const QString& title, const QString& proposed,
                                                 const QString&)
{
    asked << line({QStringLiteral("save"), title, proposed});
    return next(files);
}

std::optional<QStringList> ScriptedPrompts::openFiles(const QString& title, const QString& folder,
                                                      const QString&)
{
    asked << line({QStringLiteral("openFiles"), title, folder});
    if (fileLists.empty()) {
        ++unscripted;
        return std::nullopt;
    }
    std::optional<QStringList> a = fileLists.front();
    fileLists.pop_front();
    // A scripted empty list answers like a cancelled selection, without counting as unscripted.
    if (a && a->isEmpty())
        return std::nullopt;
    return a;
}

std::optional<QColor> ScriptedPrompts::color(const QString& title, const QColor& initial)
{
    asked << line({QStringLiteral("color"), title, initial.name()});
    if (colors.empty()) {
        ++unscripted;
        return std::nullopt;
    }
    std::optional<QColor> a = colors.front();
    colors.pop_front();
    return a;
}

std::optional<QFont> ScriptedPrompts::font(const QString& title, const QFont& initial)
{
    asked << line({QStringLiteral("font"), title, initial.family()});
    if (fonts.empty()) {
        ++unscripted;
        return std::nullopt;
    }
    std::optional<QFont> a = fonts.front();
    fonts.pop_front();
    return a;
}

bool ScriptedPrompts::printSetup(const QString& title, QPrinter& printer)
{
    asked << line({QStringLiteral("print"), title});
    if (printers.empty()) {
        ++unscripted;
        return false;
    }
    const bool a = printers.front();
    printers.pop_front();
    // An accepted print with a file queued sends the output to a PDF at that file; without a file,
    // the printer is left untouched.
    if (a && !printFiles.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFiles.front());
        printFiles.pop_front();
    }
    return a;
}

bool ScriptedPrompts::pageSetup(const QString& title, QPrinter& printer)
{
    asked << line({QStringLiteral("pageSetup"), title});
    if (pageLayouts.empty()) {
        ++unscripted;
        return false;
    }
    const std::optional<QPageLayout> a = pageLayouts.front();
    pageLayouts.pop_front();
    // A queued nullopt acts as a cancel and is not counted as unscripted.
    if (!a)
        return false;
    printer.setPageLayout(*a);
    return true;
}

void ScriptedPrompts::timedMessage(const QString& title, const QString& text, int ms, Icon icon)
{
    // Timed messages return at once and use no queue.
    asked << line({QStringLiteral("timed"), title, text, QString::number(ms)});
    icons.push_back(icon);
    messageTexts_ << text;
}

QStringList ScriptedPrompts::messages() const
{
    return messageTexts_;
}

} // namespace suite
