#pragma once
// The resize window's logic: the scan of an SU file (sampling, trace count,
// highest channel number, traces whose ns or dt differ from the first trace)
// and the one-module batch of each tab (suwind cut to a time, suresamp to a
// new sampling, suwind to a channel range).

#include "common/BatchScript.h"
#include "conversion/sutools/ToolChecks.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace sutools {

struct ResizeScan {
    int ns = 0;
    int dt = 0;
    qint64 traces = 0;        // file length / trace length, rounded
    qint32 channels = 0;      // the highest tracf (0 when none above 0)
    qint64 inconsistent = 0;  // traces whose ns or dt differ from the first's
    QStringList problems;     // the first kMaxProblems of them, one line each
};
constexpr int kMaxProblems = 20;

// Reads three header words of every whole trace; std::nullopt (with why) when
// the file is missing or cannot be read as an SU file.
std::optional<ResizeScan> scanResize(const QString& path, QString* error = nullptr);

// The message listing the inconsistent traces (empty when there are none).
QString scanMessage(const ResizeScan& scan);

// The new recording time in ms from the new sample interval and sample count
// boxes: a / 1000 x b, each rounded to a whole number; a text that is no number
// or a number outside -32768 .. 32767 counts as 0.
double newRecordingTime(const QString& sampleRateText, const QString& samplesText);

enum class ResizeTab { FileInfo = 0, Time = 1, SampleRate = 2, Channels = 3 };

struct ResizeRequest {
    ResizeTab tab = ResizeTab::FileInfo;
    QString moduleFolder;     // the program folder
    QString input;
    QString output;           // where the module writes (the caller renames it)
    QString timeText;         // Text12, ms
    QString newRateText;      // Text14, microseconds
    QString newSamplesText;   // Text16
    QString firstChannelText; // Text9
    QString lastChannelText;  // Text10
};

// The tab's batch, or the reason it cannot run (the File info tab; a new
// sample count that is no whole number 1 .. 32767).
struct ResizeBatch {
    std::optional<suite::BatchScript> script;
    QString error;
    QString doneText;   // "Time has been changed for file " ...
};
ResizeBatch resizeBatch(const ResizeRequest& request);

} // namespace sutools
