#pragma once
// RecordConversion: the part every record converter shares once its window
// has read its boxes. It takes the record list, a decoder (decoders/) and the
// parameters, and writes one SU trace file:
//
//   - records R > 99 become 99 with the box "Maximum 99 records" (unless the
//     format has no such cap: maximum99 = false);
//   - more records (or channel files) asked for than listed fail before
//     anything is written (failure 9);
//   - each list entry is read whole, checked against its layout by the
//     decoder (a record shorter or longer than the layout, or one whose own
//     header gives other values, fails with 62; so does a record whose
//     frame(), where the format has one, differs from the first record's)
//     and streamed trace by trace through suite::SuTraceWriter into a
//     temporary file beside the output (suite::rewriteFile); the output
//     appears only on success and replaces an old file whole, a failure leaves
//     an old output as it was;
//   - a failure names its number (rec::failure: 53 missing file, 62 file
//     shorter than its layout, 6 a value that does not fit, 75 output not
//     writable ...) and a line naming the file and the two sizes or values;
//   - text items that were no number read 0 and are counted: endText() adds
//     how many to the window's end message.
//
//   conv::RecordJob job;
//   job.decoder = &decoder; job.entries = listEntries(List1); job.records = R;
//   job.params = params; job.output = Text2->text();
//   const conv::ConversionOutcome out = conv::runRecordConversion(job, hub.prompts());
//   if (!out.ok) prompts.message(kApplicationTitle, failureText(out, lb));
//   else prompts.message(kApplicationTitle, endText("OK, Conversion done", out, lb));

#include "conversion/recorders/decoders/RecordDecoder.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace suite {
class Prompts;
}

namespace conv {

// Where a conversion is, reported before each list entry is read.
struct ConversionProgress {
    qint64 entry = 0;      // the entry being read, from 1
    qint64 entries = 0;    // entries to read in all
    qint32 record = 0;     // its record, from 1
    qint32 channel = 0;    // its channel (entries per channel), else 1
    QString path;
};

struct RecordJob {
    const rec::RecordDecoder* decoder = nullptr;
    QStringList entries;        // the record list, in order
    qint32 records = 0;         // R as the window read it
    bool maximum99 = true;      // R > 99: 99 records and "Maximum 99 records"
    rec::DecodeParams params;
    QString output;
    std::function<void(const ConversionProgress&)> progress;
};

struct ConversionOutcome {
    bool ok = false;
    int number = 0;            // the failure's number
    QString detail;            // the failure's line: the file and what disagreed
    qint32 records = 0;        // records converted (after the cap)
    qint64 traces = 0;
    qint64 nonNumbers = 0;     // text items read as 0
};

// Runs the job (see above); `prompts` shows only "Maximum 99 records".
ConversionOutcome runRecordConversion(const RecordJob& job, suite::Prompts& prompts);

// "File conversion error N° " + the number with its leading blank
// ("File conversion error N°  62") + `suffix`, a line break and the detail.
QString failureText(int number, const QString& detail, const QString& lineBreak,
                    const QString& suffix = QString());
inline QString failureText(const ConversionOutcome& out, const QString& lineBreak,
                           const QString& suffix = QString())
{
    return failureText(out.number, out.detail, lineBreak, suffix);
}

// The window's end message, with a line "N values were no number and read 0"
// when text items were not numbers.
QString endText(const QString& text, const ConversionOutcome& out, const QString& lineBreak);

// The failure for a value typed into a box that does not fit its word:
// number 6, "<label>: <value> does not fit (<min> to <max>)".
ConversionOutcome boxFailure(const QString& label, double value, qint64 min, qint64 max);

} // namespace conv
