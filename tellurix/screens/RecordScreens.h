#pragma once
// The P and S record screens of the main window: drawing of the component
// files (Display_P, Display_S), their time scales (Display_echelle_p,
// Display_echelle_s), the press on a screen (pick, polarity inversion, start
// of a drag) and the view options inside Frame4 (P) and Frame5 (S).
//
// The screens share one trace window and one sample window in Program_State
// (First_/Last_Trace_Shown, First_/Last_Sample_Shown, Trace_Width) with the
// field-record screen; the mouse tools map positions through them: 400 screen
// units per trace band, one unit per sample.
//
// Calls into the other folders go through the hooks below, which the main
// window wires; an unset hook does nothing. The option panels, their events,
// the bitmap export and the time-line spacing item ("time_line", found under
// Controls::menuBar) are in RecordScreensOptions.cpp.

#include "common/Prompts.h"
#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tlx {

// Title of the record-screen tools' messages.
inline const QString kScreensTitle = QStringLiteral("Tellurix 5");

class RecordScreens : public QObject {
    Q_OBJECT
public:
    RecordScreens(Program_State& state, Controls& controls, suite::Prompts& prompts,
                  QObject* parent = nullptr);
    ~RecordScreens() override;

    // After a pick: rebuild the layer table (affiche_grille2), then compute it
    // (Calcul_Grid2), which redraws the diagrams.
    std::function<void()> onPicked;
    // The kept velocity lines (Trace_Line_P / Trace_Line_S), drawn at the end
    // of a redraw when "Keep velocity line" is ticked.
    std::function<void()> onTraceLineP;
    std::function<void()> onTraceLineS;

    // View options of the P tab (inside Frame4).
    QCheckBox* Check1 = nullptr;      // "Wiggle only"
    QCheckBox* clip = nullptr;        // "Clip amplitudes"
    QCheckBox* Check3 = nullptr;      // "Trace egalization"
    QCheckBox* Check6 = nullptr;      // "Rev.polarity"
    QCheckBox* Check9 = nullptr;      // "Keep velocity line"
    QLineEdit* Text7 = nullptr;       // gain
    QPushButton* Command21 = nullptr; // "+"
    QPushButton* Command20 = nullptr; // "-"
    QLineEdit* Text28 = nullptr;      // number of traces
    QLineEdit* Text9 = nullptr;       // name of the displayed P file (the window's, or made here)
    QLineEdit* Text25 = nullptr;      // time shift of P picks (ms)
    QPushButton* Command4 = nullptr;  // "Display"
    QPushButton* Command23 = nullptr; // "Full display"
    QPushButton* Command11 = nullptr; // "Load SU file"
    QPushButton* Command17 = nullptr; // "Save as BMP" (save dialog)
    QPushButton* Command34 = nullptr; // "BMP" (input box)

    // View options of the S tab (inside Frame5).
    QCheckBox* Check5 = nullptr;      // "Wiggle only"
    QCheckBox* Check4 = nullptr;      // "Clip amplitudes"
    QCheckBox* Check2 = nullptr;      // "Trace egalization"
    QCheckBox* Check7 = nullptr;      // "Rev.polarity"
    QCheckBox* Check8 = nullptr;      // "Overdraw"
    QCheckBox* Check10 = nullptr;     // "Keep velocity line"
    QCheckBox* Check13 = nullptr;     // "Blue"
    QCheckBox* Check14 = nullptr;     // "Red"
    QLineEdit* Text8 = nullptr;       // gain
    QPushButton* Command18 = nullptr; // "+"
    QPushButton* Command19 = nullptr; // "-"
    QLineEdit* Text27 = nullptr;      // number of traces
    QLineEdit* Text6 = nullptr;       // name of the displayed S file (the window's, or made here)
    QLineEdit* Text26 = nullptr;      // time shift of S picks (ms)
    QPushButton* Command13 = nullptr; // "Clear display"
    QPushButton* Command5 = nullptr;  // "Display"
    QPushButton* Command22 = nullptr; // "Full display"
    QPushButton* Command6 = nullptr;  // "Load SU File"
    QPushButton* Command38 = nullptr; // "Save as BMP" (save dialog)
    QPushButton* Command24 = nullptr; // "BMP" (input box)

    // Velocity boxes of the velocity line (ScreenTools.cpp).
    QLineEdit* Text19 = nullptr;      // P
    QLineEdit* Text20 = nullptr;      // S

    // Trace under a screen x, through the shared window; nullopt when the
    // window is not set.
    std::optional<qint64> traceAt(double x) const;

public slots:
    void Display_P(const QString& SUP_fichier);
    void Display_S(const QString& SUS_fichier);
    void Redisplay_P();
    void Redisplay_S();
    // A component file refused when a project opened, whose refusal the user
    // has been told: its screen is left blank and later drawings of that file
    // blank the screen without telling it again.
    void Refused_P(const QString& path);
    void Refused_S(const QString& path);
    void Display_echelle_p();
    void Display_echelle_s();

    // Press on a screen; Button: 1 left, 2 right, 4 middle; X, Y in screen units.
    void EcranP_MouseDown(int Button, int Shift, double X, double Y);
    void EcranS_MouseDown(int Button, int Shift, double X, double Y);
    void EcranS_KeyPress(int& KeyAscii) { Q_UNUSED(KeyAscii); }

    // Moves and releases over a screen: velocity line, zoom band, spectral
    // band and the read-out (ScreenTools.cpp). Button and Shift are not used.
    void EcranP_MouseMove(int Button, int Shift, double X, double Y);
    void EcranS_MouseMove(int Button, int Shift, double X, double Y);
    void EcranP_MouseUp(int Button, int Shift, double X, double Y);
    void EcranS_MouseUp(int Button, int Shift, double X, double Y);
    // Time-window drag on the time scales (X 0..10 across, Y samples).
    void Echelle_P_MouseDown(int Button, int Shift, double X, double Y);
    void Echelle_S_MouseDown(int Button, int Shift, double X, double Y);
    void Echelle_P_MouseMove(int Button, int Shift, double X, double Y);
    void Echelle_S_MouseMove(int Button, int Shift, double X, double Y);
    void Echelle_P_MouseUp(int Button, int Shift, double X, double Y);
    void Echelle_S_MouseUp(int Button, int Shift, double X, double Y);
    // Starts a velocity line (menu item "LV", toolbar key "DrawLine").
    void Linear_Velocity();
    void LV_Click() { Linear_Velocity(); }
    // The kept velocity line of a screen, drawn into its image.
    void Trace_Line_P();
    void Trace_Line_S();

    // Writes the picks held in FBP_P (traces 1 .. Last_Trace_Shown) into the P file.
    void Affiche_FBP_P();

    void Command21_Click();   // P gain doubled
    void Command20_Click();   // P gain halved
    void Command18_Click();   // S gain doubled
    void Command19_Click();   // S gain halved
    void Command13_Click();   // clears the S screen
    void Check5_Click();
    void Check13_Click();
    void Check14_Click();

    // Press on a gain box; Button: 1 left, 2 right, 4 middle.
    void Text7_MouseDown(int Button);
    void Text8_MouseDown(int Button);
    void Command4_Click();    // P "Display"
    void Command5_Click();    // S "Display"
    void Command23_Click();   // P "Full display"
    void Command22_Click();   // S "Full display"
    void Command11_Click();   // P "Load SU file"
    void Command6_Click();    // S "Load SU File"
    void Command17_Click();   // P screen as BMP, save dialog
    void Command38_Click();   // S screen as BMP, save dialog
    void Command34_Click();   // P screen as BMP, input box
    void Command24_Click();   // S screen as BMP, input box
    // Configuration menu "Time line spacing".
    void time_line_Click();
    // Passes digits and backspace only, with a beep for any other key
    // (KeyAscii becomes 0).
    void Spare_Digit_Filter(int& KeyAscii);

private:
    enum class Side { P, S };
    void draw(Side side, const QString& path);
    void refusalTold(Side side, const QString& path);
    void press(Side side, int button, double x, double y);
    void pick(Side side, int button, double x, double y);
    void invert(Side side);
    void stepGain(QLineEdit* box, double factor, Side side);
    void multiplyGain(QLineEdit* box, int button, Side side);
    void display(Side side, bool fullWindow);
    void load(Side side);
    void saveBmpDialog(Side side);
    void saveBmpInput(Side side);
    void saveScreen(Side side, const QString& path);
    void buildPanels();
    void buildPanel(Side side, QGroupBox* frame);
    void connectSignals();
    void redraw(Side side);
    void warn(const QString& text);
    // Mouse tools (ScreenTools.cpp).
    void connectTools();
    void mouseMove(Side side, double x, double y);
    void mouseUp(Side side, double x, double y);
    bool velocityLineMove(Side side, double x, double y);
    void velocityLineUp(Side side, double x, double y);
    void zoomUp(Side side, double x, double y);
    void spectralUp(Side side, double x, double y);
    void readout(Side side, double x, double y);
    void askSpacing();
    void traceLine(Side side);
    void scaleMove(Side side, double y);
    void scaleUp(Side side, double y);
    void clearToolLayer(Side side, bool scale);
    // A screen whose file is gone, empty or unreadable shows nothing: its
    // picture, time scale, tool lines and picks are cleared; the S screen's
    // name box names the file it stands for, as after a drawing.
    void blankScreen(Side side, const QString& path);

    Program_State& state_;
    Controls& controls_;
    suite::Prompts& prompts_;
    std::unique_ptr<QGroupBox> ownFrame4_;
    std::unique_ptr<QGroupBox> ownFrame5_;
    bool drawing_[2] = {false, false};
    QString refusedPath_[2];   // the last file each screen refused to draw
    QString shownPath_[2];   // P, S: the file the screen shows (empty when blank)
    bool askingSpacing_ = false;
};

} // namespace tlx
