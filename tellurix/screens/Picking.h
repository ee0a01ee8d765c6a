#pragma once
// First-break picks and polarity inversion on the files of a survey, without
// widgets: the pick time from a screen position, the header word for it, the
// write into the displayed component file and into the field record, and the
// inversion of one trace's samples.
//
// Every access goes through suite::SuFile: offsets come from each file's own
// ns, trace numbers are checked against each file's trace count before any
// read or write, and nothing ever extends or creates a file.

#include <QString>
#include <QStringList>

#include <optional>

namespace tlx {

struct Program_State;

enum class PickScreen { P, S };

// The pick time in hundredths of a millisecond for a press at screen y
// (samples): t = y * dt / 1000 + shift, cut (towards minus infinity) to
// hundredths. A binary fraction just below a decimal hundredth counts as that
// hundredth.
qint64 pickHundredths(double y, int dtMicro, double shiftMs);

// The first-break word (tenths of a ms) for a pick of `hundredths`: the P
// screen truncates (whole part towards minus infinity), the S screen rounds
// halves to even. 12.37 ms gives 123 on P and 124 on S.
qint64 firstBreakWordFor(PickScreen screen, qint64 hundredths);

// True when the word fits the signed 16-bit header word.
inline bool fitsFirstBreakWord(qint64 word) { return word >= -32768 && word <= 32767; }

// Component file names of a survey: the field record's path less its last
// three characters (".su"), followed by the suffix.
QString surveyBase(const QString& rawSuFile);
QString s11FileOf(const QString& rawSuFile);

// True when `path` is one of the survey's summed S files (_S, _S1, _S2), whose
// cdp holds their own trace position instead of a field-record index. The base
// is taken both as the field path less its last three characters and as the
// field path less its extension, the form the separation names its files by.
bool isSummedSFile(const QString& path, const Program_State& state);
// The S11 file a summed S file was built from: the summed file's own path with
// "_S11.su" in place of its "_S.su", "_S1.su" or "_S2.su" ending, so that both
// come from the same base; else s11FileOf(rawSuFile).
QString s11FileForSummed(const QString& summedPath, const QString& rawSuFile);

// True when two paths name the same file (same canonical path when both
// exist, else the same text).
bool sameFile(const QString& a, const QString& b);

struct PickRequest {
    QString componentFile;      // the displayed component file
    qint64 trace = 0;           // 1-based position in it
    qint16 word = 0;            // first-break word to write
    QString fieldFile;          // the field record; empty: no field write
    // The file whose cdp at `trace` names the field-record trace: the component
    // file itself, or the survey's S11 file for a summed S file.
    QString cdpSource;
};

struct PickOutcome {
    bool traceInFile = false;       // the trace exists in the component file
    bool componentWritten = false;
    bool fieldWritten = false;
    qint64 fieldTrace = 0;          // field-record trace written (0: none)
    int fieldNs = 0;                // ns of the field record, when it was read
    QStringList problems;           // texts for the user, one per failure
};

// Writes the word into the component file and, when the field record and the
// cdp source allow it, into the field record at the trace the cdp names.
// A trace outside the component file changes nothing and reports nothing; a
// component file that does not hold a whole number of traces is not written
// (reported in problems).
PickOutcome writeFirstBreak(const PickRequest& request);

enum class InversionResult { Done, ReadOnly, NoTrace, Failed };

// Multiplies the samples of trace `trace` of `path` by -1, in place.
InversionResult invertTracePolarity(const QString& path, qint64 trace, QString* error = nullptr);

// True when the file exists and this user may not write it.
bool isReadOnlyFile(const QString& path);

} // namespace tlx
