// The raw trace-sequential binary converter window.
#include "conversion/recorders/RecorderWindows.h"
#include "conversion/recorders/decoders/SeismographDecoders.h"

#include "common/NumberText.h"
#include "common/Prompts.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

namespace conv {

Sisforme::Sisforme(Hub& hub) : RecorderWindow(hub, QStringLiteral("Harrowmere Seismic file converter"))
{
    centreOnShow();
    int row = 0;
    connect(addButton("Command5", QStringLiteral("Press here to select Seismic files"), row++), &QPushButton::clicked,
            this, &Sisforme::Select_i);
    Grid1 = new QTableWidget(1, 2, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->horizontalHeader()->hide();
    Grid1->verticalHeader()->hide();
    Grid1->setColumnWidth(0, 5555 / 15);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setMinimumWidth(520);
    Grid1->setFixedHeight(Grid1->verticalHeader()->defaultSectionSize() + Grid1->horizontalScrollBar()->sizeHint().height()
                          + 2 * Grid1->frameWidth());
    grid_->addWidget(Grid1, row++, 0, 1, 2);
    QPushButton* input = addButton("Command3", QStringLiteral("Input file"), row, 0, 1);
    input->setVisible(false);
    connect(input, &QPushButton::clicked, this, &Sisforme::Select_i);
    addText("Text1", QStringLiteral(" "), QStringLiteral("click here and find the first ABEM file to convert"), row++)
        ->setVisible(false);
    connect(addButton("Command4", QStringLiteral("Output file"), row, 0, 1), &QPushButton::clicked, this,
            &Sisforme::Outputfile);
    Text2 = addText("Text2", QStringLiteral(" "), QStringLiteral("This will be the SU file"), row++);
    onDoubleClick(Text2, [this] { Outputfile(); });
    addLabel("Label9", QStringLiteral("Input file size"), row);
    Label8 = addLabel("Label8", QStringLiteral(" "), row++, 1);
    Text9 = addBox("Text9", "Label1", QStringLiteral("File size with your values"), QStringLiteral("0"),
                   QStringLiteral("Size of the file with your parameters, must be equals to the input file size"), row++);
    Text9->setFrame(false);
    Text9->setBackgroundRole(QPalette::Button);
    Text9->setAutoFillBackground(true);
    Text6 = addBox("Text6", "Label6", QStringLiteral("Number of files to convert"), QStringLiteral("1"),
                   QStringLiteral("Type here the number of file to convert"), row++);
    Text7 = addBox("Text7", "Label7", QStringLiteral("File Header size"), QStringLiteral("2048"),
                   QStringLiteral("Enter here the header size (bytes) preceeding traces values"), row++);
    Text8 = addBox("Text8", "Label10", QStringLiteral("Trace header size"), QStringLiteral("0"),
                   QStringLiteral("Enter here the header size (bytes) preceeding every trace"), row++);
    connect(addButton("Command6", QStringLiteral("Compute Header size"), row++, 1, 1), &QPushButton::clicked, this,
            &Sisforme::Calcul_gd_file);
    Text3 = addBox("Text3", "Label3", QStringLiteral("Trace number per record"), QStringLiteral(" 24"),
                   QStringLiteral("Correct here the trace number if necesssary"), row++);
    Text4 = addBox("Text4", "Label4", QStringLiteral("Number of sample"), QStringLiteral("1024"),
                   QStringLiteral("Correct hre the number of sample per trace"), row++);
    Text5 = addBox("Text5", "Label5", QStringLiteral("Sample rate (microS)"), QStringLiteral("480"),
                   QStringLiteral("Don't forget the sample rate !!!"), row++);
    QGroupBox* frame = addFrame("Frame1", QStringLiteral("Data type"), row++);
    Option1 = addOption(frame, "Option1", QStringLiteral("Integer 2 bytes"), false);
    Option2 = addOption(frame, "Option2", QStringLiteral("Integer 4 bytes"), true);
    Option3 = addOption(frame, "Option3", QStringLiteral("Floating 4 bytes"), false);
    addOption(frame, "Option4", QStringLiteral("ASCII"), false, false);
    ProgressBar1 = addProgress("ProgressBar1", row++, false);
    connect(addButton("Command2", QStringLiteral("Info"), row, 0, 1), &QPushButton::clicked, this,
            &Sisforme::Command2_Click);
    connect(addButton("Command1", QStringLiteral("Convert"), row, 1, 1), &QPushButton::clicked, this,
            &Sisforme::Command1_Click);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
}

int Sisforme::sampleBytes() const
{
    return Option1->isChecked() ? 2 : 4;
}

void Sisforme::Select_i()
{
    RecordPickRules rules{QStringLiteral("ES1225 file selection"), QStringLiteral("Record |*.a*|All files|*.*|"),
                        QStringLiteral("*.*")};
    rules.maxNames = 899;
    rules.recordCap = false;
    const auto pick = Select_Records(hub_, rules);
    if (!pick)
        return;
    state().Input_File = pick->paths.last();
    Affiche_file(pick->paths);
    Label8->setText(QLatin1Char(' ') + QString::number(QFileInfo(state().Input_File).size()));
}

void Sisforme::Affiche_file(const QStringList& paths)
{
    selection_ = paths;
    const QString folder = folderOf(paths.value(0));
    Grid1->clearContents();
    Grid1->setColumnCount(int(paths.size()) + 1);
    // a single file shows its folder with the ending '/'
    Grid1->setItem(0, 0, new QTableWidgetItem(paths.size() > 1 ? folder : folder + QLatin1Char('/')));
    for (int k = 0; k < paths.size(); ++k)
        Grid1->setItem(0, k + 1, new QTableWidgetItem(QFileInfo(paths[k]).fileName()));
    state().Nb_Files = qint16(paths.size());
    Text2->setText(outputProposal(paths.value(0)));
    Text6->setText(QString::number(state().Nb_Files));
}

void Sisforme::Outputfile()
{
    if (const auto path = chooseOutput(QStringLiteral("Output File selection"),
                                       QStringLiteral("Seismic File |*.SU|All files|*.*|"), QStringLiteral("*.SU"),
                                       state().Work_Folder))
        Text2->setText(*path);
}

void Sisforme::Calcul_gd_file()
{
    const double channels = suite::roundHalfEven(numberBox(Text3));
    const double ns = suite::roundHalfEven(numberBox(Text4));
    const double dt = suite::roundHalfEven(numberBox(Text5));
    const double fileHeader = numberBox(Text7);
    const double traceHeader = numberBox(Text8);
    if (const auto c = suite::roundToInt16(channels))
        state().Nb_Channels = *c;
    if (const auto n = suite::roundToInt32(ns))
        state().SU_ns = *n;
    if (const auto d = suite::roundToInt16(dt))
        state().SU_dt = *d;
    const double channelBytes = (sampleBytes() * ns + traceHeader) * channels;
    Text9->setText(suite::plainNumberText(channelBytes + fileHeader));
    const QFileInfo input(state().Input_File);
    if (input.isFile())
        Text7->setText(suite::plainNumberText(double(input.size()) - channelBytes));
}

void Sisforme::Command1_Click()
{
    const rec::RawDecoder decoder;
    auto job = readRecordJob(decoder, selection_, {Text3, QStringLiteral("Trace number per record")},
                             {Text4, QStringLiteral("Number of sample")}, {Text5, QStringLiteral("Sample rate (microS)")},
                             {Text6, QStringLiteral("Number of files to convert")}, Text2->text());
    if (!job)
        return;
    constexpr double kLimit = double(qint64(1) << 40);
    const double fileHeader = qBound(-kLimit, suite::roundHalfEven(numberBox(Text7)), kLimit);
    const double traceHeader = qBound(-kLimit, suite::roundHalfEven(numberBox(Text8)), kLimit);
    const int width = sampleBytes();
    // a negative read position (or header) is refused before anything is read or written
    if (fileHeader < 0 || traceHeader < 0
        || rec::RawDecoder::readPosition(qint64(fileHeader), qint64(traceHeader), job->params.samples, width, 1) < 0) {
        prompts().message(kMessageTitle, QStringLiteral("Verify your parameters..."), suite::Icon::Critical);
        return;
    }
    job->params.fileHeader = qint64(fileHeader);
    job->params.traceHeader = qint64(traceHeader);
    job->params.type = Option1->isChecked()   ? rec::SampleType::Int16
                       : Option3->isChecked() ? rec::SampleType::Float32
                                              : rec::SampleType::Int32;
    job->progress = progressOn(ProgressBar1);
    ProgressBar1->setVisible(true);
    const ConversionOutcome out = runJob(*job);
    if (!out.ok)
        return;
    ProgressBar1->setVisible(false);
    prompts().message(kApplicationTitle, endText(QStringLiteral("OK, Conversion done"), out, lineBreak()));
}

void Sisforme::Command2_Click()
{
    prompts().message(kApplicationTitle,
                      linesText({"SEISMIC FILE CONVERSION", "", "This module will convert nearly any kind of seismic file  ",
                                 "to SU format if you know the file structure. ",
                                 "See your seismograph manual or ask to the factory",
                                 "Use this module if you don't find Seismograph files on the panel",
                                 "Header values will not be recorded in the SU file !!!", "",
                                 " 1- Select the all the files of your line", " 2- Enter the sample rate (1/1000 ms) ",
                                 " 3- Enter the number of samples per trace  ", " 4- Enter the number of traces per record  ",
                                 " 5- Enter the record header size  ", " 6- Enter the trace header size ",
                                 "The result will be a single SU file with all the selected inpu files",
                                 "For OYO McSeis 170 enter 24 channel, 1024 samples, Long Integers"}));
}

} // namespace conv
