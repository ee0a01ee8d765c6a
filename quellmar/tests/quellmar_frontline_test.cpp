// The conversion utility's one-line script for quellmar, written by the shared
// script builder and run by the shared runner, as the Bison-2 front end does.
#include "common/BatchRunner.h"
#include "common/BatchScript.h"
#include "common/ProgramStarter.h"
#include "quellmar/tests/Bison2Writer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

using namespace suite;

namespace {

const QString kBin = QStringLiteral(SUITE_BIN_DIR);

void ensureApp() {
    static int argc = 1;
    static char name[] = "quellmar_frontline_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const std::string& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

quellmar::RecordDescription record(int channels) {
    quellmar::RecordDescription r;
    r.format = 'F';
    r.ns = 50;
    r.bigEndian = true;
    for (int k = 1; k <= channels; ++k) {
        quellmar::ChannelDescription c;
        for (int j = 0; j < r.ns; ++j) c.samples.push_back(quellmar::patternSample('F', k, j));
        r.channels.push_back(c);
    }
    return r;
}

class QuellmarFrontLine : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApp();
        ASSERT_TRUE(tmp.isValid());
        // The runner puts the program folder and its bin subfolder first on PATH.
        setProgramFolder(kBin);
        work = tmp.path() + "/work 'dir'";
        data = tmp.path() + "/B2 \"data\" $HOME";
        ASSERT_TRUE(QDir().mkpath(work));
        ASSERT_TRUE(QDir().mkpath(data));
    }
    void TearDown() override { setProgramFolder(QString()); }

    // convert.sh: module folder + "quellmar", the bare word swap, the record on
    // standard input, the SU file on standard output.
    BatchResult convert(const QString& moduleFolder, const QString& in, const QString& out) {
        BatchScript s(moduleFolder);
        s.module(ModuleCall("Quellmar").arg("swap").input(in).output(out));
        const QString script = work + "/convert.sh";
        QString error;
        EXPECT_TRUE(s.write(script, &error)) << error.toStdString();
        BatchRunner runner;
        return runner.runAndWait(script, work, 20000);
    }

    QTemporaryDir tmp;
    QString work, data;
};

}  // namespace

// The script writes the same bytes as a direct run, whichever folder names the
// converter, with blanks and quotes in every path.
TEST_F(QuellmarFrontLine, ScriptWritesWhatADirectRunWrites) {
    const QString in = data + "/SHOT 1 'a'.DAT";
    writeFile(in, quellmar::writeBison2(record(3)));

    QProcess direct;
    direct.setStandardInputFile(in);
    direct.start(kBin + "/quellmar", {"swap"});
    ASSERT_TRUE(direct.waitForFinished(20000));
    ASSERT_EQ(direct.exitCode(), 0);
    const QByteArray expected = direct.readAllStandardOutput();
    ASSERT_EQ(expected.size(), 3 * (240 + 4 * 50));

    for (const QString& folder : {QString(), kBin + "/", kBin + "/bin/"}) {
        const QString out = data + "/SHOT 1 'a'.SU";
        QFile::remove(out);
        const BatchResult r = convert(folder, in, out);
        ASSERT_TRUE(r.ok()) << "folder \"" << folder.toStdString() << "\": " << r.describe().toStdString();
        EXPECT_EQ(readAll(out), expected) << "folder \"" << folder.toStdString() << "\"";
        EXPECT_TRUE(r.errorTail.contains("bytes are swapped !")) << r.errorTail.toStdString();
    }
    const QString line = QString::fromUtf8(readAll(work + "/convert.sh")).split('\n', Qt::SkipEmptyParts).last();
    EXPECT_TRUE(line.startsWith("'" + kBin + "/bin/quellmar' swap <")) << line.toStdString();
}

// A refused or cut record fails the script, with quellmar's message in the
// runner's error tail.
TEST_F(QuellmarFrontLine, FailuresReachTheRunner) {
    const struct {
        const char* what;
        std::string record;
        int status;
        const char* message;
    } cases[] = {
        {"no channels", quellmar::writeBison2(record(0)), 1,
         "quellmar: the record has no channels (number of channels 0): nothing to convert"},
        {"cut", quellmar::writeBison2(record(3)).substr(0, 700), 2,
         "quellmar: the record is cut inside the samples of channel 1 at sample 5 of 50"},
    };
    for (const auto& c : cases) {
        const QString in = data + "/bad 'rec'.DAT";
        writeFile(in, c.record);
        const BatchResult r = convert(QString(), in, data + "/bad 'rec'.SU");
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.exitCode, c.status) << c.what;
        EXPECT_TRUE(r.describe().contains(c.message)) << c.what << ": " << r.describe().toStdString();
    }
}
