#pragma once
// Runs a batch script (`/bin/sh <file>`) in a working folder, in its own
// process group, with the program folder and its "bin" subfolder first on PATH,
// and reports the end through the `finished` signal while the event loop runs.
//
//   auto* runner = new BatchRunner(this);
//   connect(runner, &BatchRunner::finished, this, [](const BatchResult& r) {
//       if (!r.ok()) prompts.error(title, r.describe());   // names file + error tail
//       else ... check the expected outputs exist ...
//   });
//   if (runner->isBusy()) refuse; else runner->start(folder + "/batch.sh", folder);
//
// or, with the event loop running during the wait:
//   BatchResult r = runner.runAndWait(script, folder, 60000);
//
// Success means exit code 0 after a normal exit; callers check their outputs.
//
// Direct mode runs one program with an argument list and no shell at all
// (an archiver, a converter): nothing in a file name can change the command.
//   BatchResult r = runner.runDirectAndWait("zip", {"-q", archive, file}, folder);
// The program is found on the runner's PATH (program folder, its "bin", then
// the usual PATH) unless it is given as a path.

#include <QObject>
#include <QProcess>
#include <QString>
#include <QByteArray>
#include <QProcessEnvironment>
#include <QElapsedTimer>
#include <QStringList>

#include <functional>

namespace suite {

struct BatchResult {
    QString script;            // the script path that was run (direct mode: the program)
    QString workingFolder;
    bool started = false;      // false: the shell could not be started (startError says why)
    bool crashed = false;      // the shell ended by a signal (also after kill())
    bool killed = false;       // ended by kill() (or by the runAndWait timeout)
    bool timedOut = false;     // runAndWait's timeout passed
    int exitCode = -1;         // the shell's exit code when !crashed
    QString errorTail;         // the last ~2 KB of standard error (whole lines when possible)
    QString outputTail;        // the last ~16 KB of standard output
    QString startError;        // why the start failed (busy, missing script or folder ...)
    qint64 elapsedMs = 0;

    bool ok() const { return started && !crashed && exitCode == 0; }
    // One text for a message box: "<script>: exit code N" / "... was stopped" /
    // "... could not be started: why", followed by the error tail when any.
    QString describe() const;
};

class BatchRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int kErrorTailBytes = 2048;
    static constexpr int kOutputTailBytes = 16384;

    explicit BatchRunner(QObject* parent = nullptr);
    ~BatchRunner() override;   // kills a run still going (whole group)

    // Starts `/bin/sh scriptPath` in `workingFolder` (empty = program folder).
    // Returns false (and emits nothing) when a run is still going. Otherwise
    // `finished` follows exactly once, also when the start fails (missing
    // script or folder), always asynchronously (never inside start()).
    // `scriptArguments` become the script's $1, $2 ... (each one word).
    bool start(const QString& scriptPath, const QString& workingFolder = QString(),
               const QStringList& scriptArguments = QStringList());

    // start() and wait for the end with a QEventLoop (GUI stays alive).
    // timeoutMs < 0: no limit; when it passes the group is killed and the
    // result has timedOut set. When busy, returns a not-started result.
    BatchResult runAndWait(const QString& scriptPath, const QString& workingFolder = QString(),
                           int timeoutMs = -1, const QStringList& scriptArguments = QStringList());

    // Direct mode: `program` with `arguments`, no shell. Otherwise as start()
    // and runAndWait(): same process group, PATH, signals and result (a
    // program that cannot be found or started gives a not-started result).
    bool startDirect(const QString& program, const QStringList& arguments,
                     const QString& workingFolder = QString());
    BatchResult runDirectAndWait(const QString& program, const QStringList& arguments,
                                 const QString& workingFolder = QString(), int timeoutMs = -1);

    bool isBusy() const { return busy_; }
    // Ends the whole process group of the running script (every pipeline
    // stage); `finished` follows with killed set. No effect when idle.
    void kill();
    // The shell's pid = its process group id while running, else 0.
    qint64 processId() const;

    // The environment the scripts run with: the caller's, with the program
    // folder and its "bin" subfolder put first on PATH.
    static QProcessEnvironment environment();

signals:
    void started(qint64 pid);
    void finished(const suite::BatchResult& result);

private:
    // Common part of start() and startDirect(): false when busy; `prepare`
    // checks the inputs and gives the program and its arguments, or an empty
    // program with the reason in `why`.
    bool launch(const QString& name, const QString& workingFolder,
                const std::function<QString(const QString& folder, QStringList& args, QString& why)>& prepare);
    BatchResult waitFor(const std::function<bool()>& begin, const QString& name,
                        const QString& workingFolder, int timeoutMs);
    void onReadyStdout();
    void onReadyStderr();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onError(QProcess::ProcessError error);
    void finish();
    void failStart(const QString& why);
    void killGroup();

    QProcess* proc_ = nullptr;
    bool busy_ = false;
    bool killRequested_ = false;
    bool timedOut_ = false;
    qint64 pid_ = 0;
    QByteArray err_;
    QByteArray out_;
    BatchResult current_;
    QElapsedTimer clock_;
};

} // namespace suite

Q_DECLARE_METATYPE(suite::BatchResult)
