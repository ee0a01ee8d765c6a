/*
 * Converts between comma-separated text and QTableWidget contents. csvJoin and csvSplit handle one
 * line, and gridCells and setGridCells move whole tables out of and into a grid. readCsvTable and
 * writeCsvTable pass lines through the text-file helpers, and saveGridCsv and loadGridCsv chain
 * these steps. loadGridCsv touches the grid only after the whole file has been read and split. The
 * file also rewrites separators in a whole file, finds a file in any letter case and tests
 * extensions.
 */
#include "common/GridCsv.h"

#include "common/ReplacementFile.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QStyleOptionViewItem>

namespace suite {

namespace {

bool needsQuotes(const QString& cell, QChar sep)
{
    // Quotes are added only when needed, so "12.5" is written bare while "a,b" is written quoted.
    return cell.contains(sep) || cell.contains(QLatin1Char('"')) || cell.contains(QLatin1Char('\n'))
           || cell.contains(QLatin1Char('\r'));
}

} // namespace

QString csvJoin(const QStringList& cells, QChar sep)
{
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i)
            line += sep;
        const QString& c = cells[i];
        if (needsQuotes(c, sep)) {
            QString q = c;
            // Trace: the cell he said "x" is written as "he said ""x""", inside outer quotes.
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            line += QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            line += c;
        }
    }
    return line;
}

QStringList csvSplit(const QString& line, QChar sep)
{
    QStringList cells;
    QString cell;
    bool quoted = false;      // inside a quoted cell
    bool wasQuoted = false;   // the current cell began with a quote
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        // Inside quotes, a doubled quote is one literal quote and a single one ends the quoting.
        // Later characters join the same cell, so "ab"c gives abc.
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    cell += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += ch;
            }
        } else if (ch == sep) {
            cells << cell;
            cell.clear();
            wasQuoted = false;
        } else if (ch == QLatin1Char('"') && cell.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else {
            cell += ch;
        }
    }
    // The last cell is always added, so an empty line gives one empty cell and "a," gives two
    // cells.
    cells << cell;
    return cells;
}

QList<QStringList> gridCells(const QTableWidget& grid)
{
    QList<QStringList> rows;
    rows.reserve(grid.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        cells.reserve(grid.columnCount());
        for (int c = 0; c < grid.columnCount(); ++c) {
            const QTableWidgetItem* item = grid.item(r, c);
            cells << (item ? item->text() : QString());
        }
        rows << cells;
    }
    return rows;
}

void setGridCells(QTableWidget& grid, const QList<QStringList>& rows)
{
    // The longest row sets the column count for every row.
    int columns = 0;
    for (const QStringList& r : rows)
        columns = std::max(columns, int(r.size()));
    // Updates are off for the batch and then restored to their earlier state, not simply switched
    // on.
    const bool updates = grid.updatesEnabled();
    grid.setUpdatesEnabled(false);
    grid.setRowCount(int(rows.size()));
    grid.setColumnCount(columns);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const QString text = c < rows[r].size() ? rows[r][c] : QString();
            QTableWidgetItem* item = grid.item(r, c);
            if (!item) {
                // An empty cell that has no item gets none, while an existing item is cleared;
                // sparse grids thus gain no empty items.
                if (text.isEmpty())
                    continue;
                item = new QTableWidgetItem;
                if (r == 0 || c == 0)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                grid.setItem(r, c, item);
            }
            if (item->text() != text)
                item->setText(text);
        }
    }
    grid.setUpdatesEnabled(updates);
}

std::optional<QList<QStringList>> readCsvTable(const QString& path, QString* error)
{
    std::optional<QStringList> lines = readTextLines(path, error);
    if (!lines)
        return std::nullopt;
    // A NUL in any line marks the file as binary before any row is built.
    for (const QString& l : *lines)
        if (l.contains(QChar(0))) {
            if (error)
                *error = path + QStringLiteral(" holds binary data: it is not a table.");
            return std::nullopt;
        }
    // Only blank lines at the end are dropped; a blank line in the middle stays as a row of one
    // empty cell.
    while (!lines->isEmpty() && lines->last().trimmed().isEmpty())
        lines->removeLast();
    if (lines->isEmpty()) {
        if (error)
            *error = path + QStringLiteral(" holds no table.");
        return std::nullopt;
    }
    QList<QStringList> rows;
    rows.reserve(lines->size());
    // Lines are split on commas only; a semicolon file must first be rewritten with
    // replaceCharInFile.
    for (const QString& l : *lines)
        rows << csvSplit(l);
    return rows;
}

bool writeCsvTable(const QString& path, const QList<QStringList>& rows, QString* error)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const QStringList& r : rows)
        lines << csvJoin(r);
    return writeTextLines(path, lines, error);
}

int gridCellWidth(const QTableWidget& grid, int row, int col)
{
    QStyleOptionViewItem option;
    option.initFrom(&grid);
    option.font = grid.font();
    const QModelIndex index = grid.model()->index(row, col);
    // The delegate's size hint for the cell under the grid's font, plus one pixel for the grid
    // line when it is shown.
    return grid.itemDelegate()->sizeHint(option, index).width() + (grid.showGrid() ? 1 : 0);
}

bool saveGridCsv(const QTableWidget& grid, const QString& path, QString* error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("No file name.");
        return false;
    }
    return writeCsvTable(path, gridCells(grid), error);
}

bool loadGridCsv(QTableWidget& grid, const QString& path, QString* error)
{
    const auto rows = readCsvTable(path, error);
    if (!rows)
        return false;
    setGridCells(grid, *rows);
    return true;
}

bool replaceCharInFile(const QString& path, QChar from, QChar to, QString* error)
{
    // A text file never holds a NUL byte: a file that does (an SU record named
    // by mistake, a damaged file) is left as it is.
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: cannot open (%2)").arg(path, in.errorString());
        return false;
    }
    // The whole file is read at once, since the NUL test needs every byte.
    QByteArray bytes = in.readAll();
    in.close();
    if (bytes.contains('\0')) {
        if (error)
            *error = path + QStringLiteral(" holds binary data: it is not a text file.");
        return false;
    }
    // ASCII separators are swapped byte for byte, so that no other byte of the
    // file changes, whatever its encoding.
    if (from.unicode() < 0x80 && to.unicode() < 0x80) {
        // Nothing to change gives true without a rewrite, so the file keeps its modification time.
        if (!bytes.contains(char(from.unicode())))
            return true;
        bytes.replace(char(from.unicode()), char(to.unicode()));
        return replaceFileWith(path, bytes, error);
    }
    // A non-ASCII character goes through decoded text, read again from `path`, so the replacement
    // works on characters rather than bytes.
    std::optional<QString> text = readTextFile(path, error);
    if (!text)
        return false;
    if (!text->contains(from))
        return true;
    text->replace(from, to);
    return writeTextFile(path, *text, error);
}

QString findFileAnyCase(const QString& path)
{
    const QFileInfo fi(path);
    if (path.isEmpty() || fi.isFile())
        return path;
    const QDir dir = fi.dir();
    const QString name = fi.fileName();
    // QDir::Hidden lets names starting with '.' match as well.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) {
            // The folder part keeps the given spelling; a path without a slash gives just the
            // found name.
            const int slash = int(path.lastIndexOf(QLatin1Char('/')));
            return slash >= 0 ? path.left(slash + 1) + e : e;
        }
    return path;
}

bool hasExtension(const QString& path, const QString& ext)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts: "a.tar.csv" has the extension "csv", and a name without a dot
    // matches no extension.
    return dot >= 0 && name.mid(dot + 1).compare(ext, Qt::CaseInsensitive) == 0;
}

} // namespace suite
