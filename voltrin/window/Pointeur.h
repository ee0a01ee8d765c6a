#pragma once
// The main window "Voltrin 1.1": the film area `Image` under the trace strip
// `TrSelect`, the "Traces" and "Tools" groups, the time and trace read-outs,
// the automatic-option labels and the menus. It owns the program state; its
// handlers keep the names of the program's event procedures and call into
// voltrin/film and voltrin/canvas for the work.

#include "common/PictureBox.h"
#include "common/Prompts.h"
#include "voltrin/canvas/FilmCanvas.h"
#include "voltrin/film/FilmView.h"
#include "voltrin/film/PickingState.h"
#include "voltrin/film/Settings.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPagedPaintDevice;
class QScrollBar;
class QSpinBox;
class QToolButton;

namespace voltrin {

class TChkPoint;
class TFiltre;
class TForm1;
class TInfoBox;
class TInverseBox;
class TKillBox;
class TMutePBox;
class TMuteYBox;
class TZoomBox;
class TZOption;

inline const QString kProgramCaption = QStringLiteral("Voltrin 1.1");

class TPointeur : public QMainWindow {
    Q_OBJECT
public:
    explicit TPointeur(suite::Prompts& prompts, QWidget* parent = nullptr);
    ~TPointeur() override;

    PickingState& state() { return st_; }
    suite::Prompts& prompts() { return prompts_; }
    bool imageReady() const { return imageTag_; }

    // Hooks that tests replace: showing a modal dialog (default exec()), and
    // ending the program after a confirmed quit (default: leave the event loop).
    std::function<int(QDialog&)> execDialog;
    std::function<void()> endProgram;
    // The printer of "Print": the default printer, none when the system has none.
    std::function<std::unique_ptr<QPagedPaintDevice>()> openPrinter;

    // ---- controls (objectName = the name below)
    suite::PictureBox* TrSelect;
    suite::PictureBox* Image;
    QScrollBar* ScrollImg;
    QGroupBox* Grptrace;
    QLabel* FilmNo;
    QToolButton* Filmg;
    QToolButton* Filmd;
    QLineEdit* Intervedit;
    QToolButton* Traceg;
    QToolButton* Traced;
    QGroupBox* Grpoutil;
    QSpinBox* GainEdit;
    QCheckBox* Zoom;
    QCheckBox* Airelim;
    QComboBox* Polchx;
    QLabel* AffTemps;
    QLabel* AffTrace;
    QLabel* AFBPTxt;
    QLabel* AFilmTxt;
    QLabel* AKillTxt;
    TInfoBox* InfoBox;
    TZOption* ZOption;
    TKillBox* KillBox;
    TInverseBox* InverseBox;
    TMuteYBox* MuteYBox;
    TMutePBox* MutePBox;
    TZoomBox* ZoomBox;
    TChkPoint* ChkPoint;
    TForm1* Form1;
    TFiltre* Filtre;

    // ---- menus and items
    QMenu* MFichier;
    QMenu* MReflexion;
    QMenu* MRefraction;
    QMenu* MOptions;
    QMenu* MOutils;
    QAction* mCharger;
    QAction* mSauver;
    QAction* mImpression;
    QAction* mQuitter;
    QAction* mKillTrace;
    QAction* mMute;
    QAction* mMutePoly;
    QAction* mSauveFBP;
    QAction* mChargerFBP;
    QAction* mZoom;
    QAction* mAfficher1;
    QAction* mAfficher2;
    QAction* mFitInWindow;
    QAction* mNormalise1;
    QAction* mNormalise2;
    QAction* mSauveFBPAuto;
    QAction* mSauveFilmAuto;
    QAction* mKillTraceAuto;
    QAction* mPointageAuto;
    QAction* mFiltre;
    QAction* mInverser;
    QAction* mInformations;
    QAction* mCheckPointing;
    QAction* mAide;

    // ---- file commands, film series, settings, quit (PointeurFilm.cpp)
    void mChargerClick();
    void mSauverClick();
    void mSauveFBPClick();
    void mChargerFBPClick();
    void FilmdClick();
    void FilmgClick();
    void mSauveFBPAutoClick();
    void mSauveFilmAutoClick();
    void mKillTraceAutoClick();
    void mInformationsClick();
    void mAideClick();
    // True when the program ends (the question answered Yes and nothing failed).
    bool mQuitterClick();
    // Loads a film; false leaves the no-film state.
    bool LoadSeg2Film(const QString& path, bool keepRange);
    // Loads a film as "&Load Film" does after its dialog (picks, number, height, paint).
    void loadFilmFromMenu(const QString& path);
    void readSettings();
    bool writeSettings();

    // ---- tool windows, printing, automatic picker (PointeurTools.cpp)
    void mKillTraceClick();
    void mMuteClick();
    void mMutePolyClick();
    void mInverserClick();
    void mCheckPointingClick();
    void mImpressionClick();
    void mPointageAutoClick();
    void mFiltreClick();
    // The tool lock of the tool windows (with `scroll`, the scroll bar too).
    void toolLock(bool lock, bool scroll);
    void PaintZoomWindow(int t, int s, double g);

    // ---- display (PointeurView.cpp)
    void ImagePaint();
    void TrSelectPaint();
    void TrSelectLight(int newCell, int oldCell, bool red);
    void TracegClick();
    void TracedClick();
    void InterveditKeyPress();
    void ScrollImgScroll();
    void ZoomClick();
    void mZoomClick();
    void mAfficher1Click();
    void mAfficher2Click();
    void mFitInWindowClick();
    void mNormalise1Click();
    void mNormalise2Click();
    // ---- mouse (PointeurView.cpp), positions in the control's pixels
    void TrSelectMouseMove(int x, int y);
    void TrSelectMouseDown(Qt::MouseButton button, int x, int y);
    void TrSelectClick();
    void ImageMouseMove(int x, int y);
    void ImageMouseDown(Qt::MouseButton button, int x, int y);
    void ImageMouseUp(Qt::MouseButton button, int x, int y);

    // The settings as the controls and menus hold them.
    VoltrinSettings currentSettings() const;
    // Shows film messages in boxes titled by their type.
    void showMessages(const FilmMessages& messages);
    // The options of the film painting as the controls give them.
    PaintOptions paintOptions() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void buildTools();
    void layoutControls();
    // Column width, film area and strip widths for the traces in view;
    // `fromLoad`: the width rule of a film load (one pixel for the last line).
    void layoutColumns(bool fromLoad);
    // Film area height for the loaded film (at most its sample count).
    void fitFilmHeight();
    void setDisplayMode(DisplayMode mode);
    void setFilmRatio(bool eachTrace);
    void setAutoOption(QAction* item, QLabel* label, bool& option, bool on);
    // A click on an automatic option's item: toggles the option, keeps it so
    // for the rest of the run (`chosen`) and stores its key at once.
    void toggleAutoOption(AutoOption which, QAction* item, QLabel* label, bool& option, bool& chosen);
    void syncChecks();
    // Enables the groups, the scroll bar, the menus and their items from the
    // film state and the tool lock.
    void refreshControls();
    void goToFilm(bool next);
    // The picks of a film from its pick file, or none when it has none.
    void loadPicksOf(const QString& filmPath);
    bool autoSaves();
    int availableWidth() const;
    int availableHeight() const;

    suite::Prompts& prompts_;
    PickingState st_;
    QWidget* client_ = nullptr;
    bool imageTag_ = false;
    DisplayMode displayMode_ = DisplayMode::OneOfTwo;
    bool eachTrace_ = false;
    bool autoFbp_ = false;
    bool autoFilm_ = false;
    bool autoKill_ = false;
    // toggled from its menu during this run: the settings file no longer sets it
    bool autoFbpChosen_ = false;
    bool autoFilmChosen_ = false;
    bool autoKillChosen_ = false;
    bool layingOut_ = false;
    bool everLoaded_ = false;   // a film was loaded once: the tools are open
    bool quitConfirmed_ = false;   // the quit was answered Yes: closing asks no more
    bool locked_ = false;       // a tool window is shown
    bool lockScroll_ = false;
};

} // namespace voltrin
