#pragma once
// The one window of the trace display program: the picture of the traces
// (Ecran) with its time scale (echelle), the boxes of the top line, the
// toolbar column, the menus, and the handlers that call the display logic.

#include "glissor/viewer/Display.h"
#include "glissor/viewer/ModuleSteps.h"
#include "glissor/viewer/MouseTools.h"
#include "glissor/viewer/Paging.h"
#include "glissor/viewer/SuOpening.h"
#include "glissor/viewer/ViewerState.h"

#include <QMainWindow>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QScrollBar;
class QTimer;
class QToolBar;

namespace suite {
class PictureBox;
class Prompts;
} // namespace suite

namespace gls {

class SU_Show : public QMainWindow {
    Q_OBJECT
public:
    // `programFolder`: where agc.sh and filter.sh are written and the modules
    // found (the program folder unless a test says otherwise).
    SU_Show(suite::Prompts& prompts, const QString& programFolder = QString());
    ~SU_Show() override;

    Viewer_State& state() { return st_; }
    ModuleSteps& steps() { return steps_; }

    // Start-up with the command line (the arguments joined by blanks).
    void Form_Load(const QString& commandLine);

    // Handlers and procedures, by the names the controls use.
    void Open_SU_File();
    void Redisplay();
    void Clear_Display();
    void Display_Traces();
    void Draw_Time_Scale();
    void Read_M_Click() { Open_SU_File(); }
    void End_M_Click() { sortie(); }
    void Combo1_Click(int index);
    void Egalise1_Click() { setEqualisation(EqTrace); }
    void egalise3_Click() { setEqualisation(EqFirstQuarter); }
    void average_egalize_Click() { setEqualisation(EqAverage); }
    void Egalise2_Click() { setEqualisation(EqTrueAmplitude); }
    void SET1_Click();
    void set2_Click();
    void Toolbar1_ButtonClick(const QString& key);
    void Ecran_KeyDown(int windowsKeyCode);
    void Text4_Change();
    void Text7_Change();
    void Move_Left();
    void Move_Right();
    void Apply_AGC();
    void Apply_Filter();
    void Info_About();
    void sortie();
    void Unload_All_Forms();

    // Procedures that nothing in the window calls.
    void Resize_Form();
    void Fit_Display();
    void Set_Time_Line_Interval();
    void Set_Clip_Level();
    int Digit_KeyPress(int key);
    void Show_Authors();
    void Help_Info();
    void End_Now();
    void Select_French();
    void Toggle_Display_Option();
    void Toggle_Polarity();
    double clipLevel() const { return clipLevel_; }

    // Tests: whether the last display finished without drawing (no file,
    // empty trace window), and the result of the last one that drew.
    const DisplayResult& lastDisplay() const { return lastDisplay_; }
    int displayCount() const { return displays_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void buildToolbar();
    void setEqualisation(int mode);
    void Form_Resize();
    void applyPages(const PageBoxes& b);
    bool refuseWhileRunning();
    void echelleMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPointF pos);
    void echelleMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPointF pos);
    void echelleMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPointF pos);
    void EcranMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPointF pos);
    void EcranMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPointF pos);
    void EcranMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPointF pos);
    void VScroll1_Change(int value);

    suite::Prompts& prompts_;
    QString programFolder_;
    Viewer_State st_;
    TraceDisplay display_;
    SuOpening opening_;
    MouseTools mouse_;
    ModuleSteps steps_;
    DisplayResult lastDisplay_;
    int displays_ = 0;
    bool drawing_ = false;
    bool ending_ = false;
    double clipLevel_ = 0;
    int displayOption_ = 0;
    bool settingText7_ = false;

public:
    // Controls, by their names in the window.
    QWidget* central = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text13 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text11 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text6 = nullptr;
    suite::PictureBox* Ecran = nullptr;
    suite::PictureBox* echelle = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QLineEdit* Text7 = nullptr;
    QCheckBox* Check3 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QMenu* F_M = nullptr;
    QAction* Read_M = nullptr;
    QAction* Save_SU = nullptr;
    QAction* Del_file = nullptr;
    QAction* End_M = nullptr;
    QMenu* Option_M = nullptr;
    QAction* Trace_size = nullptr;
    QMenu* color = nullptr;
    QAction* vccol = nullptr;
    QMenu* CA = nullptr;
    QAction* Color_amp = nullptr;
    QAction* SET1 = nullptr;
    QAction* set2 = nullptr;
    QMenu* egalise = nullptr;
    QAction* Egalise1 = nullptr;
    QAction* egalise3 = nullptr;
    QAction* average_egalize = nullptr;
    QAction* Egalise2 = nullptr;
};

} // namespace gls
