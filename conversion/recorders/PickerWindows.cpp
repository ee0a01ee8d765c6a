// The SEG-B and McSEIS-3 pickers: they list record files and show what the
// pick finds; no conversion is built behind them.
#include "conversion/recorders/RecorderWindows.h"
#include "conversion/recorders/decoders/SeismographDecoders.h"

#include "common/Prompts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace conv {

// ================================================================ SEGB

Segb::Segb(Hub& hub) : RecorderWindow(hub, QStringLiteral("SEG_B to SU"))
{
    int row = 0;
    connect(addButton("Command5", QStringLiteral("Press here to select SEG-B files"), row++), &QPushButton::clicked,
            this, &Segb::Command5_Click);
    List1 = addList("List1", row++);
    addButton("Command4", QStringLiteral("Output file"), row, 0, 1);
    Text2 = addText("Text2", QStringLiteral(" "), QStringLiteral("This will be the SU file"), row++);
    Text6 = addBox("Text6", nullptr, QStringLiteral("Number of files to convert"), QStringLiteral("1"),
                   QStringLiteral("Type here the number of file to convert"), row++);
    addBox("Text3", nullptr, QStringLiteral("Trace number per record"), QStringLiteral("12"),
           QStringLiteral("Correct here the trace number if necesssary"), row++);
    addBox("Text4", nullptr, QStringLiteral("Number of sample"), QStringLiteral("512"),
           QStringLiteral("Correct hre the number of sample per trace"), row++);
    addBox("Text5", nullptr, QStringLiteral("Sample rate (micros)"), QStringLiteral("500"),
           QStringLiteral("Don't forget the sample rate !!!"), row++);
    addLabel("Label9", QStringLiteral("Input file size"), row++);
    addProgress("ProgressBar1", row++, false);
    addButton("Command2", QStringLiteral("Info"), row, 0, 1);
    connect(addButton("Command1", QStringLiteral("Convert"), row, 1, 1), &QPushButton::clicked, this,
            &Segb::Command1_Click);
    finishLayout();
}

void Segb::Command5_Click()
{
    const auto pick = Select_Records(
        hub_, {QStringLiteral("SEG-B file selection"), QStringLiteral("Record |*.sgb|All files|*.*|"),
               QStringLiteral("*.sgb")});
    if (!pick)
        return;
    state().Input_File = pick->paths.first();
    listPick(*pick, List1, Text6);
    Text2->setText(folderOf(pick->paths.first()) + QStringLiteral("/my_profil.SU"));
}

void Segb::Command1_Click()
{
    prompts().message(kMessageTitle, QStringLiteral("Available on request"), suite::Icon::Critical);
}

// ================================================================ HandyViewer

HandyViewer::HandyViewer(Hub& hub) : RecorderWindow(hub, QStringLiteral("Mc Seis 3 HandyViewer"))
{
    int row = 0;
    connect(addButton("Command5", QStringLiteral("Press here to select McSeis3 files "), row++),
            &QPushButton::clicked, this, &HandyViewer::Command5_Click);
    List1 = addList("List1", row++);
    addButton("Command4", QStringLiteral("Output file"), row, 0, 1);
    Text2 = addText("Text2", QStringLiteral(" "), QStringLiteral("This will be the SU file"), row++);
    Text6 = addBox("Text6", nullptr, QStringLiteral("Number of files to convert"), QStringLiteral("1"),
                   QStringLiteral("Type here the number of file to convert"), row++);
    addBox("Text3", nullptr, QStringLiteral("Trace number per record"), QStringLiteral("3"),
           QStringLiteral("Correct here the trace number if necesssary"), row++);
    addBox("Text4", nullptr, QStringLiteral("Number of sample"), QStringLiteral("445"),
           QStringLiteral("Correct hre the number of sample per trace"), row++);
    Text5 = addBox("Text5", nullptr, QStringLiteral("Sample rate (microS)"), QStringLiteral("50"),
                   QStringLiteral("Don't forget the sample rate !!!"), row++);
    addProgress("ProgressBar1", row++, false);
    addButton("Command1", QStringLiteral("Convert"), row, 1, 1);
    finishLayout(false);   // a sizeable window
}

void HandyViewer::Command5_Click()
{
    const auto header = pickWithHeader({QStringLiteral("McSeis3 file selection"),
                                        QStringLiteral("Record |*.dat|All files|*.*|"), QStringLiteral("*.*")},
                                       List1, Text6, Text2);
    if (!header)
        return;
    const auto p = probeFile(rec::McSeis3Decoder(), *header);
    if (!p)
        return;
    if (p->interval)
        state().SU_dt = qint16(*p->interval);
    showProposal(*header, *p, nullptr, nullptr, Text5);
}

} // namespace conv
