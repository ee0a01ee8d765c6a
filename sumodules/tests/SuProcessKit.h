// Modules run as real processes in a temporary folder, alone or through a shell
// script the way the suite's batch runner runs them.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <spawn.h>
#include <unistd.h>

namespace sutest {

inline const QString kBin = QStringLiteral(SUITE_BIN_DIR);

// A file of the repository's test data, by its path below testdata/.
inline std::string testData(const std::string& path) {
    QFile f(QStringLiteral(SUITE_SOURCE_DIR "/testdata/") + QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return "<missing " + path + ">";
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}
inline QString testDataPath(const std::string& path) {
    return QStringLiteral(SUITE_SOURCE_DIR "/testdata/") + QString::fromStdString(path);
}

class Folder {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const std::string& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::string read(const QString& name) const {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        const QByteArray b = f.readAll();
        return std::string(b.constData(), static_cast<std::size_t>(b.size()));
    }

private:
    QTemporaryDir dir_;
};

// Every file of a folder (hidden ones too) with its bytes; links as "-> target".
inline std::map<QString, std::string> snapshot(const QString& folder) {
    std::map<QString, std::string> files;
    for (const QFileInfo& f :
         QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (f.isSymLink()) {
            files[f.fileName()] = "-> " + f.symLinkTarget().toStdString();
            continue;
        }
        QFile file(f.filePath());
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
        files[f.fileName()] = bytes.toStdString();
    }
    return files;
}
inline std::map<QString, std::string> snapshot(const Folder& dir) { return snapshot(dir.path("")); }

// The folder without the script runScript() leaves there.
inline std::map<QString, std::string> filesOf(const Folder& dir) {
    std::map<QString, std::string> files = snapshot(dir);
    files.erase("run.sh");
    return files;
}

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs one module in the folder with standard input from the file `in` (or an empty
// pipe when `in` is empty) and returns its exit status, output and error text.
// Starts one module in the folder with standard input from the file `in` (or an
// empty pipe when `in` is empty).
inline void startModule(QProcess& p, const Folder& dir, const QString& module, const QStringList& args,
                        const QString& in) {
    p.setProgram(kBin + "/" + module);
    p.setArguments(args);
    p.setWorkingDirectory(dir.path(""));
    if (!in.isEmpty()) p.setStandardInputFile(dir.path(in));
    p.start();
    if (in.isEmpty()) p.closeWriteChannel();
}

inline Result runModule(const Folder& dir, const QString& module, const QStringList& args,
                 const QString& in) {
    QProcess p;
    startModule(p, dir, module, args, in);
    p.waitForFinished(60000);
    Result r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    const QByteArray out = p.readAllStandardOutput();
    r.out.assign(out.constData(), static_cast<std::size_t>(out.size()));
    r.err = p.readAllStandardError().toStdString();
    return r;
}

// Starts a module in the folder with the descriptors `actions` sets up (and then
// destroys), signals as this process has them. The process id, or -1.
inline pid_t spawnInFolder(const Folder& dir, const QString& module, const QStringList& args,
                           posix_spawn_file_actions_t& actions) {
    const QByteArray folder = QFile::encodeName(dir.path(""));
    posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    const QByteArray program = QFile::encodeName(kBin + "/" + module);
    std::vector<QByteArray> texts{program};
    for (const QString& a : args) texts.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    return spawned == 0 ? pid : -1;
}

// Runs a shell script in the folder, with the program folder and its bin
// subfolder first on PATH, as the suite's batch runner does.
inline Result runScript(const Folder& dir, const std::string& text) {
    dir.write("run.sh", text);
    QProcess p;
    p.setWorkingDirectory(dir.path(""));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", kBin + ":" + kBin + "/bin:" + env.value("PATH"));
    p.setProcessEnvironment(env);
    p.start("/bin/sh", {dir.path("run.sh")});
    p.closeWriteChannel();
    p.waitForFinished(60000);
    Result r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.err = p.readAllStandardError().toStdString();
    return r;
}

}  // namespace sutest
