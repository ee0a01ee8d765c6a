#pragma once
// Small helpers of the hub's tests: SU files made in memory, files, a Hub with
// scripted prompts, a private settings folder.

#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "conversion/hub/Hub.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace convtest {

// One trace header's words that the probes read; everything else 0.
struct TraceWords {
    qint32 fldr = 1;
    qint32 tracf = 1;
    qint16 nhs = 1;
};

// An SU file of `count` traces with ns samples each; `words(k)` gives the words
// of trace k (1-based).
inline QByteArray suBytes(qint64 count, int ns, int dt, const std::function<TraceWords(qint64)>& words)
{
    const qint64 length = 240 + 4 * qint64(ns);
    QByteArray bytes(count * length, '\0');
    QByteArray header(240, '\0');
    for (qint64 k = 1; k <= count; ++k) {
        const TraceWords w = words(k);
        header.fill('\0');
        suite::putInt32LE(header, suite::su::Tracl, qint32(k));
        suite::putInt32LE(header, suite::su::Fldr, w.fldr);
        suite::putInt32LE(header, suite::su::Tracf, w.tracf);
        suite::putInt16LE(header, suite::su::Nhs, w.nhs);
        suite::putInt16LE(header, suite::su::Ns, qint16(ns));
        suite::putInt16LE(header, suite::su::Dt, qint16(dt));
        bytes.replace((k - 1) * length, 240, header);
    }
    return bytes;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline bool writeScript(const QString& path, const QByteArray& body)
{
    if (!writeBytes(path, "#!/bin/sh\n" + body))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

inline void ensureApp()
{
    static int argc = 1;
    static char name[] = "conv_hub_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// A program folder and a settings folder of the test's own, and a Hub on
// scripted prompts.
struct Fixture {
    bool appMade = (ensureApp(), true);   // before the Hub's objects
    QTemporaryDir programDir;
    QTemporaryDir settingsDir;
    suite::ScriptedPrompts prompts;
    conv::Hub hub{prompts};

    Fixture()
    {
        suite::setProgramFolder(programDir.path());
        qputenv("TELLURIX_CONFIG_DIR", settingsDir.path().toUtf8());
    }
    ~Fixture()
    {
        suite::setProgramFolder(QString());
        qunsetenv("TELLURIX_CONFIG_DIR");
    }
    QString program(const QString& name) const { return programDir.path() + "/" + name; }
    QString settings(const QString& name) const { return settingsDir.path() + "/" + name; }
};

} // namespace convtest
