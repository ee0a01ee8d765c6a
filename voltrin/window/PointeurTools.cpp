// The main window's tool commands: the kill, invert and mute windows with
// their lock on the main window, the zoom window, check pointing, printing,
// the automatic picker and the Fourier window.

#include "voltrin/window/Pointeur.h"

#include "common/DefaultPrinter.h"
#include "voltrin/canvas/ToolCanvas.h"
#include "voltrin/film/AutoPicker.h"
#include "voltrin/window/Dialogs.h"
#include "voltrin/window/FourierWindows.h"
#include "voltrin/window/ToolWindows.h"
#include "voltrin/window/ZoomCheck.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSpinBox>

namespace voltrin {

void TPointeur::buildTools()
{
    KillBox = new TKillBox(*this);
    InverseBox = new TInverseBox(*this);
    MuteYBox = new TMuteYBox(*this);
    MutePBox = new TMutePBox(*this);
    ZoomBox = new TZoomBox(*this);
    ChkPoint = new TChkPoint(*this);
    Form1 = new TForm1(*this);
    Filtre = new TFiltre(*this);   // created, never shown
    openPrinter = [] { return suite::openDefaultPrinter(); };
}

void TPointeur::toolLock(bool lock, bool scroll)
{
    locked_ = lock;
    lockScroll_ = lock && scroll;
    refreshControls();
}

void TPointeur::mKillTraceClick() { KillBox->show(); }
void TPointeur::mMuteClick() { MuteYBox->show(); }
void TPointeur::mMutePolyClick() { MutePBox->show(); }
void TPointeur::mInverserClick() { InverseBox->show(); }
void TPointeur::mFiltreClick() { Form1->show(); }

void TPointeur::mCheckPointingClick()
{
    execDialog(*ChkPoint);
}

void TPointeur::ZoomClick()
{
    if (Zoom->isChecked())
        ZoomBox->show();
    else
        ZoomBox->hide();
}

void TPointeur::PaintZoomWindow(int t, int s, double g)
{
    if (ZoomBox->isVisible())
        ZoomBox->PaintZoomWindow(t, s, g);
}

void TPointeur::mImpressionClick()
{
    if (!st_.film.loaded())
        return;
    if (prompts_.message(QStringLiteral("Confirm"), QStringLiteral("Print current Film ?"), suite::Icon::Question,
                         suite::Buttons::OkCancel)
        != suite::Answer::Ok)
        return;
    std::unique_ptr<QPagedPaintDevice> device = openPrinter ? openPrinter() : nullptr;
    if (!device) {
        prompts_.message(messageTitle(MessageKind::Error), QStringLiteral("No printer is available"),
                         suite::Icon::Critical);
        return;
    }
    PrintInputs in;
    in.imageHeight = Image->height();
    in.gain = GainEdit->value();
    in.limitedArea = Airelim->isChecked();
    in.fitInWindow = displayMode_ == DisplayMode::FitInWindow;
    bool ok;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    {
        QPainter p;
        ok = p.begin(device.get());
        if (ok) {
            paintFilmPage(p, QSize(device->width(), device->height()), st_, in, Polarity(Polchx->currentIndex()),
                          st_.FilmPath);
            ok = p.end();
        }
    }
    setEnabled(true);   // on every way out
    QApplication::restoreOverrideCursor();
    if (!ok)
        prompts_.message(messageTitle(MessageKind::Error),
                         QStringLiteral("The film could not be printed: the printer did not accept the document."),
                         suite::Icon::Critical);
}

void TPointeur::mPointageAutoClick()
{
    if (!st_.film.loaded())
        return;
    PickerRun run = scanFilm(st_.film);
    const suite::Answer a = prompts_.message(messageTitle(MessageKind::Information), pickerMessage(run),
                                             suite::Icon::Information, suite::Buttons::YesNoCancel);
    if (a != suite::Answer::Yes && a != suite::Answer::No)
        return;   // Cancel: picks and display stay
    float meanShift = 0;
    if (a == suite::Answer::Yes)
        meanShift = refineOnsets(run, st_.film).meanShift();
    writeAutoPicks(st_, run, meanShift);
    ImagePaint();
}

} // namespace voltrin
