// The ASCII sample-table windows: one text file per trace (XASCII2SU) and one
// comma-separated table (ASCII2SU).
#include "conversion/recorders/RadarWindows.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/Prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace conv {

namespace {

// The number of an input-box answer rounded to a whole number (halves to
// even); 0 for an answer without one or beyond 32 bits.
qint32 wholeAnswer(const QString& answer)
{
    return suite::roundToInt32(suite::readNumber(answer)).value_or(0);
}

// The sample tables' output dialog (an Open dialog, as the windows have it):
// the chosen path, or std::nullopt on Cancel.
std::optional<QString> tableOutput(Hub& hub)
{
    CmDialog2& d = hub.dialog();
    d.InitDir = hub.state().Work_Folder;
    d.CancelError = false;
    d.DialogTitle = QStringLiteral("KGS Integer File selection");
    d.Filter = QStringLiteral("SU File |*.SU|All files|*.*|");
    d.FileName = QStringLiteral("*.SU");
    if (!d.ShowOpen())
        return std::nullopt;
    return d.FileName;
}

} // namespace

// ---------------------------------------------------------------- XASCII2SU

XAscii2Su::XAscii2Su(Hub& hub) : RadarWindow(hub, QStringLiteral("ASCII to SU"), "XASCII2SU")
{
    int row = 0;
    connect(addButton("Command1", QStringLiteral("Input file"), row++), &QPushButton::clicked, this,
            owned(&XAscii2Su::Command1_Click));
    List1 = addList("List1", row++);
    Command2 = addButton("Command2", QStringLiteral("Output file"), row, 0, 1);
    Command2->setEnabled(false);   // as shipped
    connect(Command2, &QPushButton::clicked, this, owned(&XAscii2Su::Command2_Click));
    Text2 = addText("Text2", QStringLiteral(" "), QString(), row++);
    Text3 = addBox("Text3", nullptr, QStringLiteral("Number of samples"), QStringLiteral("512"), QString(), row++);
    Text5 = addBox("Text5", nullptr, QStringLiteral("Trace number"), QStringLiteral("0"), QString(), row++);
    Text4 = addBox("Text4", nullptr, QStringLiteral("Sample rate"), QStringLiteral("0"), QString(), row++);
    Check1 = addTick("Check1", QStringLiteral("Radar file"), row++);
    ProgressBar1 = addProgress("ProgressBar1", row++, true);
    connect(addButton("Command3", QStringLiteral("Convert"), row++), &QPushButton::clicked, this,
            owned(&XAscii2Su::Command3_Click));
    connect(addButton("Command5", QStringLiteral("Info"), row, 0, 1), &QPushButton::clicked, this,
            owned(&XAscii2Su::Command5_Click));
    connect(addButton("Command4", QStringLiteral("Exit"), row++, 1, 1), &QPushButton::clicked, this, &QWidget::close);
    finishLayout();
}

void XAscii2Su::Command1_Click()
{
    const auto pick = Select_Records(hub_, RecordPickRules{QStringLiteral("ASCII file selection"),
                                                           QStringLiteral("All files|*.*|"), QStringLiteral("*.*")});
    if (!pick)
        return;
    listPick(*pick, List1, Text5);
    state().Input_File = listEntries(List1).value(0);
    Text2->setText(outputProposal(state().Input_File));
    state().Nb_Traces = wholeAnswer(Text5->text());
    // the first file's items propose the samples per trace
    const auto bytes = fileBytes(state().Input_File);
    if (!bytes)
        return;
    const auto samples = prompts().input(kMessageTitle, QStringLiteral("Enter the number of samples / trace"),
                                         QString::number(rec::countColumnItems(*bytes)));
    if (!samples)
        return;
    Text3->setText(*samples);
    const auto traces = prompts().input(kMessageTitle, QStringLiteral("Enter the number of  traces"),
                                        QString::number(state().Nb_Traces));
    if (!traces)
        return;
    state().Nb_Traces = wholeAnswer(*traces);
    Text5->setText(QString::number(state().Nb_Traces));
    for (;;) {
        const auto rate = prompts().input(kMessageTitle, QStringLiteral("Enter the sampling rate (ns)"),
                                          QStringLiteral("100"));
        if (!rate)
            return;
        if (const qint32 dt = wholeAnswer(*rate)) {
            Text4->setText(QString::number(dt));
            return;
        }
    }
}

void XAscii2Su::Command2_Click()
{
    if (const auto path = tableOutput(hub_))
        Text2->setText(*path);
}

void XAscii2Su::Command3_Click()
{
    convert_xascii();
}

void XAscii2Su::convert_xascii()
{
    const QString output = Text2->text();
    state().Output_File = output;
    const auto ns = askedBox(Text3, QStringLiteral("Number of samples"),
                             QStringLiteral("Enter the number of samples / trace"), QString(), 1, 32767);
    if (!ns)
        return;
    const auto traces = askedBox(Text5, QStringLiteral("Trace number"), QStringLiteral("Enter the number of traces"),
                                 QStringLiteral("0"), 1, INT_MAX);
    if (!traces)
        return;
    const auto dt = askedBox(Text4, QStringLiteral("Sample rate"), QStringLiteral("Enter the sampling rate (ns)"),
                             QStringLiteral("0"), 1, 32767);
    if (!dt)
        return;
    state().Nb_Traces = *traces;
    if (!mayReplace(output, QStringLiteral("Outfile name already exists, kill this file ?")))
        return;
    const rec::AsciiColumnDecoder decoder(Check1->isChecked());
    RecordJob job;
    job.decoder = &decoder;
    job.entries = listEntries(List1);
    job.records = *traces;
    job.maximum99 = false;   // the list itself holds at most 99 names a selection
    job.params.channels = 1;
    job.params.samples = *ns;
    job.params.interval = qint16(*dt);
    job.output = output;
    job.progress = progressOn(ProgressBar1);
    const ConversionOutcome out = runJob(job);
    if (out.ok)
        conversionOk(output, out);
}

void XAscii2Su::Command5_Click()
{
    prompts().message(kMessageTitle,
                      linesText({" ASCII SEISMIC FILE CONVERSION", " This module will convert many ASCII file to one SU file ",
                                 " DATA must be in column ",
                                 " You must only select the ASCII files and the output file name",
                                 " Number of samples per trace, sample rate and number of traces input is necessary and "
                                 "must be regular! ",
                                 "  "}),
                      suite::Icon::Information);
}

// ---------------------------------------------------------------- ASCII2SU

Ascii2Su::Ascii2Su(Hub& hub) : RadarWindow(hub, QStringLiteral("ASCII to SU"), "ASCII2SU")
{
    int row = 0;
    connect(addButton("Command1", QStringLiteral("Input file"), row, 0, 1), &QPushButton::clicked, this,
            owned(&Ascii2Su::Command1_Click));
    Text1 = addText("Text1", QStringLiteral(" "), QString(), row++);
    Text1->setMinimumWidth(360);
    connect(addButton("Command2", QStringLiteral("Output file"), row, 0, 1), &QPushButton::clicked, this,
            owned(&Ascii2Su::Command2_Click));
    Text2 = addText("Text2", QStringLiteral(" "), QString(), row++);
    Text3 = addBox("Text3", nullptr, QStringLiteral("Number of samples"), QStringLiteral("512"), QString(), row++);
    Text5 = addBox("Text5", nullptr, QStringLiteral("Trace number"), QStringLiteral("0"), QString(), row++);
    Text4 = addBox("Text4", nullptr, QStringLiteral("Sample rate"), QStringLiteral("0"), QString(), row++);
    Check1 = addTick("Check1", QStringLiteral("DZT Radar file"), row++);
    ProgressBar1 = addProgress("ProgressBar1", row++, true);
    connect(addButton("Command3", QStringLiteral("Convert"), row++), &QPushButton::clicked, this,
            owned(&Ascii2Su::Command3_Click));
    connect(addButton("Command5", QStringLiteral("Info"), row, 0, 1), &QPushButton::clicked, this,
            owned(&Ascii2Su::Command5_Click));
    connect(addButton("Command4", QStringLiteral("Exit"), row++, 1, 1), &QPushButton::clicked, this, &QWidget::close);
    finishLayout();
}

void Ascii2Su::Command1_Click()
{
    CmDialog2& d = hub_.dialog();
    d.Flags = CmDialog2::Flag_MultiSelect;
    d.InitDir = state().Work_Folder;
    d.CancelError = false;
    d.DialogTitle = QStringLiteral("ASCII file selection");
    d.Filter = QStringLiteral("TXT file |*.TXT");
    if (!d.ShowOpen())
        return;
    state().Input_File = d.FileName;
    Text1->setText(state().Input_File);
    Text2->setText(outputProposal(state().Input_File));
    state().Output_File = Text2->text();

    qint32 ns = 0, dt = 0;
    if (Check1->isChecked()) {
        // the DZT file the table was exported from gives the defaults
        QString dzt = companionFile(state().Input_File, QStringLiteral("DZT"));
        if (dzt.isEmpty()) {
            if (!d.ShowOpen())
                return;
            dzt = d.FileName;
        }
        const auto head = fileBytes(dzt, rec::DztHeader::kSize);
        if (!head)
            return;
        rec::DecodeError error;
        const auto header = rec::readDztHeader(*head, &error);
        if (!header) {
            cannotRead(dzt, error.detail);
            return;
        }
        if (header->samples < 0)
            cannotRead(dzt, QStringLiteral("%1 samples per scan").arg(header->samples));
        else
            ns = header->samples;
        Text3->setText(QString::number(header->samples));
        if (const auto interval = header->interval()) {
            Text4->setText(suite::plainNumberText(*interval, suite::Precision::Single));
            dt = suite::roundToInt32(*interval).value_or(0);
        }
        Text5->setText(QString::number(header->channels));
    }
    const auto table = fileBytes(state().Input_File);
    if (!table)
        return;
    const qint64 items = rec::countTableItems(*table) - 1;
    while (ns == 0) {
        const auto answer = prompts().input(kMessageTitle, QStringLiteral("Enter the number of samples / trace"),
                                            QStringLiteral("512"));
        if (!answer)
            return;
        ns = wholeAnswer(*answer);
        Text3->setText(QString::number(ns));
    }
    state().Nb_Traces = suite::roundToInt32(double(items) / ns).value_or(0);
    while (state().Nb_Traces == 0) {
        const auto answer = prompts().input(kMessageTitle, QStringLiteral("Enter the number of  traces"),
                                            QStringLiteral("0"));
        if (!answer)
            return;
        state().Nb_Traces = wholeAnswer(*answer);
    }
    Text5->setText(QString::number(state().Nb_Traces));
    while (dt == 0) {
        const auto answer = prompts().input(kMessageTitle, QStringLiteral("Enter the sampling rate (ns)"),
                                            QStringLiteral("100"));
        if (!answer)
            return;
        dt = wholeAnswer(*answer);
        Text4->setText(QString::number(dt));
    }
}

void Ascii2Su::Command2_Click()
{
    if (const auto path = tableOutput(hub_))
        Text2->setText(*path);
}

void Ascii2Su::Command3_Click()
{
    convert_ascii();
}

void Ascii2Su::convert_ascii()
{
    const QString output = Text2->text();
    const QString input = Text1->text();
    state().Output_File = output;
    state().Input_File = input;
    const auto ns = askedBox(Text3, QStringLiteral("Number of samples"),
                             QStringLiteral("Enter the number of samples / trace"), QStringLiteral("0"), 1, 32767);
    if (!ns)
        return;
    const auto traces = askedBox(Text5, QStringLiteral("Trace number"), QStringLiteral("Enter the number of traces"),
                                 QStringLiteral("0"), 1, 32767);
    if (!traces)
        return;
    const auto dt = askedBox(Text4, QStringLiteral("Sample rate"), QStringLiteral("Enter the sampling rate (ns)"),
                             QStringLiteral("0"), 1, 32767);
    if (!dt)
        return;
    state().Nb_Traces = *traces;
    if (!inputAndOutputReady(input, output))
        return;
    const rec::CommaTableDecoder decoder(Check1->isChecked());
    RecordJob job;
    job.decoder = &decoder;
    job.entries = {input};
    job.records = 1;
    job.maximum99 = false;
    job.params.channels = *traces;
    job.params.samples = *ns;
    job.params.interval = qint16(*dt);
    job.output = output;
    ProgressBar1->setRange(1, qMax(2, *traces));
    ProgressBar1->setValue(1);
    const ConversionOutcome out = runJob(job);
    if (!out.ok)
        return;
    ProgressBar1->setValue(*traces);
    conversionOk(output, out);
}

void Ascii2Su::Command5_Click()
{
    prompts().message(kMessageTitle,
                      linesText({" ASCII SEISMIC FILE CONVERSION", " This module will convert ASCII file to SU format ",
                                 " DATA must be in column and with a comma as delimiter ! ",
                                 " You must only select ASCII file and the output file name",
                                 " Number of samples per trace, sample rate and number of traces input is necessary ! ",
                                 "  "}),
                      suite::Icon::Information);
}

} // namespace conv
