/*
 * Separates a field record into component files and S sums, using the shared Program_State as the
 * place where file names, sampling values and the Busy flag live. A click on Command3 is refused
 * while Busy is set; otherwise a BusyGuard holds Busy for the whole of run(). run() reads the shot
 * table, writes depth, type and position into the field record's headers (updateFieldHeaders),
 * writes and runs swd.sh (separationScript), then checks its outputs (checkBatchOutputs, or
 * failedBatchStep when the batch itself failed). It then adds the S components (makeSums) and
 * calls the redraw hooks. Each stop shows a message and ends the run at that point.
 */
#include "tellurix/project/Separation.h"

#include "common/BatchRunner.h"
#include "common/BatchScript.h"
#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/ReplacementFile.h"
#include "common/SuFile.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace tlx {

using suite::Icon;

namespace {

// The order matters: type k+1 is both the duse code and the index into batchOutputs(), whose index
// 0 is the sorted file.
constexpr int kTypeCount = 5;                     // P, S11, S12, S21, S22
const char* const kTypeNames[kTypeCount] = {"P", "S11", "S12", "S21", "S22"};

// -1 for a path that is not a regular file, so callers can tell a missing output (< 0) from an
// empty one (0).
qint64 fileSize(const QString& path) {
    const QFileInfo fi(path);
    return fi.isFile() ? fi.size() : -1;
}

} // namespace

// ---------------------------------------------------------------------------
// Plain parts

qint16 traceTypeCode(const QString& typeCell) {
    // Only the letter case is changed; blanks are not trimmed, so "P " matches nothing and gives
    // 0.
    const QString t = typeCell.toUpper();
    for (int k = 0; k < kTypeCount; ++k)
        if (t == QLatin1String(kTypeNames[k]))
            return static_cast<qint16>(k + 1);
    return 0;
}

float depthWord(const QString& depthCell) {
    // The product is formed as a double and only then narrowed to float.
    return static_cast<float>(suite::readNumber(depthCell) * 100.0);
}

HeaderUpdate updateFieldHeaders(const QString& path, const std::vector<ShotRow>& rows) {
    HeaderUpdate r;
    suite::SuFile f;
    // Plausibility is checked before any write, so a refused file is left untouched.
    if (!f.open(path, suite::SuFile::ReadWrite) || !f.plausible()) {
        r.error = f.errorString();
        return r;
    }
    r.ns = f.ns();
    r.dt = f.dt();
    r.traces = f.traceCount();
    // A file with a cut last trace is refused here, before any header is rewritten.
    if (f.fileSize() != r.traces * f.traceLength()) {
        r.error = QStringLiteral("%1 does not hold a whole number of traces: %2 bytes, "
                                 "traces of %3 bytes (%4 samples).")
                      .arg(path)
                      .arg(f.fileSize())
                      .arg(f.traceLength())
                      .arg(r.ns);
        return r;
    }
    // Traces are numbered from 1. With 3 traces and 2 rows, trace 3 takes the row-less branch;
    // extra rows are never read because the loop is bounded by the trace count.
    for (qint64 i = 1; i <= r.traces; ++i) {
        const bool hasRow = i <= static_cast<qint64>(rows.size());
        bool ok = true;
        if (hasRow) {
            const ShotRow& row = rows[static_cast<std::size_t>(i - 1)];
            ok = f.writeFloat(i, suite::su::Sdepth, depthWord(row.depth)) &&
                 f.writeInt16(i, suite::su::Duse, traceTypeCode(row.type));
            // Counts only the traces whose sdepth and duse writes both succeeded.
            if (ok) ++r.rowsWritten;
        } else {
            ok = f.writeInt16(i, suite::su::Duse, 0);
        }
        // cdp is written for every trace, with a row or without; the && skips it once an earlier
        // write has failed.
        ok = ok && f.writeInt32(i, suite::su::Cdp, static_cast<qint32>(i));
        // Stops at the first failing write; traces before it keep their new headers.
        if (!ok) {
            r.error = f.errorString();
            return r;
        }
    }
    f.close();
    r.ok = true;
    return r;
}

ComponentFiles ComponentFiles::forField(const QString& fieldPath) {
    ComponentFiles c;
    const QString name = QFileInfo(fieldPath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the file-name part is searched for a dot, so dots in folder names never count. dot > 0
    // keeps names such as ".su" whole. Example: "/d/rec.su" has the name "rec.su" with its dot at
    // 3, so 3 characters come off and the base is "/d/rec".
    c.base = dot > 0 ? fieldPath.left(fieldPath.size() - (name.size() - dot)) : fieldPath;
    c.sorted = c.base + QStringLiteral("_Sorted.su");
    c.p = c.base + QStringLiteral("_P.su");
    c.s11 = c.base + QStringLiteral("_S11.su");
    c.s12 = c.base + QStringLiteral("_S12.su");
    c.s21 = c.base + QStringLiteral("_S21.su");
    c.s22 = c.base + QStringLiteral("_S22.su");
    c.s = c.base + QStringLiteral("_S.su");
    c.s1 = c.base + QStringLiteral("_S1.su");
    c.s2 = c.base + QStringLiteral("_S2.su");
    return c;
}

// The order is tied to the type codes: outs[code] is the file for kTypeNames[code-1].
QStringList ComponentFiles::batchOutputs() const {
    return {sorted, p, s11, s12, s21, s22};
}

QStringList ComponentFiles::all() const {
    return batchOutputs() + QStringList{s, s1, s2};
}

suite::BatchScript separationScript(const QString& moduleFolder, const QString& fieldPath,
                                    const ComponentFiles& files) {
    suite::BatchScript script(moduleFolder);
    script.module(suite::ModuleCall(QStringLiteral("susort"))
                      .input(fieldPath)
                      .output(files.sorted)
                      .arg(QStringLiteral("duse"))
                      .arg(QStringLiteral("sdepth")));
    const QStringList outs = files.batchOutputs();
    // Each suwind keeps only the traces whose duse equals its code, so type 0 traces land in no
    // component file.
    for (int code = 1; code <= kTypeCount; ++code)
        script.module(suite::ModuleCall(QStringLiteral("suwind"))
                          .input(files.sorted)
                          .output(outs[code])
                          .param(QStringLiteral("key"), QStringLiteral("duse"))
                          .param(QStringLiteral("min"), code)
                          .param(QStringLiteral("max"), code));
    return script;
}

// Step 1 is susort; steps 2 to 6 map to kTypeNames[step-2] and outs[step-1]. For example, step 3
// names "S11" and files.s11. Any other step gives empty text.
QString separationStepText(int step, const ComponentFiles& files) {
    const QStringList outs = files.batchOutputs();
    if (step == 1)
        return QStringLiteral("susort (the field record sorted by duse and sdepth into %1)")
            .arg(files.sorted);
    if (step >= 2 && step <= 6)
        return QStringLiteral("suwind (the %1 traces into %2)")
            .arg(QLatin1String(kTypeNames[step - 2]), outs[step - 1]);
    return QString();
}

int checkBatchOutputs(const ComponentFiles& files, int ns, qint64 fieldTraces, QString* why) {
    const QStringList outs = files.batchOutputs();
    const qint64 length = suite::suTraceLength(ns);
    for (int k = 0; k < outs.size(); ++k) {
        // k == 0 is the sorted file. It alone must match the field trace count; a component may
        // hold any number of traces, 0 included.
        const qint64 size = fileSize(outs[k]);
        QString problem;
        if (size < 0) {
            problem = QStringLiteral("%1 has not been written.").arg(outs[k]);
        } else if (size % length != 0) {
            problem = QStringLiteral("%1 does not hold a whole number of traces (%2 bytes, "
                                     "traces of %3 bytes).")
                          .arg(outs[k])
                          .arg(size)
                          .arg(length);
        } else if (k == 0 && size / length != fieldTraces) {
            problem = QStringLiteral("%1 holds %2 traces, the field record %3.")
                          .arg(outs[k])
                          .arg(size / length)
                          .arg(fieldTraces);
        } else if (size > 0) {
            QString error;
            const auto sampling = suite::readSuSampling(outs[k], &error);
            if (!sampling)
                problem = error;
            else if (sampling->ns != ns)
                problem = QStringLiteral("%1 holds traces of %2 samples, the field record of %3.")
                              .arg(outs[k])
                              .arg(sampling->ns)
                              .arg(ns);
        }
        if (!problem.isEmpty()) {
            if (why) *why = problem;
            // k+1 is the step number that separationStepText describes.
            return k + 1;
        }
    }
    return 0;
}

int failedBatchStep(const ComponentFiles& files) {
    const QStringList outs = files.batchOutputs();
    // The scan goes from the last output back. If the sorted, P and S11 files exist, 3 is
    // returned, the S11 line.
    for (int k = static_cast<int>(outs.size()); k >= 1; --k)
        if (QFileInfo::exists(outs[k - 1]))
            return k;
    return 1;
}

void addSComponents(const float* s11, const float* s12, const float* s21, const float* s22,
                    std::size_t n, float* s, float* s1, float* s2) {
    // Example: s11 1, s12 2, s21 0.5, s22 0.5 give s1 3, s2 1 and s 2.
    for (std::size_t j = 0; j < n; ++j) {
        const float a = s11[j] + s12[j];
        const float b = s21[j] + s22[j];
        s1[j] = a;
        s2[j] = b;
        s[j] = a - b;
    }
}

SumResult makeSums(const ComponentFiles& files) {
    SumResult r;
    const qint64 s11Size = fileSize(files.s11);
    // A missing (-1) or empty (0) S11 counts as success with noS11 set; no sum file is opened or
    // written.
    if (s11Size <= 0) {
        r.ok = true;
        r.noS11 = true;
        return r;
    }
    suite::SuFile s11;
    if (!s11.open(files.s11) || !s11.plausible()) {
        r.error = s11.errorString();
        return r;
    }
    r.ns = s11.ns();
    r.traces = s11.traceCount();
    // A cut S11 is refused, because its trace count drives the loop below.
    if (s11.fileSize() != r.traces * s11.traceLength()) {
        r.error = QStringLiteral("%1 does not hold a whole number of traces.").arg(files.s11);
        return r;
    }

    // The other components: missing, empty or shorter files count as zeros.
    const std::array<QString, 3> otherPaths{files.s12, files.s21, files.s22};
    std::array<suite::SuFile, 3> others;
    std::array<qint64, 3> otherTraces{0, 0, 0};
    for (std::size_t k = 0; k < others.size(); ++k) {
        // A missing or empty file is skipped; its otherTraces stays 0, so every trace of it is
        // taken as zeros.
        if (fileSize(otherPaths[k]) <= 0) continue;
        if (!others[k].open(otherPaths[k]) || !others[k].plausible()) {
            r.error = others[k].errorString();
            return r;
        }
        // Samples are added index by index over S11's ns, so a different ns is refused rather than
        // added.
        if (others[k].ns() != r.ns) {
            r.error = QStringLiteral("%1 holds traces of %2 samples, %3 of %4.")
                          .arg(otherPaths[k])
                          .arg(others[k].ns())
                          .arg(files.s11)
                          .arg(r.ns);
            return r;
        }
        otherTraces[k] = others[k].traceCount();
    }

    const std::array<QString, 3> outPaths{files.s, files.s1, files.s2};
    std::array<std::unique_ptr<suite::ReplacementFile>, 3> outs;
    std::array<std::unique_ptr<suite::SuTraceWriter>, 3> writers;
    // Discards every replacement file opened so far, so the sum names themselves are never
    // touched. Slots not yet created are null and are skipped.
    auto abandon = [&](const QString& why) {
        for (auto& o : outs)
            if (o) o->discard();
        r.error = why;
        return r;
    };
    for (std::size_t k = 0; k < outs.size(); ++k) {
        // Each sum is written through a ReplacementFile and reaches its name only at commit, after
        // all traces are written.
        outs[k] = std::make_unique<suite::ReplacementFile>(outPaths[k], suite::ReplacementFile::Sync::ToDisk);
        QString why;
        if (!outs[k]->open(&why))
            return abandon(why);
        writers[k] = std::make_unique<suite::SuTraceWriter>(outs[k]->device(), outPaths[k]);
    }

    const std::size_t n = static_cast<std::size_t>(r.ns);
    // zeros stands in for the samples of a component that has fewer traces than S11.
    std::vector<float> a, zeros(n, 0.0f);
    std::array<std::vector<float>, 3> in;
    std::array<std::vector<float>, 3> sum{std::vector<float>(n), std::vector<float>(n),
                                          std::vector<float>(n)};
    for (qint64 i = 1; i <= r.traces; ++i) {
        // The header comes from S11's trace i. Only the numbering words below are overwritten;
        // words such as duse stay as in S11.
        std::optional<QByteArray> header = s11.readHeader(i);
        if (!header || !s11.readSamples(i, a)) return abandon(s11.errorString());
        const float* parts[3];
        for (std::size_t k = 0; k < others.size(); ++k) {
            // If S12 holds 3 traces and S11 holds 5, traces 4 and 5 add zeros for S12. Traces
            // beyond S11's count are never read.
            if (i <= otherTraces[k]) {
                if (!others[k].readSamples(i, in[k])) return abandon(others[k].errorString());
                parts[k] = in[k].data();
            } else {
                parts[k] = zeros.data();
            }
        }
        addSComponents(a.data(), parts[0], parts[1], parts[2], n, sum[0].data(), sum[1].data(),
                       sum[2].data());
        const qint32 pos = static_cast<qint32>(i);
        suite::putInt32LE(*header, suite::su::Tracl, pos);
        suite::putInt32LE(*header, suite::su::Tracr, pos);
        suite::putInt32LE(*header, suite::su::Cdp, pos);
        suite::putInt32LE(*header, suite::su::Tracf, pos);
        suite::putInt32LE(*header, suite::su::Fldr, 1);
        // All three sums get the same header, so their trace i carries the same numbers.
        for (std::size_t k = 0; k < writers.size(); ++k)
            if (!writers[k]->write(*header, sum[k])) return abandon(writers[k]->errorString());
    }
    // Commits go in order. If the k-th commit fails, the later files are discarded and the earlier
    // committed ones are removed, unless isStream reports a stream, so a partial set of sums is
    // not left under the final names.
    for (std::size_t k = 0; k < outs.size(); ++k) {
        QString why;
        if (!outs[k]->commit(&why)) {
            for (std::size_t m = k + 1; m < outs.size(); ++m) outs[m]->discard();
            for (std::size_t m = 0; m < k; ++m)
                if (!outs[m]->isStream()) QFile::remove(outs[m]->destination());
            r.error = why;
            return r;
        }
    }
    r.ok = true;
    return r;
}

// ---------------------------------------------------------------------------
// Controller

namespace {

// Busy flag and hourglass for the length of one run.
class BusyGuard {
public:
    // The wait cursor is set only when a QApplication exists, and cursor_ records this so the
    // destructor restores it exactly once.
    explicit BusyGuard(Program_State& st) : st_(st) {
        st_.Busy = true;
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            cursor_ = true;
        }
    }
    // Runs on every return from run(), so Busy is cleared however the run ends.
    ~BusyGuard() {
        if (cursor_) QApplication::restoreOverrideCursor();
        st_.Busy = false;
    }
    // Not copyable, so Busy is cleared and the cursor restored only once.
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    Program_State& st_;
    bool cursor_ = false;
};

} // namespace

Separation::Separation(Program_State& state, Controls& controls, suite::Prompts& prompts,
                       QObject* parent)
    : QObject(parent), st_(state), c_(controls), prompts_(prompts) {}

void Separation::connectSignals() {
    if (c_.Command3)
        connect(c_.Command3, &QPushButton::clicked, this, &Separation::Command3_Click);
}

QString Separation::moduleFolder() const {
    // isNull, not isEmpty: a folder set to an empty, non-null string is kept as it stands, while
    // an empty script folder falls back to the program folder.
    return moduleFolder_.isNull() ? suite::programFolder() : moduleFolder_;
}

QString Separation::scriptFolder() const {
    return scriptFolder_.isEmpty() ? suite::programFolder() : scriptFolder_;
}

QLineEdit* Separation::box(QLineEdit* known, const char* objectName) const {
    return c_.find(objectName, known);
}

void Separation::setProgress(const QString& text) {
    // Without Text5, progress text is dropped.
    if (!c_.Text5) return;
    c_.Text5->setVisible(true);
    c_.Text5->setPlainText(text);
}

void Separation::stopped(const QString& text) {
    setProgress(QStringLiteral("Processing stopped"));
    prompts_.message(st_.Program_Title, text, Icon::Critical);
}

std::vector<ShotRow> Separation::shotRows() const {
    std::vector<ShotRow> rows;
    if (!c_.grid) return rows;
    // A cell with no item reads as empty text.
    auto cell = [&](int row, int col) {
        const QTableWidgetItem* item = c_.grid->item(row, col);
        return item ? item->text() : QString();
    };
    // Row 0 is skipped as the heading row; columns 2 and 3 give depth and type. A grid of 4 rows
    // gives 3 ShotRows.
    for (int i = 1; i < c_.grid->rowCount(); ++i)
        rows.push_back({cell(i, 2), cell(i, 3)});
    return rows;
}

void Separation::Command3_Click() {
    // Refuses a second start, for example a click handled by the event loop while the batch is
    // being awaited.
    if (st_.Busy) {
        prompts_.message(st_.Program_Title,
                         QStringLiteral("A step that rewrites the survey files is still running; "
                                        "run the processing when it has ended."),
                         Icon::Information);
        return;
    }
    BusyGuard guard(st_);
    run();
}

void Separation::run() {
    const QString& LB = st_.Line_Break;
    // 1. Preparation. The path is taken as it is: the script quotes it.
    setProgress(QStringLiteral("Processing start"));
    // With no Text4 the path is empty and fails the check below.
    st_.Raw_SU_File = c_.Text4 ? c_.Text4->text() : QString();

    // 2. Check.
    if (suite::FileExists(st_.Raw_SU_File) == 0 || st_.Raw_SU_File.size() < 4) {
        prompts_.message(st_.Program_Title, st_.Raw_SU_File + QStringLiteral(" does not exists !"),
                         Icon::Critical);
        return;
    }
    // The batch runs in the program folder: a relative path is made absolute.
    const QString field = QFileInfo(st_.Raw_SU_File).absoluteFilePath();
    st_.Raw_SU_File = field;
    QString why;
    const std::optional<suite::SuSampling> sampling = suite::readSuSampling(field, &why);
    // Refuses zero samples, a non-positive dt or no traces before any header is touched.
    if (!sampling || sampling->ns < 1 || sampling->dt <= 0 || sampling->traceCount < 1) {
        stopped(field + QStringLiteral(" is not a readable SU file.") +
                (why.isEmpty() ? QString() : LB + why));
        return;
    }

    // The shot table should hold one row per trace.
    const std::vector<ShotRow> rows = shotRows();
    // A count mismatch only warns; the user may go on, and updateFieldHeaders handles the extra
    // traces or rows.
    if (static_cast<qint64>(rows.size()) != sampling->traceCount) {
        const QString text =
            QStringLiteral("The shot table holds %1 rows, but the field record %2 holds %3 traces.")
                .arg(rows.size())
                .arg(field)
                .arg(sampling->traceCount) +
            LB +
            QStringLiteral("Rows without a trace are not written; traces without a row get the "
                           "type 0 and go into no component file.") +
            LB + QStringLiteral("Go on with the processing?");
        if (!prompts_.yes(st_.Program_Title, text, Icon::Warning)) {
            setProgress(QStringLiteral("Processing stopped"));
            return;
        }
    }

    // Depths typed or loaded as words (or with a decimal comma) would be
    // written as the number they begin with, 0 for a word.
    QStringList notNumbers;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QString t = rows[i].depth.trimmed();
        bool isNumber = false;
        const double v = t.toDouble(&isNumber);
        if (!t.isEmpty() && !(isNumber && std::isfinite(v)))
            notNumbers << QStringLiteral("row %1: \"%2\"").arg(i + 1).arg(rows[i].depth);
    }
    if (!notNumbers.isEmpty()) {
        // At most 5 entries are shown: 7 bad depths show 5 and " and 2 more".
        const qsizetype shown = std::min<qsizetype>(notNumbers.size(), 5);
        const QString text =
            QStringLiteral("These depths of the shot table are not numbers: ") +
            notNumbers.mid(0, shown).join(QStringLiteral(", ")) +
            (notNumbers.size() > shown ? QStringLiteral(" and %1 more").arg(notNumbers.size() - shown)
                                       : QString()) +
            QStringLiteral(".") + LB +
            QStringLiteral("Each would be written as the number it begins with (0 when there is none).") +
            LB + QStringLiteral("Go on with the processing?");
        if (!prompts_.yes(st_.Program_Title, text, Icon::Warning)) {
            setProgress(QStringLiteral("Processing stopped"));
            return;
        }
    }

    // 3. Names.
    const ComponentFiles files = ComponentFiles::forField(field);
    st_.P_SU_File = files.p;
    st_.S_SU_File = files.s;
    st_.S1_SU_File = files.s1;
    st_.S2_SU_File = files.s2;
    st_.Sorted_SU_File = files.sorted;
    st_.Processed_Flag = 1;

    // 4. Header update.
    const HeaderUpdate header = updateFieldHeaders(field, rows);
    if (!header.ok) {
        stopped(QStringLiteral("The headers of %1 could not be updated.").arg(field) + LB +
                header.error);
        return;
    }
    // SU_ns and SU_dt are narrowed to 16 bits; SU_ns_Long keeps the full ns.
    st_.SU_ns = static_cast<int16_t>(header.ns);
    st_.SU_ns_Long = header.ns;
    st_.SU_dt = static_cast<int16_t>(header.dt);
    st_.SU_ntr = static_cast<int32_t>(header.traces);
    st_.SU_Trace_Pos = suite::suTraceOffset(header.traces, header.ns);
    setProgress(QStringLiteral(
        "1/3 Header traces have been updated with depth and trace type (P,S11,S12,S21,S22)"));

    // Outputs of an earlier run go first, so that nothing old looks new.
    for (const QString& path : files.all()) {
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            stopped(QStringLiteral("%1 of an earlier run could not be removed; the processing "
                                   "has stopped.")
                        .arg(path));
            return;
        }
    }

    // 5.-6. The batch, awaited with the event loop running.
    const QString scriptPath = scriptFolder() + QStringLiteral("/swd.sh");
    const suite::BatchScript script = separationScript(moduleFolder(), field, files);
    QString error;
    if (!script.write(scriptPath, &error)) {
        setProgress(QStringLiteral("Processing stopped"));
        prompts_.message(QStringLiteral("Tellurix 5"),
                         QStringLiteral("Unable to launch SUWINS") + LB + scriptPath + QStringLiteral(": ") +
                             error);
        return;
    }
    suite::BatchRunner runner;
    // batchTimeoutMs_ caps the wait; -1 waits without limit.
    const suite::BatchResult result = runner.runAndWait(scriptPath, scriptFolder(), batchTimeoutMs_);
    if (!result.started) {
        setProgress(QStringLiteral("Processing stopped"));
        prompts_.message(QStringLiteral("Tellurix 5"),
                         QStringLiteral("Unable to launch SUWINS") + LB + result.describe());
        return;
    }
    int step = 0;
    QString detail;
    // A failed batch is placed by the last output it created; a successful one is still checked
    // file by file.
    if (!result.ok()) {
        step = failedBatchStep(files);
        detail = result.describe();
    } else {
        step = checkBatchOutputs(files, header.ns, header.traces, &detail);
    }
    if (step != 0) {
        // Nothing half made is left behind.
        for (const QString& path : files.all())
            QFile::remove(path);
        stopped(QStringLiteral("The processing has stopped: step %1 of %2 failed: %3.")
                    .arg(step)
                    .arg(scriptPath, separationStepText(step, files)) +
                LB + detail.trimmed() + LB +
                QStringLiteral("No component file and no S sum file has been made."));
        return;
    }

    // 7. Report.
    QLineEdit* text9 = box(c_.Text9, "Text9");
    QLineEdit* text6 = box(c_.Text6, "Text6");
    if (text9) text9->setText(st_.P_SU_File);
    // Text6 still holds its earlier text here; it receives the S path only after the sums are
    // made.
    setProgress(QStringLiteral("2/3   P waves traces have been extracted in ") +
                (text9 ? text9->text() : st_.P_SU_File) + LB +
                QStringLiteral("      S waves traces have been extracted in ") +
                (text6 ? text6->text() : QString()));

    // 9. Sums.
    const SumResult sums = makeSums(files);
    if (!sums.ok) {
        stopped(QStringLiteral("S11+S12 and S21+S22 could not be added.") + LB + sums.error);
        return;
    }
    // A record without S11 traces is reported but is not an error: the P file is still shown and
    // the redraws still run.
    if (sums.noS11) {
        const QString text = QStringLiteral("No S11 traces in %1: S11+S12 and S21+S22 have not "
                                            "been added and no S sum file has been made.")
                                 .arg(files.s11);
        setProgress(text);
        prompts_.message(st_.Program_Title, text, Icon::Information);
    } else {
        // SU_ntr and SU_Trace_Pos now follow the sum files rather than the field record.
        st_.SU_ntr = static_cast<int32_t>(sums.traces);
        st_.SU_Trace_Pos = suite::suTraceOffset(sums.traces, header.ns);
        if (text6) text6->setText(st_.S_SU_File);
        setProgress(QStringLiteral("3/3 S11+S12 and S21+S22 have been added  ") + st_.S_SU_File);
    }

    // 11. Redraw.
    if (Display_P) Display_P(st_.P_SU_File);
    if (Display_S) Display_S(st_.S_SU_File);
    if (affiche_grille2) affiche_grille2();
    if (Calcul_Grid2) Calcul_Grid2();
    if (display_diagram) display_diagram();
    if (c_.grid2) c_.grid2->setVisible(true);
    if (c_.SSTab1) c_.SSTab1->setCurrentIndex(TabP);
    if (c_.Command14) {
        // autoFillBackground is turned on so that the red Button color of the palette is painted.
        QPalette pal = c_.Command14->palette();
        pal.setColor(QPalette::Button, QColor(255, 0, 0));
        c_.Command14->setPalette(pal);
        c_.Command14->setAutoFillBackground(true);
    }
}

} // namespace tlx
