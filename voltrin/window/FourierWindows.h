#pragma once
// The Fourier analysis window (spectrum of a time window selected on the
// film) and the band and notch filter dialog.

#include "common/PictureBox.h"
#include "voltrin/film/Fourier.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace voltrin {

class TPointeur;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(TPointeur& main);
    void Button1Click();
    void Button2Click();

    suite::PictureBox* PaintBox1;   // spectrum
    suite::PictureBox* PaintBox2;   // samples
    QLabel* Label[11];              // Label1 .. Label10 ([0] unused)
    QPushButton* Button1;
    QPushButton* Button2;
    Spectrum lastSpectrum;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    TPointeur& main_;
};

class TFiltre : public QDialog {
    Q_OBJECT
public:
    explicit TFiltre(TPointeur& main);
    void NCutClick();
    void HCutClick();
    void LCutClick();
    // Checks the entries and filters the film; false when a box refused them.
    bool OKBtnClick();
    FilterEntries entries() const;

    QLineEdit* Flt[5];   // Flt1 .. Flt4 ([0] unused)
    QLineEdit* WindowFlt;
    QLineEdit* Notch;
    QRadioButton* NCut;
    QRadioButton* HCut;
    QRadioButton* LCut;
    QCheckBox* SApply;
    QCheckBox* FApply;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    TPointeur& main_;
};

} // namespace voltrin
