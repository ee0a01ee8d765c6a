#pragma once
// The zoom window (a magnified stretch of the trace under the mouse) and the
// check-pointing playback (each trace's pick in turn, on a timer).

#include "common/PictureBox.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollBar;

namespace voltrin {

class TPointeur;
struct PickingState;

class TZoomBox : public QWidget {
    Q_OBJECT
public:
    explicit TZoomBox(TPointeur& main);
    // Paints trace t around sample s with gain g (pixels per display unit).
    void PaintZoomWindow(int t, int s, double g);
    // Size and magnification from the zoom options (on showing, and after
    // the options were confirmed while the window is shown).
    void FormShow();

    suite::PictureBox* ZPaint;

protected:
    void showEvent(QShowEvent* e) override;
    // A modal box (a question, a message, a dialog) hides the window, which
    // stays on top of everything else, and it comes back when the box closes.
    bool event(QEvent* e) override;

private:
    TPointeur& main_;
    bool placed_ = false;
    bool hiddenByModal_ = false;
};

class TChkPoint : public QDialog {
    Q_OBJECT
public:
    explicit TChkPoint(TPointeur& main);

    void FormActivate();
    void PlayBtnClick();
    void SpeedBarScroll(int position);
    void CTimerTimer();
    int CheckTrace = 1;
    int CheckWindowStart = 0;
    double CheckGain = 0;

    suite::PictureBox* CPaint;
    QLabel* Speed;
    QPushButton* PlayBtn;
    QPushButton* CloseBtn;
    QScrollBar* SpeedBar;
    QTimer* CTimer;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    TPointeur& main_;
};

} // namespace voltrin
