#pragma once
// One converter window of type W on a hub with scripted prompts, in a program
// folder of its own, with a data folder for its files: the controls found by
// their names, typed into and clicked as a user does.

#include "conversion/hub/tests/ConvHubTestSupport.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace convtest {

template <class W>
struct WindowBench {
    Fixture fx;
    QTemporaryDir data;
    std::unique_ptr<W> w;

    WindowBench()
    {
        fx.hub.state().Line_Break = QStringLiteral("\r\n");
        w = std::make_unique<W>(fx.hub);
        w->show();
    }
    suite::ScriptedPrompts& prompts() { return fx.prompts; }
    conv::Global_State& state() { return fx.hub.state(); }
    QString path(const QString& name) const { return data.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        if (!writeBytes(path(name), bytes))
            qFatal("cannot write %s", qPrintable(name));
        return path(name);
    }
    // A copy of the file at `source` in the data folder, writable.
    QString copyFrom(const QString& source, const QString& name) const
    {
        QFile::remove(path(name));
        if (!QFile::copy(source, path(name)))
            qFatal("cannot copy %s", qPrintable(source));
        QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
        return path(name);
    }
    template <class T = QLineEdit>
    T* get(const char* name)
    {
        T* c = w->template findChild<T*>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QString text(const char* box) { return get(box)->text(); }
    void set(const char* box, const QString& text) { get(box)->setText(text); }
    void click(const char* button) { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }
    // Picks `paths` in the next multi-selection dialog (std::nullopt: Cancel).
    void choose(const std::optional<QStringList>& paths) { prompts().fileLists.push_back(paths); }
    QString lastMessage() { return prompts().messages().value(prompts().messages().size() - 1); }
    QString lastAsked() { return prompts().asked.value(prompts().asked.size() - 1); }
};

} // namespace convtest
