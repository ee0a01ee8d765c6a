#pragma once
// "Remove FBP from SU": clears the first-break word (byte 222) of every trace
// of the survey's S, S1, S2 and P files, each after a question. Each file is
// rewritten beside itself and renamed over it only on success; a missing or
// implausible file is reported and left alone.

#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"
#include "tellurix/tools/ToolSupport.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace suite { class Prompts; }

namespace tlx {

// The S, S1, S2 and P file names of a field file, as the separation step makes
// them: the field path less its extension, followed by "_S.su", "_S1.su",
// "_S2.su" and "_P.su".
QStringList pickFilesOf(const QString& fieldPath);

// Writes 0 into the first-break word of every trace (a part trace at the end
// keeps its length; its word is cleared when the bytes hold it).
tools::HeaderRewrite clearFirstBreaks(const QString& path);

class PickRemoval : public QObject {
    Q_OBJECT
public:
    PickRemoval(Program_State& st, Controls& c, suite::Prompts& prompts, QObject* parent = nullptr);

    void connectSignals();   // menu item "RemFBP"

public slots:
    void RemFBP_Click();

private:
    Program_State& st_;
    Controls& c_;
    suite::Prompts& prompts_;
};

} // namespace tlx
