#pragma once
// "Load a SU file": choosing the field record of a new survey, the backup copy,
// the removal of the recording delay through a batch of Seismic Unix modules,
// the repair of missing record and channel numbers, the offer to fill the shot
// table and the shot-to-well distance question.
//
// The record is chosen and checked before the open survey is reset: a
// cancelled dialog or a refused file (not a plausible SU file, with a message
// that names a byte-swapped record as big-endian) leaves the survey as it was
// and asks nothing more.
//
// The delay removal never loses the field record F: the recording time is
// checked before anything moves; F is copied to C ("_delrt.SU"), the batch
// writes a temporary file beside F and the program waits for its end (event
// loop running); only after a successful end is the result moved over F and
// C kept. On any failure F is left as it was, C is removed and a message names
// the step that failed.

#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"

#include <QObject>
#include <QString>

#include <optional>

namespace suite { class Prompts; }

namespace tlx {

class FieldScreen;
class ShotTable;

class FieldRecord : public QObject {
    Q_OBJECT
public:
    FieldRecord(Program_State& state, Controls& controls, suite::Prompts& prompts,
                QObject* parent = nullptr);

    // Connects Command15 ("Load a SU file").
    void connectSignals();

    // The field-record screen (Display_Origine) and the shot table
    // (Affiche_grille) this load calls; either may be left out.
    void setFieldScreen(FieldScreen* screen) { screen_ = screen; }
    void setShotTable(ShotTable* table) { table_ = table; }

    // Folder of the Seismic Unix modules written into the batch, and folder of
    // the batch file "batch.sh" (its working folder). Both default to the
    // program folder.
    void setModuleFolder(const QString& folder) { moduleFolder_ = folder; }
    void setScriptFolder(const QString& folder) { scriptFolder_ = folder; }
    QString moduleFolder() const;
    QString scriptFolder() const;
    // Longest wait for the delay-removal batch (ms); -1 waits without limit.
    void setBatchTimeout(int ms) { batchTimeoutMs_ = ms; }

public slots:
    void Command15_Click();
    void Lecture_SU();
    void Enter_FLDR(QString& SUH);
    void Reload_SU();

private:
    std::optional<QString> chooseFieldFile();
    // Lecture_SU in two halves. The choice: the file dialog, the path-length
    // warning and the SU check; empty (nothing changed, after a message for a
    // refused file) when the dialog was cancelled or the file is refused.
    std::optional<QString> chooseFieldRecord();
    // The rest, on the chosen record: backup copy, blank-free copy, delay
    // removal, record numbers, path boxes, shot table, data folder.
    void readFieldRecord(const QString& path);
    void offerBackupCopy(const QString& path);
    QString offerBlankFreeCopy(const QString& path);
    // Returns true when the delay was removed and F now holds the result.
    bool removeDelay(const QString& F, int delrtMs, int ns, int dtMicro);
    void writeDataFolder();
    void setText(const char* objectName, const QString& text);

    Program_State& st_;
    Controls& c_;
    suite::Prompts& prompts_;
    FieldScreen* screen_ = nullptr;
    ShotTable* table_ = nullptr;
    QString moduleFolder_;
    QString scriptFolder_;
    int batchTimeoutMs_ = 10 * 60 * 1000;
    bool loading_ = false;
};

} // namespace tlx
