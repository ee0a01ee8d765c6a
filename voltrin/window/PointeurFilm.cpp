// File commands of the main window: loading and saving films, pick files,
// film series with their automatic options, the settings file, quitting and
// help.

#include "voltrin/window/Pointeur.h"

#include "common/FileHelpers.h"
#include "common/IniFile.h"
#include "common/ProgramStarter.h"
#include "voltrin/film/FilmSamples.h"
#include "voltrin/film/FilmSeries.h"
#include "voltrin/film/PickFile.h"
#include "voltrin/film/Seg2File.h"
#include "voltrin/window/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

namespace voltrin {

namespace {

const QString kFilmFilter = QStringLiteral("SEG-2 films (*.dat *.DAT);;All files (*)");
const QString kFbpFilter = QStringLiteral("FBP (*.fbp *.FBP);;All files (*)");

suite::Icon iconOf(MessageKind k)
{
    switch (k) {
    case MessageKind::Error: return suite::Icon::Critical;
    case MessageKind::Warning: return suite::Icon::Warning;
    case MessageKind::Information: return suite::Icon::Information;
    }
    return suite::Icon::None;
}

QString folderOf(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void TPointeur::showMessages(const FilmMessages& messages)
{
    for (const FilmMessage& m : messages)
        prompts_.message(messageTitle(m.kind), m.text, iconOf(m.kind));
}

// ------------------------------------------------------------------ loading

bool TPointeur::LoadSeg2Film(const QString& path, bool keepRange)
{
    imageTag_ = false;
    st_.film.Info.clear();
    LoadResult r = voltrin::LoadSeg2Film(path, st_.film.SampleInterval);
    showMessages(r.messages);
    if (!r.ok) {
        // no film in memory: nothing drawn, presses ignored, nothing to save
        const double interval = st_.film.SampleInterval;
        st_.film = Seg2Film();
        st_.film.SampleInterval = interval;
        st_.film.Info = r.film.Info;
        Image->setEnabled(false);
        // nothing names the film that was shown before
        setWindowTitle(kProgramCaption);
        FilmNo->clear();
        ImagePaint();
        TrSelectPaint();
        refreshControls();
        return false;
    }
    st_.film = std::move(r.film);
    NormaliseFilm(st_.film, true, eachTrace_);
    st_.FirstTrace = 1;
    st_.FirstSample = 0;
    st_.VerticalScale = displayMode_ == DisplayMode::FitInWindow && Image->height() > 0
                            ? double(st_.film.SampleCount - 1) / Image->height()
                            : 1.0;
    updateMsPerPixel(st_);
    setWindowTitle(kProgramCaption + QStringLiteral(" - ") + QDir::toNativeSeparators(path));
    st_.TracesInView = tracesInViewAfterLoad(st_, st_.film.TraceCount, keepRange);
    layoutColumns(true);
    everLoaded_ = true;
    Image->setEnabled(true);
    imageTag_ = true;
    refreshControls();
    if (!st_.TraceSelectMode)
        readSettings();
    Intervedit->setText(QString::number(st_.TracesInView));
    st_.film.FilmUnchanged = true;
    return true;
}

void TPointeur::loadPicksOf(const QString& filmPath)
{
    const QString fbp = fbpPath(filmPath);
    FilmMessages m;
    if (suite::FileExists(fbp))
        LoadFbpFile(fbp, st_, m);
    else
        st_.Pick.fill(0.0f);
    showMessages(m);
}

void TPointeur::loadFilmFromMenu(const QString& path)
{
    st_.FilmPath = path;
    bool loaded;
    {
        BusyCursor busy;
        loaded = LoadSeg2Film(path, false);
        loadPicksOf(path);
    }
    const FilmNumber fn = filmNumber(path);
    st_.FilmNumberStart = fn.start;
    st_.FilmNumberDigits = fn.digits;
    st_.FilmNumber = fn.number;
    Filmd->setEnabled(fn.number != 0);
    Filmg->setEnabled(fn.number != 0);
    if (fn.number != 0 && loaded)
        FilmNo->setText(fn.text);
    fitFilmHeight();
    TrSelectPaint();
    ImagePaint();
}

void TPointeur::mChargerClick()
{
    const std::optional<QString> path =
        prompts_.openFile(QStringLiteral("Open File"), folderOf(st_.FilmPath), kFilmFilter);
    if (!path)
        return;
    loadFilmFromMenu(*path);
}

// ------------------------------------------------------------------ saving

namespace {

// Asks before a save dialog's choice replaces an existing file.
bool mayReplace(suite::Prompts& prompts, const QString& title, const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    return prompts.yes(title, QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                  .arg(QFileInfo(path).fileName()),
                       suite::Icon::Warning);
}

} // namespace

void TPointeur::mSauverClick()
{
    if (!st_.film.loaded())
        return;
    const std::optional<QString> target = prompts_.saveFile(
        QStringLiteral("Save File"), st_.FilmPath, QStringLiteral("SEG-2 (*.dat *.DAT)"));
    if (!target || !mayReplace(prompts_, QStringLiteral("Save File"), *target))
        return;
    const SaveResult r = SaveSeg2Film(st_.film, st_.FilmPath, *target);
    showMessages(r.messages);
    if (r.outcome == SaveOutcome::NothingToSave)
        prompts_.message(messageTitle(MessageKind::Information),
                         QStringLiteral("The film is unchanged: nothing was written."),
                         suite::Icon::Information);
}

void TPointeur::mSauveFBPClick()
{
    const std::optional<QString> target =
        prompts_.saveFile(QStringLiteral("Save FBP"), fbpPath(st_.FilmPath), kFbpFilter);
    if (!target || !mayReplace(prompts_, QStringLiteral("Save FBP"), *target))
        return;
    FilmMessages m;
    SaveFbpFile(*target, st_, m);
    showMessages(m);
}

void TPointeur::mChargerFBPClick()
{
    const std::optional<QString> path =
        prompts_.openFile(QStringLiteral("Load FBP"), folderOf(st_.FilmPath), kFbpFilter);
    if (path) {
        FilmMessages m;
        LoadFbpFile(*path, st_, m);
        showMessages(m);
    }
    ImagePaint();
}

// ------------------------------------------------------------------ film series

bool TPointeur::autoSaves()
{
    // with no film in memory there is nothing to save
    if (!st_.film.loaded() || st_.FilmPath.isEmpty())
        return true;
    if (autoFbp_) {
        FilmMessages m;
        const bool ok = SaveFbpFile(fbpPath(st_.FilmPath), st_, m);
        showMessages(m);
        if (!ok)
            return false;
    }
    if (autoFilm_) {
        const SaveResult r = SaveSeg2Film(st_.film, st_.FilmPath, st_.FilmPath);
        showMessages(r.messages);
        if (r.outcome == SaveOutcome::Failed)
            return false;
    }
    return true;
}

void TPointeur::goToFilm(bool next)
{
    if (st_.FilmNumber == 0 || (!next && st_.FilmNumber == 1))
        return;
    const FilmNumber current{st_.FilmNumberStart, st_.FilmNumberDigits, st_.FilmNumber, FilmNo->text()};
    const qint64 n = st_.FilmNumber + (next ? 1 : -1);
    const QString path = filmStepPath(st_.FilmPath, current, n);
    if (path.isEmpty() || !suite::FileExists(path))
        return;
    if (!autoSaves())
        return;
    const FilmNumber stepped = steppedNumber(current, n);
    st_.FilmPath = path;
    st_.FilmNumber = stepped.number;
    {
        BusyCursor busy;
        const bool loaded = LoadSeg2Film(path, true);
        loadPicksOf(path);
        if (loaded)
            FilmNo->setText(stepped.text);
        if (loaded && autoKill_)
            shiftSelection(st_, next);
    }
    if (st_.film.loaded() && autoKill_)
        mKillTraceClick();
    TrSelectPaint();
    ImagePaint();
}

void TPointeur::FilmdClick() { goToFilm(true); }
void TPointeur::FilmgClick() { goToFilm(false); }

void TPointeur::setAutoOption(QAction* item, QLabel* label, bool& option, bool on)
{
    option = on;
    item->setChecked(on);
    label->setStyleSheet(on ? QStringLiteral("color: red") : QStringLiteral("color: gray"));
}

void TPointeur::toggleAutoOption(AutoOption which, QAction* item, QLabel* label, bool& option, bool& chosen)
{
    setAutoOption(item, label, option, !option);
    chosen = true;
    // Every film load reads the settings file again: the choice is stored now,
    // not only at quit. Should that fail, the option still holds for this run.
    QString error;
    if (!voltrin::writeAutoOption(suite::settingsFile(kSettingsFileName), which, option, &error))
        prompts_.message(messageTitle(MessageKind::Warning),
                         QStringLiteral("\"%1\" stays %2 until you quit, but it could not be stored:\n%3")
                             .arg(item->text().trimmed(), option ? QStringLiteral("on") : QStringLiteral("off"), error),
                         suite::Icon::Warning);
}

void TPointeur::mSauveFBPAutoClick()
{
    toggleAutoOption(AutoOption::SaveFbp, mSauveFBPAuto, AFBPTxt, autoFbp_, autoFbpChosen_);
}

void TPointeur::mSauveFilmAutoClick()
{
    toggleAutoOption(AutoOption::SaveFilm, mSauveFilmAuto, AFilmTxt, autoFilm_, autoFilmChosen_);
}

void TPointeur::mKillTraceAutoClick()
{
    toggleAutoOption(AutoOption::KillTraces, mKillTraceAuto, AKillTxt, autoKill_, autoKillChosen_);
}

// ------------------------------------------------------------------ settings

void TPointeur::readSettings()
{
    const VoltrinSettings s = voltrin::readSettings(suite::settingsFile(kSettingsFileName));
    GainEdit->setValue(s.Gain);
    Zoom->setChecked(s.Zoom);
    ZoomClick();
    Airelim->setChecked(s.Limited_Area);
    if (s.Polarity) {
        const QSignalBlocker block(Polchx);   // the film is painted after the load
        Polchx->setCurrentIndex(*s.Polarity);
    }
    if (s.Zoom_Window_Size)
        ZOption->setTailleBoxIndex(*s.Zoom_Window_Size);
    ZOption->Grosschx->setValue(s.Zoom_Size);
    ZOption->ZAxe->setChecked(s.Zoom_Vertical_Axe);
    if (s.Display)
        setDisplayMode(DisplayMode(*s.Display));
    if (s.Film_Ratio)
        setFilmRatio(*s.Film_Ratio == 1);
    // an option the user toggled in this run stays as set
    if (!autoFbpChosen_)
        setAutoOption(mSauveFBPAuto, AFBPTxt, autoFbp_, s.Save_FBP_Auto);
    if (!autoFilmChosen_)
        setAutoOption(mSauveFilmAuto, AFilmTxt, autoFilm_, s.Save_Film_Auto);
    if (!autoKillChosen_)
        setAutoOption(mKillTraceAuto, AKillTxt, autoKill_, s.Kill_Traces_Auto);
}

VoltrinSettings TPointeur::currentSettings() const
{
    VoltrinSettings s;
    s.Gain = GainEdit->value();
    s.Zoom = Zoom->isChecked();
    s.Limited_Area = Airelim->isChecked();
    s.Polarity = Polchx->currentIndex();
    s.Display = displayMode_ == DisplayMode::FitInWindow ? 5 : st_.SampleStep;
    s.Film_Ratio = eachTrace_ ? 1 : 2;
    s.Save_FBP_Auto = autoFbp_;
    s.Save_Film_Auto = autoFilm_;
    s.Kill_Traces_Auto = autoKill_;
    s.Zoom_Window_Size = ZOption->TailleBoxIndex();
    s.Zoom_Size = ZOption->Grosschx->value();
    s.Zoom_Vertical_Axe = ZOption->ZAxe->isChecked();
    return s;
}

bool TPointeur::writeSettings()
{
    QString error;
    if (voltrin::writeSettings(suite::settingsFile(kSettingsFileName), currentSettings(), &error))
        return true;
    prompts_.message(messageTitle(MessageKind::Error), error, suite::Icon::Critical);
    return false;
}

// ------------------------------------------------------------------ quit, help, informations

bool TPointeur::mQuitterClick()
{
    if (!prompts_.yes(QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to quit ?")))
        return false;
    if (!autoSaves())
        return false;
    writeSettings();
    quitConfirmed_ = true;
    endProgram();
    return true;
}

void TPointeur::mAideClick()
{
    const QString help = suite::programFolder() + QStringLiteral("/help/voltrin.html");
    if (!QFileInfo::exists(help)) {
        prompts_.message(messageTitle(MessageKind::Error),
                         QStringLiteral("The help file %1 is missing.").arg(QDir::toNativeSeparators(help)),
                         suite::Icon::Critical);
        return;
    }
    if (!suite::openDocument(help).ok)
        prompts_.message(messageTitle(MessageKind::Error),
                         QStringLiteral("The help file %1 could not be opened.").arg(QDir::toNativeSeparators(help)),
                         suite::Icon::Critical);
}

void TPointeur::mInformationsClick()
{
    InfoBox->setLines(st_.film.Info);
    execDialog(*InfoBox);
}

} // namespace voltrin
