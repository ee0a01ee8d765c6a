#pragma once
// The main window "tellurix": menu bar, toolbar Toolbar1 and the tab control
// SSTab1 with its seven tabs. It owns the program state, creates every named
// control (objectName = the control's name), lays them out from the window
// size, and runs the start-up, the exit paths, the tab guard, the toolbar,
// the recent-project menu items and the help commands. Work that belongs to
// the logic of the other folders is reached through `hooks`, which the
// program wires after construction; an unset hook does nothing.

#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QPushButton;

namespace tlx {

class frmSplash;

// Calls from the main window into the logic of the other folders.
struct MainWindowHooks {
    // Redraws of the three record screens (field record, P, S) with a path.
    std::function<void(const QString&)> Display_Origine;
    std::function<void(const QString&)> Display_P;
    std::function<void(const QString&)> Display_S;
    // Redraw of the depth diagrams of the current tab.
    std::function<void()> display_diagram;
    // Project file: save, open dialog (shifts the recent list, sets TLX_File),
    // load of TLX_File, and the full reload from TLX_File.
    std::function<void()> Save_TLX;
    std::function<bool()> Open_Project_Dialog;   // false: cancelled, nothing changed
    std::function<void()> Load_TLX;
    std::function<void()> Reset_All;
    // Velocity-line drawing mode of the record screens.
    std::function<void()> Linear_Velocity;
    // Tool windows shown not modal by the toolbar and the menus.
    std::function<void()> Show_Filter;   // filtre
    std::function<void()> Show_Editor;   // editor, on Editor_File
    std::function<void()> Show_Header;   // Header
    std::function<void()> Show_Rezize;   // rezize
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(suite::Prompts& prompts, QWidget* parent = nullptr);
    ~MainWindow() override;

    Program_State& state() { return state_; }
    Controls& controls() { return controls_; }
    suite::Prompts& prompts() { return prompts_; }

    MainWindowHooks hooks;
    // The program registered for a file extension (default:
    // suite::Find_Associated_Program); tests replace it.
    std::function<QString(const QString& ext)> findAssociatedProgram;
    // Ends the program at once, without unload events (default: leaves the
    // event loop); tests replace it.
    std::function<void()> endProgram;

    // A menu item or submenu action by its control name ("file1", "tosu", "HT").
    QAction* menuItem(const QString& name) const;
    // A toolbar button by its key ("open", "stop" ...).
    QAction* toolButton(const QString& key) const;
    // The start window while it is open, else nullptr.
    frmSplash* splash() const;
    // True once an exit path has run (the program is ending).
    bool isEnding() const { return ending_; }

    // Button colours: the start window's red marking and the button face.
    static void Mark_Red(QPushButton* button);
    static void Reset_Colour(QPushButton* button);
    static bool Is_Red(const QPushButton* button);

    // Starts a program of the program folder without waiting; a failure shows
    // "Unable to shell application:" and the path. Returns true on success.
    bool Shell_Program(const QString& name, const QStringList& arguments = {});

    // Ends the program at once through endProgram, saving nothing.
    void End_Program();

public slots:
    // Start-up sequence: state defaults, toolbar, settings, start window.
    void Form_Load();
    // Layout rules of the tab control, screens, grids and charts.
    void Form_Resize();

    // Exit paths.
    void Command26_Click();   // "Quit"
    void fin_Click();         // File "End"
    void Sortie_TLX();        // shared exit sequence

    // Tabs, toolbar, menus.
    void SSTab1_Click(int previousTab);
    void SSTab1_HoverReset();
    void Toolbar1_ButtonClick(const QString& key);
    void EditTLX_Click();

    // Settings and recent projects.
    void Load_Settings();
    void Save_Settings();
    void Update_Recent_Menu();
    void file1_Click() { Open_Recent(1); }
    void file2_Click() { Open_Recent(2); }
    void file3_Click() { Open_Recent(3); }
    void file4_Click() { Open_Recent(4); }
    void file5_Click() { Open_Recent(5); }

    // Start window and help.
    void Show_Splash();
    void informat_Click() { Show_Splash(); }
    void manualx_Click() { Open_User_Manual(); }
    void HTZ_Click();
    void pw_process_Click();
    void HT_Click();
    void Open_User_Manual();

    // Redraws through the hooks.
    void Display_Origine(const QString& path);
    void Display_P(const QString& path);
    void Display_S(const QString& path);
    void display_diagram();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Open_Recent(int n);
    void Open_Pdf(const QString& fileName);
    void Toggle_Inverse_Mode();
    void Close_Other_Windows();
    void call(const std::function<void()>& f) { if (f) f(); }

    // Building (MainWindowBuild.cpp).
    void buildMenus();
    void buildToolbar();
    void buildTabs();
    void buildFieldTab(QWidget* page);
    void buildWaveTab(QWidget* page, bool p);
    void buildDataTab(QWidget* page);
    void buildChartTabs(QWidget* timeDepth, QWidget* youngPoisson, QWidget* shearBulk);
    void enforceMinimumSize();
    void boldCaption(QPushButton* b);

    suite::Prompts& prompts_;
    Program_State state_;
    Controls controls_;
    QPointer<frmSplash> splash_;
    QList<QPushButton*> hoverButtons_;     // the eight buttons of "Field data"
    bool ending_ = false;
    bool revertingTab_ = false;
    bool unloading_ = false;
    int resizeDepth_ = 0;
    bool relayoutPending_ = false;
    int lastTab_ = 0;
};

} // namespace tlx
