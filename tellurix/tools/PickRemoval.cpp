/*
 * Clears the first-break pick word in the S, S1, S2 and P files of a survey. RemFBP_Click refuses
 * to run while another step is busy. When a field file is set, it derives the four names with
 * pickFilesOf and stores them in Program_State. It then asks about each file in turn, checks that
 * the file exists, and rewrites its headers through clearFirstBreaks under a BusyGuard. After each
 * successful rewrite it updates the trace counts in the state.
 */
#include "tellurix/tools/PickRemoval.h"

#include "common/FileHelpers.h"
#include "common/Prompts.h"
#include "common/SuFile.h"

#include <QAction>
#include <QFileInfo>
#include <QMenuBar>

namespace tlx {

using suite::Answer;
using suite::Buttons;
using suite::Icon;

QStringList pickFilesOf(const QString& fieldPath)
{
    // Same base as the separation step: the extension of the file name is taken
    // off (a name without one is kept whole).
    const QString name = QFileInfo(fieldPath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the file name is searched for the dot, so a dot in a folder name is ignored. Example:
    // "D:/data/line1.sg2" has dot 5 in "line1.sg2", so 4 characters are cut, giving
    // "D:/data/line1". The name ".hidden" has its dot at 0 and is kept whole.
    const QString base = dot > 0 ? fieldPath.left(fieldPath.size() - (name.size() - dot)) : fieldPath;
    return {base + QStringLiteral("_S.su"), base + QStringLiteral("_S1.su"),
            base + QStringLiteral("_S2.su"), base + QStringLiteral("_P.su")};
}

tools::HeaderRewrite clearFirstBreaks(const QString& path)
{
    return tools::rewriteHeaders(path, [](QByteArray& h) {
        // A header too short to hold the two-byte word keeps its bytes unchanged.
        if (h.size() >= suite::su::FirstBreak + 2)
            suite::putInt16LE(h, suite::su::FirstBreak, 0);
    }, true);
}

PickRemoval::PickRemoval(Program_State& st, Controls& c, suite::Prompts& prompts, QObject* parent)
    : QObject(parent), st_(st), c_(c), prompts_(prompts)
{
}

void PickRemoval::connectSignals()
{
    if (QAction* item = c_.menuItem("RemFBP"))
        connect(item, &QAction::triggered, this, &PickRemoval::RemFBP_Click);
}

void PickRemoval::RemFBP_Click()
{
    if (tools::refuseWhenBusy(st_, prompts_))
        return;
    const QString title = st_.Program_Title;
    // With no field file set, the S, S1, S2 and P names already in the state are used as they are.
    if (!st_.Raw_SU_File.isEmpty()) {
        const QStringList names = pickFilesOf(st_.Raw_SU_File);
        st_.S_SU_File = names[0];
        st_.S1_SU_File = names[1];
        st_.S2_SU_File = names[2];
        st_.P_SU_File = names[3];
    }
    const QStringList files{st_.S_SU_File, st_.S1_SU_File, st_.S2_SU_File, st_.P_SU_File};
    for (const QString& f : files) {
        if (prompts_.message(title, QStringLiteral("Remove First Pick from ") + f, Icon::None,
                             Buttons::YesNo)
            != Answer::Yes)
            continue;
        // Any result other than 1 counts as missing.
        if (suite::FileExists(f) != 1) {
            prompts_.message(title, f + QStringLiteral(" does not exist: no pick was removed from it"),
                             Icon::Critical, Buttons::Ok);
            continue;
        }
        tools::HeaderRewrite r;
        {
            // The inner scope ends the busy state and the hourglass before any box is shown.
            tools::BusyGuard busy(st_);
            r = clearFirstBreaks(f);
        }
        if (!r.ok) {
            prompts_.message(title, QStringLiteral("No pick was removed from ") + f + st_.Line_Break + r.error,
                             Icon::Critical, Buttons::Ok);
            continue;
        }
        const qint64 counted = suite::suTraceCount(r.traces * suite::suTraceLength(r.ns) + r.tailBytes, r.ns);
        st_.SU_ns = static_cast<int16_t>(r.ns);
        st_.SU_ns_Long = r.ns;
        st_.SU_ntr = static_cast<int32_t>(counted);
        // The state ends with the values of the last file that was rewritten. Example: 100 counted
        // traces put SU_Trace_Pos at 99 trace lengths, the offset where the last trace starts.
        st_.SU_Trace_Pos = (counted - 1) * suite::suTraceLength(r.ns);
        prompts_.message(title, QStringLiteral("First Pick have been  removed from ") + f, Icon::None,
                         Buttons::Ok);
    }
}

} // namespace tlx
