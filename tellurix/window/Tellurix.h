#pragma once
// The whole main program: the main window and the logic of every folder,
// wired together. One instance per process (main.cpp), or per test.
//
// The road of a survey runs through the hooks set here:
//   Load a SU file  -> field screen + shot table
//   Run Processing  -> Display_P, Display_S, affiche_grille2, Calcul_Grid2, display_diagram
//   a pick          -> affiche_grille2, Calcul_Grid2 (-> display_diagram)
//   open a project  -> Reset_All (screens, shot table, layer table, diagrams)

#include "tellurix/window/MainWindow.h"

#include <memory>

namespace suite { class Prompts; }

namespace tlx {

class DiagramOptions;
class Diagrams;
class FieldRecord;
class FieldScreen;
struct FilterWindowSlot;
class LayerTableCsv;
class LayerTableGrid;
class Project;
class RecordScreens;
class Separation;
class ShotTable;
class SuToolWindows;
class VelocityLimits;

class Tellurix {
public:
    explicit Tellurix(suite::Prompts& prompts);
    ~Tellurix();
    Tellurix(const Tellurix&) = delete;
    Tellurix& operator=(const Tellurix&) = delete;

    MainWindow& window() { return *window_; }
    Program_State& state() { return window_->state(); }
    Controls& controls() { return window_->controls(); }

    FieldRecord& fieldRecord() { return *fieldRecord_; }
    FieldScreen& fieldScreen() { return *fieldScreen_; }
    ShotTable& shotTable() { return *shotTable_; }
    Separation& separation() { return *separation_; }
    RecordScreens& screens() { return *screens_; }
    LayerTableGrid& layers() { return *layers_; }
    LayerTableCsv& layerCsv() { return *layerCsv_; }
    Diagrams& diagrams() { return *diagrams_; }
    DiagramOptions& diagramOptions() { return *diagramOptions_; }
    VelocityLimits& velocityLimits() { return *velocityLimits_; }
    SuToolWindows& suTools() { return *suTools_; }
    Project& project() { return *project_; }

    // Folder of the Seismic Unix modules and of the batch files (default: the
    // program folder); tests point both at the build's program folder.
    void setModuleFolder(const QString& folder);
    void setScriptFolder(const QString& folder);

private:
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<RecordScreens> screens_;
    std::unique_ptr<FieldScreen> fieldScreen_;
    std::unique_ptr<ShotTable> shotTable_;
    std::unique_ptr<FieldRecord> fieldRecord_;
    std::unique_ptr<LayerTableGrid> layers_;
    std::unique_ptr<LayerTableCsv> layerCsv_;
    std::unique_ptr<Diagrams> diagrams_;
    std::unique_ptr<DiagramOptions> diagramOptions_;
    std::unique_ptr<VelocityLimits> velocityLimits_;
    std::unique_ptr<Separation> separation_;
    std::unique_ptr<Project> project_;
    std::unique_ptr<FilterWindowSlot> filter_;   // the filter window and its folders
    std::unique_ptr<SuToolWindows> suTools_;     // extraction, subtraction, resize, editor
};

} // namespace tlx
