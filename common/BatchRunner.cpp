/*
 * Runs one external program at a time through QProcess and turns its end into exactly one
 * BatchResult, emitted by the finished signal. start() and startDirect() share launch(), which
 * resets the per-run state, checks the working folder and lets a prepare callback choose the
 * program and its arguments. A failure found before any process exists goes through failStart()
 * and a zero-delay timer, so finished still arrives later from the event loop. The output readers
 * keep bounded byte tails, and onFinished() or onError() end the run in finish(), which fills the
 * result, releases the QProcess and clears busy_ before emitting. runAndWait() and
 * runDirectAndWait() wrap a start in a local QEventLoop with an optional timer that marks a
 * timeout and kills the process group.
 */
#include "common/BatchRunner.h"

#include "common/ProgramStarter.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace suite {

namespace {

// The last `limit` bytes of `data`, starting at a line start when the cut
// falls inside a line (and a later line exists), as text.
QString tail(const QByteArray& data, int limit, bool wholeLines)
{
    // With limit 2048 and a 5000-byte buffer, t keeps the last 2048 bytes; if the first newline in
    // them is at index 30, the 31 bytes up to and including it are then dropped, so the text
    // begins at a line start.
    QByteArray t = data;
    if (t.size() > limit) {
        t = t.right(limit);
        if (wholeLines) {
            const int nl = t.indexOf('\n');
            // The cut is skipped when the kept part has no newline, or when its only newline is
            // the last byte, since cutting there would leave nothing.
            if (nl >= 0 && nl + 1 < t.size())
                t = t.mid(nl + 1);
        }
    }
    // Trailing whitespace, including the final newline, is removed so that describe() can append
    // the tail without a blank line.
    QString s = QString::fromUtf8(t);
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// With limit 2048 the buffer may grow to 8192 bytes before it is cut back to its last 4096, so
// most appends copy nothing, and tail() still has more than limit bytes to cut from.
void keepTail(QByteArray& buffer, int limit)
{
    // Trim rarely: only when the buffer has grown well past what is kept.
    if (buffer.size() > 4 * limit)
        buffer = buffer.right(2 * limit);
}

} // namespace

// Exactly one status phrase is chosen, in priority order: a start failure hides everything else, a
// timeout wins over a plain kill, and a kill wins over the abnormal end it causes.
QString BatchResult::describe() const
{
    QString s;
    if (!started)
        s = QStringLiteral("%1 could not be started: %2").arg(script, startError);
    else if (timedOut)
        s = QStringLiteral("%1 did not end in time and was stopped").arg(script);
    else if (killed)
        s = QStringLiteral("%1 was stopped").arg(script);
    else if (crashed)
        s = QStringLiteral("%1 ended abnormally").arg(script);
    else if (exitCode != 0)
        s = QStringLiteral("%1 ended with exit code %2").arg(script).arg(exitCode);
    else
        s = QStringLiteral("%1 ended normally").arg(script);
    // The error tail goes on its own line, and only when standard error held something other than
    // whitespace.
    if (!errorTail.isEmpty())
        s += QLatin1Char('\n') + errorTail;
    return s;
}

// ---------------------------------------------------------------------------

BatchRunner::BatchRunner(QObject* parent) : QObject(parent)
{
    // Registering the type lets finished carry a BatchResult over queued connections.
    qRegisterMetaType<suite::BatchResult>();
}

BatchRunner::~BatchRunner()
{
    if (proc_) {
        // Disconnecting first keeps this half-destroyed object from receiving the finished or
        // error signals that its own kill produces.
        disconnect(proc_, nullptr, this, nullptr);
        if (proc_->state() != QProcess::NotRunning) {
            killGroup();
            // Waiting up to 3000 ms lets the killed process be reaped before the QProcess, a child
            // of this object, is destroyed with it.
            proc_->waitForFinished(3000);
        }
    }
}

QProcessEnvironment BatchRunner::environment()
{
    // With the program folder /opt/app and PATH /usr/bin, the child gets
    // /opt/app:/opt/app/bin:/usr/bin; an empty PATH is first replaced by a fixed default.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString folder = programFolder();
    QString path = env.value(QStringLiteral("PATH"));
    if (path.isEmpty())
        path = QStringLiteral("/usr/local/bin:/usr/bin:/bin");
    env.insert(QStringLiteral("PATH"),
               folder + QLatin1Char(':') + folder + QStringLiteral("/bin:") + path);
    return env;
}

qint64 BatchRunner::processId() const
{
    // Gated on busy_, so a caller never gets a pid from a run that has already ended.
    return busy_ ? pid_ : 0;
}

bool BatchRunner::start(const QString& scriptPath, const QString& workingFolder,
                        const QStringList& scriptArguments)
{
    return launch(scriptPath, workingFolder,
                  [&](const QString& folder, QStringList& args, QString& why) -> QString {
                      // The shell opens a relative script path from the working folder.
                      const QString script = QDir(folder).absoluteFilePath(scriptPath);
                      // A missing or unreadable script becomes a start failure with a reason,
                      // rather than a shell error, so the result has started set to false.
                      if (!QFileInfo(script).isFile() || !QFileInfo(script).isReadable()) {
                          why = QStringLiteral("cannot open %1").arg(script);
                          return QString();
                      }
                      // The script path is the shell's first argument, and each script argument is
                      // a separate argv entry, so no command line is parsed to split them.
                      args = QStringList{script} + scriptArguments;
                      return QStringLiteral("/bin/sh");
                  });
}

bool BatchRunner::startDirect(const QString& program, const QStringList& arguments,
                              const QString& workingFolder)
{
    return launch(program, workingFolder,
                  [&](const QString& folder, QStringList& args, QString& why) -> QString {
                      QString path;
                      // A name containing a slash is a path relative to the working folder and
                      // must be an executable that is not a folder. A bare name is searched in the
                      // same PATH the child will get.
                      if (program.contains(QLatin1Char('/'))) {
                          path = QDir(folder).absoluteFilePath(program);
                          if (!QFileInfo(path).isExecutable() || QFileInfo(path).isDir())
                              path.clear();
                      } else if (!program.isEmpty()) {
                          const QStringList dirs = environment()
                                                       .value(QStringLiteral("PATH"))
                                                       .split(QLatin1Char(':'), Qt::SkipEmptyParts);
                          path = QStandardPaths::findExecutable(program, dirs);
                      }
                      // An empty program name also leaves path empty, so it is refused with the
                      // same message.
                      if (path.isEmpty())
                          why = QStringLiteral("the program %1 was not found").arg(program);
                      args = arguments;
                      return path;
                  });
}

bool BatchRunner::launch(const QString& name, const QString& workingFolder,
                         const std::function<QString(const QString&, QStringList&, QString&)>& prepare)
{
    // A busy runner refuses without touching the current run and emits nothing.
    if (busy_)
        return false;
    // busy_ is set before any check because the early failures below end through finish(), which
    // returns at once when busy_ is false.
    busy_ = true;
    killRequested_ = false;
    timedOut_ = false;
    pid_ = 0;
    err_.clear();
    out_.clear();
    clock_.start();

    // An empty working folder means the program folder.
    const QString folder = workingFolder.isEmpty() ? programFolder() : workingFolder;
    current_ = BatchResult();
    current_.script = name;
    current_.workingFolder = folder;

    // Each early failure still returns true, because finished will follow through failStart().
    if (!QFileInfo(folder).isDir()) {
        failStart(QStringLiteral("the working folder %1 does not exist").arg(folder));
        return true;
    }
    QStringList args;
    QString why;
    const QString program = prepare(folder, args, why);
    if (program.isEmpty()) {
        failStart(why);
        return true;
    }

    // The QProcess is a child of this object; finish() releases it with deleteLater().
    proc_ = new QProcess(this);
    proc_->setProgram(program);
    proc_->setArguments(args);
    proc_->setWorkingDirectory(folder);
    proc_->setProcessEnvironment(environment());
    // Standard input is the null device, so a program that reads stdin gets end of file at once
    // instead of waiting.
    proc_->setStandardInputFile(QProcess::nullDevice());
    // Own process group, so that kill() reaches every stage of a pipeline.
    proc_->setChildProcessModifier([] { ::setpgid(0, 0); });

    connect(proc_, &QProcess::readyReadStandardOutput, this, &BatchRunner::onReadyStdout);
    connect(proc_, &QProcess::readyReadStandardError, this, &BatchRunner::onReadyStderr);
    connect(proc_, &QProcess::finished, this, &BatchRunner::onFinished);
    connect(proc_, &QProcess::errorOccurred, this, &BatchRunner::onError);
    connect(proc_, &QProcess::started, this, [this] {
        if (proc_)
            pid_ = proc_->processId();
        emit started(pid_);
    });

    proc_->start();
    // A positive processId means a child exists; only then is its process group set up from this
    // side.
    if (proc_ && proc_->processId() > 0) {
        pid_ = proc_->processId();
        // Also from this side, so the group exists before the child has run
        // its own setpgid (harmless when it already has, or has exec'ed).
        ::setpgid(static_cast<pid_t>(pid_), static_cast<pid_t>(pid_));
    }
    return true;
}

void BatchRunner::failStart(const QString& why)
{
    // The result was already reset in launch(), so only the start fields need setting here.
    current_.started = false;
    current_.startError = why;
    // Always asynchronous, as a QProcess start failure is.
    QTimer::singleShot(0, this, [this] { finish(); });
}

void BatchRunner::onReadyStdout()
{
    // Guards against calls after finish() has cleared proc_.
    if (!proc_)
        return;
    out_ += proc_->readAllStandardOutput();
    keepTail(out_, kOutputTailBytes);
}

void BatchRunner::onReadyStderr()
{
    if (!proc_)
        return;
    err_ += proc_->readAllStandardError();
    keepTail(err_, kErrorTailBytes);
}

void BatchRunner::onFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!proc_)
        return;
    // Both channels are drained before finish(), so output that arrived together with the exit is
    // still in the tails.
    onReadyStdout();
    onReadyStderr();
    current_.started = true;
    // After an abnormal end the exit code has no meaning, so -1 marks it; a kill by signal also
    // ends up here.
    current_.crashed = status == QProcess::CrashExit;
    current_.exitCode = current_.crashed ? -1 : exitCode;
    finish();
}

void BatchRunner::onError(QProcess::ProcessError error)
{
    // Only a failed start ends a run here; every other error is followed by
    // finished().
    if (error != QProcess::FailedToStart || !proc_)
        return;
    // started stays false and the reason comes from QProcess, so describe() reports a start
    // failure.
    current_.started = false;
    current_.startError = proc_->errorString();
    finish();
}

void BatchRunner::finish()
{
    // A call after the run has already ended does nothing, so finished is emitted at most once per
    // run.
    if (!busy_)
        return;
    // The kill and timeout flags and the tails are taken here, so they cover whichever path ended
    // the run.
    current_.killed = killRequested_;
    current_.timedOut = timedOut_;
    current_.errorTail = tail(err_, kErrorTailBytes, true);
    current_.outputTail = tail(out_, kOutputTailBytes, true);
    current_.elapsedMs = clock_.elapsed();
    if (proc_) {
        // Disconnecting before deleteLater() keeps signals still queued from the old process away
        // from the slots of a later run.
        disconnect(proc_, nullptr, this, nullptr);
        proc_->deleteLater();
        proc_ = nullptr;
    }
    pid_ = 0;
    // busy_ is cleared and a copy taken before emitting, so a slot connected to finished can start
    // the next run at once without changing the result it was given.
    busy_ = false;
    const BatchResult result = current_;
    emit finished(result);
}

void BatchRunner::killGroup()
{
    // A negative pid sends SIGKILL to the whole group made in launch(), which reaches every
    // pipeline stage; QProcess::kill() then also covers a process that was not set up as a group
    // leader.
    if (pid_ > 0)
        ::kill(-static_cast<pid_t>(pid_), SIGKILL);
    if (proc_ && proc_->state() != QProcess::NotRunning)
        proc_->kill();
}

void BatchRunner::kill()
{
    if (!busy_ || !proc_)
        return;
    // Set before signalling, so that finish() marks the result as killed.
    killRequested_ = true;
    killGroup();
}

BatchResult BatchRunner::runAndWait(const QString& scriptPath, const QString& workingFolder,
                                    int timeoutMs, const QStringList& scriptArguments)
{
    return waitFor([&] { return start(scriptPath, workingFolder, scriptArguments); }, scriptPath,
                   workingFolder, timeoutMs);
}

BatchResult BatchRunner::runDirectAndWait(const QString& program, const QStringList& arguments,
                                          const QString& workingFolder, int timeoutMs)
{
    return waitFor([&] { return startDirect(program, arguments, workingFolder); }, program,
                   workingFolder, timeoutMs);
}

BatchResult BatchRunner::waitFor(const std::function<bool()>& begin, const QString& name,
                                 const QString& workingFolder, int timeoutMs)
{
    // A busy runner returns a not-started result at once instead of nesting a second wait; its
    // folder follows the same empty-means-program-folder rule as launch().
    if (busy_) {
        BatchResult r;
        r.script = name;
        r.workingFolder = workingFolder.isEmpty() ? programFolder() : workingFolder;
        r.startError = QStringLiteral("another batch is still running");
        return r;
    }
    BatchResult result;
    bool done = false;
    QEventLoop loop;
    const QMetaObject::Connection c =
        connect(this, &BatchRunner::finished, &loop, [&](const BatchResult& r) {
            result = r;
            done = true;
            loop.quit();
        });
    QTimer timer;
    timer.setSingleShot(true);
    // The timeout sets timedOut_ before kill(), so the result has both timedOut and killed set.
    connect(&timer, &QTimer::timeout, this, [this] {
        timedOut_ = true;
        kill();
    });
    // The finished connection exists before the start, and done is checked before exec(), so a
    // finished signal that came during begin() does not leave the loop waiting forever.
    begin();
    // A negative timeout starts no timer, so the wait has no limit; 0 fires on the first pass of
    // the loop.
    if (timeoutMs >= 0)
        timer.start(timeoutMs);
    if (!done)
        loop.exec();
    disconnect(c);
    return result;
}

} // namespace suite
