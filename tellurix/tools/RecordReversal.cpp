/*
 * Reverses the record order of a chosen SU file. Inverse_SU_Click asks for confirmation and for
 * the file, then checks that the file can be opened and is plausible. It copies the file to a
 * backup and negates fldr in place. A batch script then runs susort into a replacement file, and
 * the step waits for it to end. All failures of the sort are gathered in one message, which is
 * followed by a second negation that restores the record numbers. The module and script folders
 * come from ToolFolders, and the whole step runs under the busy flag.
 */
#include "tellurix/tools/RecordReversal.h"

#include "common/BatchRunner.h"
#include "common/BatchScript.h"
#include "common/FileHelpers.h"
#include "common/Prompts.h"
#include "common/ReplacementFile.h"
#include "common/SuFile.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>

namespace tlx {

using suite::Answer;
using suite::Buttons;
using suite::Icon;

QString reversalBackupPath(const QString& path)
{
    // Following the header's rule of cutting 3 characters, "line.su" becomes "line_Origin.su".
    return suite::replaceTail3(path, QStringLiteral("_Origin.su"));
}

QString reversalOutputPath(const QString& path)
{
    return suite::replaceTail3(path, QStringLiteral("_Reverse.su"));
}

tools::HeaderRewrite negateRecordNumbers(const QString& path)
{
    return tools::rewriteHeaders(path, [](QByteArray& h) {
        const quint32 fldr = static_cast<quint32>(suite::getInt32LE(h, suite::su::Fldr));
        // The negation is done on unsigned values so that it wraps instead of overflowing on the
        // lowest int. Doing it twice gives back the first value, for example 7 to -7 and back to
        // 7, and the restore step relies on that.
        suite::putInt32LE(h, suite::su::Fldr, static_cast<qint32>(0u - fldr));
    }, false);
}

// A copy of `from` under `to`, replacing `to` only once the copy is complete.
static bool copyWhole(const QString& from, const QString& to, QString* error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot be read (%2)").arg(from, in.errorString());
        return false;
    }
    return suite::rewriteFile(to, [&](QIODevice& out, QString& why) {
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(1 << 20);
            // An empty read before the end means a read error; stopping here also keeps the loop
            // from running forever.
            if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
                why = QStringLiteral("%1: the copy could not be written").arg(to);
                return false;
            }
        }
        return true;
    }, error);
}

RecordReversal::RecordReversal(Program_State& st, Controls& c, suite::Prompts& prompts, QObject* parent)
    : QObject(parent), st_(st), c_(c), prompts_(prompts)
{
}

void RecordReversal::connectSignals()
{
    if (QAction* item = c_.menuItem("Inverse_SU"))
        connect(item, &QAction::triggered, this, &RecordReversal::Inverse_SU_Click);
}

QString RecordReversal::scriptPath() const
{
    return folders_.scripts() + QStringLiteral("/batch.sh");
}

void RecordReversal::Inverse_SU_Click()
{
    if (tools::refuseWhenBusy(st_, prompts_))
        return;
    const QString title = st_.Program_Title;
    const QString lb = st_.Line_Break;
    if (prompts_.message(title,
                         QStringLiteral(" This module will reverse SU records in order to have first "
                                        "the deppest shot"),
                         Icon::None, Buttons::OkCancel)
        != Answer::Ok)
        return;
    const std::optional<QString> chosen = tools::chooseSuFile(st_, prompts_);
    // A cancelled choice, or a path shorter than 5 characters, ends the step without a message.
    if (!chosen || chosen->size() < 5)
        return;
    const QString path = *chosen;
    const QString backup = reversalBackupPath(path);
    const QString output = reversalOutputPath(path);
    const auto fail = [&](const QString& why) {
        prompts_.message(title, path + QStringLiteral(" has NOT been reversed") + lb + why,
                         Icon::Critical, Buttons::Ok);
    };

    // The guard stays in place until the function returns, so the busy state covers the copy, the
    // rewrite and the wait for the sort.
    tools::BusyGuard busy(st_);
    {
        // The probe has its own scope so that the file is closed before it is copied and
        // rewritten.
        suite::SuFile probe;
        if (!probe.open(path, suite::SuFile::ReadOnly) || !probe.plausible()) {
            fail(probe.errorString());
            return;
        }
    }
    QString error;
    // The backup is taken before any change, so the original stays available even if the later
    // restore fails.
    if (!copyWhole(path, backup, &error)) {
        fail(error);
        return;
    }
    const tools::HeaderRewrite negated = negateRecordNumbers(path);
    if (!negated.ok) {
        fail(negated.error);
        return;
    }
    st_.SU_ns = static_cast<int16_t>(negated.ns);
    st_.SU_ns_Long = negated.ns;
    st_.SU_ntr = static_cast<int32_t>(negated.traces);
    st_.SU_Trace_Pos = (negated.traces - 1) * suite::suTraceLength(negated.ns);

    // susort writes a temporary file beside the output, which replaces it
    // only after a successful run.
    suite::ReplacementFile sorted(output);
    QString why;   // why there is no reversed file
    // Every failure only fills why, so that all of them reach the same cleanup below.
    if (!sorted.openForProgram(&error)) {
        why = error;
    } else {
        suite::BatchScript script(folders_.modules());
        script.module(suite::ModuleCall(QStringLiteral("susort"))
                          .input(path)
                          .output(sorted.path())
                          .arg(QStringLiteral("fldr"))
                          .arg(QStringLiteral("tracf")));
        suite::BatchResult result;
        const QString batch = scriptPath();
        if (!script.write(batch, &error)) {
            // A script that cannot be written is put into the result, so describe() reports it the
            // same way as a failed run.
            result.script = batch;
            result.startError = error;
        } else {
            suite::BatchRunner runner;
            // The wait ends at batchTimeoutMs, which is 30 minutes unless changed.
            result = runner.runAndWait(batch, folders_.scripts(), batchTimeoutMs);
        }
        if (!result.ok())
            why = result.describe();
        else if (!sorted.commit(&error))
            why = error;
    }
    if (why.isEmpty()) {
        // The field SU file becomes the input path, whose fldr values stay negated, and not the
        // _Reverse.su output.
        st_.Raw_SU_File = path;
        prompts_.message(title, output + QStringLiteral(" has been reversed, from deepest shot to surface shot"),
                         Icon::Information, Buttons::Ok);
        return;
    }
    // The sort failed: an output of an earlier run must not pass for this
    // one's (a link or pipe the user put there stays); the record numbers go
    // back to what they were.
    sorted.discard();
    if (const QFileInfo left(output); left.isFile() && !left.isSymLink())
        QFile::remove(output);
    // A second negation brings back the original record numbers.
    const tools::HeaderRewrite restored = negateRecordNumbers(path);
    if (!restored.ok)
        why += lb + QStringLiteral("The record numbers could not be restored; the original is kept in ") +
               backup + lb + restored.error;
    fail(why);
}

} // namespace tlx
