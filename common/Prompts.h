#pragma once
// Every message box, input box and file dialog of the suite goes through this
// interface, so that windows can be driven by tests with scripted answers.

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>

class QWidget;
class QPrinter;

namespace suite {

enum class Icon { None, Information, Warning, Critical, Question };

// Which buttons a message box offers, and which one was pressed.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class Prompts {
public:
    virtual ~Prompts() = default;

    // A message box: text, title, icon and buttons as the caller gives them.
    virtual Answer message(const QString& title, const QString& text,
                           Icon icon = Icon::None, Buttons buttons = Buttons::Ok) = 0;

    // An input box; std::nullopt when cancelled.
    virtual std::optional<QString> input(const QString& title, const QString& prompt,
                                         const QString& preset = QString()) = 0;

    // File dialogs; filter in Qt form ("SU files (*.su *.SU);;All files (*)").
    // std::nullopt when cancelled.
    virtual std::optional<QString> openFile(const QString& title, const QString& folder,
                                            const QString& filter) = 0;
    virtual std::optional<QString> saveFile(const QString& title, const QString& proposed,
                                            const QString& filter) = 0;

    // A multi-selection open dialog; the chosen paths in the dialog's order,
    // std::nullopt when cancelled (never an empty list).
    virtual std::optional<QStringList> openFiles(const QString& title, const QString& folder,
                                                 const QString& filter) = 0;

    // Colour and font dialogs; std::nullopt when cancelled.
    virtual std::optional<QColor> color(const QString& title, const QColor& initial) = 0;
    virtual std::optional<QFont> font(const QString& title, const QFont& initial) = 0;

    // The print dialog on a printer the caller made; false when cancelled.
    virtual bool printSetup(const QString& title, QPrinter& printer) = 0;

    // The page-setup dialog (paper, orientation, margins) on a printer the
    // caller made; false when cancelled (the printer then keeps its layout).
    virtual bool pageSetup(const QString& title, QPrinter& printer)
    {
        (void)title;
        (void)printer;
        return false;
    }

    // A message box that closes itself after `ms` milliseconds (or on Ok).
    virtual void timedMessage(const QString& title, const QString& text, int ms,
                              Icon icon = Icon::Information) = 0;

    // A short sound for a refused key.
    virtual void beep() = 0;

    // Convenience wrappers.
    void info(const QString& title, const QString& text) { message(title, text, Icon::Information); }
    void error(const QString& title, const QString& text) { message(title, text, Icon::Critical); }
    bool yes(const QString& title, const QString& text, Icon icon = Icon::Question) {
        return message(title, text, icon, Buttons::YesNo) == Answer::Yes;
    }
};

// Real dialogs. Each one belongs to the window that asks: the window a
// PromptsOwner names, else the window the user last worked in (the last
// activated window that is no modal dialog), else the given parent; a box
// asked while another dialog is open goes over that dialog. When a box
// closes, its window is raised and activated again, so that a tool window
// that asks two questions in a row stays in front of the main window.
//
// Input boxes and timed messages get the width their title needs, as
// message boxes do (the window manager would cut a longer title).
class QtPrompts final : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr);
    ~QtPrompts() override;
    QtPrompts(const QtPrompts&) = delete;
    QtPrompts& operator=(const QtPrompts&) = delete;
    void setParent(QWidget* parent) { parent_ = parent; }
    QWidget* parent() const { return parent_; }
    Answer message(const QString& title, const QString& text, Icon icon = Icon::None,
                   Buttons buttons = Buttons::Ok) override;
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& preset = QString()) override;
    std::optional<QString> openFile(const QString& title, const QString& folder,
                                    const QString& filter) override;
    std::optional<QString> saveFile(const QString& title, const QString& proposed,
                                    const QString& filter) override;
    std::optional<QStringList> openFiles(const QString& title, const QString& folder,
                                         const QString& filter) override;
    std::optional<QColor> color(const QString& title, const QColor& initial) override;
    std::optional<QFont> font(const QString& title, const QFont& initial) override;
    bool printSetup(const QString& title, QPrinter& printer) override;
    bool pageSetup(const QString& title, QPrinter& printer) override;
    void timedMessage(const QString& title, const QString& text, int ms,
                      Icon icon = Icon::Information) override;
    void beep() override;

    // The window the next dialog belongs to (see the class comment).
    QWidget* owner() const;

private:
    friend class PromptsOwner;
    class WorkWindow;
    // Brings `owner` back to the front once a dialog over it has closed.
    static void bringBack(QWidget* owner);
    QWidget* parent_;
    int scopes_ = 0;   // PromptsOwner guards alive: parent_ is the asking window
    std::unique_ptr<WorkWindow> work_;
};

// Makes `window` the owner of the dialogs of `prompts` for the guard's
// lifetime, when they are real dialogs (QtPrompts): a modeless tool window
// that asks something gets its boxes over itself, not over the main window.
// The previous owner comes back afterwards.
class PromptsOwner {
public:
    PromptsOwner(Prompts& prompts, QWidget* window)
        : qt_(dynamic_cast<QtPrompts*>(&prompts)), previous_(qt_ ? qt_->parent() : nullptr)
    {
        if (qt_) {
            qt_->setParent(window);
            ++qt_->scopes_;
        }
    }
    ~PromptsOwner()
    {
        if (qt_) {
            qt_->setParent(previous_);
            --qt_->scopes_;
        }
    }
    PromptsOwner(const PromptsOwner&) = delete;
    PromptsOwner& operator=(const PromptsOwner&) = delete;

private:
    QtPrompts* qt_;
    QWidget* previous_;
};

// Test double: records every question as one line and answers from queues.
// It never blocks: an unscripted question gets the cancel-like answer
// (No / Cancel / Ok for a plain box, nullopt for inputs and dialogs) and is counted.
//
// How message() uses `answers`: the front answer is taken when it is one of the
// buttons the box offers. A plain Ok box takes the front answer only when it is
// Answer::Ok, otherwise it answers Ok without touching the queue and without
// counting (so a script may list only the answers to real questions). A box
// whose buttons do not hold the front answer leaves the queue as it is, gives
// the cancel-like answer (Cancel; No for YesNo; Abort for AbortRetryIgnore)
// and counts as unscripted.
class ScriptedPrompts final : public Prompts {
public:
    std::deque<Answer> answers;                        // for message()
    std::deque<std::optional<QString>> inputs;         // for input()
    std::deque<std::optional<QString>> files;          // for openFile() and saveFile()
    std::deque<std::optional<QStringList>> fileLists;  // for openFiles()
    std::deque<std::optional<QColor>> colors;          // for color()
    std::deque<std::optional<QFont>> fonts;            // for font()
    std::deque<bool> printers;                         // for printSetup()
    std::deque<QString> printFiles;    // printSetup() answered true: the output file it sets
    std::deque<std::optional<QPageLayout>> pageLayouts; // for pageSetup(): the layout chosen
    QStringList asked;   // "message|<title>|<text>", "input|<title>|<prompt>|<preset>",
                         // "open|<title>|<folder>", "save|<title>|<proposed>",
                         // "openFiles|<title>|<folder>", "color|<title>|<#rrggbb>",
                         // "font|<title>|<family>", "print|<title>", "pageSetup|<title>",
                         // "timed|<title>|<text>|<ms>"
    int unscripted = 0;
    int beeps = 0;
    std::deque<Icon> icons;  // the icon of every message box, in order

    Answer message(const QString& title, const QString& text, Icon icon = Icon::None,
                   Buttons buttons = Buttons::Ok) override;
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& preset = QString()) override;
    std::optional<QString> openFile(const QString& title, const QString& folder,
                                     const QString& filter) override;
    std::optional<QString> saveFile(const QString& title, const QString& proposed,
                                    const QString& filter) override;
    std::optional<QStringList> openFiles(const QString& title, const QString& folder,
                                         const QString& filter) override;
    std::optional<QColor> color(const QString& title, const QColor& initial) override;
    std::optional<QFont> font(const QString& title, const QFont& initial) override;
    // Takes the front of `printers` (false when empty, counted as unscripted);
    // on true, the front of `printFiles` (when any) becomes the printer's
    // output file.
    bool printSetup(const QString& title, QPrinter& printer) override;
    // Takes the front of `pageLayouts`: a layout is put on the printer (true),
    // nullopt cancels; an empty queue cancels and counts as unscripted.
    bool pageSetup(const QString& title, QPrinter& printer) override;
    // Recorded in `asked` and in messages(); never waits.
    void timedMessage(const QString& title, const QString& text, int ms,
                      Icon icon = Icon::Information) override;
    void beep() override { ++beeps; }

    // The texts of all message boxes asked so far, in order.
    QStringList messages() const;

private:
    std::optional<QString> next(std::deque<std::optional<QString>>& queue);
    QStringList messageTexts_;
};

} // namespace suite
