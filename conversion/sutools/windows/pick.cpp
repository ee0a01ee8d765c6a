#include "conversion/sutools/windows/pick.h"

#include "common/NumberText.h"
#include "conversion/sutools/HeaderExplorer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sutools {

using suite::Icon;

pick::pick(std::shared_ptr<SuToolHost> host)
    : ToolWindow(std::move(host), QStringLiteral("pick"), QStringLiteral("Pick any header word"))
{
    Command1 = makeButton("Command1", QStringLiteral("Select a file"));
    Text1 = makeBox("Text1", QStringLiteral(" "));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setEditText(QStringLiteral("Combo1"));
    Combo1->setMinimumContentsLength(40);
    Text4 = makeBox("Text4", QStringLiteral(" "));
    Text4->setReadOnly(true);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1 = makeOption("Option1", QStringLiteral("SU"), true);
    Option2 = makeOption("Option2", QStringLiteral("SEG-Y"), false);
    Option3 = makeOption("Option3", QStringLiteral("Other"), false);
    auto* f1 = new QVBoxLayout(Frame1);
    for (QRadioButton* o : {Option1, Option2, Option3}) {
        o->setParent(Frame1);
        f1->addWidget(o);
        connect(o, &QRadioButton::clicked, this, &pick::Option_Click);
    }
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Option4 = makeOption("Option4", QStringLiteral("Short int."), true);
    Option5 = makeOption("Option5", QStringLiteral("Long int."), false);
    Option6 = makeOption("Option6", QStringLiteral("word"), false);
    Option7 = makeOption("Option7", QStringLiteral("Float"), false);
    auto* f2 = new QVBoxLayout(Frame2);
    for (QRadioButton* o : {Option4, Option5, Option6, Option7}) {
        o->setParent(Frame2);
        f2->addWidget(o);
    }
    Frame2->setEnabled(false);

    Text2 = makeBox("Text2", QStringLiteral("0"));
    Text2->setReadOnly(true);
    Text3 = makeBox("Text3", QStringLiteral(" "));
    Text3->setReadOnly(true);
    QFont valueFont(QStringLiteral("MS Sans Serif"));
    valueFont.setPointSizeF(9.75);
    valueFont.setBold(true);
    Text3->setFont(valueFont);
    Text3->setStyleSheet(QStringLiteral("color: red;"));
    Check1 = makeCheck("Check1", QStringLiteral("Swap bytes"), false);
    Command4 = makeButton("Command4", QStringLiteral("Edit File"));
    Command3 = makeButton("Command3", QStringLiteral(" ?"));
    Command2 = makeButton("Command2", QStringLiteral("GO"));
    Command4->setEnabled(this->host().canShowEditor());

    auto* grid = new QGridLayout(this);
    grid->addWidget(Command1, 0, 0);
    grid->addWidget(Text1, 0, 1, 1, 3);
    grid->addWidget(Combo1, 1, 0, 1, 4);
    grid->addWidget(makeLabel(nullptr, QStringLiteral("File size")), 2, 0);
    grid->addWidget(Text4, 2, 1);
    grid->addWidget(Frame1, 3, 0, 2, 1);
    grid->addWidget(Frame2, 3, 1, 2, 1);
    grid->addWidget(makeLabel(nullptr, QStringLiteral("First bit  position")), 3, 2);
    grid->addWidget(Text2, 3, 3);
    grid->addWidget(makeLabel(nullptr, QStringLiteral("Word value")), 4, 2);
    grid->addWidget(Text3, 4, 3);
    grid->addWidget(Check1, 5, 0);
    grid->addWidget(Command4, 5, 1);
    grid->addWidget(Command3, 5, 2);
    grid->addWidget(Command2, 5, 3);
    finishLayout();

    connect(Command1, &QPushButton::clicked, this, &pick::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &pick::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &pick::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &pick::Command4_Click);
}

void pick::showFile(const QString& path)
{
    Text1->setText(path);
    Text4->setText(fileLengthText(path));
}

void pick::Form_Load()
{
    Combo1->clear();
    Combo1->addItems(explorerCaptions());
    Combo1->setCurrentIndex(38);   // "39  Number of samples in this trace."
    showFile(host().text(TextField::Current_File));
}

void pick::Command1_Click()
{
    const auto chosen = prompts().openFile(QStringLiteral("Visual_RASK File selection"), host().dialogFolder(),
                                           QStringLiteral("Seismic Unix (SU) (*.SU *.su);;SEG-Y files (*.SGY *.sgy);;"
                                                          "All files (*)"));
    if (!chosen || chosen->isEmpty())
        return;
    Text1->setText(*chosen);
    host().setText(TextField::Current_File, Text1->text());
    Text4->setText(fileLengthText(*chosen));
}

void pick::Option_Click()
{
    Frame2->setEnabled(true);
    const bool other = Option3->isChecked();
    Combo1->setEnabled(!other);
    Text2->setReadOnly(!other);
}

void pick::Command2_Click()
{
    const QString path = Text1->text();
    if (Option3->isChecked()) {
        if (path.size() < 4)
            return;
        const qint64 p = static_cast<qint64>(suite::roundHalfEven(suite::readNumber(Text2->text())));
        const ValueType type = Option5->isChecked()   ? ValueType::Long
                               : Option6->isChecked() ? ValueType::Word
                               : Option7->isChecked() ? ValueType::Float
                                                      : ValueType::Short;
        const WordReading r = readTypedWord(path, p, type);
        if (r.status != WordReading::Read) {
            say(r.error, Icon::Critical);
            return;
        }
        Text3->setText(r.value);
        return;
    }

    const int n = Combo1->findText(Combo1->currentText(), Qt::MatchExactly) + 1;
    const WordReading r = readListWord(path, n, Option2->isChecked(), Check1->isChecked());
    if (r.status == WordReading::NotPossible) {
        sayUntitled(QStringLiteral("Not possible"));
        return;
    }
    if (r.notAvailable)
        say(QStringLiteral("Not available"), Icon::Critical);
    if (r.status == WordReading::Failed) {
        say(r.error, Icon::Critical);
        return;
    }
    (r.type == ValueType::Short ? Option4 : Option5)->setChecked(true);
    Text3->setText(r.value);
    Text2->setText(r.position);
}

void pick::Command3_Click()
{
    const QString lb = host().lineBreak();
    say(QStringLiteral("How to use this module ? ") + lb + QStringLiteral("You can read any value of a SU or SEG-Y seismic file ")
            + lb + QStringLiteral(" 1.- Select the word to display ") + lb
            + QStringLiteral(" 2.- Select the file type SU or SEG-Y") + lb + QStringLiteral(" 3.- click on GO") + lb
            + QStringLiteral("The first bit of this word and the value are displayed ") + lb,
        Icon::Information);
}

void pick::Command4_Click()
{
    if (!host().canShowEditor())
        return;
    host().setText(TextField::Editor_File, Text1->text());
    host().showEditor();
}

} // namespace sutools
