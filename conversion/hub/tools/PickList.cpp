#include "conversion/hub/tools/PickList.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/ReplacementFile.h"
#include "common/SuFile.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/tools/HubTools.h"
#include "conversion/hub/tools/TextExports.h"

#include <vector>

namespace conv {

namespace picklist {

QString listPath(const QString& suPath, qint64 record)
{
    return suite::replaceTail3(suPath, QString::number(record) + QStringLiteral(".FBP"));
}

QString pickText(qint16 word, bool seconds)
{
    const double w = word < 0 ? 0.0 : double(word);
    return seconds ? suite::formatNumber(w / 10000.0, QStringLiteral("###0.0000"))
                   : suite::formatNumber(w / 10.0, QStringLiteral("###0.0"));
}

QString listLine(qint64 channel, qint16 word, bool seconds)
{
    return suite::printZoneLine({suite::zoneNumber(double(channel)), pickText(word, seconds)});
}

QString choosePickedFile(Hub& hub)
{
    return tools::showDialog(hub, {QStringLiteral("SU File selection"), QStringLiteral("File SU SU |*.SU|"),
                                   QStringLiteral("*.SU"), hub.state().Work_Folder, std::nullopt, std::nullopt, true});
}

Result writeLists(Global_State& g, const QString& suPath, qint64 traces, qint16 channels, bool seconds,
                  const Progress& progress)
{
    Result r;
    std::vector<qint16> words;
    {
        suite::SuFile f;
        if (!f.open(suPath)) {
            r.error = f.errorString();
            return r;
        }
        words.reserve(size_t(std::max<qint64>(traces, 0)));
        for (qint64 k = 1; k <= traces; ++k) {
            g.SU_Trace_Pos = f.traceOffset(k);
            const auto w = f.readInt16(k, suite::su::FirstBreak);
            if (!w) {
                r.error = f.errorString();
                return r;
            }
            words.push_back(*w);
        }
    }
    const qint64 perList = channels > 0 ? channels : std::max<qint64>(traces, 1);
    for (qint64 first = 0, record = 1; first < qint64(words.size()); first += perList, ++record) {
        if (progress)
            progress(record);
        const QString name = listPath(suPath, record);
        suite::ReplacementFile out(name);
        if (!out.open(&r.error))
            return r;
        QByteArray text;
        const qint64 end = std::min<qint64>(first + perList, qint64(words.size()));
        for (qint64 t = first; t < end; ++t)
            text += listLine(t - first + 1, words[size_t(t)], seconds).toLatin1();
        if (out.device().write(text) != text.size()) {
            r.error = out.device().errorString();
            return r;
        }
        if (!out.commit(&r.error))
            return r;
        r.lists << name;
    }
    r.ok = true;
    return r;
}

} // namespace picklist

void Commandp2_Click(Hub& hub)
{
    Global_State& g = hub.state();
    const QString path = picklist::choosePickedFile(hub);
    if (path.isEmpty())
        return;
    const auto unit = hub.prompts().input(
        kMessageTitle, QStringLiteral("Input 1 for time in seconds, 2 for FBP time in milliseconds, 3 for exit"),
        QStringLiteral("1"));
    if (unit && *unit == QLatin1String("3"))
        return;
    const bool seconds = unit && *unit == QLatin1String("1");
    qint16 stacked = 0;
    if (!Calcul_Channel(hub, path, g.SU_ntr, g.Nb_Channels, stacked))
        return;
    picklist::Result r;
    {
        tools::WindowProgress progress(hub);
        r = picklist::writeLists(g, path, g.SU_ntr, g.Nb_Channels, seconds, [&](qint64 record) {
            progress.show(QStringLiteral("Processing file ") + suite::signedNumberText(double(record)));
        });
    }
    if (!r.ok) {
        tools::showFailure(hub, r.error);
        return;
    }
    hub.prompts().message(kMessageTitle, QStringLiteral("FBP files are recorded"), suite::Icon::Information);
}

} // namespace conv
