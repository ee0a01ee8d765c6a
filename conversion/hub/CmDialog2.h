#pragma once
// Utility.CmDialog2: the conversion utility's one file dialog, lent to every
// window. Its properties are sticky: a user sets what it needs, and what it
// does not set keeps the value the previous user left.
//
//   CmDialog2& d = hub.dialog();
//   d.DialogTitle = "Select SU file";
//   d.Filter = "SU files (*.su)|*.su|All files (*.*)|*.*";   // both cases are listed
//   d.FileName = "*.su";
//   d.InitDir = hub.state().Work_Folder;
//   if (!d.ShowOpen()) return;          // cancelled: FileName is as it was
//   use(d.FileName);
//
// Flags: Flag_MultiSelect (512) makes ShowOpen a multiple selection: the chosen
// paths are in FileNames (FileName holds the first). Flag_OverwritePrompt (2),
// Flag_PathMustExist (2048) and Flag_FileMustExist (4096) are what the Qt
// dialogs do anyway. Every dialog goes through suite::Prompts.

#include <QColor>
#include <QString>
#include <QStringList>

namespace suite {
class Prompts;
}

namespace conv {

class CmDialog2 {
public:
    enum : int {
        Flag_OverwritePrompt = 2,
        Flag_MultiSelect = 512,
        Flag_PathMustExist = 2048,
        Flag_FileMustExist = 4096,
    };

    explicit CmDialog2(suite::Prompts& prompts) : prompts_(prompts) {}

    // Properties (sticky).
    bool CancelError = false;   // kept for the callers; a cancel is always a false result
    QString DialogTitle;
    QString Filter;             // "Text|pattern|Text|pattern" or a Qt filter ("A (*.a);;B (*)")
    int FilterIndex = 0;        // 1-based; that filter is offered first
    QString FileName;           // a pattern ("*.su") or a path; the answer afterwards
    int Flags = 0;
    QString InitDir;
    QColor Color;               // the colour dialog's start and answer

    // Read after a dialog.
    QString FileTitle;          // the chosen file's name without its folder
    QStringList FileNames;      // every chosen path (one entry unless multi-select)

    // Action 1, 2, 3. True when the user chose; on cancel nothing changes.
    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();
    bool Action(int action);

    // The Qt filter for a dialog filter text: "SU files (*.su)|*.su|All (*.*)|*.*"
    // becomes "SU files (*.su *.SU);;All (*)". A text without '|' is taken as
    // a Qt filter already.
    static QString qtFilter(const QString& filter, int filterIndex = 0);

private:
    QString startFolder() const;
    void takeAnswer(const QStringList& paths);
    suite::Prompts& prompts_;
};

} // namespace conv
