/*
 * Helpers for driving the picking window offscreen in tests. msg builds the expected text of a
 * message prompt, send delivers a synthetic mouse event, and countColor counts the pixels of one
 * colour. WindowFixture gives each test temporary config and work folders, points
 * TELLURIX_CONFIG_DIR at the config folder before the window is built, and replaces the window's
 * endProgram and execDialog hooks so that a test can count exits and script its dialogs.
 */
#pragma once
// The main window of the picking program driven offscreen: a fresh window on
// scripted prompts, its own settings folder and a work folder for each test.

#include "common/Prompts.h"
#include "voltrin/film/tests/FilmTestFiles.h"
#include "voltrin/window/Pointeur.h"

#include <QAction>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace voltrin_test {

inline QString msg(const QString& title, const QString& text)
{
    // Builds "message|" followed by the title, "|" and the text.
    return QStringLiteral("message|") + title + QLatin1Char('|') + text;
}

inline void send(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButton b = Qt::NoButton)
{
    const QPointF p(x, y);
    // A move carries no held buttons, while a press or release reports b as both the button and
    // the buttons state; the global position comes from mapToGlobal.
    QMouseEvent e(type, p, w->mapToGlobal(p), b, type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(b),
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

inline int countColor(const QImage& img, QRgb c, QRect r)
{
    int n = 0;
    // The rectangle is clipped to the image, and its right and bottom edges are included.
    for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), img.height() - 1); ++y)
        for (int x = std::max(r.left(), 0); x <= std::min(r.right(), img.width() - 1); ++x)
            n += (img.pixel(x, y) | 0xFF000000) == c;
    return n;
}

struct WindowFixture {
    std::unique_ptr<QTemporaryDir> config;
    std::unique_ptr<QTemporaryDir> work;
    std::unique_ptr<suite::ScriptedPrompts> prompts;
    std::unique_ptr<voltrin::TPointeur> w;
    int ended = 0;
    std::function<int(QDialog&)> dialogAction;

    void setUp()
    {
        config = std::make_unique<QTemporaryDir>();
        work = std::make_unique<QTemporaryDir>();
        // The variable is set before the window is constructed, so that anything the constructor
        // reads from it points to the temporary folder.
        qputenv("TELLURIX_CONFIG_DIR", config->path().toLocal8Bit());
        prompts = std::make_unique<suite::ScriptedPrompts>();
        w = std::make_unique<voltrin::TPointeur>(*prompts);
        ended = 0;
        dialogAction = nullptr;
        w->endProgram = [this] { ++ended; };
        // When a test sets no dialogAction, every dialog is answered with Rejected.
        w->execDialog = [this](QDialog& d) { return dialogAction ? dialogAction(d) : int(QDialog::Rejected); };
        w->resize(1200, 800);
        w->show();
        // QVERIFY returns from setUp as soon as the window fails to be exposed.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    // The window is destroyed explicitly, while both temporary folders still exist.
    void tearDown() { w.reset(); }

    voltrin::PickingState& st() { return w->state(); }
    QString file(const QString& name) const { return work->filePath(name); }
    QString ini() const { return config->filePath(QStringLiteral("VOLTRIN.INI")); }

    void load(const QString& path)
    {
        // The path is queued in prompts->files before mCharger is triggered.
        prompts->files.push_back(path);
        w->mCharger->trigger();
    }

    void clickFilm(int x, int y)
    {
        // The move goes first, so the window sees the cursor at the point before the button is
        // pressed.
        send(w->Image, QEvent::MouseMove, x, y);
        send(w->Image, QEvent::MouseButtonPress, x, y, Qt::LeftButton);
        send(w->Image, QEvent::MouseButtonRelease, x, y, Qt::LeftButton);
    }

    void clickStrip(int x)
    {
        // y = 5 places the press inside the selection strip; only the x position varies.
        send(w->TrSelect, QEvent::MouseButtonPress, x, 5, Qt::LeftButton);
        send(w->TrSelect, QEvent::MouseButtonRelease, x, 5, Qt::LeftButton);
    }
};

} // namespace voltrin_test
