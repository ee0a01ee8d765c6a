#pragma once
// The shot table `grid` of the "Field data" tab: one row per trace of the
// field record (row 0 and column 0 are the fixed cells), with the record/channel
// label "S<fldr>G<tracf>", the receiver depth (sdepth / 100) and the trace type.
// Filling from the headers, the double-click type cycle, the key filter of the
// depth cells, the edit guard, the spreadsheet round trip and Scan_Depth_Range.

#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>

class QTableWidget;

namespace suite { class Prompts; }

namespace tlx {

// Columns of the shot table.
namespace shotcol {
enum : int { Channel = 0, Label = 1, Depth = 2, Type = 3, Polarity = 4 };
}

// Type text that filling from the headers writes for a duse value ("Null",
// "P", "S11" ...); empty for values outside 0..5.
QString shotTypeText(int duse);
// Cell colour of a type text (any letter case: "Null", "NULL", "s12"); white for unknown texts.
QColor shotTypeColour(const QString& text);
// The next text of the double-click cycle NULL -> S11 -> S12 -> S21 -> S22 -> P
// -> NULL (compared in capitals); empty when the text is not in the cycle.
QString nextShotType(const QString& text);
// The record/channel label: "S" fldr "G" tracf (S12G3).
QString shotLabel(qint32 fldr, qint32 tracf);

// Writes the header row (row 0, columns 0..3).
void Init_Shot_Grid(QTableWidget* grid);

// Sets a column `width` pixels wide, or wider when one of its texts needs
// more room (S1000G10 in a label column of 1000 twips).
void fitShotColumn(QTableWidget* grid, int col, int width);

class ShotTable : public QObject {
    Q_OBJECT
public:
    ShotTable(Program_State& state, Controls& controls, suite::Prompts& prompts,
              QObject* parent = nullptr);

    // Connects the grid's double click, mouse press and cell editors, and
    // Command33 ("Edit Grid with EXCEL"). The grid's editing starts on a typed
    // key or F2 (a double click on a type or polarity cell toggles it instead).
    void connectSignals();

    // Reloads the project (the window wires it to the project load).
    std::function<void()> Load_TLX;
    // The program for an extension; replaceable in tests.
    std::function<QString(const QString&)> findAssociatedProgram;

    // True while a key typed into a cell editor is being filtered (its
    // message box may hold the focus meanwhile).
    bool filteringKey() const { return filteringKey_; }

public slots:
    void Init_Shot_Grid();
    void Affiche_grille();
    void grid_ToggleCell();
    // Returns the key to keep (0 drops it), as Key_Filter does.
    int grid_KeyFilter(int row, int col, int keyAscii);
    void grid_GuardEdit(int row, int col);
    void Command33_Click();
    void Scan_Depth_Range();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onDoubleClick(int row, int col);
    bool saveShotGrid(const QString& path, QString* error);

    Program_State& st_;
    Controls& c_;
    suite::Prompts& prompts_;
    bool filteringKey_ = false;
};

} // namespace tlx
