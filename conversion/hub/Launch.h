#pragma once
// What the main window does itself: starts of the suite's and outside
// programs, the SEG-2 start, the ASCII and rename questions, the information
// box. Programs are resolved in the program folder by name (any letter case,
// ".exe" dropped) and started detached with an argument list (suite::startProgram);
// a failure shows the window's message with the resolved path.

#include <QString>
#include <QStringList>

namespace conv {

class Hub;

// Starts `name` with `arguments`; on failure shows `failure` (when empty:
// "Unable to shell application:" + the resolved path) with an OK button under
// the application title. True when it started.
bool startReporting(Hub& hub, const QString& name, const QStringList& arguments = {},
                    const QString& failure = QString());

// SEG-2 start: Current_File = key files1 of section tellurix of Tellurix.INI
// (default program folder + "/data/demo1.tlx"; read whole, the file is never
// written); its folder through Check_Folder_Name (empty when the file is
// missing) is PINTACK's one argument. A failed start: "<path>is missing".
void Seg2Start(Hub& hub);

// The ASCII question; the window to show: XASCII2SU for an answer of 1, else
// ASCII2SU (also for an empty, non-numeric or cancelled answer).
QString AsciiQuestion(Hub& hub);

// The SEG-D SN388 converter segd/Tervolk: false, after the message
// "<path> option is not available", when it is missing (the dispatcher stops).
bool TervolkStart(Hub& hub);

// An outside record viewer: when `name` is missing, the box `missing` and
// nothing more; otherwise it is started.
void ViewerStart(Hub& hub, const QString& name, const QString& missing);

// Commandp6: the rename-tool question.
void RenameQuestion(Hub& hub);

// Command3: the information box.
void InfoBox(Hub& hub);

} // namespace conv
