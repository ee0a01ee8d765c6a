#pragma once
// Small helpers shared by the window tests.

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QString>
#include <QWidget>
#include <QtTest>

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

} // namespace window_test
