// ES-1225 (SEG-1) and OYO McSEIS-170 converter windows.
#include "conversion/recorders/RecorderWindows.h"
#include "conversion/recorders/decoders/SeismographDecoders.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace conv {

namespace {
const QString kDigits = QStringLiteral("0123456789");
} // namespace

// ================================================================ es1225

Es1225::Es1225(Hub& hub) : RecorderWindow(hub, QStringLiteral(" SEG-1 / ES-1225 to SU (min=2 records)"))
{
    centreOnShow();
    int row = 0;
    connect(addButton("Command3", QStringLiteral("Press here to select ES1225 files (Min=2 records)"), row++),
            &QPushButton::clicked, this, &Es1225::Select_i);
    List1 = addList("List1", row++);
    QGroupBox* types = addFrame("FrameType", QString(), row++);
    types->setFlat(true);
    Check1 = addCheck(types, "Check1", QStringLiteral("Short Integer Input data"), true);
    Check2 = addCheck(types, "Check2", QStringLiteral("Long Integer Input  Data"), false);
    Check3 = addCheck(types, "Check3", QStringLiteral("Floating point Input data"), false);
    connect(addButton("Command4", QStringLiteral("Out file"), row, 0, 1), &QPushButton::clicked, this,
            &Es1225::Command4_Click);
    Text2 = addText("Text2", QStringLiteral(" "), QString(), row++);
    Text3 = addBox("Text3", "Label6", QStringLiteral("Number of files"), QString(), QString(), row++);
    Text4 = addBox("Text4", "Label4", QStringLiteral("Number of sample"), QStringLiteral("1000"), QString(), row++);
    Text5 = addBox("Text5", "Label1", QStringLiteral("Traces / rec"), QStringLiteral("12"),
                   QStringLiteral("Type here the number of file to convert"), row++);
    addLabel("Label5", QStringLiteral("Record length"), row);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setToolTip(QStringLiteral("Select ghere the record length"));
    grid_->addWidget(Combo1, row++, 1);
    Text1 = addBox("Text1", "Label2", QStringLiteral("Samplerate"), QStringLiteral("500"), QString(), row++);
    ProgressBar1 = addProgress("ProgressBar1", row++, true);
    connect(addButton("Command2", QStringLiteral("Info"), row, 0, 1), &QPushButton::clicked, this,
            &Es1225::Command2_Click);
    connect(addButton("Command1", QStringLiteral("Convert"), row, 1, 1), &QPushButton::clicked, this,
            &Es1225::Command1_Click);
    for (QLineEdit* box : {Text3, Text4, Text5})
        filterKeys(box, kDigits);
    // Form_Load
    Combo1->addItems({QStringLiteral("25 ms"), QStringLiteral("50 ms"), QStringLiteral("100 ms"),
                      QStringLiteral("250 ms"), QStringLiteral("500 ms"), QStringLiteral("1000 ms"),
                      QStringLiteral("2000 ms")});
    Combo1->setCurrentText(QStringLiteral("250 ms"));
    finishLayout();
}

void Es1225::Select_i()
{
    const auto pick = Select_Records(
        hub_, {QStringLiteral("ES1225 file selection"), QStringLiteral("Record |*.dat|All files|*.*|"),
               QStringLiteral("*.dat")});
    if (!pick)
        return;
    state().Input_File = pick->paths.first();
    listPick(*pick, List1, Text3);
    Text2->setText(folderOf(pick->paths.first()) + QStringLiteral("/es1225.su"));
}

void Es1225::Command4_Click()
{
    chooseSuOutput(Text2, QString());
}

void Es1225::showFailure(const ConversionOutcome& out, const QString&)
{
    if (out.number == rec::failure::ShortFile)
        prompts().message(kMessageTitle, QStringLiteral("Wrong file length") + lineBreak() + out.detail,
                          suite::Icon::Critical);
    else
        RecorderWindow::showFailure(out, QStringLiteral(" Check if all files are in the folder !"));
}

void Es1225::Command1_Click()
{
    const rec::Es1225Decoder decoder;
    auto job = readRecordJob(decoder, listEntries(List1), {Text5, QStringLiteral("Traces / rec")},
                             {Text4, QStringLiteral("Number of sample")}, {Text1, QStringLiteral("Samplerate")},
                             {Text3, QStringLiteral("Number of files")}, Text2->text());
    if (!job)
        return;
    // each ticked type is read in turn: the last one decides
    std::optional<rec::SampleType> type;
    if (Check1->isChecked())
        type = rec::SampleType::Int16;
    if (Check2->isChecked())
        type = rec::SampleType::Int32;
    if (Check3->isChecked())
        type = rec::SampleType::Float32;
    if (!type) {
        ConversionOutcome none;
        none.number = rec::failure::BadParameter;
        none.detail = QStringLiteral("no input data type is ticked");
        showFailure(none);
        return;
    }
    job->params.type = *type;
    job->progress = progressOn(ProgressBar1);
    const ConversionOutcome out = runJob(*job);
    if (!out.ok)
        return;
    prompts().message(kApplicationTitle, endText(QStringLiteral("Conversion done"), out, lineBreak()));
    close();
}

void Es1225::Command2_Click()
{
    prompts().message(kApplicationTitle,
                      linesText({"ES-1225 to SU format conversion",
                                 "This module will convert ES-1225 (SEG-1) 12 channels and 1000 samples records  ",
                                 "to SU format. ", "", " 1- Select all the files of your line",
                                 " 2- Select the record length ", " 3- click on convert ", "",
                                 "You MUST enter the record length, default value is 250 ms  ",
                                 "The result will be a single file with all the selected data "}));
}

// ================================================================ oyo

Oyo::Oyo(Hub& hub) : RecorderWindow(hub, QStringLiteral("OYO McSEIS 170 to SU conversion"))
{
    int row = 0;
    connect(addButton("Command3", QStringLiteral("Press here to select OYO McSEIS170 "), row++), &QPushButton::clicked,
            this, &Oyo::Select_i);
    List1 = addList("List1", row++);
    connect(addButton("Command4", QStringLiteral("Out file"), row, 0, 1), &QPushButton::clicked, this,
            &Oyo::Command4_Click);
    Text2 = addText("Text2", QStringLiteral(" "), QString(), row++);
    Text3 = addBox("Text3", "Label3", QStringLiteral("Trace number"), QStringLiteral(" 12"), QString(), row++);
    Text4 = addBox("Text4", "Label4", QStringLiteral("Number of sample"), QStringLiteral("2048"), QString(), row++);
    Text5 = addBox("Text5", "Label6", QStringLiteral("Number of files"), QStringLiteral("1"),
                   QStringLiteral("Type here the number of file to convert"), row++);
    Text1 = addBox("Text1", "Label5", QStringLiteral("Record length"), QStringLiteral("1024"), QString(), row++);
    Text6 = addBox("Text6", "Label1", QStringLiteral("Sample rate"), QStringLiteral("200"), QString(), row++);
    QGroupBox* types = addFrame("FrameType", QString(), row++);
    types->setFlat(true);
    linteger = addOption(types, "linteger", QStringLiteral("Long integer"), true);
    sinteger = addOption(types, "sinteger", QStringLiteral("Short Integer"), false);
    floatOption = addOption(types, "float", QStringLiteral("Floating"), false);
    floatOption->setVisible(false);
    ProgressBar1 = addProgress("ProgressBar1", row++, true);
    connect(addButton("Command2", QStringLiteral("Info"), row, 0, 1), &QPushButton::clicked, this,
            &Oyo::Command2_Click);
    connect(addButton("Command1", QStringLiteral("Convert"), row, 1, 1), &QPushButton::clicked, this,
            &Oyo::Command1_Click);
    finishLayout();
}

void Oyo::Select_i()
{
    const auto pick = Select_Records(
        hub_, {QStringLiteral("OYO McSeis file selection"), QStringLiteral("Record |*.org|All files|*.*|"),
               QStringLiteral("*.org")});
    if (!pick)
        return;
    state().Input_File = pick->paths.first();
    listPick(*pick, List1, Text5);
    Text2->setText(folderOf(pick->paths.first()) + QStringLiteral("/oyo.su"));
    const QString header = List1->item(0)->text();
    const auto proposal = probeFile(rec::OyoDecoder(), header);
    if (!proposal)
        return;
    const rec::Proposal& p = *proposal;
    if (!p.problems.isEmpty()) {
        reportProblems(header, p.problems);
        return;
    }
    Text3->setText(QString::number(*p.channels));
    // asked again while the answer is 0 or no number; Cancel keeps the header's count
    for (;;) {
        const auto answer = prompts().input(kMessageTitle, QStringLiteral("Enter the number of channels"), Text3->text());
        if (!answer)
            break;
        const auto n = suite::leadingNumber(*answer);
        if (n && suite::roundHalfEven(*n) != 0) {
            Text3->setText(*answer);
            break;
        }
    }
    Text4->setText(QString::number(*p.samples));
    Text6->setText(suite::plainNumberText(*p.intervalMs));
    Text1->setText(suite::plainNumberText(double(*p.samples) * *p.intervalMs));
}

void Oyo::Command4_Click()
{
    chooseSuOutput(Text2, QString());
}

void Oyo::Command1_Click()
{
    const double dtUs = suite::roundHalfEven(numberBox(Text6) * 1000.0);
    if (dtUs < 0 || dtUs > 32767) {
        showFailure(boxFailure(QStringLiteral("Sample rate (x 1000 microseconds)"), dtUs, 0, 32767));
        return;
    }
    const QString output = Text2->text();
    if (suite::FileExists(output)
        && prompts().message(kMessageTitle, output + QStringLiteral(" file name already exists, this will will remplaced !"),
                             suite::Icon::Question, suite::Buttons::OkCancel) != suite::Answer::Ok)
        return;
    const rec::OyoDecoder decoder;
    auto job = readRecordJob(decoder, listEntries(List1), {Text3, QStringLiteral("Trace number")},
                             {Text4, QStringLiteral("Number of sample")}, {}, {Text5, QStringLiteral("Number of files")},
                             output);
    if (!job)
        return;
    state().SU_dt = qint16(dtUs);
    job->params.interval = qint16(dtUs);
    job->params.type = sinteger->isChecked()       ? rec::SampleType::Int16
                       : floatOption->isChecked() ? rec::SampleType::Float32
                                                  : rec::SampleType::Int32;
    job->progress = progressOn(ProgressBar1);
    const ConversionOutcome out = runJob(*job);
    if (!out.ok)
        return;
    state().Nb_Traces = qint32(qMin<qint64>(out.traces - 1, INT32_MAX));
    prompts().message(kApplicationTitle, endText(QStringLiteral("Conversion done"), out, lineBreak()));
}

void Oyo::Command2_Click()
{
    prompts().message(kApplicationTitle,
                      linesText({"OYO McSeis 170  to SU format conversion", "",
                                 "This module will convert OYO McSeis 170 ( modified SEG-1) 12 channels and 1000 "
                                 "samples records  ",
                                 "to Seismic Unix format. ", "", " 1- Select all the files of your line (max, 99)",
                                 "    Use Ctrl or Ucase for multiple files selection", " 2- Check record parameters ",
                                 " 3- click on CONVERT button", "",
                                 "Most of SEG header informations are recorded in SU file ",
                                 "The result will be a single file with all the selected data "}));
}

} // namespace conv
