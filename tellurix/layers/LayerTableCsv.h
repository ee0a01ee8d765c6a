#pragma once
// The layer table `grid2` as a CSV file: "Load a grid data" (Command25),
// "Save Grid" (Command27) and "Edit Grid with EXCEL" (Command35), and the
// load and save that the project file uses (Load_Grid2, Save_Grid2).
//
// The file holds the grid with its fixed row and column (12 columns: row
// number, "Depth", "Layer", "Tp", "Ts", "Vp", "Vs", "Density", "Poisson",
// "Shear M.", "Young M.", "Bulk M."). Before a load, semicolons written by a
// spreadsheet become commas again; while the spreadsheet has the file, its
// separators are semicolons.
//
// A cancelled file dialog ends the command with nothing changed.

#include "tellurix/ProgramState.h"

#include <QObject>
#include <QString>

#include <functional>

namespace suite { class Prompts; }

namespace tlx {

struct Controls;

class LayerTableCsv : public QObject {
    Q_OBJECT
public:
    LayerTableCsv(Program_State& state, Controls& controls, suite::Prompts& prompts,
                  QObject* parent = nullptr);

    // Connects Command25, Command27 and Command35.
    void connectSignals();

    // The program registered for an extension (default
    // suite::Find_Associated_Program); tests replace it.
    std::function<QString(const QString&)> findAssociatedProgram;

    // Loads grid2 from the file (found in any letter case; the path is updated
    // to the file's spelling). A missing file leaves the table as it is.
    // Grid2_Depths and the type colours of the shot table are rebuilt in any case.
    bool Load_Grid2(QString& Data_Grid2);
    // Asks for the layer-table name and saves grid2 there. The name proposed
    // is `projectProposal` when given (the project save: another existing
    // file chosen is then replaced only after a question), else the field
    // record's name with "_data.csv". False when cancelled or not written
    // (with a message).
    bool Save_Grid2(const QString& projectProposal = QString());

public slots:
    void Command25_Click();   // "Load a grid data"
    void Command27_Click();   // "Save Grid"
    void Command35_Click();   // "Edit Grid with EXCEL"

private:
    Program_State& st_;
    Controls& c_;
    suite::Prompts& prompts_;
};

} // namespace tlx
