#pragma once
// A digitizing run and its X Y Z file.
//
// A run is opened with a value that names the file and serves as the Z of
// its points; every point adds one line "X Y Z" (print zones of 14
// characters, each number with its sign place and one blank after it, CR LF)
// written and flushed at once; the file stays open until the run ends. The
// run's fields live in Global_State (Digit_Running, Digit_Count,
// Digit_Points, Digit_Last_X/Y, Digit_Z_Value, Digit_XYZ_File).

#include "conversion/hub/GlobalState.h"

#include <QFile>
#include <QLineF>
#include <QString>

namespace conv {

// The output file name of a run: the signed short text of `z` without its
// blanks, then ".dat": 100 -> "100.dat", 12.5 -> "12.5.dat", -3 -> "-3.dat",
// 0 -> "0.dat". A name that would start with '.' (0.5 -> ".5.dat") gets a 0
// before it ("0.5.dat"): a leading dot would hide the file.
QString xyzFileName(double z);

// `value` cut (not rounded) to `decimals` decimals by way of its text: the
// 7-digit short text of the value is cut k + decimals characters after its
// start, k being one more than the length of the short text of the whole part
// below the value, and read back. 3 decimals: 12.3456 -> 12.345,
// 0.123456 -> 0.1234, -12.3456 -> -12.345; 0 decimals: -12.7 -> -12.
// A negative count counts as 0; a value whose short text needs an exponent
// is cut by arithmetic instead.
double Truncate_Decimals(float value, int decimals);

// One line of the X Y Z file, CR LF included.
QString xyzLine(double x, double y, double z);

class DigitRun {
public:
    explicit DigitRun(Global_State& state) : state_(state) {}

    bool isOpen() const { return file_.isOpen(); }

    // The path a run with start value `z` writes: Work_Folder + xyzFileName(z).
    QString outputPath(double z) const;

    // Creates (or empties) `path` and keeps it open; the run is open with
    // Digit_Z_Value = z, Digit_XYZ_File = path (made absolute: a relative
    // path, before any picture gave Work_Folder, is in the current folder)
    // and no points. False with
    // *error when the file cannot be created: nothing then changes.
    bool start(double z, const QString& path, QString* error = nullptr);

    struct Point {
        int n = 0;              // the point's number in the run
        double x = 0, y = 0;    // as stored and written (cut to Digit_Decimals)
        bool draw = false;      // a line joins the previous point to this one
        QLineF line;            // that line, in user values
        bool written = false;   // the line reached the file
    };
    // The point at (x, y) in user values with `z`: counted, stored, written
    // and flushed; Digit_Z_Value becomes z. The line to draw goes from the
    // previous point to (x, y), none for the first point and none to a point
    // whose x or y is exactly 0 (the next line still starts from it).
    // *error names the file when the line could not be written.
    Point add(float x, float y, double z, QString* error = nullptr);

    // Closes the file (every line is on disk) and ends the run; returns the
    // run's file. Nothing when no run is open.
    QString end();

private:
    Global_State& state_;
    QFile file_;
};

} // namespace conv
