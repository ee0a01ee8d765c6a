#pragma once
// "Inverse SU file": reverses the order of the records of an SU file so that
// the deepest shot, recorded last, comes first.
//
//  1. The chosen file is copied to <name>_Origin.su (an earlier backup of that
//     name is replaced; the step stops when no backup can be made).
//  2. fldr of every trace is negated in the file (written beside it and renamed
//     over it only on success).
//  3. batch.sh sorts the file by fldr and tracf into <name>_Reverse.su with
//     susort; the run is awaited with the event loop running.
//  4. On success the file becomes the survey's field SU file. When the sort
//     fails the record numbers are negated back, so the file is as it was.

#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"
#include "tellurix/tools/ToolSupport.h"

#include <QObject>
#include <QString>

namespace suite { class Prompts; }

namespace tlx {

QString reversalBackupPath(const QString& path);   // <path less 3>_Origin.su
QString reversalOutputPath(const QString& path);   // <path less 3>_Reverse.su

// Negates fldr (0 - fldr, wrapping like 32-bit arithmetic) in every trace of a
// plausible SU file that holds a whole number of traces; else nothing changes.
tools::HeaderRewrite negateRecordNumbers(const QString& path);

class RecordReversal : public QObject {
    Q_OBJECT
public:
    RecordReversal(Program_State& st, Controls& c, suite::Prompts& prompts, QObject* parent = nullptr);

    void connectSignals();   // menu item "Inverse_SU"
    void setModuleFolder(const QString& f) { folders_.moduleFolder = f; }
    void setScriptFolder(const QString& f) { folders_.scriptFolder = f; }
    QString scriptPath() const;
    int batchTimeoutMs = 30 * 60 * 1000;

public slots:
    void Inverse_SU_Click();

private:
    Program_State& st_;
    Controls& c_;
    suite::Prompts& prompts_;
    tools::ToolFolders folders_;
};

} // namespace tlx
