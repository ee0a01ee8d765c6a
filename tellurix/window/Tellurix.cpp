#include "tellurix/window/Tellurix.h"
#include "tellurix/window/TellurixToolHost.h"

#include "common/DefaultPrinter.h"
#include "common/PictureBox.h"

#include "tellurix/layers/DiagramOptions.h"
#include "tellurix/layers/Diagrams.h"
#include "tellurix/layers/DiagramsLimits.h"
#include "tellurix/layers/LayerTableCsv.h"
#include "tellurix/layers/LayerTableGrid.h"
#include "tellurix/project/FieldRecord.h"
#include "tellurix/project/FieldScreen.h"
#include "tellurix/project/Project.h"
#include "tellurix/project/Separation.h"
#include "tellurix/project/Settings.h"
#include "tellurix/project/ShotTable.h"
#include "tellurix/screens/RecordScreens.h"
#include "tellurix/tools/Launchers.h"
#include "tellurix/tools/PickRemoval.h"
#include "tellurix/tools/RecordReversal.h"
#include "tellurix/tools/TraceExtraction.h"
#include "tellurix/tools/Header.h"
#include "tellurix/tools/filtre.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace tlx {

Tellurix::Tellurix(suite::Prompts& prompts)
    : window_(std::make_unique<MainWindow>(prompts))
{
    Program_State& st = window_->state();
    Controls& c = window_->controls();

    // The record screens first: they provide the file boxes Text9 and Text6
    // that the separation and the project use.
    screens_ = std::make_unique<RecordScreens>(st, c, prompts);
    fieldScreen_ = std::make_unique<FieldScreen>(st, c, prompts);
    shotTable_ = std::make_unique<ShotTable>(st, c, prompts);
    fieldRecord_ = std::make_unique<FieldRecord>(st, c, prompts);
    layers_ = std::make_unique<LayerTableGrid>(st, c, prompts);
    layerCsv_ = std::make_unique<LayerTableCsv>(st, c, prompts);
    diagrams_ = std::make_unique<Diagrams>(st, c, prompts);
    diagramOptions_ = std::make_unique<DiagramOptions>(st, c, prompts, *diagrams_);
    velocityLimits_ = std::make_unique<VelocityLimits>(st, c, prompts, *diagrams_);
    separation_ = std::make_unique<Separation>(st, c, prompts);
    project_ = std::make_unique<Project>(st, c, prompts);

    RecordScreens* screens = screens_.get();
    FieldScreen* field = fieldScreen_.get();
    ShotTable* shots = shotTable_.get();
    LayerTableGrid* layers = layers_.get();
    LayerTableCsv* layerCsv = layerCsv_.get();
    Diagrams* diagrams = diagrams_.get();
    Project* project = project_.get();
    MainWindow* window = window_.get();

    const auto displayP = [screens](const QString& path) { screens->Display_P(path); };
    const auto displayS = [screens](const QString& path) { screens->Display_S(path); };
    const auto displayField = [field](const QString& path) { field->Display_Origine(path); };
    const auto rebuildLayers = [layers] { layers->affiche_grille2(); };
    const auto computeLayers = [layers] { layers->Calcul_Grid2(); };
    const auto drawDiagrams = [diagrams] { diagrams->display_diagram(); };
    const auto findProgram = [window](const QString& ext) {
        return window->findAssociatedProgram ? window->findAssociatedProgram(ext) : QString();
    };

    // Main window: redraws on resize, toolbar and menu commands.
    MainWindowHooks& h = window_->hooks;
    h.Display_Origine = displayField;
    h.Display_P = displayP;
    h.Display_S = displayS;
    h.display_diagram = drawDiagrams;
    h.Save_TLX = [project] { project->Save_TLX(); };
    h.Open_Project_Dialog = [project] { return project->Open_Project_Dialog(); };
    h.Load_TLX = [project] { project->Load_TLX(); };
    h.Reset_All = [project] { project->Reset_All(); };
    h.Linear_Velocity = [screens] { screens->Linear_Velocity(); };
    // Header editor: one modeless window per run, brought forward when open.
    h.Show_Header = [window, headerState = &st, prompter = &prompts,
                     slot = std::make_shared<QPointer<Header>>()] {
        Header::Show_Header(*slot, *headerState, *prompter, window);
    };
    // Filter window: the same, with the module and script folders of the batches.
    filter_ = std::make_unique<FilterWindowSlot>();
    h.Show_Filter = [window, filterState = &st, prompter = &prompts, slot = filter_.get()] {
        filtre::Show_Filter(*slot, *filterState, *prompter, window);
    };

    // Field record: its screen and the shot table it fills.
    fieldRecord_->setFieldScreen(field);
    fieldRecord_->setShotTable(shots);
    fieldRecord_->connectSignals();
    fieldScreen_->connectSignals();
    shotTable_->Load_TLX = [project] { project->Load_TLX(); };
    shotTable_->findAssociatedProgram = findProgram;
    shotTable_->connectSignals();

    // Picks rebuild the layer table; every computation redraws the diagrams.
    screens_->onPicked = [layers] {
        layers->affiche_grille2();
        layers->Calcul_Grid2();
    };
    layers_->onComputed = drawDiagrams;
    velocityLimits_->Calcul_Grid2 = computeLayers;

    // Diagram printing: a job on the default printer, none when the system has no printer.
    diagramOptions_->openPrinter = [] { return suite::openDefaultPrinter(); };

    layerCsv_->findAssociatedProgram = findProgram;
    layerCsv_->connectSignals();

    separation_->Display_P = displayP;
    separation_->Display_S = displayS;
    separation_->affiche_grille2 = rebuildLayers;
    separation_->Calcul_Grid2 = computeLayers;
    separation_->display_diagram = drawDiagrams;
    separation_->connectSignals();

    project_->Display_Origine = displayField;
    project_->Display_P = displayP;
    project_->Display_S = displayS;
    project_->Refused_P = [screens](const QString& path) { screens->Refused_P(path); };
    project_->Refused_S = [screens](const QString& path) { screens->Refused_S(path); };
    project_->Init_Shot_Grid = [shots] { shots->Init_Shot_Grid(); };
    project_->Scan_Depth_Range = [shots] { shots->Scan_Depth_Range(); };
    project_->Load_Grid2 = [layerCsv](QString& path) { layerCsv->Load_Grid2(path); };
    project_->Save_Grid2 = [layerCsv](const QString& proposal) { layerCsv->Save_Grid2(proposal); };
    project_->affiche_grille2 = rebuildLayers;
    project_->display_diagram = drawDiagrams;
    project_->Display_Dromo_PS = [diagrams] { diagrams->Display_Dromo_PS(); };
    project_->Diagram_Tranche = [diagrams] { diagrams->Diagram_Tranche(); };
    project_->connectSignals();

    // SU record tools of the Utility, File and Help menus (children of the window).
    auto* launchers = new Launchers(st, c, prompts, window);
    launchers->Save_Settings = [state = &st] { tlx::Save_Settings(*state); };
    launchers->Affiche_grille = [shots] { shots->Affiche_grille(); };
    launchers->Show_Filter = [window] { if (window->hooks.Show_Filter) window->hooks.Show_Filter(); };
    launchers->Show_Rezize = [window] { if (window->hooks.Show_Rezize) window->hooks.Show_Rezize(); };
    // The SU file tool windows shared with the conversion utility.
    suTools_ = std::make_unique<SuToolWindows>(st, prompts, window);
    SuToolWindows* suTools = suTools_.get();
    h.Show_Rezize = [suTools] { suTools->Show_Rezize(); };
    h.Show_Editor = [suTools] { suTools->Show_Editor(); };
    launchers->Show_Extract = [suTools] { suTools->Show_Extract(); };
    launchers->Show_Substract = [suTools] { suTools->Show_Substract(); };
    launchers->Show_Editor = [window] { if (window->hooks.Show_Editor) window->hooks.Show_Editor(); };
    launchers->findAssociatedProgram = findProgram;
    launchers->connectSignals();
    (new TraceExtraction(st, c, prompts, window))->connectSignals();
    (new RecordReversal(st, c, prompts, window))->connectSignals();
    (new PickRemoval(st, c, prompts, window))->connectSignals();

    // A picture box starts a blank buffer whenever its size changes. Form_Resize
    // redraws the boxes it resizes on the tab shown; a box on a hidden tab gets
    // its new size only when its tab is shown (after Run Processing, on the
    // first visit of the P and S tabs, or after a resize on another tab), while
    // it is not visible yet: that box is drawn again then.
    Program_State* state = &st;
    const auto redrawWhenShown = [window](suite::PictureBox* box, std::function<void()> draw) {
        QObject::connect(box, &suite::PictureBox::resized, window, [box, draw = std::move(draw)] {
            if (!box->isVisible())
                draw();
        });
    };
    redrawWhenShown(c.EcranP, [screens, state] { screens->Display_P(state->P_SU_File); });
    redrawWhenShown(c.EcranS, [screens, state] { screens->Display_S(state->S_SU_File); });
    redrawWhenShown(c.Echelle_P, [screens] { screens->Display_echelle_p(); });
    redrawWhenShown(c.Echelle_S, [screens] { screens->Display_echelle_s(); });
    // The field screen sets the shared trace and sample windows: the P and S
    // screens are drawn after it, as Form_Resize does, so that they keep theirs.
    redrawWhenShown(c.ecran1, [field, screens, state] {
        field->Display_Origine(state->Raw_SU_File);
        screens->Display_P(state->P_SU_File);
        screens->Display_S(state->S_SU_File);
    });
}

Tellurix::~Tellurix()
{
    // Controllers hold pointers into the window's controls: end them first.
    project_.reset();
    separation_.reset();
    velocityLimits_.reset();
    diagramOptions_.reset();
    diagrams_.reset();
    layerCsv_.reset();
    layers_.reset();
    fieldRecord_.reset();
    shotTable_.reset();
    fieldScreen_.reset();
    screens_.reset();
    window_.reset();
    suTools_.reset();
}

void Tellurix::setModuleFolder(const QString& folder)
{
    fieldRecord_->setModuleFolder(folder);
    separation_->setModuleFolder(folder);
    filter_->folders.moduleFolder = folder;
}

void Tellurix::setScriptFolder(const QString& folder)
{
    fieldRecord_->setScriptFolder(folder);
    separation_->setScriptFolder(folder);
    filter_->folders.scriptFolder = folder;
}

} // namespace tlx
