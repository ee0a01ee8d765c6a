#pragma once
// The exchange tests' rig: a program folder of the test's own in which the
// real modules are reachable as the windows name them (P/<module>,
// P/bin/<module>, P/rask/quickflip), a private settings folder, a Hub on
// scripted prompts, the sample files, and small byte helpers.

#include "conversion/hub/tests/ConvHubTestSupport.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "conversion/hub/Hub.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace exctest {

inline QString sample(const QString& relative)
{
    return QStringLiteral(SUITE_SOURCE_DIR "/testdata/") + relative;
}
inline QString segyio(const QString& name)
{
    return sample(QStringLiteral("equinor__segyio/test-data/") + name);
}
inline QString seisunix(const QString& relative)
{
    return sample(QStringLiteral("JohnWStockwellJr__SeisUnix/src/") + relative);
}

using convtest::bytesOf;
using convtest::writeBytes;

inline bool copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

// Links the built modules into `folder` as the windows look for them.
inline bool linkModules(const QString& folder)
{
    const QString bin = QStringLiteral(SUITE_BIN_DIR);
    bool ok = QDir().mkpath(folder + "/bin") && QDir().mkpath(folder + "/rask");
    for (const char* m : {"segyread", "segyclean", "segyhdrs", "segywrite", "segdread", "quickflip"}) {
        const QString name = QString::fromLatin1(m);
        ok = QFile::link(bin + "/" + name, folder + "/" + name) && ok;
        ok = QFile::link(bin + "/" + name, folder + "/bin/" + name) && ok;
    }
    return QFile::link(bin + "/quickflip", folder + "/rask/quickflip") && ok;
}

// A program folder with the modules, a settings folder, a work folder and a
// Hub on scripted prompts.
struct Rig {
    bool appMade = (convtest::ensureApp(), true);
    QTemporaryDir programDir;
    QTemporaryDir settingsDir;
    QTemporaryDir workDir;
    suite::ScriptedPrompts prompts;
    conv::Hub hub{prompts};
    bool modules = false;

    Rig()
    {
        suite::setProgramFolder(programDir.path());
        qputenv("TELLURIX_CONFIG_DIR", settingsDir.path().toUtf8());
        modules = linkModules(programDir.path());
        hub.state().Line_Break = QStringLiteral("\r\n");
    }
    ~Rig()
    {
        suite::setProgramFolder(QString());
        qunsetenv("TELLURIX_CONFIG_DIR");
    }
    QString program(const QString& name) const { return programDir.path() + "/" + name; }
    QString work(const QString& name) const { return workDir.path() + "/" + name; }
    // A copy of a sample file in the work folder.
    QString copy(const QString& from, const QString& name) const
    {
        const QString to = work(name);
        return copyFile(from, to) ? to : QString();
    }
    // The files of a folder other than the given ones (left-over temporary files).
    QStringList strayFiles(const QString& folder, const QStringList& expected) const
    {
        QStringList stray;
        for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            if (!expected.contains(f))
                stray << f;
        return stray;
    }
};

// SU traces: header words and samples of an SU file as bytes.
struct SuBuilder {
    QByteArray bytes;
    void trace(int ns, int dt, const std::function<void(QByteArray&)>& header,
               const std::function<float(int)>& sampleAt)
    {
        QByteArray t(suite::suTraceLength(ns), '\0');
        suite::putInt16LE(t, suite::su::Ns, qint16(ns));
        suite::putInt16LE(t, suite::su::Dt, qint16(dt));
        if (header)
            header(t);
        for (int k = 0; k < ns; ++k)
            suite::putFloatLE(t, 240 + 4 * k, sampleAt ? sampleAt(k) : 0.0f);
        bytes += t;
    }
};

} // namespace exctest
