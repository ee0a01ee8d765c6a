/*
 * Connects main-window menu items and the buttons Command1 and Command16 to slots that start other
 * programs, open a document or a release page, show information boxes, or run callbacks the
 * program sets. connectSignals must run once the controls exist; any item or button the Controls
 * cannot find is left unconnected without a message. Most program starts go through start(), and
 * several slots call Save_Settings before starting. The slots read file names, titles and the line
 * break from the shared Program_State, and all boxes go through the shared Prompts.
 */
#include "tellurix/tools/Launchers.h"

#include "common/FileHelpers.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "tellurix/Version.h"
#include "tellurix/tools/ToolSupport.h"

#include <QAction>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>

namespace tlx {

using suite::Answer;
using suite::Buttons;
using suite::Icon;

namespace {
// Built once from the shared title constant; it titles the boxes that do not use Program_Title.
const QString kAppTitle = QString::fromLatin1(tools::kApplicationTitle);
}

Launchers::Launchers(Program_State& st, Controls& c, suite::Prompts& prompts, QObject* parent)
    : QObject(parent), releaseAddress(QStringLiteral(TELLURIX_RELEASE_URL)), st_(st), c_(c), prompts_(prompts)
{
}

void Launchers::connectSignals()
{
    // A menu item that menuItem cannot find returns null here, so its slot is simply not
    // connected.
    const auto on = [this](const char* name, void (Launchers::*slot)()) {
        if (QAction* item = c_.menuItem(name))
            connect(item, &QAction::triggered, this, slot);
    };
    on("SEG2_2_SU", &Launchers::SEG2_2_SU_Click);
    on("hexmor", &Launchers::hexmor_Click);
    on("divers", &Launchers::divers_Click);
    on("DU_Dis", &Launchers::DU_Dis_Click);
    on("SEG2", &Launchers::SEG2_Click);
    on("SEGY", &Launchers::SEGY_Click);
    on("su", &Launchers::su_Click);
    on("cfu", &Launchers::cfu_Click);
    on("filt", &Launchers::filt_Click);
    on("resamp", &Launchers::resamp_Click);
    on("Extracte", &Launchers::Extracte_Click);
    on("add", &Launchers::add_Click);
    // The lower-case item name "file" is wired to File_Click, which opens the history file in the
    // editor.
    on("file", &Launchers::File_Click);   // "History"
    on("AbSu", &Launchers::AbSu_Click);
    if (c_.Command1)
        connect(c_.Command1, &QPushButton::clicked, this, &Launchers::Command1_Click);
    if (c_.Command16)
        connect(c_.Command16, &QPushButton::clicked, this, &Launchers::Command16_Click);
}

// Returns whether the start worked; SGY_SU_Viewer passes false so that a failed start of the
// viewer stays silent.
bool Launchers::start(const QString& name, const QStringList& arguments, bool reportFailure)
{
    const suite::StartResult r = suite::startProgram(name, arguments);
    if (!r.ok && reportFailure)
        prompts_.message(kAppTitle, QStringLiteral("Unable to shell application:") + r.path,
                         Icon::None, Buttons::Ok);
    return r.ok;
}

// An empty argument text starts the program without arguments, as the shell does.
static QStringList argumentOf(const QString& text)
{
    // The whole text becomes one list element, so a path that holds spaces is never split into
    // several arguments here.
    return text.isEmpty() ? QStringList() : QStringList{text};
}

void Launchers::SEG2_2_SU_Click()
{
    // An unset Save_Settings callback is skipped by call(), and the program is still started.
    call(Save_Settings);
    start(QStringLiteral("\\PINTACK.EXE"), {});
}

void Launchers::hexmor_Click()
{
    call(Save_Settings);
    start(QStringLiteral("\\hexmor.EXE"), {});
}

void Launchers::divers_Click()
{
    call(Save_Settings);
    start(QStringLiteral("\\conversion.EXE"), {});
    // "Load a SU file" turns red whatever the outcome of the start.
    if (QPushButton* b = c_.Command15) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, QColor(255, 0, 0));
        b->setPalette(pal);
        // Without auto fill, the style may ignore the palette's Button colour and the red would
        // not show.
        b->setAutoFillBackground(true);
    }
}

void Launchers::Command1_Click()
{
    call(Save_Settings);
    start(QStringLiteral("\\conversion.EXE"), {});
    // The start does not wait for the converter to end, so the grid is redrawn while it may still
    // be running.
    call(Affiche_grille);
}

void Launchers::DU_Dis_Click()
{
    // The field file is read before the check, and an empty name starts glissor with no argument
    // at all.
    const QString field = st_.Raw_SU_File;
    bool found = false;
    // Only the found flag is used; the resolved path is dropped, and start() resolves the name
    // again.
    suite::resolveProgram(QStringLiteral("\\glissor.exe"), QString(), &found);
    if (!found) {
        prompts_.message(st_.Program_Title, QStringLiteral("c:\\tellurix\\glissor.exe is missing"),
                         Icon::Critical, Buttons::Ok);
        return;
    }
    start(QStringLiteral("\\glissor.exe"), argumentOf(field));
}

void Launchers::SEG2_Click()
{
    // Unlike the other converter starts, this one does not save the settings first.
    start(QStringLiteral("\\voltrin.exe"), {});
}

void Launchers::SGY_SU_Viewer()
{
    // With no failure box, a missing viewer leaves the SEGY and su items doing nothing visible.
    start(QStringLiteral("\\glissor.EXE"), {}, false);
}

void Launchers::Command16_Click()
{
    // The findAssociatedProgram hook replaces the registry lookup when it is set; an empty result
    // means no program is registered for the extension.
    const QString viewer = findAssociatedProgram ? findAssociatedProgram(QStringLiteral("PPS"))
                                                 : suite::Find_Associated_Program(QStringLiteral("PPS"));
    if (viewer.isEmpty()) {
        prompts_.message(st_.Program_Title,
                         QStringLiteral("You must install a POWER POINT viewer from the CD"),
                         Icon::Critical, Buttons::Ok);
        return;
    }
    const QString show = suite::programFolder() + QStringLiteral("/manual/tellurix.PPS");
    // startProgram is called directly because viewer is a full path, not a program-folder name,
    // and the failure box then names the viewer.
    const suite::StartResult r = suite::startProgram(viewer, {show});
    if (!r.ok)
        prompts_.message(kAppTitle, QStringLiteral("Unable to shell ") + viewer, Icon::None,
                         Buttons::Ok);
}

void Launchers::cfu_Click()
{
    // The version box always comes first, even when no release page exists and nothing else is
    // offered.
    prompts_.message(kAppTitle,
                     QStringLiteral("Your ") + st_.Program_Title + QStringLiteral(" version is ") +
                         programVersion(),
                     Icon::Information, Buttons::Ok);
    if (releaseAddress.isEmpty()) {
        prompts_.message(kAppTitle,
                         QStringLiteral("Tellurix has no release page yet: updates cannot be checked, "
                                        "nothing is opened."),
                         Icon::Information, Buttons::Ok);
        return;
    }
    // Only Yes goes on; No, or closing the box, ends the command.
    if (prompts_.message(st_.Program_Title, QStringLiteral("Do you want to check for update ?"),
                         Icon::None, Buttons::YesNo)
        != Answer::Yes)
        return;
    if (!suite::openDocument(releaseAddress).ok)
        prompts_.message(kAppTitle, QStringLiteral("Unable to launch Explorer"), Icon::None,
                         Buttons::Ok);
}

// These four only run their callbacks, and an unset callback makes the item do nothing.
void Launchers::filt_Click() { call(Show_Filter); }
void Launchers::resamp_Click() { call(Show_Rezize); }
void Launchers::Extracte_Click() { call(Show_Extract); }
void Launchers::add_Click() { call(Show_Substract); }

void Launchers::File_Click()
{
    // Editor_File must be set before Show_Editor runs, because the editor works on that state
    // field.
    st_.Editor_File = suite::programFolder() + QStringLiteral("/TLX_History.rtf");
    call(Show_Editor);
}

// Each line ends with the given line break, and a break on its own makes a blank line; the
// function is static, so it can build the text without a Launchers object.
QString Launchers::aboutText(const QString& lb)
{
    QString t;
    t += QStringLiteral("Seismic Unix and Seismic Unix for Windows ") + lb;
    t += QStringLiteral(" SU is a free seismic UNIX program from CWP") + lb;
    t += QStringLiteral(" download https://wiki.seismic-unix.org ") + lb;
    t += lb;
    t += QStringLiteral(" RASK is a Windows 32 bits and Windows NT adaptation ") + lb;
    t += QStringLiteral(" adapted by its author, package at https://www.tellurix.example/rask ") + lb;
    t += lb;
    t += QStringLiteral(" Tellurix program use few SU modules for filtering, gain etc... data ") + lb;
    return t;
}

void Launchers::AbSu_Click()
{
    prompts_.message(st_.Program_Title, aboutText(st_.Line_Break), Icon::Information, Buttons::Ok);
}

static void makeBold(QPushButton* b)
{
    if (!b)
        return;
    QFont f = b->font();
    // The font is only replaced when it is not bold yet, so repeated mouse moves do not call
    // setFont each time.
    if (!f.bold()) {
        f.setBold(true);
        b->setFont(f);
    }
}

void Launchers::Command1_MouseMove() { makeBold(c_.Command1); }
void Launchers::Command16_MouseMove() { makeBold(c_.Command16); }

} // namespace tlx
