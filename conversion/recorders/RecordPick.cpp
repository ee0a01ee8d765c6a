#include "conversion/recorders/RecordPick.h"

#include "common/Prompts.h"
#include "conversion/hub/Hub.h"

#include <QListWidget>

namespace conv {

std::optional<RecordPick> Select_Records(Hub& hub, const RecordPickRules& rules)
{
    CmDialog2& d = hub.dialog();
    d.Flags = CmDialog2::Flag_MultiSelect;
    d.InitDir = hub.state().Work_Folder;
    d.CancelError = false;
    d.DialogTitle = rules.title;
    d.Filter = rules.filter;
    d.FileName = rules.preset;
    if (!d.ShowOpen())
        return std::nullopt;
    RecordPick pick;
    pick.chosen = d.FileNames.size();
    pick.paths = d.FileNames.mid(0, rules.maxNames);
    if (pick.chosen > rules.maxNames) {
        if (rules.recordCap)
            hub.prompts().message(kApplicationTitle, QStringLiteral("Maximum 99 records"));
        else
            hub.prompts().message(kMessageTitle, QStringLiteral("%1 files chosen: the first %2 are listed, pick "
                                                                "again to add the others")
                                                     .arg(pick.chosen)
                                                     .arg(rules.maxNames),
                                  suite::Icon::Information);
    }
    return pick;
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString outputProposal(const QString& path, const QString& ending, int cut)
{
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    return path.left(path.size() - qMin<qsizetype>(cut, path.size() - nameStart)) + ending;
}

QString headerFileOf(const QStringList& list, const RecordPick& pick)
{
    if (pick.paths.size() > 1)
        return list.value(1);
    return pick.paths.value(0);
}

QStringList listEntries(const QListWidget* list)
{
    QStringList out;
    out.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void appendEntries(QListWidget* list, const QStringList& paths)
{
    list->addItems(paths);
}

} // namespace conv
