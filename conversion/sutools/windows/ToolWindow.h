#pragma once
// What every SU tool window shares: its host, its controls made by name
// (objectName = the control's name), the box titles, a key filter for numeric
// boxes, the progress display of its program and the guard of a run.

#include "common/Prompts.h"
#include "conversion/sutools/windows/SuToolHost.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace sutools {

// The progress display of a run: a progress bar "ProgressBar1" in the
// conversion utility, a strip "Progressbar1X" that fills blue (&HFF0000) from
// the left in tellurix.
class ProgressDisplay : public QWidget {
    Q_OBJECT
public:
    ProgressDisplay(Flavour flavour, QWidget* parent = nullptr);
    void setRange(qint64 minimum, qint64 maximum);
    void setValue(qint64 value);
    void reset();
    qint64 value() const { return value_; }
    qint64 maximum() const { return max_; }
    QProgressBar* bar() const { return bar_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QProgressBar* bar_ = nullptr;   // null for the strip
    qint64 min_ = 0, max_ = 100, value_ = 0;
};

class ToolWindow : public QWidget {
    Q_OBJECT
public:
    ToolWindow(std::shared_ptr<SuToolHost> host, const QString& formName, const QString& caption);
    SuToolHost& host() { return *host_; }
    const SuToolHost& host() const { return *host_; }
    std::shared_ptr<SuToolHost> sharedHost() const { return host_; }
    // True while a run of this window goes on (a second one is refused).
    bool isRunning() const { return running_; }
    // Centres the window on the host's owner (or the screen).
    void centre();

protected:
    suite::Prompts& prompts() { return host_->prompts(); }
    // A box under the program's message title.
    suite::Answer say(const QString& text, suite::Icon icon = suite::Icon::None,
                      suite::Buttons buttons = suite::Buttons::Ok);
    // A box under the application title (boxes that name no title).
    suite::Answer sayUntitled(const QString& text, suite::Icon icon = suite::Icon::None,
                              suite::Buttons buttons = suite::Buttons::Ok);

    QPushButton* makeButton(const char* name, const QString& caption);
    QLineEdit* makeBox(const char* name, const QString& text = QString());
    QLabel* makeLabel(const char* name, const QString& text);
    QCheckBox* makeCheck(const char* name, const QString& caption, bool ticked);
    QRadioButton* makeOption(const char* name, const QString& caption, bool selected);
    // Keeps only the listed characters (and backspace) typed into the box;
    // other keys beep.
    void filterKeys(QLineEdit* box, const QString& allowed);

    // Shows the window's layout at its natural size, not resizable, and
    // centres it on the host's owner (or the screen).
    void finishLayout();

    // The guard of a run: refuses (with a box) when this window or the program
    // is busy; otherwise marks the run and sets the hourglass until it ends.
    // A window that is running refuses to close (the run holds it).
    void closeEvent(QCloseEvent* event) override;

    class Run {
    public:
        explicit Run(ToolWindow& w);
        ~Run();
        explicit operator bool() const { return started_; }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        ToolWindow& w_;
        bool started_ = false;
    };

private:
    std::shared_ptr<SuToolHost> host_;
    bool running_ = false;
};

} // namespace sutools
