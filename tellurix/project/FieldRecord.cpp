/*
 * Loads a Seismic Unix field record into the open survey and prepares it for processing.
 * Command15_Click refuses while a load or batch is running, then calls chooseFieldRecord and, only
 * if a file was accepted, resets the survey fields in Program_State before handing the path to
 * readFieldRecord. Lecture_SU and Reload_SU run the same two halves without that reset or the
 * loading_ guard. readFieldRecord walks the record through backup copy, blank-free copy, delay
 * removal (removeDelay, via a batch of Seismic Unix modules), record-number repair (Enter_FLDR),
 * path boxes, shot table and data folder, with each step reading the Raw_SU_File the previous one
 * may have replaced.
 */
#include "tellurix/project/FieldRecord.h"

#include "common/BatchRunner.h"
#include "common/NumberText.h"
#include "common/PictureBox.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/ReplacementFile.h"
#include "common/SuFile.h"
#include "tellurix/project/FieldRecordHeaders.h"
#include "tellurix/project/FieldScreen.h"
#include "tellurix/project/Settings.h"
#include "tellurix/project/ShotTable.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <cstdint>
#include <cstdio>

namespace tlx {

using suite::Answer;
using suite::Buttons;
using suite::Icon;

// The state, controls and prompts are held by reference, so they must outlive this object.
FieldRecord::FieldRecord(Program_State& state, Controls& controls, suite::Prompts& prompts,
                         QObject* parent)
    : QObject(parent), st_(state), c_(controls), prompts_(prompts) {}

// Each call adds another connection, so calling it twice would run Command15_Click twice per
// click.
void FieldRecord::connectSignals() {
    if (c_.Command15)
        connect(c_.Command15, &QPushButton::clicked, this, &FieldRecord::Command15_Click);
}

// Only a null folder falls back to the program folder here, while scriptFolder also falls back for
// an empty one; a folder set to an empty string is returned as it is.
QString FieldRecord::moduleFolder() const {
    return moduleFolder_.isNull() ? suite::programFolder() : moduleFolder_;
}

QString FieldRecord::scriptFolder() const {
    return scriptFolder_.isEmpty() ? suite::programFolder() : scriptFolder_;
}

// The four known names pick their field first; that field and the name both go to c_.find, and
// only a non-null result gets the text, so an unmatched name changes nothing.
void FieldRecord::setText(const char* objectName, const QString& text) {
    QLineEdit* box = nullptr;
    if (QLatin1String(objectName) == QLatin1String("Text4")) box = c_.Text4;
    else if (QLatin1String(objectName) == QLatin1String("Text10")) box = c_.Text10;
    else if (QLatin1String(objectName) == QLatin1String("Text18")) box = c_.Text18;
    else if (QLatin1String(objectName) == QLatin1String("Text9")) box = c_.Text9;
    box = c_.find(objectName, box);
    if (box) box->setText(text);
}

// removeDelay sets Busy while its batch runs with the event loop running, so a second click could
// otherwise start a load in the middle of rewriting the record.
void FieldRecord::Command15_Click() {
    if (loading_ || st_.Busy) {
        prompts_.message(st_.Program_Title,
                         QStringLiteral("A step that rewrites the survey files is still running; "
                                        "load the SU file when it has ended."),
                         Icon::Information);
        return;
    }
    // The record is chosen and checked first: a cancelled dialog or a refused
    // file ends the load with the open survey as it was, and asks nothing more.
    const std::optional<QString> chosen = chooseFieldRecord();
    if (!chosen)
        return;
    // Set only after a file was accepted, so a cancelled or refused choice never leaves the guard
    // set.
    loading_ = true;
    // 1. The field-data controls.
    if (c_.grid) c_.grid->show();
    if (c_.ecran1) c_.ecran1->show();
    if (c_.VScroll3) c_.VScroll3->show();
    if (c_.Command3) c_.Command3->setEnabled(true);
    if (c_.Command14) c_.Command14->setEnabled(true);
    if (c_.Accueil) c_.Accueil->hide();

    // 2. A new survey: only the "Data" tab until the separation has run.
    st_.Processed_Flag = 0;
    st_.Raw_SU_File.clear();
    st_.P_SU_File.clear();
    st_.S_SU_File.clear();
    st_.Shot_Grid_File.clear();
    st_.Data_Folder.clear();
    st_.Well_Distance = 0.0;

    // 3. Read, repair and draw.
    readFieldRecord(*chosen);
    // Draws Raw_SU_File rather than the chosen path, because readFieldRecord may have switched to
    // a blank-free copy.
    if (screen_) screen_->Display_Origine(st_.Raw_SU_File);

    // 4. The shot-to-well distance (a cancelled box keeps 0).
    const std::optional<QString> answer = prompts_.input(
        st_.Program_Title,
        QStringLiteral("Enter the average distance from shot points P and S to well axis"),
        QStringLiteral("1"));
    // A cancelled box gives 0; an accepted answer goes through readNumber, and Text18 shows the
    // same value with its sign.
    const double distance = answer ? suite::readNumber(*answer) : 0.0;
    st_.Well_Distance = distance;
    setText("Text18", suite::signedNumberText(distance));
    // The guard stays set through every prompt of the load, including the distance question.
    loading_ = false;
}

// Unlike Command15_Click, neither this nor Lecture_SU clears the survey fields or checks loading_
// and Busy.
void FieldRecord::Reload_SU() { Lecture_SU(); }

std::optional<QString> FieldRecord::chooseFieldFile() {
    return prompts_.openFile(QStringLiteral("Seismic Unix File selection"), st_.Data_Folder,
                             QStringLiteral("File SU (*.su *.SU);;All (*)"));
}

void FieldRecord::Lecture_SU() {
    if (const std::optional<QString> chosen = chooseFieldRecord())
        readFieldRecord(*chosen);
}

std::optional<QString> FieldRecord::chooseFieldRecord() {
    // 1. File choice; a cancelled dialog ends the load at once.
    const std::optional<QString> chosen = chooseFieldFile();
    // Paths under five characters count as a cancelled choice and are dropped without a message;
    // for example "a.su" is four characters.
    if (!chosen || chosen->size() < 5) return std::nullopt;
    const QString path = *chosen;

    // 2. Path-length warning; the load goes on.
    if (path.size() > kPathLengthWarning)
        prompts_.message(st_.Program_Title, path + QStringLiteral("  Path too long..."), Icon::Critical);

    // A file that is not an SU record is refused before anything is copied or written.
    suite::SuFile f;
    // open and plausible are both checked before any copy or rewrite, so a refused file is never
    // touched.
    if (!f.open(path) || !f.plausible()) {
        prompts_.message(st_.Program_Title,
                         f.errorString() + st_.Line_Break +
                             QStringLiteral("The file is not loaded and has not been changed."),
                         Icon::Critical);
        return std::nullopt;
    }
    // A cut record is shown as it is, but the user hears of it now, not
    // after typing the shot table.
    if (f.isCut())
        prompts_.message(st_.Program_Title,
                         QStringLiteral("%1: %2 bytes are not a whole number of traces of %3 bytes "
                                        "(ns = %4): the file has been cut or damaged; its last trace, "
                                        "trace %5, is cut.")
                                 .arg(path)
                                 .arg(f.fileSize())
                                 .arg(f.traceLength())
                                 .arg(f.ns())
                                 .arg(f.fileSize() / f.traceLength() + 1) +
                             st_.Line_Break +
                             QStringLiteral("It is loaded as it is; the processing needs whole traces."),
                         Icon::Warning);
    return path;
}

// The path has already passed the SU check; every later step reads st_.Raw_SU_File, which step 4
// may replace with the blank-free copy.
void FieldRecord::readFieldRecord(const QString& path) {
    st_.Raw_SU_File = path;

    // 3. Backup copy.
    offerBackupCopy(st_.Raw_SU_File);

    // 4. Blanks in the name.
    if (st_.Raw_SU_File.contains(QLatin1Char(' ')))
        st_.Raw_SU_File = offerBlankFreeCopy(st_.Raw_SU_File);

    // 5. Delay and sampling of the first trace.
    int delrt = 0;
    {
        // Scoped so this SuFile is gone before removeDelay may replace the record on disk.
        suite::SuFile f;
        if (f.open(st_.Raw_SU_File)) {
            // An unreadable delay counts as 0, which skips the removal question entirely.
            delrt = f.readInt16(1, suite::su::Delrt).value_or(0);
            // SU_ns is narrowed to 16 bits while SU_ns_Long keeps the full count; a failed open
            // leaves all three fields at their previous values.
            st_.SU_ns = qint16(f.ns());
            st_.SU_ns_Long = f.ns();
            st_.SU_dt = qint16(f.dt());
        }
    }

    // 6. Delay removal.
    if (delrt != 0 &&
        prompts_.message(st_.Program_Title,
                         QStringLiteral("Do you want to remove the time lag between Shot and recording: ") +
                             suite::signedNumberText(delrt) + QStringLiteral(" ms"),
                         Icon::None, Buttons::YesNo) == Answer::Yes)
        removeDelay(st_.Raw_SU_File, delrt, st_.SU_ns_Long, st_.SU_dt);

    // 7. Record numbers.
    {
        // Record numbers are checked on the file as it is after a possible delay removal.
        suite::SuFile f;
        std::optional<qint32> fldr;
        if (f.open(st_.Raw_SU_File)) fldr = f.readInt32(1, suite::su::Fldr);
        f.close();
        // Only a readable FLDR of 0 triggers the repair; since the path is not empty here,
        // Enter_FLDR does not change it.
        if (fldr && *fldr == 0) Enter_FLDR(st_.Raw_SU_File);
    }

    // 8. Path boxes: field file, P file, diagram title.
    setText("Text4", st_.Raw_SU_File);
    // The P-file box and the diagram title start as the raw record path.
    setText("Text9", st_.Raw_SU_File);
    setText("Text10", st_.Raw_SU_File);

    // 9. Shot table.
    if (prompts_.message(st_.Program_Title, QStringLiteral("Fill the grid with SU header values ?"),
                         Icon::None, Buttons::YesNo) == Answer::Yes &&
        table_)
        table_->Affiche_grille();

    // 10.
    if (c_.Command3) c_.Command3->setEnabled(true);

    // 11. Data folder, written at once under the key data.
    st_.Data_Folder = folderOfPath(st_.Raw_SU_File);
    // Saved at once, so the next file dialog starts in this folder even if the program is later
    // ended without saving settings.
    writeDataFolder();
}

void FieldRecord::writeDataFolder() { Save_Data_Folder(st_); }

// A refused or failed copy does not stop the load; an existing copy is never overwritten.
void FieldRecord::offerBackupCopy(const QString& path) {
    if (prompts_.message(st_.Program_Title, QStringLiteral("Do you want to record a copy of ") + path,
                         Icon::None, Buttons::YesNo) != Answer::Yes)
        return;
    const QString copy = backupCopyPath(path);
    if (QFileInfo::exists(copy)) {
        prompts_.message(st_.Program_Title,
                         copy + QStringLiteral(" already exists and has been kept: no new copy was made."),
                         Icon::Information);
        return;
    }
    if (!QFile::copy(path, copy)) {
        prompts_.message(st_.Program_Title, QStringLiteral("The copy ") + copy +
                                                QStringLiteral(" could not be written."),
                         Icon::Critical);
        return;
    }
    prompts_.message(st_.Program_Title, QStringLiteral("Your original SU file has a copy: ") + copy,
                     Icon::Information);
}

// Returns the original path whenever no new copy was made, so the load always goes on with some
// readable record.
QString FieldRecord::offerBlankFreeCopy(const QString& path) {
    if (prompts_.message(st_.Program_Title,
                         path + QStringLiteral(" file name contains a space, You MUST correct it ? "),
                         Icon::Question, Buttons::YesNo) != Answer::Yes)
        return path;
    const QString target = blankFreePath(path);
    // Blanks only in the folders: the record keeps its name (the batch quotes it).
    if (target == path) return path;
    if (QFileInfo::exists(target)) {
        prompts_.message(st_.Program_Title,
                         target + QStringLiteral(" already exists and has not been replaced: "
                                                 "the record is used under its own name."),
                         Icon::Information);
        return path;
    }
    if (!QFile::copy(path, target)) {
        prompts_.message(st_.Program_Title,
                         target + QStringLiteral(" could not be written: the record is used under "
                                                 "its own name."),
                         Icon::Information);
        return path;
    }
    return target;
}

// Returns false on every failure, with F left as it was; a refused recording time or negative
// delay is caught before the copy C exists.
bool FieldRecord::removeDelay(const QString& F, int delrtMs, int ns, int dtMicro) {
    const QString title = st_.Program_Title;
    // 1. The recording time, checked before anything moves.
    const std::optional<QString> answer =
        prompts_.input(title, QStringLiteral("Do you want to reduce recording time (s) ?"),
                       suite::plainNumberText(proposedRecordingTime(ns, dtMicro)));
    if (!answer) return false;
    // recordingTimeAnswer gives nothing for a non-number or a time not above the delay, which the
    // following message states in seconds.
    const std::optional<double> tmax = recordingTimeAnswer(*answer, delrtMs);
    if (!tmax) {
        prompts_.message(title,
                         QStringLiteral("The recording time must be a number of seconds larger than "
                                        "the delay (") +
                             delayNumberText(delrtMs / 1000.0) +
                             QStringLiteral(" s). The delay has not been removed."),
                         Icon::Critical);
        return false;
    }
    if (delrtMs < 0) {
        prompts_.message(title, QStringLiteral("A negative delay cannot be removed by cutting the "
                                               "record. The delay has not been removed."),
                         Icon::Critical);
        return false;
    }
    // Always false, so each failing step can end with return failed(...).
    auto failed = [&](const QString& step, const QString& detail) {
        prompts_.message(title,
                         QStringLiteral("The delay has not been removed: ") + step +
                             QStringLiteral(" failed.") + st_.Line_Break + detail + st_.Line_Break +
                             F + QStringLiteral(" has not been changed."),
                         Icon::Critical);
        return false;
    };

    // 2. The untouched copy C beside F; an existing file of that name is not replaced.
    const QString C = delayCopyPath(F);
    // The explicit check gives a clear message instead of a failed copy.
    if (QFileInfo::exists(C))
        return failed(QStringLiteral("the copy of the record"),
                      C + QStringLiteral(" already exists; move or rename it first."));
    if (!QFile::copy(F, C))
        return failed(QStringLiteral("the copy of the record"),
                      C + QStringLiteral(" could not be written."));

    // The batch writes a temporary file beside F (beside the file F links to).
    suite::ReplacementFile result(F);
    QString opening;
    if (!result.openForProgram(&opening)) {
        QFile::remove(C);
        return failed(QStringLiteral("creating a temporary file beside the record"), opening);
    }
    const QString T = result.path();
    // Used on every failure once C exists: the temporary file goes and C is removed, leaving only
    // the untouched F.
    auto cleanUp = [&] {
        result.discard();
        QFile::remove(C);
    };

    // 3.-4. The batch file, run with the event loop running.
    const QString script = scriptFolder() + QStringLiteral("/batch.sh");
    // The batch reads the copy C and writes the temporary T, so F is never an input or output of
    // the batch.
    const suite::BatchScript batch = delayRemovalScript(moduleFolder(), C, T, delrtMs, *tmax);
    QString error;
    if (!batch.write(script, &error)) {
        cleanUp();
        return failed(QStringLiteral("writing the batch file ") + script, error);
    }
    suite::BatchRunner runner;
    // Busy is raised for the wait so that Command15_Click refuses during it; the wait cursor is
    // only set under a QApplication, not a bare core application.
    st_.Busy = true;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // Waits at most batchTimeoutMs_, ten minutes by default or without limit at -1.
    const suite::BatchResult r = runner.runAndWait(script, scriptFolder(), batchTimeoutMs_);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
    st_.Busy = false;
    if (!r.ok()) {
        cleanUp();
        return failed(QStringLiteral("the batch ") + script, r.describe());
    }
    QString why;
    const std::optional<suite::SuSampling> out = suite::readSuSampling(T, &why);
    // A batch that ended normally but wrote no sample or no trace still counts as a failure.
    if (!out || out->ns < 1 || out->traceCount < 1) {
        cleanUp();
        return failed(QStringLiteral("the batch ") + script,
                      why.isEmpty() ? QStringLiteral("it wrote no traces.") : why);
    }

    // Success: the result replaces F (same permissions), C keeps the untouched record.
    if (!result.commit(&why)) {
        cleanUp();
        return failed(QStringLiteral("replacing the record"), why);
    }
    // 5.
    prompts_.message(title, F + QStringLiteral(" has been recorded"), Icon::Information);
    return true;
}

// SUH is a reference: when empty, the path chosen in the dialog is written back to the caller.
void FieldRecord::Enter_FLDR(QString& SUH) {
    const QString title = st_.Program_Title;
    // 1.
    if (SUH.isEmpty()) {
        const std::optional<QString> chosen = chooseFieldFile();
        if (!chosen || chosen->isEmpty()) return;
        SUH = *chosen;
    }
    // 2.
    if (prompts_.message(title, QStringLiteral("Field record is missing, correct now?"), Icon::None,
                         Buttons::YesNo) != Answer::Yes)
        return;
    // 3. Asked until a usable channel count comes (an empty or cancelled answer asks again).
    int channels = 0;
    // roundToInt16 gives nothing for a value outside 16 bits, and that becomes 0, as does "0" or a
    // negative answer, so all of these ask again; "12" leaves the loop with 12.
    while (channels < 1) {
        const std::optional<QString> a =
            prompts_.input(title, QStringLiteral("Enter the number of channels per shot"),
                           QStringLiteral("12"));
        if (!a) continue;
        channels = suite::roundToInt16(suite::readNumber(*a)).value_or(0);
    }
    // 4.
    qint64 ntr = 0;
    {
        // Scoped so the file is closed before renumberRecords rewrites its headers.
        suite::SuFile f;
        if (!f.open(SUH) || !f.plausible()) {
            prompts_.message(title, f.errorString(), Icon::Critical);
            return;
        }
        st_.SU_ns = qint16(f.ns());
        st_.SU_ns_Long = f.ns();
        ntr = f.traceCount();
        // SU_ntr is capped at INT32_MAX for very large files.
        st_.SU_ntr = qint32(qMin<qint64>(ntr, INT32_MAX));
    }
    // 5. Shown only; the renumbering always covers every trace.
    prompts_.input(title, QStringLiteral("Confirm the number of records"),
                   suite::plainNumberText(suite::roundHalfEven(double(ntr) / channels)));
    // 6.
    const std::optional<QString> first = prompts_.input(
        title, QStringLiteral("Enter the number of the 1st Field Record"), QStringLiteral("1000"));
    if (!first) return;
    // An unreadable or out-of-range answer becomes 0, which is raised to 1 before renumbering; a
    // negative number is kept.
    qint32 firstRecord = suite::roundToInt32(suite::readNumber(*first)).value_or(0);
    // 7.
    if (prompts_.message(title, QStringLiteral("Now correct FLDR and TRACF in header of ") + SUH,
                         Icon::None, Buttons::YesNo) != Answer::Yes)
        return;
    // 8.
    if (firstRecord == 0) firstRecord = 1;
    QString error;
    // Only a failed renumbering is reported; success shows no message.
    if (!renumberRecords(SUH, channels, firstRecord, &error))
        prompts_.message(title, error, Icon::Critical);
}

} // namespace tlx
