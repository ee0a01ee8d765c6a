#pragma once
// What the radar windows share once they have read their boxes: the companion
// files beside a data file, the keys of the EKKO and RAMAC header texts, and
// the streamed conversion of one radar profile into one SU file.
//
//   conv::ProfileJob job;
//   job.decoder = &decoder;                 // rec::Dt1Decoder, RamacDecoder, DztDecoder
//   job.params = params;                    // from the boxes, checked there
//   job.input = Text1->text(); job.output = Text2->text();
//   const conv::ConversionOutcome out = conv::runProfileConversion(job);
//
// The data file is read trace by trace (a profile may be larger than memory);
// the output is written through a temporary file beside it that replaces an
// old file only on success, so a failure leaves an old output as it was. A
// failure names the file and what disagreed (rec::failure numbers: 53 no data
// file, 62 a file shorter than its layout, 5 and 6 parameters, 75 not
// readable or writable).

#include "conversion/recorders/RecordConversion.h"
#include "conversion/recorders/decoders/RadarDecoders.h"

#include <QString>

#include <functional>
#include <optional>

namespace conv {

class Hub;

// The companion of a data file: the path less the last three characters of
// its file name, followed by `ending` ("HD", "rad", "DZT"), when that file
// exists; else a file of the same folder whose name is that one in another
// letter case; else an empty text.
QString companionFile(const QString& dataPath, const QString& ending);

// A header file's text (UTF-8, else Windows-1252); std::nullopt with *error
// naming the file when it cannot be read.
std::optional<QString> readHeaderText(const QString& path, QString* error = nullptr);
// The text as the header box shows it: every run of CRs with or without a LF
// one line end (the EKKO files end their lines with CR CR LF).
QString headerDisplayText(const QString& text);

// A key of a header text through Read_Key_Value: a missing key beeps and
// counts as 0, as does a key whose number runs past its 60 characters.
double headerKey(Hub& hub, const QString& text, const QString& key);

// The keys of an EKKO header (.HD) and the values the DT1 window derives.
struct Dt1Header {
    double samples = 0;    // "NUMBER OF PTS/TRC  = "
    double timeZero = 0;   // "TIMEZERO AT POINT  = "
    double traces = 0;     // "NUMBER OF TRACES   = "
    double window = 0;     // "TOTAL TIME WINDOW  = "
    double start = 0;      // "STARTING POSITION  = "
    double final = 0;      // "FINAL POSITION     = "
    // window / samples (ns); nothing for 0 samples.
    std::optional<double> interval() const;
    // (final - start) / traces rounded to hundredths (halves to even on the
    // hundredths); nothing for 0 traces.
    std::optional<double> spacing() const;
};
Dt1Header readDt1Header(Hub& hub, const QString& text);

// The keys of a RAMAC header (.rad), read in this order; an interval of 0
// (or a missing "TIME INTERVAL:") becomes window / samples when samples is
// not 0.
struct RamacHeader {
    double samples = 0;    // "SAMPLES:"
    double traces = 0;     // "LAST TRACE:"
    double interval = 0;   // "TIME INTERVAL:" (ns)
    double window = 0;     // "TIMEWINDOW:" (ns)
    double spacing = 0;    // "DISTANCE INTERVAL:"
};
RamacHeader readRamacHeader(Hub& hub, const QString& text);

// The RAMAC selection's trace proposal from the data length: length / 1024
// (a trace of 512 samples) with a blank before it (491520 -> " 480").
QString ramacTraceProposal(qint64 dataLength);

struct ProfileJob {
    const rec::ProfileDecoder* decoder = nullptr;
    rec::ProfileParams params;
    QString input;
    QString output;
    std::function<void(qint64 trace)> progress;   // before each trace, from 1
};

ConversionOutcome runProfileConversion(const ProfileJob& job);

// The DT1 and RAMAC sample interval as dt: ns x 1000 rounded (halves to
// even); nothing when it is outside 1 .. 32767 (above 32.767 ns).
std::optional<qint16> nanosecondsToDt(double ns);

} // namespace conv
