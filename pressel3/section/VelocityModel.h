#pragma once
// Velocity models of the section's velocity panel: the one-line NMO
// parameter file ("cdp=... tnmo=... vnmo=..." as the NMO module takes it),
// the VEL table of 20 rows of 31 integers that it converts to, and Dix's
// interval velocity.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace p3 {

// NMO_Table: 20 rows by 100 columns, [row][column] both from 0 (the
// columns 1..31 of the file are [0..30]).
using NmoTable = std::array<std::array<qint16, 100>, 20>;

// The values of a list as the list-reading rules take them: blanks, tabs
// and line ends separate, a comma separates (two commas in a row hold an
// empty value, which reads 0).
QStringList listValues(const QString& text);

// Parses the first line of an NMO parameter file into columns 1..31 of
// `table` (cleared first): row r holds the r-th CDP in column 1, its times
// (seconds x 1000, rounded to ms) from column 2 and its velocities from
// column 12 (an 11th time is overwritten by the first velocity). Keywords
// are found without regard to case. Returns the number of CDPs of the line
// (rows past the 20th are dropped but counted). Values outside 16 bits read 0.
int parseNmoLine(const QString& line, NmoTable& table);

// The VEL file text of a table: 20 lines of 31 numbers, each number's text
// (a blank before a number that is not negative) followed by one blank,
// lines ended by CR LF.
QByteArray velTableText(const NmoTable& table);

// The 620 values of a VEL file, row by row (31 a row), as numbers; values
// missing at the end read 0.
using VelTable = std::array<std::array<double, 31>, 20>;
VelTable readVelTable(const QByteArray& bytes);

// Dix's interval velocity of the layer from (t1, v1) to (t2, v2): the whole
// part of sqrt((t2 v2^2 - t1 v1^2) / (t2 - t1)). std::nullopt with the
// message to show when t1 > t2, t1 = t2 or the value under the root is
// negative.
struct DixResult {
    std::optional<double> vint;
    QString message;
};
DixResult DIX(double v1, double v2, double t1, double t2);

// A value of the panel padded on the left: its number text (blank before a
// number that is not negative) with 8, 6, 4 or 2 blanks before 1, 2, 3 or 4
// characters, none before 5 or more.
QString panelValue(double v);

} // namespace p3
