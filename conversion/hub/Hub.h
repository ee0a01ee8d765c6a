#pragma once
// The conversion utility's shared module: what every window and tool of the
// program is handed (by reference) to do its work.
//
//   hub.state()      Global_State, the program-wide record
//   hub.prompts()    every message, input box and dialog (scripted in tests)
//   hub.dialog()     Utility.CmDialog2, the shared file dialog (sticky properties)
//   hub.runner()     the one batch runner: module batches and outside programs run
//                    on it, awaited; a second run while one runs is refused
//   hub.workspace()  Utility.RichTextBox1's text (the manual, or the last batch)
//   hub.registry()   the windows and actions the main window opens (Registry.h)
//   hub.setBusy()    the main window's mouse pointer: hourglass or arrow
//
// The Hub holds no widget; the main window `Utility` binds its controls to it.

#include "conversion/hub/CmDialog2.h"
#include "conversion/hub/GlobalState.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace suite {
class BatchRunner;
class Prompts;
} // namespace suite

namespace conv {

class Registry;

// Title of most message and input boxes of the program.
inline const QString kMessageTitle = QStringLiteral("Dodaror Uvav ador Ezarava 1.0");
// Title of the boxes that name none (the application title).
inline const QString kApplicationTitle = QStringLiteral("Varnel");
// Caption of the main window.
inline const QString kUtilityCaption = QStringLiteral("SU file utilities 1.2");

// Utility.RichTextBox1 as the logic sees it: a text that the Info tab shows.
class Workspace : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const QString& text() const { return text_; }
    // Replaces the text; `bringForward` asks the window to show the Info tab.
    void setText(const QString& text, bool bringForward = false);

signals:
    void textChanged(const QString& text, bool bringForward);

private:
    QString text_;
};

class Hub {
public:
    explicit Hub(suite::Prompts& prompts);
    ~Hub();
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

    Global_State& state() { return state_; }
    suite::Prompts& prompts() { return prompts_; }
    CmDialog2& dialog() { return dialog_; }
    suite::BatchRunner& runner() { return *runner_; }
    Workspace& workspace() { return *workspace_; }
    Registry& registry() { return *registry_; }

    // The main window (owner of dialogs and message boxes); null in logic tests.
    QWidget* mainWindow() const { return mainWindow_; }
    void setMainWindow(QWidget* w) { mainWindow_ = w; }

    // The main window's mouse pointer: the hourglass while a tool runs.
    // Nested calls are counted; the arrow comes back with the last setBusy(false).
    void setBusy(bool busy);
    bool isBusy() const { return busyDepth_ > 0; }

    // Ends the program: stops a running batch, hides and closes every window
    // of the registry, then calls the quit handler (QCoreApplication::quit by
    // default; tests put their own).
    void quitProgram();
    void setQuitHandler(std::function<void()> quit) { quit_ = std::move(quit); }

private:
    suite::Prompts& prompts_;
    Global_State state_;
    CmDialog2 dialog_;
    std::unique_ptr<suite::BatchRunner> runner_;
    std::unique_ptr<Workspace> workspace_;
    QWidget* mainWindow_ = nullptr;
    int busyDepth_ = 0;
    std::function<void()> quit_;
    std::unique_ptr<Registry> registry_;   // last: its windows go first
};

// Sets the hourglass for the lifetime of the guard.
class BusyPointer {
public:
    explicit BusyPointer(Hub& hub) : hub_(hub) { hub_.setBusy(true); }
    ~BusyPointer() { hub_.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Hub& hub_;
};

} // namespace conv
