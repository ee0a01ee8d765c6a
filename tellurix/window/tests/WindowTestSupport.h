#pragma once
// Small helpers shared by the window tests.

#include "tellurix/window/SurveyDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMouseEvent>
#include <QString>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace window_test {

inline const QString kTitle = QStringLiteral("Tellurix 5.1");

// A message box as ScriptedPrompts records it.
inline QString msg(const QString& text, const QString& title = kTitle)
{
    return QStringLiteral("message|") + title + QLatin1Char('|') + text;
}

inline void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A pointer move over a widget (hover effects).
inline void moveOver(QWidget* w)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file of a folder (not its subfolders), by name.
inline QMap<QString, QByteArray> snapshot(const QString& dir)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, readAll(dir + QLatin1Char('/') + name));
    return files;
}

// The whole program on scripted prompts, with the build's modules and the
// batch files in `scripts`.
inline std::unique_ptr<tlx::SurveyDriver> surveyDriver(const QString& scripts)
{
    auto d = std::make_unique<tlx::SurveyDriver>();
    d->setModuleFolder(QStringLiteral(SUITE_BIN_DIR));
    d->setScriptFolder(scripts);
    return d;
}

} // namespace window_test
