/*
 * Loads, saves and hands to a spreadsheet the layer table `grid2` as a CSV file, sharing the file
 * name through `st_.Grid2_File`, which the load dialog and `Save_Grid2` set and `Command35_Click`
 * reads. A load goes `Command25_Click` → commas restored in the file → `Load_Grid2`, which also
 * refills `Grid2_Depths` from the table's depth column and recolours the type column of the shot
 * table. `Save_Grid2` serves both "Save Grid" and the project save. `Command35_Click` writes the
 * grid, turns its commas into semicolons and opens the file. Once that has happened, a later
 * `Command25_Click` is what turns the semicolons back.
 */
#include "tellurix/layers/LayerTableCsv.h"

#include "common/FileHelpers.h"
#include "common/GridCsv.h"
#include "common/NumberText.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "tellurix/Controls.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace tlx {

using suite::Buttons;
using suite::Icon;

namespace {

// Title of the boxes that carry no title of their own.
const QString kAppTitle = QStringLiteral("Tellurix 5");
const QString kCsvFilter = QStringLiteral("CSV files (*.CSV *.csv);;All files (*)");

// The text with its last n characters replaced by `suffix`, or `fallback` when the text is empty
// or shorter than n. For example "survey.tlx", n = 4 and "_Data.CSV" give "survey_Data.CSV";
// "line.su", n = 3 and "_data.csv" give "line_data.csv".
QString withoutLast(const QString& text, int n, const QString& suffix, const QString& fallback)
{
    return text.size() >= n && !text.isEmpty() ? text.left(text.size() - n) + suffix : fallback;
}

} // namespace

// `findAssociatedProgram` starts as `suite::Find_Associated_Program` and can be replaced
// afterwards, since `Command35_Click` calls whatever it then holds.
LayerTableCsv::LayerTableCsv(Program_State& state, Controls& controls, suite::Prompts& prompts,
                             QObject* parent)
    : QObject(parent), st_(state), c_(controls), prompts_(prompts),
      findAssociatedProgram(&suite::Find_Associated_Program)
{
}

// Each button is connected only when the form has it, so a missing control is skipped rather than
// dereferenced.
void LayerTableCsv::connectSignals()
{
    if (c_.Command25)
        connect(c_.Command25, &QPushButton::clicked, this, &LayerTableCsv::Command25_Click);
    if (c_.Command27)
        connect(c_.Command27, &QPushButton::clicked, this, &LayerTableCsv::Command27_Click);
    if (c_.Command35)
        connect(c_.Command35, &QPushButton::clicked, this, &LayerTableCsv::Command35_Click);
}

// The proposal is the project file's name with its last four characters replaced by "_Data.CSV",
// or the last table file when there is no project name.
void LayerTableCsv::Command25_Click()
{
    // 1.
    const QString proposal = withoutLast(st_.TLX_File, 4, QStringLiteral("_Data.CSV"), st_.Grid2_File);
    // 2. An open dialog: a save dialog would ask to overwrite the file to be read.
    const std::optional<QString> chosen = prompts_.openFile(
        QStringLiteral("Select a Tellurix grid file"), suite::findFileAnyCase(proposal), kCsvFilter);
    // A cancelled or empty choice leaves `Grid2_File` and the table unchanged.
    if (!chosen || chosen->isEmpty())
        return;
    // Backslashes become forward slashes, so the stored name has one separator form whichever one
    // the dialog returns.
    st_.Grid2_File = QString(*chosen).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // 3.
    suite::replaceCharInFile(suite::findFileAnyCase(st_.Grid2_File), QLatin1Char(';'), QLatin1Char(','));
    // `Grid2_File` is passed by reference, so a file found under another letter case is stored
    // with its spelling on disk.
    Load_Grid2(st_.Grid2_File);
}

bool LayerTableCsv::Load_Grid2(QString& Data_Grid2)
{
    QTableWidget* grid2 = c_.grid2;
    bool loaded = false;
    // 1.
    const QString path = suite::findFileAnyCase(Data_Grid2);
    // Only an existing file is read, and only when the form has the table; otherwise `loaded`
    // stays false and no message is shown.
    if (suite::FileExists(path) == 1 && grid2) {
        Data_Grid2 = path;
        QString error;
        loaded = suite::loadGridCsv(*grid2, path, &error);
        // A file that exists but does not parse is reported, and the function returns false.
        if (!loaded)
            prompts_.message(st_.Program_Title,
                             path + QStringLiteral(" cannot be read as a table.") + st_.Line_Break + error,
                             Icon::Critical, Buttons::Ok);
    }
    // 2. Entry i: the depth of row i; entry 0 stays empty.
    st_.Grid2_Depths.clear();
    if (grid2) {
        // Entry r stands for grid row r, so entry 0 (the header row) and rows without a depth item
        // stay empty. The array is rebuilt from whatever the grid holds, even when the load
        // failed.
        st_.Grid2_Depths.resize(size_t(std::max(grid2->rowCount(), 0)));
        for (int r = 1; r < grid2->rowCount(); ++r)
            if (const QTableWidgetItem* item = grid2->item(r, 1))
                st_.Grid2_Depths[size_t(r)] = suite::leadingNumber(item->text());
    }
    // 3. Type cells of the shot table.
    if (QTableWidget* grid = c_.grid) {
        // The loop runs only when the shot table has a fourth column (index 3). Types are compared
        // after upper-casing, so "s11" counts as "S11"; any other text keeps its background.
        for (int r = 1; r < grid->rowCount() && grid->columnCount() > 3; ++r) {
            QTableWidgetItem* item = grid->item(r, 3);
            if (!item)
                continue;
            const QString t = item->text().toUpper();
            if (t == QLatin1String("P"))
                item->setBackground(QColor(192, 192, 192));
            else if (t == QLatin1String("S11") || t == QLatin1String("S12"))
                item->setBackground(QColor(255, 255, 128));
            else if (t == QLatin1String("S21") || t == QLatin1String("S22"))
                item->setBackground(QColor(128, 255, 255));
        }
    }
    return loaded;
}

bool LayerTableCsv::Save_Grid2(const QString& projectProposal)
{
    // 1, 2. "Save Grid" proposes a name after the field record; the project
    // save proposes the layer table it has just written beside the project.
    const QString field = c_.Text4 ? c_.Text4->text() : st_.Raw_SU_File;
    // An existing table whose name differs only in letter case is proposed
    // as it is spelled, not beside it under a second name.
    const QString proposal =
        suite::findFileAnyCase(projectProposal.isEmpty()
                                   ? withoutLast(field, 3, QStringLiteral("_data.csv"), st_.Grid2_File)
                                   : projectProposal);
    // 3.
    const std::optional<QString> chosen =
        prompts_.saveFile(QStringLiteral("Select a Data Grid (CSV file) "), proposal, kCsvFilter);
    if (!chosen || chosen->isEmpty())
        return false;
    const QString path = QString(*chosen).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // In a project save, another file than the project's own table is
    // replaced only when the user says so.
    if (!projectProposal.isEmpty() && path != projectProposal && suite::FileExists(path) == 1
        && prompts_.message(st_.Program_Title, path + QStringLiteral(" already exists, overwrite ?"),
                            Icon::Question, Buttons::OkCancel)
               != suite::Answer::Ok)
        return false;
    // Both names are stored before the write, so they change even when the write then fails.
    st_.Raw_SU_File = field;
    st_.Grid2_File = path;
    // 4.
    QString error;
    // A form without `grid2` is reported like a write failure, with an empty error text.
    if (!c_.grid2 || !suite::saveGridCsv(*c_.grid2, st_.Grid2_File, &error)) {
        prompts_.message(st_.Program_Title,
                         st_.Grid2_File + QStringLiteral(" could not be written.") + st_.Line_Break + error,
                         Icon::Critical, Buttons::Ok);
        return false;
    }
    return true;
}

void LayerTableCsv::Command27_Click()
{
    if (Save_Grid2())
        prompts_.message(st_.Program_Title,
                         st_.Grid2_File + QStringLiteral(" has been saved with all grid values"),
                         Icon::Information, Buttons::Ok);
}

void LayerTableCsv::Command35_Click()
{
    const QString& title = st_.Program_Title;
    const QString path = st_.Grid2_File;
    // Only a CSV file goes to the spreadsheet program.
    if (path.isEmpty() || !suite::hasExtension(path, QStringLiteral("csv"))) {
        prompts_.message(title,
                         path.isEmpty()
                             ? QStringLiteral("The layer table has no CSV file yet: save it with \"Save Grid\" first.")
                             : path + QStringLiteral(" is not a CSV file: save the table with \"Save Grid\" "
                                                     "under a .csv name first."),
                         Icon::Information, Buttons::Ok);
        return;
    }
    // 1.
    QString error;
    // The grid is written first, so the spreadsheet shows the values now on screen rather than the
    // last saved ones.
    if (!c_.grid2 || !suite::saveGridCsv(*c_.grid2, path, &error)) {
        prompts_.message(title, path + QStringLiteral(" could not be written.") + st_.Line_Break + error,
                         Icon::Critical, Buttons::Ok);
        return;
    }
    // 2.
    suite::replaceCharInFile(path, QLatin1Char(','), QLatin1Char(';'));
    // 3.
    const QString program = findAssociatedProgram ? findAssociatedProgram(QStringLiteral("CSV")) : QString();
    // An empty result, including when no lookup function is set, stops the command before any
    // program is started.
    if (program.isEmpty()) {
        prompts_.message(title, QStringLiteral("You must install a EXCEL"), Icon::Critical, Buttons::Ok);
        return;
    }
    // 4.
    if (!suite::openDocument(path).ok)
        prompts_.message(kAppTitle, QStringLiteral("Unable to launch ") + program, Icon::None, Buttons::Ok);
}

} // namespace tlx
