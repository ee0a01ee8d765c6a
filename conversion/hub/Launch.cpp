/*
 * Starts the suite's and outside programs for the main window and asks its short questions,
 * reporting failures through the hub's prompts. startReporting is the shared start-and-report
 * step. Seg2Start and the viewer and converter starts first read or resolve a path.
 */
#include "conversion/hub/Launch.h"

#include "common/IniFile.h"
#include "common/NumberText.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "conversion/hub/Global.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/Registry.h"

namespace conv {

using suite::Buttons;
using suite::Icon;

bool startReporting(Hub& hub, const QString& name, const QStringList& arguments, const QString& failure)
{
    const suite::StartResult r = suite::startProgram(name, arguments);
    // The default text appends the resolved path and is shown under the application title with no
    // icon.
    if (!r.ok)
        hub.prompts().message(kApplicationTitle,
                              failure.isEmpty() ? QStringLiteral("Unable to shell application:") + r.path : failure,
                              Icon::None, Buttons::Ok);
    return r.ok;
}

void Seg2Start(Hub& hub)
{
    Global_State& g = hub.state();
    const suite::IniFile ini(suite::settingsFile(QStringLiteral("Tellurix.INI")));
    // When the settings key is absent, the demo path under the program folder is used.
    g.Current_File = ini.readString(QStringLiteral("tellurix"), QStringLiteral("files1"),
                                    suite::programFolder() + QStringLiteral("/data/demo1.tlx"));
    QString folder;
    Check_Folder_Name(hub, g.Current_File, folder);
    // Unlike startReporting, a failure here is shown under the message title with a critical icon.
    const suite::StartResult r = suite::startProgram(QStringLiteral("\\PINTACK.EXE"), {folder});
    if (!r.ok)
        hub.prompts().message(kMessageTitle, r.path + QStringLiteral("is missing"), Icon::Critical, Buttons::Ok);
}

QString AsciiQuestion(Hub& hub)
{
    const auto answer = hub.prompts().input(
        kMessageTitle,
        QStringLiteral("Type 1 to convert many ASCII file with 1 channel/ file, >1 for one ASCII file "
                       "merging many channels"),
        QStringLiteral("1"));
    // A cancelled box gives no answer and so ASCII2SU; only text that reads as exactly 1 picks
    // XASCII2SU.
    return answer && suite::readNumber(*answer) == 1.0 ? target::XASCII2SU : target::ASCII2SU;
}

bool TervolkStart(Hub& hub)
{
    bool found = false;
    // The path comes back even when the program is not found, so the message can name it.
    const QString path = suite::resolveProgram(QStringLiteral("segd\\Tervolk.EXE"), QString(), &found);
    if (!found) {
        hub.prompts().message(kApplicationTitle, path + QStringLiteral(" option is not available"), Icon::Critical,
                              Buttons::Ok);
        return false;
    }
    // This returns true even when the start fails, since that failure is already reported; only a
    // missing program makes the caller stop.
    startReporting(hub, path, {}, QStringLiteral("Conv_Tervolk.EXE must be in the RASK folder"));
    return true;
}

void ViewerStart(Hub& hub, const QString& name, const QString& missing)
{
    bool found = false;
    const QString path = suite::resolveProgram(name, QString(), &found);
    if (!found) {
        hub.prompts().message(kMessageTitle, missing, Icon::Critical, Buttons::Ok);
        return;
    }
    // Uses the default failure text, which names the resolved path.
    startReporting(hub, path);
}

void RenameQuestion(Hub& hub)
{
    // Yes starts the tool from a fixed path; any other answer shows the install hint.
    if (hub.prompts().message(kMessageTitle,
                              QStringLiteral("If you installed The RENAME FreeWare (found on CD) click YES"),
                              Icon::None, Buttons::YesNo)
        == suite::Answer::Yes)
        startReporting(hub, QStringLiteral("C:\\program files\\The Rename\\rename.exe"), {},
                       QStringLiteral("RENAME must be in the c:\\program files\\The Rename folder"));
    else
        hub.prompts().message(kMessageTitle, QStringLiteral("Install RENAME from CD-ROM..."), Icon::Information,
                              Buttons::Ok);
}

void InfoBox(Hub& hub)
{
    static const char* const kLines[] = {
        "Select the type of file and press on CONVERT",
        " If you don't know what type of file your seismograph",
        " produce, you must read the owner manual. ",
        " If your seismograph don't appears on the panel  ",
        " you can contact Harrowmere.  ",
        " E-mail us some file sample and all available informations ",
        " Number of samples, sample rate, traces per record...  ",
        " ALL TYPE OF FILES CAN BE CONVERTED !",
        " If you are familiar with \u00a8seismic data use OTHER FILE TO SU menu !",
        " This module can convert nearly all type of seismic file ",
    };
    QString text;
    // Each line ends with CRLF, the last one included.
    for (const char* line : kLines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    hub.prompts().message(kMessageTitle, text, Icon::Information, Buttons::Ok);
}

} // namespace conv
