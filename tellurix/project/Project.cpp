#include "tellurix/project/Project.h"

#include "common/FileHelpers.h"
#include "common/GridCsv.h"
#include "common/NumberText.h"
#include "common/PictureBox.h"
#include "common/Prompts.h"
#include "tellurix/project/ProjectFile.h"
#include "tellurix/project/ShotTable.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace tlx {

using suite::Answer;
using suite::Buttons;
using suite::Icon;

namespace {

const QString kSuFilter = QStringLiteral("SU files (*.SU *.su);;All files (*)");
const QString kCsvFilter = QStringLiteral("CSV files (*.CSV *.csv);;All files (*)");
const QString kTlxSaveFilter = QStringLiteral("Tellurix files (*.TLX *.tlx)");
const QString kTlxOpenFilter = QStringLiteral("File TLX (*.TLX *.tlx);;All (*)");

const QColor kWhite(255, 255, 255);
const QColor kGrey(192, 192, 192);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kLightYellow(255, 255, 128);
const QColor kLightCyan(128, 255, 255);

// Twips to pixels at 15 twips a pixel.
int twips(int t) { return (t + 7) / 15; }

// The same palette marking as the main window's buttons.
void markRed(QPushButton* b)
{
    if (!b)
        return;
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, kRed);
    b->setPalette(pal);
    b->setAutoFillBackground(true);
}

void normalColour(QPushButton* b)
{
    if (!b)
        return;
    b->setPalette(QPalette());
    b->setAutoFillBackground(false);
}

void enable(QWidget* w)
{
    if (w)
        w->setEnabled(true);
}

// The hourglass for the life of a command.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QTableWidgetItem* cellAt(QTableWidget* grid, int row, int col)
{
    QTableWidgetItem* item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        if (row == 0 || col == 0)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grid->setItem(row, col, item);
    }
    return item;
}

} // namespace

Project::Project(Program_State& state, Controls& controls, suite::Prompts& prompts, QObject* parent)
    : QObject(parent), st_(state), c_(controls), prompts_(prompts)
{
}

void Project::connectSignals()
{
    if (c_.Command2)
        connect(c_.Command2, &QPushButton::clicked, this, &Project::Command2_Click);
    if (c_.Command14)
        connect(c_.Command14, &QPushButton::clicked, this, &Project::Command14_Click);
}

template <class W>
W* Project::control(W* member, const char* name) const
{
    return c_.find(name, member);
}

void Project::setBoxText(QLineEdit* member, const char* name, const QString& text)
{
    if (QLineEdit* box = control(member, name))
        box->setText(text);
}

void Project::showWriteError(const QString& path, const QString& error)
{
    QString text = path + QStringLiteral(" could not be written.");
    if (!error.isEmpty())
        text += st_.Line_Break + error;
    prompts_.message(st_.Program_Title, text, Icon::Critical, Buttons::Ok);
}

bool Project::refusedWhileBusy(const QString& action)
{
    if (!st_.Busy)
        return false;
    prompts_.message(st_.Program_Title,
                     QStringLiteral("A step that rewrites the survey files is still running; ") + action
                         + QStringLiteral(" the project when it has ended."),
                     Icon::Information, Buttons::Ok);
    return true;
}

QString Project::fileDateText() const
{
    const QDateTime changed = QFileInfo(st_.TLX_File).lastModified();
    return changed.isValid() ? QLocale::system().toString(changed, QLocale::ShortFormat) : QString();
}

// ---------------------------------------------------------------- save

void Project::Command14_Click()
{
    if (Save_TLX())
        enable(c_.Command33);
}

bool Project::Save_TLX()
{
    const QString& title = st_.Program_Title;
    if (refusedWhileBusy(QStringLiteral("save")))
        return false;
    // 1, 2. The project name, proposed after the field record. An existing
    // file whose name differs only in letter case is proposed as it is
    // spelled ("demo1.tlx" for "demo1.TLX"): saving the open survey replaces
    // its own project file instead of making a second one beside it.
    const QString proposal = suite::findFileAnyCase(proposedProjectPath(st_.Raw_SU_File, st_.TLX_File));
    const std::optional<QString> chosen =
        prompts_.saveFile(QStringLiteral("Select a Tellurix file"), proposal, kTlxSaveFilter);
    if (!chosen || chosen->isEmpty())
        return false;
    // 3. ".TLX" appended unless the name has it (in any letter case).
    const QString tlx = withTlxExtension(normalisedPath(*chosen));
    // The tables of the survey saved under another name than the one it was
    // opened or saved as are the new project's own, not the files of the
    // project it came from.
    const bool sameProject = !loadedProject_.isEmpty() && tlx == loadedProject_;
    // 4.
    const QString proposedGrid = suite::findFileAnyCase(st_.Shot_Grid_File.isEmpty() || !sameProject
                                                            ? defaultShotGridPath(tlx)
                                                            : st_.Shot_Grid_File);
    // 5. Overwrite question.
    const bool exists = suite::FileExists(tlx) == 1;
    if (exists && !confirmOverwrite(tlx))
        return false;
    // The shot-table name is asked before the project is written, so that
    // record 4 names the table that is saved.
    const std::optional<QString> gridChoice =
        prompts_.saveFile(QStringLiteral("Select a Tellurix Grid file"), proposedGrid, kCsvFilter);
    if (!gridChoice || gridChoice->isEmpty())
        return false;
    const QString shotGrid = normalisedPath(*gridChoice);
    // The layer table goes beside the project under the name the project load
    // looks for (an existing file in any letter case keeps its spelling).
    const QString layerGrid = layerGridPathForProject(tlx, QString());
    // Files of another survey are replaced only when the user says so; a
    // survey saved over itself replaces its own tables without a question.
    auto ownTable = [&](const QString& path) {
        return sameProject && (path == st_.Shot_Grid_File || path == st_.Grid2_File || path == layerGrid);
    };
    for (const QString& table : {shotGrid, layerGrid}) {
        if (table != tlx && suite::FileExists(table) == 1 && !ownTable(table) && !confirmOverwrite(table))
            return false;
    }
    // 6.
    const double distance = suite::readNumber(c_.Text18 ? c_.Text18->text() : QString());

    // The old project is kept as "<project>.BAK" before it is replaced.
    QString error;
    if (exists) {
        const QString bak = overwriteBackupPath(tlx);
        if (!copyReplacing(tlx, bak, &error)) {
            showWriteError(bak, error);
            return false;
        }
    }
    // 7. Written through a temporary file that replaces the old one.
    const QStringList lines = projectLines(st_.Raw_SU_File, st_.P_SU_File, st_.S_SU_File, shotGrid, distance);
    if (!writeProjectRecords(tlx, lines, &error)) {
        showWriteError(tlx, error);
        return false;
    }
    st_.TLX_File = tlx;
    st_.Shot_Grid_File = shotGrid;
    st_.Well_Distance = distance;
    loadedProject_ = tlx;

    // 8. The shot table.
    if (c_.grid && !suite::saveGridCsv(*c_.grid, shotGrid, &error))
        showWriteError(shotGrid, error);
    // 9.
    if (c_.window)
        c_.window->setWindowTitle(title + QStringLiteral(":  ") + st_.TLX_File + QStringLiteral("  ")
                                  + fileDateText());
    // 10. The layer table beside the project, without a dialog.
    if (c_.grid2) {
        if (suite::saveGridCsv(*c_.grid2, layerGrid, &error))
            st_.Grid2_File = layerGrid;
        else
            showWriteError(layerGrid, error);
    }
    // 11.
    normalColour(c_.Command14);
    // 12. The layer table again, under a name the user confirms (proposed
    // beside the project, where the project load finds it).
    if (Save_Grid2)
        Save_Grid2(layerGrid);
    return true;
}

bool Project::confirmOverwrite(const QString& path)
{
    return prompts_.message(st_.Program_Title, path + QStringLiteral(" already exists, overwrite ?"),
                            Icon::Question, Buttons::OkCancel)
           == Answer::Ok;
}

// ---------------------------------------------------------------- open

void Project::Command2_Click()
{
    // 2. (first half) A cancelled dialog changes nothing.
    if (!Open_Project_Dialog())
        return;
    // 1. (kept aside: a refused project leaves everything as it was)
    const auto sLine = st_.S_Velocity_Line;
    const auto pLine = st_.P_Velocity_Line;
    const int16_t processed = st_.Processed_Flag;
    const bool welcomeShown = c_.Accueil && !c_.Accueil->isHidden();
    for (Variant& v : st_.S_Velocity_Line)
        v = 0.0;
    for (Variant& v : st_.P_Velocity_Line)
        v = 0.0;
    st_.Processed_Flag = 1;
    if (c_.Accueil)
        c_.Accueil->hide();
    BusyCursor busy;
    // 2.
    if (!Load_TLX()) {
        st_.S_Velocity_Line = sLine;
        st_.P_Velocity_Line = pLine;
        st_.Processed_Flag = processed;
        if (welcomeShown)
            c_.Accueil->show();
        return;
    }
    // 3.
    for (int round = 0; round < 2; ++round) {
        call(Display_Dromo_PS);
        call(Display_Dromo_PS);
        call(Diagram_Tranche);
        call(Diagram_Tranche);
    }
    // 4.
    if (c_.window)
        c_.window->setWindowTitle(st_.Program_Title + QStringLiteral(": ") + st_.TLX_File + fileDateText());
    // 5.
    normalColour(c_.Command2);
    st_.Measure_Spacing = 0.0;
    // 6.
    enable(c_.Command1);
    enable(c_.Command3);
    normalColour(c_.Command3);
    enable(c_.Command14);
    markRed(c_.Command14);
    enable(c_.Command33);
    enable(c_.Command15);
    if (c_.VScroll3)
        c_.VScroll3->show();
}

bool Project::Open_Project_Dialog()
{
    if (refusedWhileBusy(QStringLiteral("open")))
        return false;
    const std::optional<QString> chosen =
        prompts_.openFile(QStringLiteral("Tellurix File selection"), st_.Data_Folder, kTlxOpenFilter);
    if (!chosen || chosen->size() <= 3)
        return false;
    const QString tlx = normalisedPath(*chosen);
    // 1. The list moves down by one; the project open until now becomes entry 2.
    auto setEntry = [this](int n, const QString& path) {
        st_.Recent_Files[size_t(n - 1)] = path;
        if (c_.file[n - 1])
            c_.file[n - 1]->setText(path);
    };
    setEntry(5, st_.Recent_Files[3]);
    setEntry(4, st_.Recent_Files[2]);
    setEntry(3, st_.Recent_Files[1]);
    setEntry(2, st_.TLX_File);
    // 2, 3.
    st_.TLX_File = tlx;
    setEntry(1, tlx);
    const QString copy = safetyCopyPath(tlx);
    QString error;
    if (copyReplacing(tlx, copy, &error))
        prompts_.message(st_.Program_Title, copy + QStringLiteral(" has been recorded for safety !"),
                         Icon::Information, Buttons::Ok);
    else
        prompts_.message(st_.Program_Title,
                         QStringLiteral("The safety copy ") + copy + QStringLiteral(" could not be written.")
                             + st_.Line_Break + error,
                         Icon::Warning, Buttons::Ok);
    return true;
}

bool Project::Load_TLX()
{
    return Reset_All();
}

bool Project::Reset_All()
{
    if (refusedWhileBusy(QStringLiteral("open"))) {
        st_.TLX_File = loadedProject_;
        return false;
    }
    // 2. (read first: a refused project leaves the screens as they are). The
    // paths are the state's own: Read_Project_File changes them only once the
    // project is accepted, before its start-depth scan reads them.
    if (!Read_Project_File(st_.Raw_SU_File, st_.P_SU_File, st_.S_SU_File)) {
        st_.TLX_File = loadedProject_;
        return false;
    }
    loadedProject_ = st_.TLX_File;
    // 1.
    for (suite::PictureBox* box : {c_.ecran1, c_.EcranP, c_.EcranS})
        if (box)
            box->clear();
    // 3. The layer table beside the project (saved as "_data.csv", looked for as "_Data.CSV").
    st_.Grid2_File = layerGridPathForProject(st_.TLX_File, st_.Grid2_File);
    Semicolons_To_Commas(st_.Grid2_File);
    if (Load_Grid2)
        Load_Grid2(st_.Grid2_File);
    // 4 to 6.
    // A refused component file (named when the project was read) stays
    // blank on its screen; its name box still names it.
    const bool hasField = suite::FileExists(st_.Raw_SU_File) == 1;
    const bool hasP = suite::FileExists(st_.P_SU_File) == 1 && !componentRefused_[0];
    const bool hasS = suite::FileExists(st_.S_SU_File) == 1 && !componentRefused_[1];
    if (hasField && Display_Origine)
        Display_Origine(st_.Raw_SU_File);
    const auto& drawP = hasP ? Display_P : Refused_P;
    if (hasP || componentRefused_[0]) {
        if (drawP)
            drawP(st_.P_SU_File);
        setBoxText(c_.Text9, "Text9", st_.P_SU_File);
    }
    const auto& drawS = hasS ? Display_S : Refused_S;
    if (hasS || componentRefused_[1]) {
        if (drawS)
            drawS(st_.S_SU_File);
        setBoxText(c_.Text6, "Text6", st_.S_SU_File);
    }
    // 7.
    if (c_.grid)
        c_.grid->show();
    if (c_.ecran1)
        c_.ecran1->show();
    // 8.
    if (hasField && hasP && hasS) {
        st_.Processed_Flag = 1;
        call(affiche_grille2);
        call(display_diagram);
    }
    // 9.
    enable(c_.Command3);
    enable(c_.Command14);
    if (c_.Accueil)
        c_.Accueil->hide();
    return true;
}

bool Project::Read_Project_File(QString& fieldPath, QString& pPath, QString& sPath)
{
    const QString& title = st_.Program_Title;
    // 2. The records, into local values until the project is accepted.
    QString error;
    const std::optional<ProjectRecords> rec = readProjectRecords(st_.TLX_File, &error);
    if (!rec) {
        prompts_.message(title, st_.TLX_File + QStringLiteral(" cannot be read.") + st_.Line_Break + error,
                         Icon::Critical, Buttons::Ok);
        return false;
    }
    QString paths[4] = {rec->field.value_or(fieldPath), rec->p.value_or(pPath), rec->s.value_or(sPath),
                        rec->shotGrid.value_or(st_.Shot_Grid_File)};
    const QString recorded[4] = {paths[0], paths[1], paths[2], paths[3]};
    // 4. Missing files. A cancelled dialog keeps the old path: the survey then
    // opens without that file (a survey saved before its separation has no
    // P or S file yet).
    static const char* const titles[4] = {"Select a SU raw data file", "Select a SU file (P waves)",
                                          "Select a SU file (S waves)", "Select a Tellurix Grid CSV file"};
    for (int i = 0; i < 4; ++i) {
        if (suite::FileExists(paths[i]) == 1)
            continue;
        const std::optional<QString> chosen =
            prompts_.openFile(QString::fromLatin1(titles[i]), paths[i], i < 3 ? kSuFilter : kCsvFilter);
        if (chosen && !chosen->isEmpty())
            paths[i] = normalisedPath(*chosen);
    }
    // Picks are written into these files: each is checked before anything
    // touches it. A field record that is not an SU file refuses the project
    // (everything else hangs on it); a refused P or S file is left out of
    // the drawing, or, chosen for a missing one, not taken.
    static const char* const components[2] = {"P file", "S file"};
    QStringList cut, refusals;
    bool refused[2] = {false, false};
    for (int i = 0; i < 3; ++i) {
        if (suite::FileExists(paths[i]) != 1)
            continue;
        QString why, warning;
        if (plausibleSuFile(paths[i], &why, &warning)) {
            if (!warning.isEmpty())
                cut << warning;
            continue;
        }
        if (i == 0) {
            prompts_.message(title,
                             paths[i] + QStringLiteral(" is not a valid SU file: the project ") + st_.TLX_File
                                 + QStringLiteral(" is not loaded.") + st_.Line_Break + why,
                             Icon::Critical, Buttons::Ok);
            return false;
        }
        QString line = QString::fromLatin1(components[i - 1]) + QStringLiteral(": ") + why;
        if (!line.endsWith(QLatin1Char('.')))
            line += QLatin1Char('.');
        if (paths[i] != recorded[i]) {
            line += QStringLiteral(" It is not taken; the project keeps ") + recorded[i] + QLatin1Char('.');
            paths[i] = recorded[i];
        } else {
            refused[i - 1] = true;
            line += QStringLiteral(" Its screen stays blank and nothing is written into it; the project "
                                   "keeps its name.");
        }
        refusals << line;
    }
    bool changed = false;
    for (int i = 0; i < 4; ++i)
        changed = changed || paths[i] != recorded[i];
    if (!refusals.isEmpty())
        prompts_.message(title,
                         QStringLiteral("The project ") + st_.TLX_File
                             + (refusals.size() == 1
                                    ? QStringLiteral(" is opened without a component file that is not a "
                                                     "valid SU file:")
                                    : QStringLiteral(" is opened without component files that are not "
                                                     "valid SU files:"))
                             + st_.Line_Break + refusals.join(st_.Line_Break),
                         Icon::Warning, Buttons::Ok);
    componentRefused_[0] = refused[0];
    componentRefused_[1] = refused[1];
    // A cut record or component file is shown as it is, and nothing is
    // written into it (no trace numbers, no picks).
    for (const QString& warning : cut)
        prompts_.message(title,
                         warning + st_.Line_Break
                             + QStringLiteral("It is shown as it is; nothing is written into it."),
                         Icon::Warning, Buttons::Ok);

    // 1. Accepted: the shot table gets its header row.
    call(Init_Shot_Grid);
    fieldPath = paths[0];
    pPath = paths[1];
    sPath = paths[2];
    st_.Shot_Grid_File = paths[3];
    if (rec->distanceText) {
        st_.Well_Distance = rec->distance;
        // As text: the plain number, or the record itself when it holds none.
        bool isNumber = false;
        rec->distanceText->toDouble(&isNumber);
        setBoxText(c_.Text18, "Text18",
                   isNumber && rec->distance ? suite::plainNumberText(*rec->distance) : *rec->distanceText);
        if (!rec->distance && !rec->distanceText->isEmpty())
            prompts_.message(title,
                             QStringLiteral("The shot-to-well distance \"") + *rec->distanceText
                                 + QStringLiteral("\" of ") + st_.TLX_File
                                 + QStringLiteral(" is not a number: it counts as 0 until a distance is "
                                                  "typed into the distance box."),
                             Icon::Warning, Buttons::Ok);
    }
    // 3.
    st_.Data_Folder = folderWithSlash(st_.TLX_File);
    // 5. The project file then holds the new paths.
    if (changed) {
        Program_State copy = st_;
        copy.Raw_SU_File = fieldPath;
        copy.P_SU_File = pPath;
        copy.S_SU_File = sPath;
        if (!Write_Project_File(copy, &error))
            showWriteError(st_.TLX_File, error);
    }
    // 6. The shot table.
    QTableWidget* grid = c_.grid;
    if (grid) {
        Semicolons_To_Commas(st_.Shot_Grid_File);
        if (suite::FileExists(st_.Shot_Grid_File) == 1) {
            if (!suite::loadGridCsv(*grid, st_.Shot_Grid_File, &error))
                prompts_.message(title, st_.Shot_Grid_File + QStringLiteral(" cannot be read as a table.")
                                            + st_.Line_Break + error,
                                 Icon::Critical, Buttons::Ok);
        } else {
            // No table: keep the header row only, not the rows of the survey before.
            grid->setRowCount(std::min(grid->rowCount(), 1));
        }
        // 7.
        grid->hide();
    }
    setBoxText(c_.Text4, "Text4", fieldPath);
    setBoxText(c_.Text9, "Text9", fieldPath);
    setBoxText(c_.Text10, "Text10", fieldPath);
    // 8, 9.
    if (grid)
        paintShotGrid();
    // 10.
    call(Scan_Depth_Range);
    if (grid)
        grid->show();
    enable(c_.Command3);
    return true;
}

void Project::paintShotGrid()
{
    QTableWidget* grid = c_.grid;
    const int columns = grid->columnCount();
    const bool updates = grid->updatesEnabled();
    grid->setUpdatesEnabled(false);
    if (columns > 0)
        for (int r = 0; r < grid->rowCount(); ++r)
            cellAt(grid, r, 0)->setBackground(kGrey);
    for (int c = 2; c <= 4 && c < columns; ++c)
        grid->setColumnWidth(c, twips(1500));
    for (int r = 1; r < grid->rowCount(); ++r) {
        for (int c = 0; c <= 4 && c < columns; ++c) {
            QTableWidgetItem* item = cellAt(grid, r, c);
            if (c >= 1) {
                const QString t = item->text();
                QColor colour = kWhite;
                if (t == QLatin1String("normal"))
                    colour = kYellow;
                else if (t.compare(QLatin1String("inverse"), Qt::CaseInsensitive) == 0)
                    colour = kRed;
                else if (t == QLatin1String("S1"))
                    colour = kGrey;
                else if (t == QLatin1String("S2"))
                    colour = kLightYellow;
                else if (t.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0)
                    colour = kLightCyan;
                item->setBackground(colour);
            }
            item->setTextAlignment(Qt::AlignCenter);
        }
    }
    fitShotColumn(grid, 1, twips(1000));   // 1000 twips, wider for a long label
    grid->setUpdatesEnabled(updates);
}

} // namespace tlx
