#pragma once
// Drives the whole main program through a survey the way a user does, with
// scripted answers to every question the program asks: "Load a SU file", the
// shot table typed and double-clicked in its cells, "Run Processing", first
// breaks picked by mouse clicks on the P and S screens, layer numbers typed into
// the layer table, "Compute", the shot-to-well distance typed into its box,
// "Save a TLX file", and the opening of a project. Every file the survey ends
// with is written by the program's own procedures; the driver only generates
// the field record and presses keys and mouse buttons.
//
// Used by the road test of the main program and by the demo-survey tool.
//
// Each step returns false when the program did not do what the step expects:
// an unanswered or unexpected question, an error or warning message, or a
// missing result. error() then tells what happened, with the questions the
// program asked during the step.

#include "common/Prompts.h"
#include "tellurix/ProgramState.h"
#include "tellurix/screens/Picking.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QPoint;
class QTableWidget;
class QWidget;

namespace tlx {

namespace synth { struct Model; }

class Tellurix;
struct Controls;

// One row of the shot table as a user sets it: the receiver depth and the
// trace type ("P", "S11", "S12", "S21", "S22" or "NULL").
struct ShotEntry {
    double depth = 0.0;
    QString type;
};

class SurveyDriver {
public:
    // Creates the program on scripted prompts and starts it as main() does
    // (Form_Load), then closes the start window.
    SurveyDriver();
    ~SurveyDriver();
    SurveyDriver(const SurveyDriver&) = delete;
    SurveyDriver& operator=(const SurveyDriver&) = delete;

    Tellurix& program() { return *program_; }
    suite::ScriptedPrompts& prompts() { return prompts_; }
    Program_State& state();
    Controls& controls();

    // What went wrong in the last step that failed.
    const QString& error() const { return error_; }

    // Folders of the Seismic Unix modules and of the batch files.
    void setModuleFolder(const QString& folder);
    void setScriptFolder(const QString& folder);

    // --- Steps -----------------------------------------------------------------
    // "Load a SU file": chooses `path`, declines the backup copy, removes the
    // recording delay when the record has one and `recordingTimeS` is given
    // (the answer to the recording-time question), fills the shot table from
    // the headers and answers the shot-to-well distance question.
    bool loadFieldRecord(const QString& path, const QString& distanceText,
                         const std::optional<QString>& recordingTimeS = std::nullopt);
    // Types each depth into the shot table and double-clicks each type cell
    // until it shows the wanted type; rows that already hold them are left alone.
    bool setShotTable(const std::vector<ShotEntry>& rows);
    // "Run Processing".
    bool runProcessing();

    // The travel time (ms) of every trace of the screen's component file, from
    // the model at the receiver depth of the trace header (sdepth / 100).
    std::vector<double> modelTimes(PickScreen screen, const synth::Model& model) const;
    // A left-button press on the screen at the pixel of `ms` on trace `trace`
    // (1-based in the component file). The screen's time window is first
    // narrowed around the time, as a user zooms in to pick precisely; the
    // pixel is the one whose time reads, cut to hundredths of a millisecond,
    // as `ms` does.
    bool pick(PickScreen screen, qint64 trace, double ms);
    // Every trace of both screens at the model's travel times (S first, then P),
    // then the whole record shown again.
    bool pickAll(const synth::Model& model);
    // Shows the whole record length on both screens again.
    void showWholeRecord();

    // Types `layer` into the layer cell of grid2 row `row` (the table copies it
    // down to the last row).
    bool setLayer(int row, int layer);
    // The layer numbers of the model: the first row below each layer top gets
    // the layer's number, so that each model layer forms one layer of the table.
    bool groupLayers(const synth::Model& model);
    // "Compute" on the "Data" tab.
    bool compute();
    // Replaces the text of the shot-to-well distance box by typing `text`.
    bool typeWellDistance(const QString& text);

    // "Save a TLX file" with the three names given to its dialogs; `overwrite`
    // answers the question about an existing project.
    bool saveProject(const QString& tlx, const QString& shotTable, const QString& layerTable,
                     bool overwrite = false);
    // "Load a TLX file" with `tlx` chosen in the open dialog.
    bool openProject(const QString& tlx);
    // File menu: the recent project `n` (1 to 5).
    bool openRecent(int n);

    // --- Input as a user gives it ------------------------------------------------
    static void click(QWidget* w, const QPoint& at, int button = 1);
    static void click(QWidget* w);
    static void doubleClick(QWidget* w, const QPoint& at);
    static void typeText(QWidget* w, const QString& text);
    static void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void selectTab(int index);

private:
    struct Mark {
        qsizetype asked = 0;
        qsizetype messages = 0;
        int unscripted = 0;
    };
    Mark mark() const;
    // Checks the step that began at `m`: every scripted answer used, no
    // unscripted question, no error or warning message.
    bool finish(const char* step, const Mark& m, bool ok = true, const QString& why = QString());
    bool fail(const char* step, const Mark& m, const QString& why);
    QWidget* openEditor(QWidget* view) const;
    bool typeIntoCell(QTableWidget* grid, int row, int col, const QString& text);

    suite::ScriptedPrompts prompts_;
    std::unique_ptr<Tellurix> program_;
    QString error_;
};

} // namespace tlx
