#pragma once
// Comma-separated text of a grid whose row 0 and column 0 are the fixed cells
// (the shot table and the layer table of the main program): saved and loaded
// with the fixed cells included, one line per row, cells separated by commas.
//
// Writing: CR LF line ends, UTF-8, through a temporary file that replaces the
// target only when everything was written. A cell that holds a comma, a double
// quote or a line break is enclosed in double quotes, inner quotes doubled.
// Reading: LF or CR LF, UTF-8 with a Windows-1252 fallback; quoted cells as
// written above. Trailing empty lines (which spreadsheets like to add) are
// not rows.
//
// The separator rewrite (every ';' into ',' or back) lets a spreadsheet that
// writes semicolons edit the files.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QTableWidget;

namespace suite {

// One line of cells, separated by `sep`.
QString csvJoin(const QStringList& cells, QChar sep = QLatin1Char(','));
// The cells of one line. Blanks around a cell are kept ("  12.5" stays as it is);
// a quoted cell loses its quotes.
QStringList csvSplit(const QString& line, QChar sep = QLatin1Char(','));

// Every cell of the grid, fixed cells included, row by row (a missing item is
// an empty cell).
QList<QStringList> gridCells(const QTableWidget& grid);
// Replaces the grid's rows and columns with `rows`: row count = number of rows,
// column count = the longest row; short rows are padded with empty cells.
// Existing items keep their flags and colours and get the new text; new items
// are created, those of row 0 and column 0 not editable.
void setGridCells(QTableWidget& grid, const QList<QStringList>& rows);

// The table of a CSV file; std::nullopt with *error when the file cannot be
// read, holds no line at all or holds binary data (a NUL byte).
std::optional<QList<QStringList>> readCsvTable(const QString& path, QString* error = nullptr);
bool writeCsvTable(const QString& path, const QList<QStringList>& rows, QString* error = nullptr);

// The width the cell (row, col) needs in its grid to show its text whole,
// grid line included.
int gridCellWidth(const QTableWidget& grid, int row, int col);

// The grid's "save as comma text with fixed cells" and "load comma text with
// fixed cells". A load that fails leaves the grid as it was.
bool saveGridCsv(const QTableWidget& grid, const QString& path, QString* error = nullptr);
bool loadGridCsv(QTableWidget& grid, const QString& path, QString* error = nullptr);

// Rewrites the text file at `path` in place, every `from` becoming `to`; no
// other character changes, and with ASCII `from` and `to` no other byte (a
// decimal comma thus becomes a separator). A file
// without `from` is left untouched. False when the file cannot be read or
// written, or holds binary data (a NUL byte); the file is then unchanged.
bool replaceCharInFile(const QString& path, QChar from, QChar to, QString* error = nullptr);

// `path` itself when a file exists there; otherwise the file of the same
// folder whose name matches in any letter case ("rec_data.csv" for
// "rec_Data.CSV"), the first in code-point order of the names when several
// do ("REC.CSV" before "Rec.csv"), so the answer does not change from one run
// to the next; otherwise `path` unchanged. Only the file name is matched: the
// folders keep the spelling they were given.
QString findFileAnyCase(const QString& path);

// True when the path's extension is `ext` in any letter case ("csv").
bool hasExtension(const QString& path, const QString& ext);

} // namespace suite
