#pragma once
// What the exchange windows share: titles, the temporary output that becomes
// the real one only when it is complete, the SU and SEG-Y output checks, the
// box values read as numbers, and the awaited module script runs.

#include "common/BatchRunner.h"

#include <QString>

#include <memory>
#include <optional>

namespace suite {
class BatchScript;
class ReplacementFile;
}

namespace conv {

class Hub;

// Title of the result box that closes itself.
inline const QString kResultTitle = QStringLiteral("Harrowmere File converter");
// How long the result box stays.
constexpr int kResultBoxMs = 3000;

// An output that outside processes write under a temporary name beside it
// (a suite::ReplacementFile) and that takes the output's name only when
// commit() is called: until then an earlier file of that name is left as it
// was. The temporary file is removed when the object goes without a commit.
class PendingOutput {
public:
    PendingOutput();
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    // Creates an empty temporary file beside `target` (".<name>.XXXXXX");
    // with `copyTarget` it starts as a copy of the existing target (appending).
    // False with *error when the folder cannot take it.
    bool create(const QString& target, bool copyTarget = false, QString* error = nullptr);
    QString path() const;
    qint64 size() const;
    // Renames the temporary file over the target (which keeps its permissions).
    bool commit(QString* error = nullptr);
    // The same after a check of the temporary file: a non-empty `problem`
    // (what the check found) is the error and nothing is renamed.
    bool commit(const QString& problem, QString* error);

private:
    std::unique_ptr<suite::ReplacementFile> file_;
};

// Checks an SU file written by the modules: whole traces of `ns` samples
// (the first trace's ns when ns < 0), `count` of them (any count when
// count < 0), at least one when `atLeastOne`. An empty text when it holds,
// else what is wrong, naming the file.
QString checkSuOutput(const QString& path, int ns, qint64 count, bool atLeastOne,
                      const QString& name = QString());

// Checks the length of a file written by the modules (a SEG-Y file: 3600 +
// traces x (240 + 4 ns)). An empty text when it holds.
QString checkLength(const QString& path, qint64 expected, const QString& name);

// The number a box holds (its leading number), rounded half to even;
// std::nullopt when it does not fit the type.
std::optional<qint16> boxInt16(const QString& text);
std::optional<qint32> boxInt32(const QString& text);

// True when a path is unusable as an output name: blank, or holding a
// wildcard (a cancelled dialog's pattern).
bool unusableOutputName(const QString& path);

// Writes `script` to `path` and runs it awaited on the hub's runner with
// `folder` as working folder (the program folder when empty). A run that
// cannot start (another still going, the script not writable) gives a
// not-started result naming why.
suite::BatchResult runScript(Hub& hub, const suite::BatchScript& script, const QString& path,
                             const QString& folder = QString());

// The message text of a failed run: `what`, a line break, the script and the
// tail of its error output.
QString failureText(const QString& what, const suite::BatchResult& result);

// True (after a message) when a batch is still running: the commands that
// would start another are refused meanwhile.
bool refuseWhileRunning(Hub& hub);

// The line break of messages: Line_Break, CR LF while the main window has not set it.
QString lineBreak(Hub& hub);

// The program folder followed by `name`.
QString programPath(const QString& name);

} // namespace conv
