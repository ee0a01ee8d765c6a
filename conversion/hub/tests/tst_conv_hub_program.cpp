// The built program: the main program's start of the conversion utility finds
// it in the program folder, and it comes up and ends cleanly.

#include "common/ProgramStarter.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void mainProgramFindsAndStartsIt()
    {
        // tellurix starts it as "\conversion.EXE" of its folder
        suite::setProgramFolder(QStringLiteral(SUITE_BIN_DIR));
        suite::RecordingLauncher launcher;
        suite::ScopedLauncher scoped(launcher);
        const suite::StartResult r = suite::startProgram(QStringLiteral("\\conversion.EXE"));
        suite::setProgramFolder(QString());
        QVERIFY(r.ok);
        QCOMPARE(r.path, QStringLiteral(SUITE_BIN_DIR "/conversion"));
        QCOMPARE(launcher.starts.front().workingFolder, QStringLiteral(SUITE_BIN_DIR));
    }

    void runsAndQuits_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("field record conversion") << QStringList{"--quit-after", "300"};
        QTest::newRow("info tab") << QStringList{"--tab", "2", "--quit-after", "300"};
    }
    void runsAndQuits()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir settings;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TELLURIX_CONFIG_DIR", settings.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(settings.path());
        p.start(QStringLiteral(SUITE_BIN_DIR "/conversion"), arguments);
        QVERIFY(p.waitForStarted(10000));
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QDir(settings.path()).entryList(QDir::Files).isEmpty());   // no settings written
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_conv_hub_program.moc"
