#pragma once
// The picture digitizer `digit` ("Harrowmere Digitizing tool "): the user
// loads a picture, gives it a user scale with the four boxes X min, X max,
// Y min, Y max, and clicks points on it; each point becomes a line X Y Z of
// an open text file (DigitRun).
//
// One window for the program's life: closing it saves the settings and hides
// it (an open run stays open, its file too); "END" saves, closes the run's
// file and ends the program. Settings: quillet.ini (DigitSettings.h).
//
// The controls keep the form's names (objectNames); the handlers are the
// form's event procedures, public so that tests can call them.

#include "conversion/digitizer/DigitRun.h"
#include "conversion/digitizer/DigitScale.h"
#include "conversion/digitizer/DigitSettings.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;

namespace conv {

class DigitImage;
class Hub;

inline const QString kDigitCaption = QStringLiteral("Harrowmere Digitizing tool ");

class digit : public QMainWindow {
    Q_OBJECT
public:
    explicit digit(Hub& hub, QWidget* parent = nullptr);
    ~digit() override;

    // --- controls -----------------------------------------------------------
    QPushButton* Commandx1 = nullptr;   // "Select  a  BMP"
    QLineEdit* TextX1 = nullptr;        // path of the picture shown (locked)
    QLineEdit* TextX6 = nullptr;        // cursor position (locked)
    QLabel* Label1 = nullptr;
    QLineEdit* TextX2 = nullptr;        // X min
    QLabel* Label2 = nullptr;
    QLineEdit* TextX4 = nullptr;        // X max (digits only)
    QLabel* Label3 = nullptr;
    QLineEdit* TextX3 = nullptr;        // Y min (digits only)
    QLabel* Label4 = nullptr;
    QLineEdit* TextX5 = nullptr;        // Y max
    QPushButton* CommandX2 = nullptr;   // "Info"
    QCheckBox* CheckX1 = nullptr;       // "Ask for Z"
    QLineEdit* TextX7 = nullptr;        // datum
    QLabel* Datum = nullptr;
    QScrollBar* HXScroll1 = nullptr;    // values in twips
    QScrollBar* VXScroll1 = nullptr;
    QFrame* Image1 = nullptr;           // the viewport
    DigitImage* Image2 = nullptr;       // the picture and digitizing surface
    // menus
    QMenu* of = nullptr;                // "Open file"
    QAction* f1 = nullptr;
    QAction* f2 = nullptr;
    QAction* f3 = nullptr;
    QAction* fin = nullptr;             // "END"
    QMenu* util = nullptr;              // "Utility"
    QAction* dec = nullptr;             // "decimal number"
    QAction* lw = nullptr;              // "Line width"
    QAction* L_color = nullptr;         // "Line color"
    QAction* h = nullptr;               // "Help"

    // --- event procedures ----------------------------------------------------
    void Form_Load();
    void Form_Unload();
    void Form_Resize();
    void Commandx1_Click();
    void f1_Click() { recentClick(0); }
    void f2_Click() { recentClick(1); }
    void f3_Click() { recentClick(2); }
    void fin_Click();
    void dec_Click();
    void lw_Click();
    void L_color_Click();
    void CommandX2_Click() { xinfo(); }
    void h_Click() { xinfo(); }
    void TextX2_Change() { setUserScale(); }
    void TextX3_Change() { setUserScale(); }
    void TextX4_Change() { setUserScale(); }
    void TextX5_Change() { setUserScale(); }
    // Key filters: the key code, or 0 (with a beep) for a refused key.
    int TextX3_KeyPress(int key) { return Spare_Digit_Filter(key); }
    int TextX4_KeyPress(int key) { return Spare_Digit_Filter(key); }
    int Spare_Digit_Filter(int key);
    void HXScroll1_Change();
    void VXScroll1_Change();
    // Mouse positions in the user scale.
    void Image2_MouseMove(float x, float y);
    void Image2_Click();
    void Image2_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);

    // --- procedures ------------------------------------------------------------
    // Shows the picture at `path`: true when it could be read. A picture that
    // cannot be read is named in a message and changes nothing.
    bool Affiche_BMP(const QString& path);
    void xinfo();
    void Load_Digit_Settings();
    // False (after a message when `report`) when the file cannot be written.
    bool Save_Digit_Settings(bool report = true);

    // The recent pictures as listed, the scale in use, the run.
    QStringList recentPictures() const { return recent_; }
    const DigitScale& userScale() const { return scale_; }
    bool runFileOpen() const { return run_.isOpen(); }

    // The program that opens text files (tests put their own); default
    // suite::Find_Associated_Program.
    std::function<QString(const QString& ext)> findAssociatedProgram;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void connectHandlers();
    void recentClick(int index);
    void showRecent();
    void setUserScale();
    void openEditor(const QString& path);
    QColor lineColor() const;
    DigitBoxes boxes() const;

    Hub& hub_;
    QWidget* body_ = nullptr;
    DigitScale scale_;
    DigitRun run_;
    QStringList recent_;
    QPointF lastPixel_;
    const QPointF* eventPixel_ = nullptr;   // the pixel of the mouse event being handled
    bool unsaved_ = false;                  // shown since the settings were last written
    bool placed_ = false;                   // centred on its owner at the first show
};

} // namespace conv
