// The GSSI DZT windows: the two-step guide DZT2 and the direct converter DZT.
#include "conversion/recorders/RadarWindows.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "conversion/hub/Launch.h"
#include "conversion/hub/Registry.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <cmath>

namespace conv {

namespace {

// A push button whose long caption wraps over several lines.
class WrappingButton final : public QPushButton {
public:
    WrappingButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}
    QSize sizeHint() const override
    {
        const QRect r = fontMetrics().boundingRect(QRect(0, 0, kWidth - 2 * kPad, 2000),
                                                   Qt::TextWordWrap | Qt::AlignCenter, text());
        return QSize(kWidth, r.height() + 2 * kPad);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        p.drawControl(QStyle::CE_PushButton, option);
        p.drawText(rect().adjusted(kPad, kPad, -kPad, -kPad), Qt::TextWordWrap | Qt::AlignCenter, text());
    }

private:
    static constexpr int kWidth = 440;
    static constexpr int kPad = 8;
};

} // namespace

// ---------------------------------------------------------------- DZT2

Dzt2::Dzt2(Hub& hub) : RadarWindow(hub, QStringLiteral("GSSI DZT file conversion"), "DZT2")
{
    centreOnShow(true);
    auto* step1 = new WrappingButton(
        QStringLiteral("Step 1: You must convert the DZT file to ASCII format using the GSSI conversion module using "
                       "the belows parameters, Remember the number of samples per scan (trace) !"),
        this);
    step1->setObjectName(QStringLiteral("Command3"));
    grid_->addWidget(step1, 0, 0, 1, 2);
    connect(step1, &QPushButton::clicked, this, owned(&Dzt2::Command3_Click));
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(QPixmap::fromImage(exportSettingsImage()));
    Picture1->setToolTip(QStringLiteral("Use the same values for DZT to ASCII conversion"));
    Picture1->setAlignment(Qt::AlignCenter);
    grid_->addWidget(Picture1, 1, 0, 1, 2);
    auto* step2 = new WrappingButton(QStringLiteral("Step 2: Convert ASCII data to SEISMIC UNIX format"), this);
    step2->setObjectName(QStringLiteral("Command1"));
    grid_->addWidget(step2, 2, 0, 1, 2);
    connect(step2, &QPushButton::clicked, this, owned(&Dzt2::Command1_Click));
    finishLayout();
}

QImage Dzt2::exportSettingsImage()
{
    static const char* const kRows[][2] = {
        {"Output format", "ASCII text (.TXT)"},
        {"Delimiter", "comma"},
        {"Layout", "one column per scan (trace)"},
        {"Rows", "one row per sample"},
        {"Values", "raw samples (no gain, no filter)"},
        {"Header lines", "none"},
        {"Samples per scan", "as recorded: note the number"},
    };
    QImage image(440, 210, QImage::Format_RGB32);
    image.fill(QColor(224, 224, 224));
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont bold = p.font();
    bold.setPixelSize(15);
    bold.setBold(true);
    QFont plain = bold;
    plain.setBold(false);
    plain.setPixelSize(13);
    p.setPen(QColor(40, 40, 40));
    p.setFont(bold);
    p.drawText(QRect(0, 8, image.width(), 22), Qt::AlignCenter, QStringLiteral("DZT to ASCII export settings"));
    p.drawLine(20, 34, image.width() - 20, 34);
    int y = 44;
    for (const auto& row : kRows) {
        p.setFont(bold);
        QFont label = plain;
        label.setBold(true);
        p.setFont(label);
        p.drawText(QRect(20, y, 150, 20), Qt::AlignLeft | Qt::AlignVCenter, QLatin1String(row[0]));
        p.setFont(plain);
        p.drawText(QRect(175, y, image.width() - 195, 20), Qt::AlignLeft | Qt::AlignVCenter, QLatin1String(row[1]));
        y += 22;
    }
    return image;
}

void Dzt2::Command3_Click()
{
    startReporting(hub_, QStringLiteral("\\sembric.exe"));
}

void Dzt2::Command1_Click()
{
    if (!hub_.registry().show(target::ASCII2SU))
        prompts().message(kApplicationTitle, QStringLiteral("Not available in this version"));
}

// ---------------------------------------------------------------- DZT

Dzt::Dzt(Hub& hub) : RadarWindow(hub, QStringLiteral("GSSI Radar DZT to SU"), "DZT")
{
    centreOnShow(true);
    int row = 0;
    connect(addButton("Command1", QStringLiteral("Input file"), row, 0, 1), &QPushButton::clicked, this,
            owned(&Dzt::Choix_IP));
    Text1 = addText("Text1", QStringLiteral(" "), QString(), row++);
    Text1->setMinimumWidth(360);
    onDoubleClick(Text1, owned(&Dzt::Choix_IP));
    connect(addButton("Command2", QStringLiteral("Output file"), row, 0, 1), &QPushButton::clicked, this,
            owned(&Dzt::Choix_OP));
    Text2 = addText("Text2", QStringLiteral(" "), QString(), row++);
    onDoubleClick(Text2, owned(&Dzt::Choix_OP));
    Text3 = addBox("Text3", nullptr, QStringLiteral("Number of samples"), QStringLiteral("512"), QString(), row++);
    filterKeys(Text3, QStringLiteral("0123456789"));
    Text4 = addBox("Text4", nullptr, QStringLiteral("Sampling rate (nS)"), QStringLiteral("0"), QString(), row++);
    filterKeys(Text4, QStringLiteral("0123456789"));
    Text5 = addBox("Text5", nullptr, QStringLiteral("Trace number"), QStringLiteral("0"), QString(), row++);
    addLabel(nullptr, QStringLiteral("Data bits"), row);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    grid_->addWidget(Combo1, row++, 1);
    Text6 = addBox("Text6", nullptr, QStringLiteral("Trace spacing cm)"), QStringLiteral("0.10"), QString(), row++);
    filterKeys(Text6, QStringLiteral(".0123456789"));
    Text7 = addBox("Text7", nullptr, QStringLiteral("Rec time (ns)"), QStringLiteral("0"), QString(), row++);
    Text7->setReadOnly(true);
    Text8 = addBox("Text8", nullptr, QStringLiteral("Trace/scan"), QStringLiteral("2"), QString(), row++);
    Text9 = addBox("Text9", nullptr, QStringLiteral("Constante"), QStringLiteral("1024"), QString(), row++);
    ProgressBar1 = addProgress("ProgressBar1", row++, true);
    connect(addButton("Command3", QStringLiteral("Convert"), row++), &QPushButton::clicked, this,
            owned(&Dzt::Command3_Click));
    connect(addButton("Command5", QStringLiteral("Info"), row, 0, 1), &QPushButton::clicked, this,
            owned(&Dzt::Command5_Click));
    connect(addButton("Command4", QStringLiteral("Exit"), row++, 1, 1), &QPushButton::clicked, this, &QWidget::close);
    connect(Text8, &QLineEdit::textChanged, this, &Dzt::Text8_Change);
    finishLayout();
    Form_Load();
}

void Dzt::Form_Load()
{
    Combo1->addItems({QStringLiteral("8"), QStringLiteral("16"), QStringLiteral("32")});
    Combo1->setPlaceholderText(QStringLiteral("16"));
    Combo1->setCurrentIndex(-1);
}

int Dzt::sampleBytes() const
{
    switch (Combo1->currentIndex()) {
    case 0:
        return 1;
    case 2:
        return 4;
    default:
        return 2;   // "16", or no entry selected
    }
}

void Dzt::Choix_IP()
{
    CmDialog2& d = hub_.dialog();
    d.InitDir = state().Work_Folder;
    d.CancelError = false;
    d.DialogTitle = QStringLiteral("DZT file selection");
    d.Filter = QStringLiteral("Radar DZT |*.DZT");
    if (!d.ShowOpen())
        return;
    const QString path = d.FileName;
    state().Input_File = path;
    Text1->setText(path);
    Text2->setText(outputProposal(path));
    state().Output_File = Text2->text();
    const auto head = fileBytes(path, rec::DztHeader::kSize);
    if (!head)
        return;
    rec::DecodeError error;
    const auto header = rec::readDztHeader(*head, &error);
    const auto proposal = header ? rec::proposeDzt(*header, QFileInfo(path).size(), &error) : std::nullopt;
    if (!proposal) {
        cannotRead(path, error.detail);
        return;
    }
    Text3->setText(QString::number(header->samples));
    if (const auto spacing = header->spacing())
        Text6->setText(suite::plainNumberText(*spacing, suite::Precision::Single));
    if (const auto interval = header->interval())
        Text4->setText(suite::plainNumberText(*interval, suite::Precision::Single));
    Combo1->setCurrentIndex(proposal->sampleBytes == 1 ? 0 : proposal->sampleBytes == 2 ? 1 : 2);
    Text5->setText(QString::number(proposal->traces));
    Text7->setText(suite::plainNumberText(numberBox(Text4) * header->samples / 1000.0, suite::Precision::Single));
    Text9->setText(QString::number(header->constant));
    {
        const QSignalBlocker quiet(Text8);
        Text8->setText(QString::number(header->channels));
    }
    Text8_Change();   // once, whatever Text8 held
    if (proposal->leftOver > 0)
        prompts().message(kMessageTitle,
                          QStringLiteral("%1: the last %2 bytes are no whole trace (%3 samples of %4 bytes) and are "
                                         "not converted")
                              .arg(path)
                              .arg(proposal->leftOver)
                              .arg(header->samples)
                              .arg(proposal->sampleBytes),
                          suite::Icon::Information);
}

void Dzt::Choix_OP()
{
    chooseRadarOutput(Text2);
}

void Dzt::Text8_Change()
{
    const double perScan = numberBox(Text8);
    if (perScan != 0)
        Text3->setText(suite::plainNumberText(std::floor(numberBox(Text3) / perScan)));
    Text5->setText(suite::plainNumberText(std::floor(numberBox(Text5) * perScan)));
}

void Dzt::Command3_Click()
{
    const QString output = Text2->text();
    const QString input = Text1->text();
    state().Output_File = output;
    state().Input_File = input;
    const auto ns = wholeBox(Text3, QStringLiteral("Number of samples"), 1, 32767);
    const auto traces = ns ? wholeBox(Text5, QStringLiteral("Trace number"), 1, INT_MAX) : std::nullopt;
    const auto divisor = traces ? wholeBox(Text9, QStringLiteral("Constante"), -32768, 32767) : std::nullopt;
    const auto dt = divisor ? askedBox(Text4, QStringLiteral("Sampling rate (nS)"),
                                       QStringLiteral(" Enter the sampling rate (nanoS)"), QStringLiteral("0"), 1, 32767)
                            : std::nullopt;
    if (!dt)
        return;
    state().Nb_Traces = *traces;
    if (!inputAndOutputReady(input, output))
        return;
    ProfileJob job;
    const rec::DztDecoder decoder;
    job.decoder = &decoder;
    job.params.traces = *traces;
    job.params.samples = *ns;
    job.params.interval = qint16(*dt);
    job.params.sampleBytes = sampleBytes();
    job.params.divisor = *divisor == 0 ? 1 : *divisor;
    job.params.spacing = numberBox(Text6);
    job.input = input;
    job.output = output;
    ProgressBar1->setRange(1, qMax(2, *traces));
    const ConversionOutcome out = runProfileJob(job, ProgressBar1);
    if (!out.ok)
        return;
    conversionOk(output, out);
}

void Dzt::Command5_Click()
{
    prompts().message(kMessageTitle,
                      linesText({" GSSI RADAR FILE CONVERSION", " This module will convert GSSI DZT file to SU format ",
                                 " You must only select DZT file and the output file name",
                                 " Number of samples per trace input is necessary ! ",
                                 " You can also convert GSSI files to ASCII and then ASCII to SU "}),
                      suite::Icon::Information);
}

} // namespace conv
