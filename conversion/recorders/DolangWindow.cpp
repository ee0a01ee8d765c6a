// The Dolang converter window: one text file per channel, an .ADT info file.
#include "conversion/recorders/RecorderWindows.h"
#include "conversion/recorders/decoders/SeismographDecoders.h"

#include "common/BatchRunner.h"
#include "common/BatchScript.h"
#include "common/FileHelpers.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/ReplacementFile.h"
#include "conversion/hub/Global.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <cstdio>

namespace conv {

Dolang::Dolang(Hub& hub) : RecorderWindow(hub, QStringLiteral("Dolang to SU ver. 1.2"))
{
    centreOnShow();
    int row = 0;
    QPushButton* select = addButton("Command6", QStringLiteral("Select ALL channel files"), row++);
    select->setToolTip(QStringLiteral("Select all channel files of all shots !"));
    connect(select, &QPushButton::clicked, this, [this] {
        if (Select_i())
            Read_info_file();
    });
    List1 = addList("List1", row++);
    QPushButton* output = addButton("Command5", QStringLiteral("Output SU file name"), row, 0, 1);
    connect(output, &QPushButton::clicked, this, &Dolang::Choix_SU);
    Text5 = addText("Text5", QStringLiteral("*.SU"), QStringLiteral("Click here to change the output SU name"), row++);
    onDoubleClick(Text5, [this] { Choix_SU(); });
    QPushButton* info = addButton("Command3", QStringLiteral("Info file (xxx.ADT)"), row, 0, 1);
    connect(info, &QPushButton::clicked, this, &Dolang::Read_info_file);
    Text8 = addText("Text8", QStringLiteral("ADT file"), QStringLiteral("Click here to select an Info ADT file"), row++);
    onDoubleClick(Text8, [this] { Read_info_file(); });
    Text2 = addBox("Text2", "Label2", QStringLiteral("Number of channel / record"), QStringLiteral("24"), QString(), row++);
    Text3 = addBox("Text3", "Label4", QStringLiteral("Number of records"), QStringLiteral("1"),
                   QStringLiteral("Modify here the number of rexcords (maximum total 99 traces)"), row++);
    Text4 = addBox("Text4", "Label3", QStringLiteral("Sample rate (microS)"), QStringLiteral(" "), QString(), row++);
    Text7 = addBox("Text7", "Label7", QStringLiteral("Recording time (ms)"), QStringLiteral(" "), QString(), row++);
    Text6 = addBox("Text6", "Label6", QStringLiteral("Samples per trace"), QStringLiteral(" "),
                   QStringLiteral("Number of dsamples per trace"), row++);
    QPushButton* help = addButton("Command4", QStringLiteral("?"), row++, 0, 1);
    connect(help, &QPushButton::clicked, this, &Dolang::Command4_Click);
    ProgressBar1 = addProgress("ProgressBar1", row++, true);
    Label8 = addLabel("Label8", QStringLiteral(" "), row++, 0, 2);
    QPushButton* exit = addButton("Command2", QStringLiteral("Exit"), row, 0, 1);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    QPushButton* convert = addButton("Command1", QStringLiteral("Convert"), row, 1, 1);
    connect(convert, &QPushButton::clicked, this, &Dolang::Command1_Click);
    commands_ = {select, output, info, help, exit, convert, Text5, Text8};
    finishLayout();
}

bool Dolang::Select_i()
{
    RecordPickRules rules{QStringLiteral("DOLANG file selection"), QStringLiteral("Record |*.a*|All files|*.*|"),
                        QStringLiteral("*.*")};
    rules.recordCap = false;
    const auto pick = Select_Records(hub_, rules);
    if (!pick)
        return false;
    // channel files end in a digit (.A01, .A02 ...); the info file and others drop out
    for (const QString& path : pick->paths)
        if (!path.isEmpty() && path.back().isDigit())
            List1->addItem(path);
    Text3->setText(QString::number(List1->count()));
    Text5->setText(folderOf(pick->paths.first()) + QStringLiteral("/dolang.su"));
    if (List1->count() > 0)
        state().Input_File = List1->item(0)->text();
    return true;
}

void Dolang::Read_info_file()
{
    CmDialog2& d = hub_.dialog();
    d.InitDir = state().Work_Folder;
    d.CancelError = false;
    d.DialogTitle = QStringLiteral("DOLANG Info File selection");
    d.Filter = QStringLiteral("Info files|*.adt|All files|*.*|");
    d.FileName = QStringLiteral("*.adt");
    if (!d.ShowOpen())
        return;
    Text8->setText(d.FileName);
    Lecture_adt();
}

void Dolang::Lecture_adt()
{
    const QString path = Text8->text();
    if (!suite::FileExists(path)) {
        prompts().message(kMessageTitle, QStringLiteral("does not exist"), suite::Icon::Critical);
        return;
    }
    const auto p = probeFile(rec::DolangDecoder(), path);
    if (!p)
        return;
    if (p->channels)
        state().Nb_Channels = qint16(*p->channels);
    if (p->records)
        Text3->setText(QString::number(*p->records));
    if (p->recordLength)
        Text7->setText(QString::number(*p->recordLength));
    Text5->setText(outputProposal(path));
    showProposal(path, *p, Text2, Text6, Text4);
}

void Dolang::Choix_SU()
{
    if (const auto path = chooseOutput(QStringLiteral("Seismic Unix Output file selection"),
                                       QStringLiteral("SU files|*.SU|"), QStringLiteral("*.SU"), state().Work_Folder))
        Text5->setText(*path);
}

void Dolang::Command1_Click()
{
    if (converting_)
        return;
    const auto dt = wholeBox(Text4, QStringLiteral("Sample rate (microS)"), 0, 32767);
    if (!dt)
        return;
    if (*dt == 0) {
        prompts().message(kMessageTitle, QStringLiteral("Sample rate missing, you must read the ADT file"),
                          suite::Icon::Critical);
        return;
    }
    const rec::DolangDecoder decoder;
    auto job = readRecordJob(decoder, listEntries(List1), {Text2, QStringLiteral("Number of channel / record")},
                             {Text6, QStringLiteral("Samples per trace")}, {Text4, QStringLiteral("Sample rate (microS)")},
                             {Text3, QStringLiteral("Number of records")}, Text5->text());
    if (!job)
        return;
    job->maximum99 = false;
    if (!job->entries.isEmpty())   // the first channel file's time stamps every trace
        job->params.stamp = QFileInfo(job->entries.first()).lastModified();
    job->progress = [this](const ConversionProgress& p) {
        progressOn(ProgressBar1)(p);
        Label8->setText(QStringLiteral("Converting ") + p.path);
        QCoreApplication::processEvents();   // the window repaints; its commands are off meanwhile
    };
    converting_ = true;
    for (QWidget* w : std::as_const(commands_))
        w->setEnabled(false);
    const ConversionOutcome out = runJob(*job);
    for (QWidget* w : std::as_const(commands_))
        w->setEnabled(true);
    converting_ = false;
    if (out.ok)
        prompts().message(kMessageTitle, endText(QStringLiteral("OK Conversion done"), out, lineBreak()),
                          suite::Icon::Information);
}

void Dolang::closeEvent(QCloseEvent* event)
{
    if (converting_)
        event->ignore();   // a run in progress ends first
    else
        RecorderWindow::closeEvent(event);
}

void Dolang::Command4_Click()
{
    const QString text = linesText({"How to convert DOLANG files ",
                                    "DOLANG files a quite complicated, one ASCII file per channel",
                                    "another file (extension ADT) contains useful informations",
                                    "1.- Select All channel files *.A01, *.A02 ...",
                                    "2.- Select the ADT file and verifiy displayed informations",
                                    "3.- Check parameters (shot number, channels) then press on CONVERT",
                                    " For multiselection use Windows ususal keys (CTRL and MAJ)",
                                    "4.- Display the result to check the conversion"});
    prompts().message(kMessageTitle, text, suite::Icon::Information);
}

void Dolang::Make_SEGY()
{
    const QString su = Text5->text();
    const QString target = outputProposal(su, QStringLiteral("sgy"), 2);   // x.SU gives x.sgy
    const QString lb = lineBreak();
    if (!suite::FileExists(su)) {
        prompts().message(kApplicationTitle, QStringLiteral("SGY conversion error") + lb + su +
                                                 QStringLiteral(": no such file"));
        return;
    }
    Check_Folder_Name(hub_, su, state().Work_Folder);
    const QString folder = state().Work_Folder;
    const QString header = folder + QStringLiteral("header2.tmp");
    const QString script = folder + QStringLiteral("sgy.sh");
    state().Trace_Float.assign(900, 0.0f);
    QString error;
    {
        QFile h(header);
        if (!h.open(QIODevice::WriteOnly) || h.write(QByteArray(3600, '\0')) != 3600)
            error = QStringLiteral("%1: cannot write (%2)").arg(header, h.errorString());
    }
    // the concatenation goes to a temporary file beside the target, which replaces it on success
    suite::ReplacementFile part(target);
    if (error.isEmpty())
        part.openForProgram(&error);
    suite::BatchScript batch;
    batch.concat({header, su}, part.path());
    if (error.isEmpty())
        batch.write(script, &error);
    if (error.isEmpty()) {
        const suite::BatchResult r = hub_.runner().runAndWait(script, suite::programFolder());
        if (!r.ok())
            error = r.describe();
        else
            part.commit(&error);
    }
    if (error.isEmpty())
        prompts().message(kApplicationTitle, QStringLiteral("SGY conversion OK ") + target);
    else
        prompts().message(kApplicationTitle, QStringLiteral("SGY conversion error") + lb + error);
}

} // namespace conv
