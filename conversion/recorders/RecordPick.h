#pragma once
// The record-file pick the converters share (and the rules around it).
//
// Select_Records shows the shared dialog Utility.CmDialog2 as a multiple
// selection (flags 512, initial folder Work_Folder, the window's title, filter
// and preset name) and gives the chosen paths as the dialog gave them: no
// blank appended or removed, no case changed; one chosen file is a pick of
// one. At most `maxNames` names are taken (99; 899 for the raw converter's
// grid); when more were chosen, "Maximum 99 records" says so (the formats
// without a record cap, PASI and Dolang, say how many were listed instead).
// Cancel gives std::nullopt and changes nothing.
//
// What a window does with a pick:
//   - appends the paths to its list, which nothing clears while the window is
//     open (the raw converter rebuilds its grid instead);
//   - shows the list's total in its count box;
//   - proposes an output: outputProposal(first chosen path) cuts the last three
//     characters of the file name only and adds "SU" (REC01.ABM -> REC01.SU),
//     or the folder and a fixed name (folderOf(path) + "/pasi.su");
//   - reads its header file: headerFileOf() for ABEM, Bison 5000 and
//     McSEIS-3 (the list's second entry when the pick chose several, the chosen
//     file for one), the list's first entry for Ambrogeo and OYO, none for the
//     others.

#include <QString>
#include <QStringList>

#include <optional>

class QListWidget;

namespace conv {

class Hub;

struct RecordPickRules {
    QString title;            // "ABEM file selection"
    QString filter;           // "Record |*.abm|All files|*.*|"
    QString preset;           // "*.abm"
    int maxNames = 99;
    bool recordCap = true;    // more chosen: "Maximum 99 records"; false: a note of how many were listed
};

struct RecordPick {
    QStringList paths;        // the chosen paths taken, in the dialog's order
    qsizetype chosen = 0;     // how many the user chose
};

std::optional<RecordPick> Select_Records(Hub& hub, const RecordPickRules& rules);

// The path with the last `cut` characters of its file name replaced by
// `ending` (a shorter name loses all of them; the folder is never cut).
QString outputProposal(const QString& path, const QString& ending = QStringLiteral("SU"), int cut = 3);
// The folder of a path, without its last '/' ("" for a bare name).
QString folderOf(const QString& path);
// The header file of ABEM, Bison 5000 and McSEIS-3 picks: the list's second
// entry when the pick chose several files, else the one chosen file.
QString headerFileOf(const QStringList& list, const RecordPick& pick);

// A list box as a record list.
QStringList listEntries(const QListWidget* list);
void appendEntries(QListWidget* list, const QStringList& paths);

} // namespace conv
