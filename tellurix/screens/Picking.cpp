/*
 * Turns a press on a record screen into a first-break pick and stores it, and flips the sign of
 * one trace's samples. pickHundredths gives the time in hundredths of a ms, and firstBreakWordFor
 * turns that into the tenths word for each screen. writeFirstBreak writes the word into the
 * displayed component file and then into the field-record trace named by the cdp found in
 * cdpSource. The name helpers derive a survey's S11 and summed S file names from the field
 * record's path, so callers can choose the cdpSource. Each write is preceded by a read-only check
 * and a trace-count check, and each failure becomes one user text in PickOutcome::problems.
 */
#include "tellurix/screens/Picking.h"

#include "common/FileHelpers.h"
#include "common/SuFile.h"
#include "tellurix/ProgramState.h"

#include <QFileInfo>

#include <cmath>

namespace tlx {

qint64 pickHundredths(double y, int dtMicro, double shiftMs)
{
    // Sample index times dt in ms, plus the shift: y 24.74 at dt 500 µs with no shift gives 12.37
    // ms.
    const double t = y * dtMicro / 1000.0 + shiftMs;
    // 12.37 is held as 12.36999..., whose hundredfold must still be 1237.
    return static_cast<qint64>(std::floor(100.0 * t + 1e-6));
}

qint64 firstBreakWordFor(PickScreen screen, qint64 hundredths)
{
    // Tenths from hundredths in whole numbers: no binary fractions involved.
    qint64 q = hundredths / 10;
    // C++ division truncates toward zero, so -1237 gives q -123 and r -7; the correction below
    // turns them into the floor pair q -124, r 3.
    qint64 r = hundredths % 10;
    if (r < 0) {
        r += 10;
        --q;
    }
    // P takes the floor: 1237 gives 123 and -1237 gives -124.
    if (screen == PickScreen::P)
        return q;
    // S rounds to the nearest tenth, a half going to the even one: 1225 gives 122, 1235 gives 124
    // and 1237 gives 124.
    if (r > 5 || (r == 5 && (q % 2) != 0))
        return q + 1;
    return q;
}

QString surveyBase(const QString& rawSuFile)
{
    // A path of three characters or fewer gives an empty base, which s11FileOf and isSummedSFile
    // treat as no base: "rec.su" gives "rec", ".su" gives an empty string.
    return rawSuFile.size() > 3 ? rawSuFile.left(rawSuFile.size() - 3) : QString();
}

QString s11FileOf(const QString& rawSuFile)
{
    const QString base = surveyBase(rawSuFile);
    // "/d/rec.su" gives "/d/rec_S11.su"; an empty base yields an empty name rather than a bare
    // suffix.
    return base.isEmpty() ? QString() : base + QStringLiteral("_S11.su");
}

bool sameFile(const QString& a, const QString& b)
{
    return suite::sameFile(a, b);
}

bool isSummedSFile(const QString& path, const Program_State& state)
{
    if (path.isEmpty())
        return false;
    // The state's S1 and S2 paths count whatever their names are.
    if (sameFile(path, state.S1_SU_File) || sameFile(path, state.S2_SU_File))
        return true;
    QStringList bases{surveyBase(state.Raw_SU_File)};
    const QString name = QFileInfo(state.Raw_SU_File).fileName();
    // dot > 0 leaves a name such as ".hidden" with only the three-character base; for "rec.sgy"
    // the second base strips ".sgy", and for "rec.su" both bases are equal and each is tried.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        bases << state.Raw_SU_File.left(state.Raw_SU_File.size() - (name.size() - dot));
    for (const QString& base : bases) {
        if (base.isEmpty())
            continue;
        for (const char* suffix : {"_S.su", "_S1.su", "_S2.su"})
            if (sameFile(path, base + QLatin1String(suffix)))
                return true;
    }
    return false;
}

QString s11FileForSummed(const QString& summedPath, const QString& rawSuFile)
{
    // The ending is matched ignoring case: "/d/rec_S1.su" gives "/d/rec_S11.su". A path with none
    // of the endings falls back to the field record's S11 name.
    for (const char* suffix : {"_S.su", "_S1.su", "_S2.su"}) {
        const QLatin1String end(suffix);
        if (summedPath.endsWith(end, Qt::CaseInsensitive))
            return summedPath.left(summedPath.size() - end.size()) + QStringLiteral("_S11.su");
    }
    return s11FileOf(rawSuFile);
}

bool isReadOnlyFile(const QString& path)
{
    // Read-only is a property of the file (no write permission for anyone),
    // as well as a right of this user: root may write any file, yet a file
    // marked read-only stays untouched.
    const QFileInfo fi(path);
    // A missing file is not read-only, so callers go on to the open, which reports its own error.
    if (!fi.exists())
        return false;
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !fi.isWritable() || (fi.permissions() & writeBits) == 0;
}

PickOutcome writeFirstBreak(const PickRequest& req)
{
    PickOutcome out;
    suite::SuFile comp;
    // isFile also rejects a directory at that path.
    if (!QFileInfo(req.componentFile).isFile()) {
        out.problems << QStringLiteral("The first break could not be written: %1 does not exist.")
                            .arg(req.componentFile);
        return out;
    }
    {
        // The trace must exist in the displayed file before anything is written.
        suite::SuFile probe;
        // If the probe cannot open the file, traceInFile stays false and the function returns
        // below with no problem text, just as for a trace out of range.
        if (probe.open(req.componentFile, suite::SuFile::ReadOnly)) {
            // ns >= 1 keeps a file of zero-sample traces from counting as holding any trace.
            out.traceInFile = probe.ns() >= 1 && req.trace >= 1 && req.trace <= probe.traceCount();
            // A file cut since it was drawn (or damaged) is not written into.
            if (out.traceInFile && probe.fileSize() % probe.traceLength() != 0) {
                out.problems << QStringLiteral("The first break was not written: %1 does not hold a whole "
                                               "number of traces (%2 bytes, traces of %3 bytes); it has been "
                                               "cut or changed since it was drawn.")
                                    .arg(req.componentFile)
                                    .arg(probe.fileSize())
                                    .arg(probe.traceLength());
                return out;
            }
        }
        if (!out.traceInFile)
            return out;
    }
    // Checked after the trace, so a press outside the file stays silent even on a read-only file.
    if (isReadOnlyFile(req.componentFile)) {
        out.problems << QStringLiteral("The first break could not be written: %1 is read-only.")
                            .arg(req.componentFile);
        return out;
    }
    // The header word is written only after open and plausible both pass; the error text comes
    // from comp, whichever step failed.
    if (!comp.open(req.componentFile, suite::SuFile::ReadWrite) || !comp.plausible()
        || !comp.writeInt16(req.trace, suite::su::FirstBreak, req.word)) {
        out.problems << QStringLiteral("The first break of trace %1 could not be written into %2 (%3).")
                            .arg(req.trace)
                            .arg(req.componentFile, comp.errorString());
        return out;
    }
    out.componentWritten = true;

    // Which field-record trace the pick belongs to.
    if (req.fieldFile.isEmpty())
        return out;
    // The field-record trace number is the cdp header word at the same trace.
    std::optional<qint32> cdp;
    // When the source is the component file, the cdp is read through the handle that just wrote
    // it, so that file is not opened a second time.
    if (sameFile(req.cdpSource, req.componentFile)) {
        cdp = comp.readInt32(req.trace, suite::su::Cdp);
    } else {
        suite::SuFile src;
        // trace >= 1 was already checked against the component file, so only the source's upper
        // bound is checked here.
        if (src.open(req.cdpSource, suite::SuFile::ReadOnly) && src.ns() >= 1
            && req.trace <= src.traceCount())
            cdp = src.readInt32(req.trace, suite::su::Cdp);
        if (!cdp) {
            out.problems << QStringLiteral(
                                "The first break was written into %1, but not into the field record: "
                                "%2 is missing or holds no trace %3 to name the field-record trace.")
                                .arg(req.componentFile, req.cdpSource)
                                .arg(req.trace);
            return out;
        }
    }
    // The component file is closed only after its cdp may have been read through it.
    comp.close();
    // Reached when comp gave no cdp: the component write stands and no problem is reported.
    if (!cdp)
        return out;

    suite::SuFile field;
    if (isReadOnlyFile(req.fieldFile)) {
        out.problems << QStringLiteral("The first break was written into %1, but not into the field record: "
                                       "%2 is read-only.")
                            .arg(req.componentFile, req.fieldFile);
        return out;
    }
    if (!field.open(req.fieldFile, suite::SuFile::ReadWrite) || !field.plausible()) {
        out.problems << QStringLiteral("The first break was written into %1, but not into the field record %2 (%3).")
                            .arg(req.componentFile, req.fieldFile, field.errorString());
        return out;
    }
    // Recorded as soon as the field record is open, so it is set even when the cdp below is out of
    // range.
    out.fieldNs = field.ns();
    // A cdp of 0 or below, or past the last trace, names no trace: with 120 traces, cdp 121 is
    // reported.
    if (*cdp < 1 || *cdp > field.traceCount()) {
        out.problems << QStringLiteral("The first break was written into %1, but not into the field record: "
                                       "its trace %2 is not in %3 (%4 traces).")
                            .arg(req.componentFile)
                            .arg(*cdp)
                            .arg(req.fieldFile)
                            .arg(field.traceCount());
        return out;
    }
    if (!field.writeInt16(*cdp, suite::su::FirstBreak, req.word)) {
        out.problems << QStringLiteral("The first break was written into %1, but not into the field record (%2).")
                            .arg(req.componentFile, field.errorString());
        return out;
    }
    out.fieldWritten = true;
    out.fieldTrace = *cdp;
    return out;
}

InversionResult invertTracePolarity(const QString& path, qint64 trace, QString* error)
{
    // Read-only is reported before any open, so such a file is never opened.
    if (isReadOnlyFile(path))
        return InversionResult::ReadOnly;
    suite::SuFile f;
    // Opened read-only first to check the trace, so a trace outside the file gives NoTrace without
    // a writable open.
    if (!f.open(path, suite::SuFile::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return InversionResult::Failed;
    }
    if (f.ns() < 1 || trace < 1 || trace > f.traceCount())
        return InversionResult::NoTrace;
    f.close();
    if (!f.open(path, suite::SuFile::ReadWrite) || !f.plausible()) {
        if (error)
            *error = f.errorString();
        return InversionResult::Failed;
    }
    std::vector<float> s;
    if (!f.readSamples(trace, s)) {
        if (error)
            *error = f.errorString();
        return InversionResult::Failed;
    }
    // Multiplying by -1 turns 0.0 into -0.0 and leaves NaN as NaN.
    for (float& v : s)
        v = -1.0f * v;
    // The whole trace is written back at the same position; only its samples change.
    if (!f.writeSamples(trace, s)) {
        if (error)
            *error = f.errorString();
        return InversionResult::Failed;
    }
    return InversionResult::Done;
}

} // namespace tlx
