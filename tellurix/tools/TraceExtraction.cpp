/*
 * Extracts the traces of a chosen SU file whose tracf lies in a range the user enters.
 * Extracted_Click asks for the file and for the first and last channel through askChannel, then
 * opens a replacement file beside the output. It writes an suwind call into SUWIND.sh and runs it,
 * waiting for it to end under the busy flag. The output replaces any earlier file only when the
 * run succeeds and produces bytes. Otherwise the temporary file and any earlier plain output are
 * removed, and the message says whether no trace matched or the run failed.
 */
#include "tellurix/tools/TraceExtraction.h"

#include "common/BatchRunner.h"
#include "common/BatchScript.h"
#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/ReplacementFile.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>

namespace tlx {

using suite::Buttons;
using suite::Icon;

QString extractionOutputPath(const QString& input)
{
    // Following the same cut of 3 characters, "line.su" becomes "line_extract.SU".
    return suite::replaceTail3(input, QStringLiteral("_extract.SU"));
}

std::optional<double> acceptChannel(const QString& answer)
{
    const double v = suite::readNumber(answer);
    const std::optional<qint16> rounded = suite::roundToInt16(v);
    // An answer that does not round to a non-zero 16-bit value is refused, and so is 0.
    if (!rounded || *rounded == 0)
        return std::nullopt;
    // The unrounded value is returned, so "2.4" is accepted and passed on as 2.4.
    return v;
}

TraceExtraction::TraceExtraction(Program_State& st, Controls& c, suite::Prompts& prompts,
                                 QObject* parent)
    : QObject(parent), st_(st), c_(c), prompts_(prompts)
{
}

void TraceExtraction::connectSignals()
{
    if (QAction* item = c_.menuItem("Extracted"))
        connect(item, &QAction::triggered, this, &TraceExtraction::Extracted_Click);
}

QString TraceExtraction::scriptPath() const
{
    return folders_.scripts() + QStringLiteral("/SUWIND.sh");
}

std::optional<double> TraceExtraction::askChannel(const QString& prompt, const QString& preset)
{
    // The box comes back until an accepted answer is given; Cancel ends the step.
    for (;;) {
        // No value here means the user pressed Cancel.
        const std::optional<QString> answer = prompts_.input(st_.Program_Title, prompt, preset);
        if (!answer)
            return std::nullopt;
        if (const auto v = acceptChannel(*answer))
            return v;
    }
}

void TraceExtraction::Extracted_Click()
{
    if (tools::refuseWhenBusy(st_, prompts_))
        return;
    const std::optional<QString> input = tools::chooseSuFile(st_, prompts_);
    if (!input)
        return;
    const QString output = extractionOutputPath(*input);

    const auto first = askChannel(QStringLiteral("Enter the first trace number to extract"),
                                  QStringLiteral("1"));
    if (!first)
        return;
    // Nothing checks here that last is not below first.
    const auto last = askChannel(QStringLiteral("Enter the Last trace number to extract"),
                                 QStringLiteral("3"));
    if (!last)
        return;

    const QString title = st_.Program_Title;
    const QString notRecorded = output + QStringLiteral(" has NOT been recorded");

    // suwind writes a temporary file beside the output, which replaces it
    // only after a successful run.
    suite::ReplacementFile result(output);
    QString error;
    // The temporary file is opened before the script is written, because the script names its
    // path.
    if (!result.openForProgram(&error)) {
        prompts_.message(title, notRecorded + st_.Line_Break + error, Icon::Critical, Buttons::Ok);
        return;
    }
    suite::BatchScript script(folders_.modules());
    script.module(suite::ModuleCall(QStringLiteral("suwind"))
                      .input(*input)
                      .output(result.path())
                      .param(QStringLiteral("key"), QStringLiteral("tracf"))
                      .param(QStringLiteral("min"), *first)
                      .param(QStringLiteral("max"), *last));
    const QString path = scriptPath();
    if (!script.write(path, &error)) {
        prompts_.message(title, notRecorded + st_.Line_Break + error, Icon::Critical, Buttons::Ok);
        return;
    }

    // The busy flag covers only the run; the earlier questions happen while other steps may still
    // start.
    tools::BusyGuard busy(st_);
    suite::BatchRunner runner;
    const suite::BatchResult r = runner.runAndWait(path, folders_.scripts(), batchTimeoutMs);
    // The size is read from the temporary file before the commit; zero bytes means no trace was
    // copied.
    const qint64 extracted = r.ok() ? QFileInfo(result.path()).size() : 0;
    // Because of short-circuit evaluation, a failed commit leaves its reason in error, and the
    // else branch shows that reason when the run itself succeeded.
    if (r.ok() && extracted > 0 && result.commit(&error)) {
        prompts_.message(title, output + QStringLiteral(" has been recorded"), Icon::Information,
                         Buttons::Ok);
    } else {
        // An output of an earlier run must not pass for this one's (a link or
        // pipe the user put there stays).
        result.discard();
        if (const QFileInfo left(output); left.isFile() && !left.isSymLink())
            QFile::remove(output);
        // Only a run that ended well with zero bytes gets the out-of-range message; any other
        // failure shows the run's or the commit's reason.
        if (r.ok() && extracted == 0)
            // suwind ended well but copied no trace: no channel of the file lies
            // in the range. An empty file is no extraction.
            prompts_.message(title,
                             notRecorded + st_.Line_Break
                                 + QStringLiteral("No trace of %1 has a channel number (tracf) from %2 to %3.")
                                       .arg(*input, suite::plainNumberText(*first),
                                            suite::plainNumberText(*last)),
                             Icon::Information, Buttons::Ok);
        else
            prompts_.message(title, notRecorded + st_.Line_Break + (r.ok() ? error : r.describe()),
                             Icon::Critical, Buttons::Ok);
    }
}

} // namespace tlx
