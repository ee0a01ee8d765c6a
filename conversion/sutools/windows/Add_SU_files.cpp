/*
 * Lets the user pick several SU files, shows them with the sample and trace counts read from the
 * first one, and joins them into one output file with joinFiles. Command1_Click hands the
 * selection to Affiche_file, which stores it in files_ and proposes an output path in Text2.
 * Command2_Click reads that path back later, so the user may edit it between the two clicks. The
 * help button Command6 lists the rules the files must follow. Results reach the shared host
 * through setText and setNumber fields as well as message boxes.
 */
#include "conversion/sutools/windows/Add_SU_files.h"

#include "common/FileHelpers.h"
#include "conversion/sutools/FileJoin.h"
#include "conversion/sutools/TraceCopy.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace sutools {

using suite::Buttons;
using suite::Icon;

Add_SU_files::Add_SU_files(std::shared_ptr<SuToolHost> host)
    : ToolWindow(std::move(host), QStringLiteral("Add_SU_files"), QStringLiteral("Add Seismic Unix files"))
{
    Command1 = makeButton("Command1", QStringLiteral("Press here to select  SU files"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMinimumSize(360, 140);
    Text4 = makeBox("Text4", QStringLiteral("1024"));
    Text4->setToolTip(QStringLiteral("number of sample per trace"));
    Text5 = makeBox("Text5", QStringLiteral("24"));
    Text9 = makeBox("Text9", QStringLiteral("1"));
    Text9->setToolTip(QStringLiteral("0=no display 1= display SU batch"));
    // Text4, Text5 and Text9 are filled by Affiche_file and are display only, so the user cannot
    // change the values shown.
    for (QLineEdit* box : {Text4, Text5, Text9})
        box->setReadOnly(true);
    // Check1 starts checked; its state is passed to joinFiles as the third argument when the join
    // runs.
    Check1 = makeCheck("Check1", QString(), true);
    Check1->setToolTip(QStringLiteral("if checked, unitary SU files are deleted"));
    Text2 = new QPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaximumHeight(48);
    Command6 = makeButton("Command6", QStringLiteral("?"));
    Command2 = makeButton("Command2", QStringLiteral("Append SU files"));
    ProgressBar1 = new ProgressDisplay(Flavour::Conversion, this);
    Text10 = makeLabel("Text10", QStringLiteral("  "));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Command1, 0, 0, 1, 2);
    grid->addWidget(List1, 1, 0, 4, 1);
    grid->addWidget(makeLabel("Label1", QStringLiteral("Number of samples / trace")), 1, 1);
    grid->addWidget(Text4, 1, 2);
    grid->addWidget(makeLabel("Label2", QStringLiteral("Number of traces per shot")), 2, 1);
    grid->addWidget(Text5, 2, 2);
    grid->addWidget(makeLabel("Label6", QStringLiteral("Number of files")), 3, 1);
    grid->addWidget(Text9, 3, 2);
    grid->addWidget(makeLabel("Label7", QStringLiteral("Delete  single SU file")), 4, 1);
    grid->addWidget(Check1, 4, 2);
    grid->addWidget(Text2, 5, 0, 1, 3);
    grid->addWidget(Command6, 6, 0);
    grid->addWidget(Command2, 6, 1, 1, 2);
    grid->addWidget(ProgressBar1, 7, 0, 1, 3);
    grid->addWidget(Text10, 8, 0, 1, 3);
    finishLayout();

    connect(Command1, &QPushButton::clicked, this, &Add_SU_files::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Add_SU_files::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &Add_SU_files::Command6_Click);
}

void Add_SU_files::Command1_Click()
{
    const auto chosen = prompts().openFiles(QStringLiteral("SU file to convert selection"), host().dialogFolder(),
                                            QStringLiteral("Record (*.su *.SU);;All files (*)"));
    // Cancelling the dialog or choosing nothing leaves the previous selection, list and host
    // fields untouched.
    if (!chosen || chosen->isEmpty())
        return;
    // Kept as the classic multiple-selection answer: the folder, then the names.
    QString answer = chosen->size() == 1 ? chosen->first() : QFileInfo(chosen->first()).path();
    // With "/d/a.su" and "/d/b.su" the answer becomes "/d a.su b.su"; a single choice is stored as
    // its full path.
    if (chosen->size() > 1)
        for (const QString& p : *chosen)
            answer += QLatin1Char(' ') + QFileInfo(p).fileName();
    host().setText(TextField::Input_File, answer);
    Affiche_file(*chosen);
}

void Add_SU_files::Affiche_file(const QStringList& paths)
{
    // files_ is what Command2_Click joins, so replacing it here discards any earlier selection;
    // the host count follows it.
    files_ = paths;
    host().setNumber(NumberField::Nb_SU_Files, paths.size());
    List1->clear();
    List1->addItems(paths);
    // With no paths the list is emptied, but Text2 and the size boxes keep whatever they showed
    // before.
    if (paths.isEmpty())
        return;
    const QFileInfo first(paths.first());
    // The output suggestion is placed in the first file's folder, its name built by replaceTail3
    // with "_raw.su".
    Text2->setPlainText(first.path() + QLatin1Char('/') + suite::replaceTail3(first.fileName(), QStringLiteral("_raw.su")));
    QString error;
    // Only the first file is read, and the others are taken to match it as the help text demands;
    // if it cannot be read, the boxes keep their earlier values and the error text is dropped.
    if (const auto size = readSuSize(paths.first(), &error)) {
        host().setNumber(NumberField::SU_ntr, size->traces);
        Text4->setText(QString::number(size->ns));
        Text5->setText(QString::number(size->traces));
    }
    Text9->setText(QString::number(paths.size()));
}

void Add_SU_files::Command2_Click()
{
    // The trimmed path is stored in the host even when the checks below stop the run.
    const QString output = Text2->toPlainText().trimmed();
    host().setText(TextField::Output_File, output);
    if (files_.isEmpty()) {
        say(QStringLiteral("No file selected"), Icon::Information);
        return;
    }
    // Writing onto one of the inputs would overwrite data still to be read, so such an output is
    // refused.
    if (namesAnInput(output, files_)) {
        say(output + QStringLiteral(" is one of the files to append: choose another output file"), Icon::Critical);
        return;
    }
    // An existing output needs two yes answers; refusing either leaves everything as it is.
    if (suite::FileExists(output) == 1) {
        if (!prompts().yes(host().messageTitle(), output + QStringLiteral(" file already exists, append new files ?")))
            return;
        if (!prompts().yes(host().messageTitle(), QStringLiteral("Erase ") + output + QStringLiteral(" ?")))
            return;
    }
    JoinResult r;
    {
        // The inner block holds the guard only for the join; if the guard tests false, nothing is
        // joined and no message appears.
        Run guard(*this);
        if (!guard)
            return;
        // The range runs from 1 to the file count, so with 5 files the callback's index i moves
        // the bar from 1 to 5 and the status reads "Adding file i".
        ProgressBar1->setRange(1, files_.size());
        r = joinFiles(files_, output, Check1->isChecked(), [&](qint64 i, qint64) {
            ProgressBar1->setValue(i);
            Text10->setText(QStringLiteral("Adding file ") + QString::number(i));
            // repaint draws the label at once rather than waiting for the event loop, so each step
            // shows while the join is still running.
            Text10->repaint();
        });
    }
    if (!r.ok) {
        say(r.error, Icon::Critical);
        return;
    }
    // A join that succeeds can still carry a warning text, which is shown before the success
    // message with the output size in bytes.
    if (!r.error.isEmpty())
        say(r.error, Icon::Warning);
    say(output + QStringLiteral(" has been recorded OK size:") + QString::number(r.outputBytes), Icon::Information);
}

void Add_SU_files::Command6_Click()
{
    // Help lines are joined with the host's line break; the last blank entry pads the end of the
    // message.
    const QString lb = host().lineBreak();
    QString text;
    for (const char* line : {"How to append files", "1.- You select all SU files using Alt+Ctrl button when you click   ",
                             "2.- You can add all files of a same seismic line together",
                             "3.- Files MUST HAVE THE SAME SIZE, same sample number and same channels    ",
                             "4.- If necessary you can convert the file to SEG-Y using conversion module  ", "    "})
        text += QString::fromLatin1(line) + lb;
    say(text, Icon::Information);
}

} // namespace sutools
