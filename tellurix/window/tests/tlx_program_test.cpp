// The program itself, started as a process: an unattended run with
// --quit-after ends on time even when the project given with --open makes the
// program ask something (here: where the missing record files are).

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TlxProgram, QuitAfterEndsADialogShownWhileTheProjectLoads)
{
    const QString program = QStringLiteral(SUITE_BIN_DIR "/tellurix");
    ASSERT_TRUE(QFile::exists(program)) << "program not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString project = dir.filePath(QStringLiteral("gone.tlx"));
    QFile f(project);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const char* name : {"gone.su", "gone_P.su", "gone_S.su", "gone.CSV"})
        f.write(dir.filePath(QString::fromLatin1(name)).toUtf8() + "\r\n");
    f.write(" 50 \r\n");
    f.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TELLURIX_CONFIG_DIR"), dir.filePath(QStringLiteral("config")));
    QDir(dir.path()).mkpath(QStringLiteral("config"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer clock;
    clock.start();
    run.start(program, {QStringLiteral("--no-splash"), QStringLiteral("--open"), project,
                        QStringLiteral("--quit-after"), QStringLiteral("1500")});
    ASSERT_TRUE(run.waitForStarted(30000));
    // Generous for a loaded machine and the sanitizer build; without the fix the
    // program waits on the first file dialog for ever.
    const bool ended = run.waitForFinished(90000);
    if (!ended) {
        run.kill();
        run.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "still running after " << clock.elapsed() << " ms";
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
}
