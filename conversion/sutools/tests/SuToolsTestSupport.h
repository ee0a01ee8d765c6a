#pragma once
// Helpers of the SU tools' tests: SU files made in memory, files, a program
// folder of the test's own that reaches the built modules (as <folder>/name and
// <folder>/bin/name), and a Hub with scripted prompts behind a tool host.

#include "conversion/hub/tests/ConvHubTestSupport.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "conversion/hub/Hub.h"
#include "conversion/sutools/hosting/ConversionToolHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace suttest {

// Trace k (1-based) of a generated file: its header words and samples.
struct TraceSpec {
    qint32 fldr = 1;
    qint32 tracf = 1;
    int ns = -1;   // -1: the file's ns
    int dt = -1;   // -1: the file's dt
    std::function<float(int j)> sample;   // sample j (0-based); default k * 1000 + j
};

inline QByteArray suBytes(qint64 count, int ns, int dt, const std::function<void(qint64 k, TraceSpec&)>& spec = {})
{
    const qint64 length = 240 + 4 * qint64(ns);
    QByteArray bytes(count * length, '\0');
    for (qint64 k = 1; k <= count; ++k) {
        TraceSpec s;
        s.tracf = qint32(k);
        if (spec)
            spec(k, s);
        QByteArray header(240, '\0');
        suite::putInt32LE(header, suite::su::Tracl, qint32(k));
        suite::putInt32LE(header, suite::su::Tracr, qint32(k));
        suite::putInt32LE(header, suite::su::Fldr, s.fldr);
        suite::putInt32LE(header, suite::su::Tracf, s.tracf);
        suite::putInt16LE(header, suite::su::Ns, qint16(s.ns < 0 ? ns : s.ns));
        suite::putInt16LE(header, suite::su::Dt, qint16(s.dt < 0 ? dt : s.dt));
        bytes.replace((k - 1) * length, 240, header);
        for (int j = 0; j < ns; ++j) {
            const float v = s.sample ? s.sample(j) : float(k * 1000 + j);
            suite::putFloatLE(bytes, (k - 1) * length + 240 + 4 * j, v);
        }
    }
    return bytes;
}

using convtest::bytesOf;
using convtest::writeBytes;

inline QString sample(const char* relative) { return QStringLiteral(SUITE_SOURCE_DIR "/testdata/") + QLatin1String(relative); }

// True when the build made the module (a test that needs it skips otherwise).
inline bool moduleBuilt(const QString& name) { return QFileInfo(QStringLiteral(SUITE_BIN_DIR "/") + name).isExecutable(); }

// A program folder of the test's own (batch files land there) that reaches the
// built modules, a data folder, a settings folder, and a Hub on scripted prompts.
struct Fixture {
    bool appMade = (convtest::ensureApp(), true);
    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    QTemporaryDir settingsDir;
    suite::ScriptedPrompts prompts;
    conv::Hub hub{prompts};
    std::shared_ptr<sutools::ConversionToolHost> host = std::make_shared<sutools::ConversionToolHost>(hub);

    Fixture()
    {
        suite::setProgramFolder(programDir.path());
        qputenv("TELLURIX_CONFIG_DIR", settingsDir.path().toUtf8());
        hub.state().Line_Break = QStringLiteral("\r\n");
        QDir(programDir.path()).mkpath(QStringLiteral("bin"));
        for (const char* m : {"suwind", "sushw", "susort", "suxcor", "suresamp"}) {
            const QString built = QStringLiteral(SUITE_BIN_DIR "/") + QLatin1String(m);
            if (!QFileInfo::exists(built))
                continue;
            QFile::link(built, programDir.path() + QLatin1Char('/') + QLatin1String(m));
            QFile::link(built, programDir.path() + QStringLiteral("/bin/") + QLatin1String(m));
        }
    }
    ~Fixture()
    {
        suite::setProgramFolder(QString());
        qunsetenv("TELLURIX_CONFIG_DIR");
    }
    QString data(const QString& name) const { return dataDir.path() + QLatin1Char('/') + name; }
    QString program(const QString& name) const { return programDir.path() + QLatin1Char('/') + name; }
};

} // namespace suttest
