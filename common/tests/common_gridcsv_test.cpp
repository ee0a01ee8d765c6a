// Comma text of the fixed-cell grids: cell quoting, file form (CR LF, header
// row, fixed column), reading of LF / CR LF / Windows-1252 files, the
// separator rewrite and the any-case file look-up.

#include "common/GridCsv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace suite;

namespace {

// QTableWidget needs a QApplication. Unless the caller chose a platform, the offscreen one lets
// the test run without a display. argc and argv are static because QApplication keeps references
// to them. The application is made once and never deleted.
void ensureApp()
{
    static int argc = 1;
    static char name[] = "common_gridcsv_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

// Returns an empty array when the file cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Every list must split back to itself. That includes leading and trailing blanks, empty cells,
// commas and double quotes inside a cell.
TEST(GridCsv, CellsRoundTripThroughOneLine)
{
    const QList<QStringList> cases = {
        {QStringLiteral("Channel"), QStringLiteral("Rec./Trace"), QStringLiteral("Depth")},
        {QStringLiteral(" 1"), QStringLiteral("S12G3"), QStringLiteral(" 12.5"), QStringLiteral("P")},
        {QString(), QString(), QStringLiteral("x")},                      // empty cells kept
        {QStringLiteral("a,b"), QStringLiteral("say \"hi\""), QStringLiteral("c")},
        {QStringLiteral("  lead and trail  ")},
    };
    for (const QStringList& cells : cases)
        EXPECT_EQ(csvSplit(csvJoin(cells)), cells) << csvJoin(cells).toStdString();
    // A cell containing the separator is wrapped in double quotes.
    EXPECT_EQ(csvJoin({QStringLiteral("a,b"), QStringLiteral("c")}), QStringLiteral("\"a,b\",c"));
    // The second argument picks the separator used for splitting.
    EXPECT_EQ(csvSplit(QStringLiteral("1;2;3"), QLatin1Char(';')),
              QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

TEST(GridCsv, GridSavesWithFixedCellsAndLoadsBack)
{
    ensureApp();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rec_data.csv"));

    // Three rows and four columns, matching the cell lists below.
    QTableWidget grid(3, 4);
    const QList<QStringList> cells = {
        {QString(), QStringLiteral("Depth"), QStringLiteral("Layer"), QStringLiteral("Tp")},
        {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral(" 1"), QStringLiteral(" 6.25")},
        {QStringLiteral("2"), QStringLiteral("20"), QStringLiteral(" 1"), QString()},
    };
    // setGridCells makes row 0 and column 0 read-only and leaves the other cells editable.
    setGridCells(grid, cells);
    EXPECT_FALSE(grid.item(0, 2)->flags() & Qt::ItemIsEditable);   // fixed row
    EXPECT_FALSE(grid.item(1, 0)->flags() & Qt::ItemIsEditable);   // fixed column
    EXPECT_TRUE(grid.item(1, 1)->flags() & Qt::ItemIsEditable);

    ASSERT_TRUE(saveGridCsv(grid, path));
    // Every row ends in CR LF, including the last. Empty cells stay empty between commas, and
    // leading blanks are written without quotes.
    EXPECT_EQ(readAll(path), QByteArray(",Depth,Layer,Tp\r\n1,10, 1, 6.25\r\n2,20, 1,\r\n"));

    // The item at row 5 proves that loading drops old rows instead of merging with them.
    QTableWidget back(7, 1);   // load replaces rows and columns
    back.setItem(5, 0, new QTableWidgetItem(QStringLiteral("old")));
    ASSERT_TRUE(loadGridCsv(back, path));
    EXPECT_EQ(back.rowCount(), 3);
    EXPECT_EQ(back.columnCount(), 4);
    EXPECT_EQ(gridCells(back), cells);
}

TEST(GridCsv, ReadsLfAnsiShortRowsAndIgnoresTrailingBlankLines)
{
    ensureApp();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    // LF line ends, Windows-1252 "é" (0xE9), a short row, two blank lines at the end.
    writeAll(path, QByteArray("Channel,Rec./Trace,Depth\n 1,S1G1,caf\xE9\n 2\n\n\r\n"));
    QTableWidget grid;
    ASSERT_TRUE(loadGridCsv(grid, path));
    // The trailing LF and CR LF blank lines do not become rows.
    EXPECT_EQ(grid.rowCount(), 3);
    // The column count comes from the widest row, here 3.
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.item(1, 2)->text(), QStringLiteral("caf\u00E9"));
    EXPECT_EQ(grid.item(2, 0)->text(), QStringLiteral(" 2"));
    // The short row gets no items for its missing cells, so they stay null.
    EXPECT_EQ(grid.item(2, 2), nullptr);

    // A file that does not exist or holds nothing leaves the grid as it is.
    writeAll(dir.filePath(QStringLiteral("empty.csv")), QByteArray("\r\n"));
    // A file holding only a line end counts as empty: the load fails and sets an error. A missing
    // file fails too, and the grid keeps its 3 rows.
    QString error;
    EXPECT_FALSE(loadGridCsv(grid, dir.filePath(QStringLiteral("empty.csv")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(loadGridCsv(grid, dir.filePath(QStringLiteral("missing.csv"))));
    EXPECT_EQ(grid.rowCount(), 3);
}

TEST(GridCsv, SpreadsheetSemicolonsReadBackAsTheSameTable)
{
    ensureApp();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shots.CSV"));
    QTableWidget grid;
    const QList<QStringList> cells = {
        {QStringLiteral("Channel"), QStringLiteral("Rec./Trace"), QStringLiteral("Depth"), QStringLiteral("Channel")},
        {QStringLiteral(" 1"), QStringLiteral("S1G1"), QStringLiteral(" 10"), QStringLiteral("P")},
        {QStringLiteral(" 2"), QStringLiteral("S1G2"), QStringLiteral(" 12.5"), QStringLiteral("S11")},
    };
    setGridCells(grid, cells);
    ASSERT_TRUE(saveGridCsv(grid, path));
    // Every comma in the file becomes a semicolon, as a semicolon-separated spreadsheet would
    // write it.
    ASSERT_TRUE(replaceCharInFile(path, QLatin1Char(','), QLatin1Char(';')));
    // "Channel;Rec./Trace;Depth;Channel" is 32 characters; CR LF makes 34, and " 1" makes 36.
    EXPECT_EQ(readAll(path).left(36), QByteArray("Channel;Rec./Trace;Depth;Channel\r\n 1"));
    // The separators are turned back into commas before loading, because loadGridCsv is called
    // here without a separator argument.
    ASSERT_TRUE(replaceCharInFile(path, QLatin1Char(';'), QLatin1Char(',')));
    QTableWidget back;
    ASSERT_TRUE(loadGridCsv(back, path));
    EXPECT_EQ(gridCells(back), cells);

    // A decimal comma written by such a spreadsheet becomes a separator.
    writeAll(path, QByteArray("x;Depth\r\n1;12,5\r\n"));
    ASSERT_TRUE(replaceCharInFile(path, QLatin1Char(';'), QLatin1Char(',')));
    // The rewrite replaces every ';' and leaves existing commas alone, so the second row now holds
    // three fields: 1, 12 and 5.
    EXPECT_EQ(readAll(path), QByteArray("x,Depth\r\n1,12,5\r\n"));
    EXPECT_FALSE(replaceCharInFile(dir.filePath(QStringLiteral("none.csv")), QLatin1Char(';'), QLatin1Char(',')));
}

// findFileAnyCase returns an existing file whose name differs only in letter case. When none
// exists, it returns the asked path unchanged.
TEST(GridCsv, FindsAFileInAnyLetterCase)
{
    QTemporaryDir dir;
    writeAll(dir.filePath(QStringLiteral("rec_data.csv")), QByteArray("a\r\n"));
    const QString asked = dir.path() + QStringLiteral("/rec_Data.CSV");
    EXPECT_EQ(findFileAnyCase(asked), dir.path() + QStringLiteral("/rec_data.csv"));
    EXPECT_EQ(findFileAnyCase(dir.path() + QStringLiteral("/other.csv")), dir.path() + QStringLiteral("/other.csv"));
    // Several spellings: the exact one when it exists, else the first by
    // code point, whatever order the folder lists them in.
    writeAll(dir.filePath(QStringLiteral("rec_DATA.csv")), QByteArray("b\r\n"));
    writeAll(dir.filePath(QStringLiteral("Rec_data.CSV")), QByteArray("c\r\n"));
    EXPECT_EQ(findFileAnyCase(dir.path() + QStringLiteral("/rec_data.csv")), dir.path() + QStringLiteral("/rec_data.csv"));
    // No exact spelling of rec_Data.CSV exists. Among the three candidates, 'R' (0x52) sorts
    // before 'r' (0x72), so Rec_data.CSV wins.
    EXPECT_EQ(findFileAnyCase(asked), dir.path() + QStringLiteral("/Rec_data.CSV"));
    // Only the last suffix of the file name counts, compared in any letter case. A ".csv" inside a
    // folder name, or followed by another suffix, does not match.
    EXPECT_TRUE(hasExtension(QStringLiteral("/a/b.CSV"), QStringLiteral("csv")));
    EXPECT_FALSE(hasExtension(QStringLiteral("/a.csv/b"), QStringLiteral("csv")));
    EXPECT_FALSE(hasExtension(QStringLiteral("/a/b.csv.txt"), QStringLiteral("csv")));
}
