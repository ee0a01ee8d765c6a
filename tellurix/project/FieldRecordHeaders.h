#pragma once
// Plain logic behind the field-record load: the derived file names, the header
// repairs written in place (record/channel numbers, elevation scalar) and the
// delay-removal batch. No widgets here; the controllers call these.

#include "common/BatchScript.h"

#include <QString>

#include <optional>

namespace tlx {

// Title of the main program's boxes that carry no title of their own.
inline const QString kApplicationTitle = QStringLiteral("Tellurix 5");

// The path less its last three characters followed by `suffix`
// ("/data/rec1.su" + "_BAK.SU" -> "/data/rec1_BAK.SU"). Only the file-name
// part is touched; a name of fewer than three characters keeps its folder.
QString replaceLastThree(const QString& path, const QString& suffix);
inline QString backupCopyPath(const QString& p) { return replaceLastThree(p, QStringLiteral("_BAK.SU")); }
inline QString delayCopyPath(const QString& p) { return replaceLastThree(p, QStringLiteral("_delrt.SU")); }

// The path with every blank of its file name removed; the folders are kept as
// they are (the copy stays beside the record).
QString blankFreePath(const QString& path);

// The folder part of a path up to and including its last separator ('/' or
// '\'); empty when there is none.
QString folderOfPath(const QString& path);

// Paths longer than this are reported after the file choice ("  Path too
// long..."); the load goes on. 255 characters: the longest file path that the
// older file systems, archivers and Windows tools that exchange survey folders
// with this program accept.
constexpr int kPathLengthWarning = 255;

// Renumbers fldr and tracf of every trace in file order: the channel advances
// by 1 from 0, and when it passes `channels` it becomes 1 and the record number
// (starting at `firstRecord`) advances. With channels >= 1 the first trace gets
// (firstRecord, 1); with channels 0 every trace is a record of its own,
// numbered from firstRecord + 1. Written in place only into a plausible SU
// file. Returns the number of traces written, or std::nullopt with *error.
std::optional<qint64> renumberRecords(const QString& path, int channels, qint32 firstRecord,
                                      QString* error = nullptr);

// Writes scalel = 0 and selev = 0 into every trace (plausible files only).
std::optional<qint64> clearElevationScalar(const QString& path, QString* error = nullptr);

// Delay removal.
// The proposed recording time in seconds: the real length ns * dt / 1e6 of the record.
double proposedRecordingTime(int ns, int dtMicro);
// The recording-time answer as a number of seconds: std::nullopt when it holds
// no number or is not larger than the delay (delrtMs / 1000), so that the
// window would be empty.
std::optional<double> recordingTimeAnswer(const QString& answer, int delrtMs);
// A number as the delay-removal line writes it: the signed number text with
// its blank removed (0.012 -> ".012", 1.5 -> "1.5").
QString delayNumberText(double seconds);
// The batch: sushw <copy key=delrt a=0 b=0 c=0 | suwind tmin= tmax= | sushw
// key=delrt a=0 b=0 c=0 >out. The last stage clears delrt again, because suwind
// stores the start of its time window (tmin) in delrt.
suite::BatchScript delayRemovalScript(const QString& moduleFolder, const QString& copyPath,
                                      const QString& outputPath, int delrtMs, double tmaxSeconds);

} // namespace tlx
