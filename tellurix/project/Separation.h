#pragma once
// "Run Processing": separation of the field record into its component files.
//
//  1. Depth (x 100, as a float in sdepth), trace type code (duse) and the
//     trace's 1-based position in the field record (cdp) are written into every
//     trace header of the field record, in place, from the shot table.
//  2. swd.sh, written into the program folder, sorts the record by duse and
//     sdepth (susort) and cuts the sorted record into the P, S11, S12, S21 and
//     S22 files (suwind). The batch runs through the shared runner and is
//     awaited with the event loop running; every output is checked before the
//     next step. Outputs of an earlier run are removed first, so a failed run
//     never leaves old component or sum files looking new.
//  3. The S components are added in our own code into the S, S1 and S2 files.
//  4. The record screens, the layer table and the diagrams are redrawn through
//     the hooks the main window sets.
//
// While the step runs Program_State::Busy is set: the commands that change the
// same files (Run Processing, Load SU/TLX, Save, picking) refuse to start.

#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace suite {
class BatchScript;
class Prompts;
}

namespace tlx {

// ---------------------------------------------------------------------------
// Plain parts

// Trace type code of a shot-table type cell: the text in capitals compared with
// "P", "S11", "S12", "S21", "S22" (1 to 5); anything else 0 ("s12" -> 3,
// "P " -> 0, "Null" -> 0).
qint16 traceTypeCode(const QString& typeCell);

// The sdepth word of a Depth cell: its leading number ('.' as decimal point,
// 0 when the text does not start with a number) times 100, as a float
// ("12.5" -> 1250.0, "7.3m" -> 730.0, "abc" -> 0.0).
float depthWord(const QString& depthCell);

// One data row of the shot table as the separation reads it.
struct ShotRow {
    QString depth;   // column 2
    QString type;    // column 3
};

struct HeaderUpdate {
    bool ok = false;
    QString error;          // why the update failed (names the file)
    int ns = 0;             // of the field record
    int dt = 0;
    qint64 traces = 0;      // traces of the field record
    qint64 rowsWritten = 0; // traces that received a row of the table
};

// Writes sdepth, duse and cdp into every trace of the SU file at `path`, in
// place. Trace i takes rows[i-1]; a trace without a row gets duse 0 and its
// cdp, and keeps its sdepth; rows without a trace are not written. Samples and
// all other header words are left as they are. Refused (nothing written) when
// the file is not a plausible SU file.
HeaderUpdate updateFieldHeaders(const QString& path, const std::vector<ShotRow>& rows);

// The files one separation makes, all beside the field record. The base is the
// field path less its extension ".su" (any case; another extension is taken
// off likewise, a name without one is kept whole).
struct ComponentFiles {
    QString base;
    QString sorted;   // base_Sorted.su
    QString p;        // base_P.su
    QString s11, s12, s21, s22;
    QString s;        // base_S.su  (S11 + S12) - (S21 + S22)
    QString s1;       // base_S1.su  S11 + S12
    QString s2;       // base_S2.su  S21 + S22

    static ComponentFiles forField(const QString& fieldPath);
    // The batch outputs in batch order: sorted, P, S11, S12, S21, S22.
    QStringList batchOutputs() const;
    // Every file above (batch outputs and the three sums).
    QStringList all() const;
};

// The six lines of swd.sh: susort by duse and sdepth, then suwind per type.
suite::BatchScript separationScript(const QString& moduleFolder, const QString& fieldPath,
                                    const ComponentFiles& files);

// What step n (1..6) of swd.sh does, for messages: "susort (traces sorted by
// duse and sdepth into <file>)", "suwind (P traces into <file>)" ...
QString separationStepText(int step, const ComponentFiles& files);

// Checks the batch outputs in order after a run: each must exist and hold a
// whole number of traces of `ns` samples; the sorted file holds `fieldTraces`.
// Returns 0 when all are sound, else the first failing step (1..6) with the
// reason in *why.
int checkBatchOutputs(const ComponentFiles& files, int ns, qint64 fieldTraces, QString* why);

// The step of a failed run: the outputs were removed before the run and the
// shell creates a line's output when it starts the line, so the last line
// whose output exists is the one that failed (1 when none exists).
int failedBatchStep(const ComponentFiles& files);

// Sample by sample: s1 = s11 + s12, s2 = s21 + s22, s = s1 - s2, each a float.
void addSComponents(const float* s11, const float* s12, const float* s21, const float* s22,
                    std::size_t n, float* s, float* s1, float* s2);

struct SumResult {
    bool ok = false;
    bool noS11 = false;      // no S11 file or no trace in it: no sums were made
    qint64 traces = 0;       // traces in each sum file
    int ns = 0;
    QString error;
};

// Makes the S, S1 and S2 files from the S11..S22 files, trace by trace. Trace
// i of each sum starts as a copy of trace i of the S11 file; its samples are
// replaced and tracl, tracr, tracf, cdp = i, fldr = 1 (duse stays 2). A missing
// or shorter S12, S21 or S22 file counts as zeros. Without an S11 trace nothing
// is written (noS11). Each sum file is written beside its name and renamed
// only when all three are complete.
SumResult makeSums(const ComponentFiles& files);

// ---------------------------------------------------------------------------
// The controller of the "Run Processing" button.

class Separation : public QObject {
    Q_OBJECT
public:
    Separation(Program_State& state, Controls& controls, suite::Prompts& prompts,
               QObject* parent = nullptr);

    // Connects Command3 ("Run Processing").
    void connectSignals();

    // Folder of the modules written into swd.sh and folder of swd.sh itself
    // (also its working folder). Both default to the program folder.
    void setModuleFolder(const QString& folder) { moduleFolder_ = folder; }
    void setScriptFolder(const QString& folder) { scriptFolder_ = folder; }
    QString moduleFolder() const;
    QString scriptFolder() const;
    // Longest wait for swd.sh (ms); -1 waits without limit.
    void setBatchTimeout(int ms) { batchTimeoutMs_ = ms; }

    // The redraws after a successful run, in this order (the window wires them
    // to the record screens and the layer table); unset hooks do nothing.
    std::function<void(const QString&)> Display_P;
    std::function<void(const QString&)> Display_S;
    std::function<void()> affiche_grille2;
    std::function<void()> Calcul_Grid2;
    std::function<void()> display_diagram;

public slots:
    void Command3_Click();

private:
    void run();
    void setProgress(const QString& text);
    std::vector<ShotRow> shotRows() const;
    QLineEdit* box(QLineEdit* known, const char* objectName) const;
    void stopped(const QString& text);

    Program_State& st_;
    Controls& c_;
    suite::Prompts& prompts_;
    QString moduleFolder_;
    QString scriptFolder_;
    int batchTimeoutMs_ = 30 * 60 * 1000;
};

} // namespace tlx
