#pragma once
// Saving and opening a survey project: "Save a TLX file" (Command14) and
// "Load a TLX file" (Command2), the project open dialog that keeps the recent
// list and a safety copy, and the full reload of a project (Reset_All).
//
// Work of the other folders is reached through the hooks below (each a no-op
// until the main window sets it):
//   Display_Origine, Display_P, Display_S   redraw a screen from a path
//   Refused_P, Refused_S                    blank a screen whose file was refused
//   Init_Shot_Grid, Scan_Depth_Range        shot table (header row, start depth)
//   Load_Grid2(path&), Save_Grid2(proposal) layer-table CSV load / save dialog
//   affiche_grille2, display_diagram        layer table rebuild, diagram redraw
//   Display_Dromo_PS, Diagram_Tranche       travel-time and interval-velocity diagrams
//
// A cancelled open or save dialog ends the command with nothing changed.
// A save writes the layer table beside the project as "<project>_Data.CSV",
// the name the load looks for; saved under a new name, the survey proposes
// its shot table as "<project>.CSV" too, and no file of another survey is
// replaced without a question.
// While a step that rewrites the survey files runs (Program_State::Busy), the
// project is neither opened nor saved.
// A project whose P or S file the shared SU probe refuses (big-endian, no
// whole trace, dt <= 0) opens without it: one message names the file and why,
// its screen stays blank, nothing is written into it, and the survey keeps its
// name, so that a later save keeps the project's record of it. A refused field
// record refuses the whole project.
// The save proposes the names of existing files that differ from the derived
// ones in letter case only (demo1.tlx, not a second demo1.TLX beside it).

#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"

#include <QObject>
#include <QString>

#include <functional>

namespace suite { class Prompts; }

namespace tlx {

class Project : public QObject {
    Q_OBJECT
public:
    Project(Program_State& state, Controls& controls, suite::Prompts& prompts,
            QObject* parent = nullptr);

    // Connects Command2 and Command14.
    void connectSignals();

    std::function<void(const QString&)> Display_Origine;
    std::function<void(const QString&)> Display_P;
    std::function<void(const QString&)> Display_S;
    std::function<void(const QString&)> Refused_P;
    std::function<void(const QString&)> Refused_S;
    std::function<void()> Init_Shot_Grid;
    std::function<void()> Scan_Depth_Range;
    std::function<void(QString&)> Load_Grid2;
    std::function<void(const QString& proposal)> Save_Grid2;
    std::function<void()> affiche_grille2;
    std::function<void()> display_diagram;
    std::function<void()> Display_Dromo_PS;
    std::function<void()> Diagram_Tranche;

public slots:
    void Command14_Click();   // "Save a TLX file"
    void Command2_Click();    // "Load a TLX file"

    // Saves the survey; false when cancelled or the project could not be written.
    bool Save_TLX();
    // Asks for a project into TLX_File, shifts the recent list and keeps a
    // safety copy; false (nothing changed) when cancelled.
    bool Open_Project_Dialog();
    // Reloads everything from TLX_File; false when the project was refused.
    bool Load_TLX();
    bool Reset_All();
    // Reads TLX_File into the three paths (by reference), Shot_Grid_File and
    // Well_Distance, asks for missing files and loads the shot table. False
    // when the project file cannot be read or its field record is not a
    // plausible SU file: then nothing is changed. A refused P or S file is
    // named in one message and kept out of the drawing (componentRefused_); a
    // refused file chosen for a missing one is not taken.
    bool Read_Project_File(QString& fieldPath, QString& pPath, QString& sPath);
    // The open dialog alone.
    void Open_Project_File() { Open_Project_Dialog(); }

private:
    template <class W> W* control(W* member, const char* name) const;
    void setBoxText(QLineEdit* member, const char* name, const QString& text);
    void paintShotGrid();
    void showWriteError(const QString& path, const QString& error);
    // "<path> already exists, overwrite ?": true on OK.
    bool confirmOverwrite(const QString& path);
    // True (with a message) while a step that rewrites the survey files runs.
    bool refusedWhileBusy(const QString& action);
    QString fileDateText() const;
    static void call(const std::function<void()>& f) { if (f) f(); }

    Program_State& st_;
    Controls& c_;
    suite::Prompts& prompts_;
    QString loadedProject_;   // the project last opened or saved
    bool componentRefused_[2] = {false, false};   // P, S of the project being opened
};

} // namespace tlx
