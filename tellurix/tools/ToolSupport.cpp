/*
 * Holds the helpers shared by the record tools. They are the SU file choice dialog and the busy
 * flag with its wait cursor. They also include the refusal shown while a step runs and the
 * fallback of the module and script folders to the program folder.
 */
#include "tellurix/tools/ToolSupport.h"

#include "common/ProgramStarter.h"
#include "common/Prompts.h"

#include <QApplication>

namespace tlx::tools {

std::optional<QString> chooseSuFile(const Program_State& st, suite::Prompts& prompts)
{
    auto chosen = prompts.openFile(QStringLiteral("Seismic Unix File selection"), st.Data_Folder,
                                   QStringLiteral("File SU (*.SU *.su);;All (*)"));
    // An empty name is treated like a cancel.
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return chosen;
}

BusyGuard::BusyGuard(Program_State& st) : st_(st)
{
    st_.Busy = true;
    // The cursor is only changed under a QApplication, so a console or test run with a plain
    // QCoreApplication just sets the flag.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyGuard::~BusyGuard()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
    // Busy is cleared only after the cursor has been restored.
    st_.Busy = false;
}

bool refuseWhenBusy(const Program_State& st, suite::Prompts& prompts)
{
    if (!st.Busy)
        return false;
    prompts.message(st.Program_Title,
                    QStringLiteral("A step that rewrites the survey files is still running; "
                                   "try again when it has ended."),
                    suite::Icon::Information);
    return true;
}

QString ToolFolders::modules() const
{
    return moduleFolder.isEmpty() ? suite::programFolder() : moduleFolder;
}

QString ToolFolders::scripts() const
{
    return scriptFolder.isEmpty() ? suite::programFolder() : scriptFolder;
}

} // namespace tlx::tools

