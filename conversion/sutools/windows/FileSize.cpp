#include "conversion/sutools/windows/FileSize.h"

#include "common/NumberText.h"
#include "common/SuFile.h"
#include "conversion/sutools/SizeCalculator.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sutools {

FileSize::FileSize(std::shared_ptr<SuToolHost> host)
    : ToolWindow(std::move(host), QStringLiteral("FileSize"), QStringLiteral("SU or SEG-Y File size"))
{
    auto* type = new QGroupBox(QStringLiteral("File type"), this);
    Option1 = makeOption("Option1", QStringLiteral("SU"), true);
    Option2 = makeOption("Option2", QStringLiteral("SEG-Y"), false);
    auto* typeLayout = new QVBoxLayout(type);
    for (QRadioButton* o : {Option1, Option2}) {
        o->setParent(type);
        typeLayout->addWidget(o);
        connect(o, &QRadioButton::clicked, this, &FileSize::calculB);
    }
    Text1 = makeBox("Text1", QStringLiteral("24"));
    Text2 = makeBox("Text2", QStringLiteral("12"));
    Text3 = makeBox("Text3", QStringLiteral("4"));
    Text3->setMaxLength(1);
    Text4 = makeBox("Text4", QStringLiteral(" 1024"));
    Text4->setMaxLength(5);
    Text6 = makeBox("Text6", QStringLiteral(" 1"));
    Text5 = makeBox("Text5", QStringLiteral("1248768 "));
    Text5->setReadOnly(true);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    Text5->setFont(bold);
    for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text6, Text5})
        box->setAlignment(Qt::AlignCenter);
    filterKeys(Text1, QStringLiteral("0123456789"));
    filterKeys(Text2, QStringLiteral("0123456789"));
    filterKeys(Text3, QStringLiteral("1248"));
    filterKeys(Text4, QStringLiteral("0123456789"));
    filterKeys(Text6, QStringLiteral(".0123456789"));
    auto* info = new QGroupBox(QStringLiteral("File info"), this);
    Label7 = makeLabel("Label7", QStringLiteral("Trace length"));
    Label8 = makeLabel("Label8", QStringLiteral("Nyquist frequency"));
    auto* infoLayout = new QVBoxLayout(info);
    Label7->setParent(info);
    Label8->setParent(info);
    infoLayout->addWidget(Label7);
    infoLayout->addWidget(Label8);

    auto* grid = new QGridLayout(this);
    grid->addWidget(type, 0, 0, 2, 1);
    const auto row = [&](int r, const QString& label, QLineEdit* box) {
        grid->addWidget(makeLabel(nullptr, label), r, 1);
        grid->addWidget(box, r, 2);
    };
    row(0, QStringLiteral("Traces / shot"), Text1);
    row(1, QStringLiteral("Shot Number"), Text2);
    row(2, QStringLiteral("bytes / Sample "), Text3);
    row(3, QStringLiteral("Samples / trace"), Text4);
    row(4, QStringLiteral("Sample rate ms"), Text6);
    row(5, QStringLiteral("Total bytes"), Text5);
    grid->addWidget(info, 2, 0, 4, 1);
    finishLayout();

    for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text6})
        connect(box, &QLineEdit::textChanged, this, &FileSize::calculB);
}

void FileSize::Form_Load()
{
    int ns = 0, dt = 0;
    suite::SuFile f;
    if (f.open(host().text(TextField::Current_File))) {
        ns = f.ns();
        dt = f.dt();
    }
    Text4->setText(QString::number(ns));
    Text6->setText(suite::plainNumberText(dt / 1000.0));
    if (host().number(NumberField::Nb_Channels) == 0)
        host().setNumber(NumberField::Nb_Channels, 1);
    Text1->setText(QString::number(host().number(NumberField::Nb_Channels)));
}

void FileSize::calculB()
{
    SizeInputs in;
    in.tracesPerShot = suite::readNumber(Text1->text());
    in.shots = suite::readNumber(Text2->text());
    in.bytesPerSample = suite::readNumber(Text3->text());
    in.samples = suite::readNumber(Text4->text());
    in.rateMs = suite::readNumber(Text6->text());
    in.segy = Option2->isChecked();
    const SizeTexts t = computeFileSize(in);
    Text5->setText(t.total);
    Label7->setText(t.recording);
    Label8->setText(t.nyquist);
}

} // namespace sutools
