// ABEM Mark 3 and Ambrogeo converter windows.
#include "conversion/recorders/RecorderWindows.h"
#include "conversion/recorders/decoders/SeismographDecoders.h"

#include "common/Prompts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace conv {

// ================================================================ abem

Abem::Abem(Hub& hub) : RecorderWindow(hub, QStringLiteral("ABEM mark 3 to SU "))
{
    centreOnShow();
    int row = 0;
    connect(addButton("Command4", QStringLiteral("Click here to select ABEM files"), row++), &QPushButton::clicked,
            this, &Abem::Select_i);
    List1 = addList("List1", row++);
    connect(addButton("Command3", QStringLiteral("Out file"), row, 0, 1), &QPushButton::clicked, this,
            &Abem::Command3_Click);
    Text2 = addText("Text2", QStringLiteral(" "), QStringLiteral("This will be the SU file"), row++);
    Text3 = addBox("Text3", nullptr, QStringLiteral("Trace number"), QStringLiteral(" "),
                   QStringLiteral("Correct here the trace number if necesssary"), row++);
    Text4 = addBox("Text4", nullptr, QStringLiteral("Number of sample"), QStringLiteral("1024"), QString(), row++);
    Text6 = addBox("Text6", nullptr, QStringLiteral("Number of files"), QStringLiteral("1"),
                   QStringLiteral("Type here the number of file to convert"), row++);
    Text5 = addBox("Text5", nullptr, QStringLiteral("Sample rate"), QStringLiteral("480"),
                   QStringLiteral("Don't forget the sample rate !!!"), row++);
    ProgressBar1 = addProgress("ProgressBar1", row++, true);
    connect(addButton("Command2", QStringLiteral("Info"), row, 0, 1), &QPushButton::clicked, this,
            &Abem::Command2_Click);
    connect(addButton("Command1", QStringLiteral("Convert"), row, 1, 1), &QPushButton::clicked, this,
            &Abem::Command1_Click);
    finishLayout();
}

void Abem::Select_i()
{
    const auto header = pickWithHeader({QStringLiteral("ABEM file selection"),
                                        QStringLiteral("Record |*.abm|All files|*.*|"), QStringLiteral("*.abm")},
                                       List1, Text6, Text2);
    if (!header)
        return;
    const auto p = probeFile(rec::AbemDecoder(), *header);
    if (!p)
        return;
    if (p->channels)
        state().Nb_Channels = qint16(*p->channels);
    if (p->samples && *p->samples <= INT32_MAX)
        state().SU_ns = qint32(*p->samples);
    if (p->interval)
        state().SU_dt = qint16(*p->interval);
    showProposal(*header, *p, Text3, Text4, Text5);
}

void Abem::Command3_Click()
{
    chooseSuOutput(Text2, QString());
}

void Abem::Command1_Click()
{
    const QString rate = QStringLiteral("Sample rate");
    auto dt = wholeBox(Text5, rate, 0, 32767);
    if (!dt)
        return;
    while (*dt == 0) {
        const auto answer = prompts().input(kMessageTitle, QStringLiteral("Enter the samplerate in microS"),
                                            QStringLiteral("0"));
        if (!answer)
            return;   // Cancel ends the conversion
        Text5->setText(*answer);
        if (!(dt = wholeBox(Text5, rate, 0, 32767)))
            return;
    }
    Text5->setText(QString::number(*dt));
    const rec::AbemDecoder decoder;
    auto job = readRecordJob(decoder, listEntries(List1), {Text3, QStringLiteral("Trace number")},
                             {Text4, QStringLiteral("Number of sample")}, {Text5, rate},
                             {Text6, QStringLiteral("Number of files")}, Text2->text());
    if (!job)
        return;
    job->progress = progressOn(ProgressBar1);
    const ConversionOutcome out = runJob(*job);
    if (!out.ok)
        return;
    prompts().message(kApplicationTitle, endText(QStringLiteral("OK, Conversion done"), out, lineBreak()));
    close();
}

void Abem::Command2_Click()
{
    const QString lb = lineBreak();
    QString text = QStringLiteral("ABEM Terralock Mark 3 to SU format conversion") +
                   QStringLiteral("This module will convert Terralock Mark 3 records to SU format. ") + lb;
    text += linesText({" 1- Select the first file of your line",
                       " 2- Enter the number of files (numbers must be increasing!) ", "    without gap number",
                       " 3- IMPORTANT enter the sample rate ", " 4- Click on CONVERT Button ",
                       "You MUST enter the sample rate, default is 480 ns  ",
                       "The result will be a single file with all the selected data "});
    prompts().message(kApplicationTitle, text);
}

// ================================================================ Ambrogeo

Ambrogeo::Ambrogeo(Hub& hub) : RecorderWindow(hub, QStringLiteral("Ambrogeo files"))
{
    int row = 0;
    connect(addButton("Command5", QStringLiteral("Press here to select files "), row++), &QPushButton::clicked, this,
            &Ambrogeo::Command5_Click);
    List1 = addList("List1", row++);
    connect(addButton("Command4", QStringLiteral("Output file"), row, 0, 1), &QPushButton::clicked, this,
            &Ambrogeo::Command4_Click);
    Text2 = addText("Text2", QStringLiteral(" "), QStringLiteral("This will be the SU file"), row++);
    Text6 = addBox("Text6", nullptr, QStringLiteral("Number of files to convert"), QStringLiteral("1"),
                   QStringLiteral("Type here the number of file to convert"), row++);
    Text3 = addBox("Text3", nullptr, QStringLiteral("Number of sample"), QStringLiteral("0"), QString(), row++);
    Text1 = addBox("Text1", nullptr, QStringLiteral("Trace number per record"), QStringLiteral("24"), QString(), row++);
    Text4 = addBox("Text4", nullptr, QStringLiteral("Sample rate"), QStringLiteral("0"), QString(), row++);
    QGroupBox* frame = addFrame("Frame1", QStringLiteral("Data type"), row++);
    addOption(frame, "Option1", QStringLiteral("Integer 2 bytes"), true, true,
              QStringLiteral("Bison 5000 are integer values"));
    addOption(frame, "Option3", QStringLiteral("Floating 4 bytes"), false, false);
    addOption(frame, "Option4", QStringLiteral("ASCII"), false, false);
    addLabel("Label1", QStringLiteral("Label1"), row++);
    ProgressBar1 = addProgress("ProgressBar1", row++, false);
    connect(addButton("Command2", QStringLiteral("Info"), row, 0, 1), &QPushButton::clicked, this,
            &Ambrogeo::Command2_Click);
    connect(addButton("Command1", QStringLiteral("Convert"), row, 1, 1), &QPushButton::clicked, this,
            &Ambrogeo::Command1_Click);
    finishLayout();
}

void Ambrogeo::Command5_Click()
{
    const auto pick = Select_Records(
        hub_, {QStringLiteral("ambrogeo file selection"), QStringLiteral("Record |*.dta|All files|*.*|"),
               QStringLiteral("*.dta")});
    if (!pick)
        return;
    listPick(*pick, List1, Text6);
    Text2->setText(outputProposal(pick->paths.first()));
    state().Output_File = Text2->text();
    const QString header = List1->item(0)->text();
    if (const auto p = probeFile(rec::AmbrogeoDecoder(), header))
        showProposal(header, *p, Text1, Text3, Text4);
}

void Ambrogeo::Command4_Click()
{
    chooseSuOutput(Text2, state().Work_Folder);
}

void Ambrogeo::Command1_Click()
{
    const rec::AmbrogeoDecoder decoder;
    auto job = readRecordJob(decoder, listEntries(List1), {Text1, QStringLiteral("Trace number per record")},
                             {Text3, QStringLiteral("Number of sample")}, {Text4, QStringLiteral("Sample rate")},
                             {Text6, QStringLiteral("Number of files to convert")}, Text2->text());
    if (!job)
        return;
    job->progress = progressOn(ProgressBar1);
    ProgressBar1->setVisible(true);
    const ConversionOutcome out = runJob(*job);
    ProgressBar1->setVisible(false);
    if (out.ok)
        prompts().message(kApplicationTitle, endText(QStringLiteral("OK, Conversion done"), out, lineBreak()));
}

void Ambrogeo::Command2_Click()
{
    const QString lb = lineBreak();
    prompts().message(kMessageTitle,
                      QStringLiteral("AMBROGEO module conversion") +
                          QStringLiteral(" This module convert AMBREGEO record to SU format ") + lb +
                          QStringLiteral(" Sample rate trace number, trace number, file number are recorded ") + lb +
                          QStringLiteral(" Just verify the number of channels per record ") + lb,
                      suite::Icon::Information);
}

} // namespace conv
