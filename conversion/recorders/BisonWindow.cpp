// Bison 5000 and PASI LCM-12 converter windows.
#include "conversion/recorders/RecorderWindows.h"
#include "conversion/recorders/decoders/SeismographDecoders.h"

#include "common/NumberText.h"
#include "common/Prompts.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace conv {

namespace {
QString sizeText(const QString& path)
{
    return QLatin1Char(' ') + QString::number(QFileInfo(path).size()) + QStringLiteral(" bytes");
}
} // namespace

// ================================================================ Bison

Bison::Bison(Hub& hub) : RecorderWindow(hub, QStringLiteral("Bison 5000"))
{
    centreOnShow(true);
    int row = 0;
    connect(addButton("Command5", QStringLiteral("Press here to select BISON files "), row++), &QPushButton::clicked,
            this, &Bison::Select_i);
    List1 = addList("List1", row++);
    connect(addButton("Command4", QStringLiteral("Output file"), row, 0, 1), &QPushButton::clicked, this,
            &Bison::Outputfile);
    Text2 = addText("Text2", QStringLiteral(" "), QStringLiteral("This will be the SU file"), row++);
    onDoubleClick(Text2, [this] { Outputfile(); });
    Text6 = addBox("Text6", nullptr, QStringLiteral("Number of files to convert"), QStringLiteral("1"),
                   QStringLiteral("Type here the number of file to convert"), row++);
    Text7 = addBox("Text7", nullptr, QStringLiteral("File Header size"), QStringLiteral("1161"),
                   QStringLiteral("File header size (is automatically computed)"), row++);
    Text3 = addBox("Text3", nullptr, QStringLiteral("Trace number per record"), QStringLiteral("12"),
                   QStringLiteral("Correct here the trace number if necesssary"), row++);
    Text4 = addBox("Text4", nullptr, QStringLiteral("Number of sample"), QStringLiteral("1000"),
                   QStringLiteral("Correct hre the number of sample per trace"), row++);
    Text5 = addBox("Text5", nullptr, QStringLiteral("Sample rate"), QStringLiteral("480"),
                   QStringLiteral("Don't forget the sample rate !!!"), row++);
    addLabel("Label9", QStringLiteral("Input file size"), row);
    Label8 = addLabel("Label8", QStringLiteral(" "), row++, 1);
    QGroupBox* frame = addFrame("Frame1", QStringLiteral("Data type"), row++);
    addOption(frame, "Option1", QStringLiteral("Integer 2 bytes"), true, true,
              QStringLiteral("Bison 5000 are integer values"));
    addOption(frame, "Option2", QStringLiteral("Float 4 bytes"), false, false);
    addOption(frame, "Option3", QStringLiteral("Floating 4 bytes"), false, false);
    addOption(frame, "Option4", QStringLiteral("ASCII"), false, false);
    ProgressBar1 = addProgress("ProgressBar1", row++, false);
    connect(addButton("Command2", QStringLiteral("Info"), row, 0, 1), &QPushButton::clicked, this,
            &Bison::Command2_Click);
    connect(addButton("Command1", QStringLiteral("Convert"), row, 1, 1), &QPushButton::clicked, this,
            &Bison::Command1_Click);
    finishLayout();
}

void Bison::Select_i()
{
    if (!pickWithHeader({QStringLiteral("BISON file selection"), QStringLiteral("Record |*.dat|All files|*.*|"),
                         QStringLiteral("*.dat")},
                        List1, Text6, Text2))
        return;
    Label8->setText(sizeText(state().Input_File));
    Header_Size();
}

void Bison::Header_Size()
{
    const QString header = state().Input_File;
    const auto p = probeFile(rec::Bison5000Decoder(), header);
    if (!p)
        return;
    ProgressBar1->setVisible(true);
    if (p->headerSize)
        Text7->setText(QString::number(*p->headerSize));
    showProposal(header, *p, Text3, Text4, Text5);
}

void Bison::Outputfile()
{
    chooseSuOutput(Text2, state().Work_Folder);
}

void Bison::Command1_Click()
{
    const rec::Bison5000Decoder decoder;
    auto job = readRecordJob(decoder, listEntries(List1), {Text3, QStringLiteral("Trace number per record")},
                             {Text4, QStringLiteral("Number of sample")}, {Text5, QStringLiteral("Sample rate")},
                             {Text6, QStringLiteral("Number of files to convert")}, Text2->text());
    if (!job)
        return;
    // a fraction in the header size rounds the 1-based read position
    const double h = suite::roundHalfEven(numberBox(Text7) + 1.0) - 1.0;
    if (h < 0 || h > double(qint64(1) << 40)) {
        showFailure(boxFailure(QStringLiteral("File Header size"), h, 0, qint64(1) << 40));
        return;
    }
    job->params.fileHeader = qint64(h);
    job->progress = progressOn(ProgressBar1);
    ProgressBar1->setVisible(true);
    const ConversionOutcome out = runJob(*job);
    if (!out.ok)
        return;
    ProgressBar1->setVisible(false);
    prompts().message(kApplicationTitle, endText(QStringLiteral("OK, Conversion done"), out, lineBreak()));
}

void Bison::Command2_Click()
{
    const QString lb = lineBreak();
    prompts().message(kMessageTitle,
                      QStringLiteral("BISON 5000 module conversion") +
                          QStringLiteral(" This module convert BISON 5000 record to SU format ") + lb +
                          QStringLiteral(" Sample rate trace number, trace number, file number are recorded ") + lb +
                          QStringLiteral(" but you must (re)enter all geometrical data ! ") + lb,
                      suite::Icon::Information);
}

// ================================================================ pasi

Pasi::Pasi(Hub& hub) : RecorderWindow(hub, QStringLiteral("LCM-112"))
{
    centreOnShow(true);
    int row = 0;
    connect(addButton("Command5", QStringLiteral("Press here to select LCM-12 files"), row++), &QPushButton::clicked,
            this, &Pasi::Command5_Click);
    List1 = addList("List1", row++);
    connect(addButton("Command4", QStringLiteral("Output file"), row, 0, 1), &QPushButton::clicked, this,
            &Pasi::Command4_Click);
    Text2 = addText("Text2", QStringLiteral(" "), QStringLiteral("This will be the SU file"), row++);
    Text6 = addBox("Text6", nullptr, QStringLiteral("Number of files to convert"), QStringLiteral("1"),
                   QStringLiteral("Type here the number of file to convert"), row++);
    Text3 = addBox("Text3", nullptr, QStringLiteral("Trace number per record"), QStringLiteral("12"),
                   QStringLiteral("Correct here the trace number if necesssary"), row++);
    Text4 = addBox("Text4", nullptr, QStringLiteral("Number of sample"), QStringLiteral("512"),
                   QStringLiteral("Correct hre the number of sample per trace"), row++);
    Text5 = addBox("Text5", nullptr, QStringLiteral("Sample rate (micros)"), QStringLiteral("500"),
                   QStringLiteral("Don't forget the sample rate !!!"), row++);
    addLabel("Label9", QStringLiteral("Input file size"), row);
    Label8 = addLabel("Label8", QStringLiteral(" "), row++, 1);
    addProgress("ProgressBar1", row++, false);
    connect(addButton("Command2", QStringLiteral("Info"), row, 0, 1), &QPushButton::clicked, this,
            &Pasi::Command2_Click);
    connect(addButton("Command1", QStringLiteral("Convert"), row, 1, 1), &QPushButton::clicked, this,
            &Pasi::Command1_Click);
    finishLayout();
}

void Pasi::Command5_Click()
{
    RecordPickRules rules{QStringLiteral("LCM-1 file selection"), QStringLiteral("Record |*.asc|All files|*.*|"),
                        QStringLiteral("*.asc")};
    rules.recordCap = false;
    const auto pick = Select_Records(hub_, rules);
    if (!pick)
        return;
    listPick(*pick, List1, Text6);
    Text2->setText(folderOf(pick->paths.first()) + QStringLiteral("/pasi.su"));
    state().Input_File = List1->item(0)->text();
    Label8->setText(sizeText(state().Input_File));
    state().SU_ns = qint32(qBound(-2147483648.0, suite::roundHalfEven(numberBox(Text4)), 2147483647.0));
}

void Pasi::Command4_Click()
{
    chooseSuOutput(Text2, state().Work_Folder);
}

void Pasi::Command1_Click()
{
    const rec::PasiDecoder decoder;
    auto job = readRecordJob(decoder, listEntries(List1), {Text3, QStringLiteral("Trace number per record")},
                             {Text4, QStringLiteral("Number of sample")},
                             {Text5, QStringLiteral("Sample rate (micros)")},
                             {Text6, QStringLiteral("Number of files to convert")}, Text2->text());
    if (!job)
        return;
    job->maximum99 = false;
    const ConversionOutcome out = runJob(*job);
    if (out.ok)
        prompts().message(kMessageTitle, endText(QStringLiteral("Conversion, done !"), out, lineBreak()),
                          suite::Icon::Information);
}

void Pasi::Command2_Click()
{
    prompts().message(kMessageTitle,
                      QStringLiteral(" This modules convert LCM-12 seismograph data to SU format, just select files "
                                     "and press on CONVERT button"),
                      suite::Icon::Information);
}

} // namespace conv
