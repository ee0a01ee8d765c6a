#pragma once
// The survey project file (extension TLX) and the names derived from it.
//
// Five text records, one a line, CR LF:
//   1  field SU file        Raw_SU_File
//   2  P component file     P_SU_File
//   3  S file shown         S_SU_File
//   4  shot-table CSV       Shot_Grid_File
//   5  shot-to-well distance, print form of a number: " 50 ", " 12.5 ", "-3 ", " .5 "
// Paths are written as they stand. Reading takes every record as a whole line
// (blanks around it and one pair of enclosing double quotes removed), so a path
// that holds a comma reads back whole; '\' in a path becomes '/'.

#include "tellurix/ProgramState.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tlx {

// The records as read from a project file; a record the file does not hold
// stays std::nullopt.
struct ProjectRecords {
    std::optional<QString> field, p, s, shotGrid;
    std::optional<QString> distanceText;    // record 5 as it stands, trimmed
    std::optional<double> distance;         // record 5 when it holds a number
};

// Record 5 for a distance: the print form of a number followed by one blank.
QString distanceRecord(double distance);
// The five lines written for the given values.
QStringList projectLines(const QString& field, const QString& p, const QString& s,
                         const QString& shotGrid, const Variant& distance);
// One record of a line: trimmed, one pair of enclosing double quotes removed.
QString recordText(const QString& line);
// '\' -> '/'.
QString normalisedPath(QString path);

// Writes the five records to `path` through a temporary file that replaces it.
bool writeProjectRecords(const QString& path, const QStringList& lines, QString* error = nullptr);
// Write_Project_File: the five records from the state fields into TLX_File.
bool Write_Project_File(const Program_State& state, QString* error = nullptr);
// Reads a project file; std::nullopt with *error when it cannot be read, holds
// no record at all or holds binary data (control characters). A relative path
// in records 1 to 4 names a file beside the project file (resolvedRecordPath),
// so that a survey copied with its files opens its copies.
std::optional<ProjectRecords> readProjectRecords(const QString& path, QString* error = nullptr);
// `record` resolved against the folder of the project file `project` when it
// is a relative path (not empty, not a drive path such as "C:/data/a.su").
QString resolvedRecordPath(const QString& project, const QString& record);

// The text less its last n characters; std::nullopt when it is shorter.
std::optional<QString> dropLast(const QString& text, int n);
// Names derived from paths (only the file-name part changes):
//   field "rec.su"  -> proposed project "rec.TLX"
//   project typed without ".TLX" (in any letter case) -> ".TLX" appended ("rec" -> "rec.TLX",
//                                                     "rec.tlx" stays)
//   project "rec.TLX" -> shot table "rec.CSV", overwrite backup "rec.BAK",
//                        layer table "rec_Data.CSV", safety copy "rec_back.tlx"
QString proposedProjectPath(const QString& fieldPath, const QString& current);
QString withTlxExtension(const QString& typed);
QString defaultShotGridPath(const QString& project);
QString overwriteBackupPath(const QString& project);
QString layerGridPathForProject(const QString& project, const QString& current);
// The safety copy of a project being opened: the file name in lower case with
// every ".tlx" replaced by "_back.tlx", in the same folder (folders keep their
// case). A name without ".tlx" gets "_back.tlx" appended, so the copy never
// lands on the project itself or on another file.
QString safetyCopyPath(const QString& project);
// The folder of a path with its final '/'; empty when there is none.
QString folderWithSlash(const QString& path);

// Copies src over dst (replacing an older dst only once the copy is complete).
bool copyReplacing(const QString& src, const QString& dst, QString* error = nullptr);

// The separator rewrite of the CSV files, in place: every ';' becomes ',' (or
// back). No other character changes. False when the file cannot be rewritten.
bool Semicolons_To_Commas(const QString& path);
bool Commas_To_Semicolons(const QString& path);

// A file that the record screens may show and pick on: an SU file that passes
// the shared plausibility check with dt > 0 (ns >= 1, at least one whole trace,
// not big-endian). *error names the file and the fault; a file with a cut last
// trace passes, with *warning naming that trace (empty otherwise).
bool plausibleSuFile(const QString& path, QString* error = nullptr, QString* warning = nullptr);

} // namespace tlx
