#pragma once
// The tool windows of the film: kill and invert (traces chosen in the strip),
// Mute Y (a time window of one trace) and Mute Poly (a polygon). Each is a
// small borderless window that stays above the main window at its own place;
// while one is shown the main window's tools are locked.

#include "voltrin/film/FilmEdits.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace voltrin {

class TPointeur;

// What the four windows share: the frame, the text, showing and hiding.
class ToolBox : public QWidget {
    Q_OBJECT
public:
    ToolBox(TPointeur& main, const QString& name, const QString& caption, QPoint place, QSize size,
            const QString& text);

    QFrame* Window;   // the raised bevel
    QFrame* Cadre;    // the framed bevel round the window's text
    QLabel* Txt;
    QPushButton* OKBtn;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    virtual void FormShow() = 0;
    virtual void FormHide() = 0;
    QPushButton* button(const QString& name, const QString& text, QRect r, bool bold = true);

    TPointeur& main_;
    PickingState& st_;
    QPoint place_;
};

class TKillBox : public ToolBox {
    Q_OBJECT
public:
    explicit TKillBox(TPointeur& main);
    void KillClick();
    void OKBtnClick();
    void UndoBtnClick();

    QPushButton* Kill;
    QPushButton* UndoBtn;

protected:
    void FormShow() override;
    void FormHide() override;

private:
    UndoCopy undo_;
};

class TInverseBox : public ToolBox {
    Q_OBJECT
public:
    explicit TInverseBox(TPointeur& main);
    void InverseClick();
    void OKBtnClick();

    QPushButton* Inverse;

protected:
    void FormShow() override;
    void FormHide() override;
};

class TMuteYBox : public ToolBox {
    Q_OBJECT
public:
    explicit TMuteYBox(TPointeur& main);
    void MuteYClick();
    void OKBtnClick();
    void UndoBtnClick();

    QCheckBox* GardeChx;
    QPushButton* MuteY;
    QPushButton* UndoBtn;

protected:
    void FormShow() override;
    void FormHide() override;

private:
    void toggleRectangle();
    UndoCopy undo_;
};

class TMutePBox : public ToolBox {
    Q_OBJECT
public:
    explicit TMutePBox(TPointeur& main);
    void PolyCloseClick();
    void MutePolyClick();
    void MPolAfficheClick();
    void OKBtnClick();
    void UndoBtnClick();

    QLabel* MPolAfficheTxt;
    QPushButton* MPolAffiche;
    QCheckBox* GardeChx;
    QPushButton* MutePoly;
    QPushButton* PolyClose;
    QPushButton* UndoBtn;

protected:
    void FormShow() override;
    void FormHide() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawPolygon();
    UndoCopy undo_;
};

} // namespace voltrin
