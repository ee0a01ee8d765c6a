#pragma once
// Window tests on a real X server with a window manager (run through
// tools/x11-test.sh: Xvfb, openbox, Qt's xcb platform): what the window
// manager says is active and on top (xprop), and a user who works with the
// mouse and the keyboard (xdotool) and answers the dialogs as they come.
//
//   x11test::DialogUser user({{"so small files"}, {"has been splitted"}});
//   x11test::click(window->findChild<QPushButton*>("Command5"));
//   QTRY_VERIFY_WITH_TIMEOUT(user.finished(), 60000);
//   QVERIFY2(user.problems.isEmpty(), qPrintable(user.problems.join('\n')));
//   QTRY_VERIFY2_WITH_TIMEOUT(x11test::inFront(window), qPrintable(x11test::describe(window)), 5000);

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>

namespace x11test {

// True when the test runs on an X server (tools/x11-test.sh), not offscreen.
inline bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(10000))
        return QString();
    return QString::fromLatin1(p.readAllStandardOutput());
}

// The window ids an xprop line of the root window lists ("... # 0x1a00007, 0x...").
inline QList<quint64> windowIds(const QString& property)
{
    const QString text = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-notype"), property});
    QList<quint64> ids;
    const int hash = text.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(text.mid(hash)); it.hasNext();)
        ids << it.next().captured().toULongLong(nullptr, 16);
    return ids;
}

// What the window manager says: the active window and its stacking order of
// the managed windows, bottom to top.
struct Desk {
    quint64 active = 0;
    QList<quint64> stacking;
};

inline Desk desk()
{
    Desk d;
    const QList<quint64> active = windowIds(QStringLiteral("_NET_ACTIVE_WINDOW"));
    d.active = active.isEmpty() ? 0 : active.front();
    d.stacking = windowIds(QStringLiteral("_NET_CLIENT_LIST_STACKING"));
    return d;
}

// The window is the application's active window, the window manager's
// active window and the topmost of its windows.
inline bool inFront(QWidget* window)
{
    if (!window || QApplication::activeWindow() != window)
        return false;
    const Desk d = desk();
    const quint64 id = window->winId();
    return d.active == id && !d.stacking.isEmpty() && d.stacking.last() == id;
}

inline QString describe(QWidget* window)
{
    const Desk d = desk();
    QStringList order;
    for (quint64 id : d.stacking) {
        QString name = QString::number(id, 16);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->internalWinId() == id)
                name = w->objectName().isEmpty() ? w->windowTitle() : w->objectName();
        order << name;
    }
    QWidget* active = QApplication::activeWindow();
    return QStringLiteral("expected in front: %1; Qt's active window: %2; the window manager's active window: %3 "
                          "(the window's id %4); stacking, bottom to top: %5")
        .arg(window ? window->objectName() : QStringLiteral("(none)"),
             active ? active->objectName() + QLatin1Char(' ') + active->windowTitle() : QStringLiteral("(none)"))
        .arg(d.active, 0, 16)
        .arg(window ? window->winId() : 0, 0, 16)
        .arg(order.join(QStringLiteral(", ")));
}

// Shows a test's first window and waits until it has the keyboard, as a
// user's click on it would give it. On a loaded machine the window manager may
// map the new window without focusing it; the window then asks for the focus
// itself (as a click would), and the wait goes on.
inline bool showActive(QWidget* window, int timeoutMs = 30000)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window, timeoutMs))
        return false;
    if (QTest::qWaitForWindowActive(window, 5000))
        return true;
    window->raise();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, timeoutMs);
}

inline void xdotool(const QStringList& arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// A click of the left mouse button in the middle of a widget (or at `at`, in
// the widget's coordinates).
inline void click(QWidget* widget, QPoint at = QPoint(-1, -1))
{
    const QPoint p = widget->mapToGlobal(at.x() < 0 ? widget->rect().center() : at);
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()), QString::number(p.y())});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

// One answer of the user: `expect` must stand in the dialog's title or text;
// `files` are typed into a file dialog's name box (its folder is taken from
// the first), `type` into an input box; then `key` is pressed.
struct Answer {
    QString expect;
    QString type = QString();
    QStringList files = {};
    QString key = QStringLiteral("Return");
};

// The user at the dialogs: every modal dialog that comes up is read once it
// has the keyboard focus (Qt's and the window manager's active window) and
// answered with the next Answer by real key presses. Each dialog's owner (the
// window it belongs to) is kept.
class DialogUser : public QObject {
public:
    explicit DialogUser(std::deque<Answer> script) : answers(std::move(script))
    {
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start(50);
    }

    std::deque<Answer> answers;
    QStringList seen;                  // the dialogs' titles, in order
    QList<QPointer<QWidget>> owners;   // the window each dialog belongs to
    QStringList problems;              // what a user would have stumbled on

    bool finished() const { return answers.empty() && !current_ && !QApplication::activeModalWidget(); }

private:
    void poll()
    {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible())
            return;
        if (m != current_) {
            current_ = m;
            answered_ = false;
            shown_.start();
            seen << m->windowTitle();
            owners << (m->parentWidget() ? m->parentWidget()->window() : nullptr);
        }
        if (answered_)
            return;   // waits for it to close
        const bool focused = QApplication::activeWindow() == m && desk().active == m->winId();
        if (!focused && shown_.elapsed() < 10000)
            return;
        if (!focused)
            problems << QStringLiteral("\"%1\" never got the keyboard focus").arg(m->windowTitle());
        else if (shown_.elapsed() < 300)
            return;   // a user reads it first
        answer(m);
    }

    void answer(QWidget* m)
    {
        answered_ = true;
        if (answers.empty()) {
            problems << QStringLiteral("an unexpected dialog \"%1\"").arg(m->windowTitle());
            xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            return;
        }
        const Answer a = answers.front();
        answers.pop_front();
        QString text = m->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(m))
            text += QLatin1Char('\n') + box->text();
        if (auto* input = qobject_cast<QInputDialog*>(m))
            text += QLatin1Char('\n') + input->labelText();
        if (!text.contains(a.expect))
            problems << QStringLiteral("expected a dialog with \"%1\", came: %2").arg(a.expect, text);
        if (auto* files = qobject_cast<QFileDialog*>(m); files && !a.files.isEmpty()) {
            files->setDirectory(QFileInfo(a.files.front()).absolutePath());
            QStringList names;
            for (const QString& f : a.files)
                names << (a.files.size() > 1 ? QLatin1Char('"') + QFileInfo(f).fileName() + QLatin1Char('"')
                                             : QFileInfo(f).fileName());
            if (auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                edit->setText(names.join(QLatin1Char(' ')));
                edit->setFocus();
            }
        }
        if (!a.type.isEmpty()) {
            xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), a.type});
        }
        xdotool({QStringLiteral("key"), a.key});
    }

    QTimer timer_;
    QPointer<QWidget> current_;
    QElapsedTimer shown_;
    bool answered_ = false;
};

} // namespace x11test
