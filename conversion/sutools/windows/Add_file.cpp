/*
 * Copies a range of traces from one SU file into a new file, and holds a second mode that joins an
 * addition list with joinFiles. Form_Load and Command3_Click fill the input path, propose an
 * output name and read the file's size through readInput. Choix_Output, or a double-click on
 * Text2, replaces the output path. Command2_Click, also bound to Enter, picks the branch by
 * Option1, runs it under a Run guard and closes the window on success. Counts and the last trace
 * position go back to the host as numbers.
 */
#include "conversion/sutools/windows/Add_file.h"

#include "common/FileHelpers.h"
#include "conversion/sutools/FileJoin.h"
#include "conversion/sutools/TraceCopy.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace sutools {

using suite::Icon;

Add_file::Add_file(std::shared_ptr<SuToolHost> host)
    : ToolWindow(std::move(host), QStringLiteral("Add_file"), QStringLiteral("SU File extraction"))
{
    Command3 = makeButton("Command3", QStringLiteral("Input file "));
    Text1 = makeBox("Text1", QStringLiteral(" "));
    Text1->setToolTip(QStringLiteral("click here to select one or many files (for addition only)"));
    Text1->setMinimumWidth(320);
    Command4 = makeButton("Command4", QStringLiteral("Output file"));
    Text2 = makeBox("Text2", QStringLiteral(" "));
    Text2->setToolTip(QStringLiteral("You can change here the name"));
    // The window filters Text2's events so that eventFilter can turn a double-click into the
    // output dialog.
    Text2->installEventFilter(this);
    // Both options are hidden with Option2 checked, so from this window alone START always takes
    // the extraction branch.
    Option2 = makeOption("Option2", QStringLiteral("Extract traces"), true);
    Option2->setToolTip(QStringLiteral("click here to make a trace extraction"));
    Option1 = makeOption("Option1", QStringLiteral("Add files"), false);
    Option1->setToolTip(QStringLiteral("Click here to add files (max 20)"));
    Option1->hide();
    Option2->hide();
    Frame2 = new QGroupBox(QStringLiteral("Extract traces from file"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Text3 = makeBox("Text3", QStringLiteral("1"));
    Text3->setToolTip(QStringLiteral("enter here the first trace to extract"));
    Text4 = makeBox("Text4", QStringLiteral("24"));
    Text4->setToolTip(QStringLiteral("enter here the last  trace to extract"));
    filterKeys(Text3, QStringLiteral("0123456789"));
    filterKeys(Text4, QStringLiteral("0123456789"));
    auto* frame = new QGridLayout(Frame2);
    frame->addWidget(makeLabel("Label3", QStringLiteral("First trace ")), 0, 0);
    frame->addWidget(Text3, 0, 1);
    frame->addWidget(makeLabel("Label4", QStringLiteral("Last trace")), 1, 0);
    frame->addWidget(Text4, 1, 1);
    ProgressBar1 = new ProgressDisplay(Flavour::Conversion, this);
    Command2 = makeButton("Command2", QStringLiteral("START"));
    Command1 = makeButton("Command1", QStringLiteral("Exit/Cancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Command3, 0, 0);
    grid->addWidget(Text1, 0, 1, 1, 2);
    grid->addWidget(Command4, 1, 0);
    grid->addWidget(Text2, 1, 1, 1, 2);
    grid->addWidget(Frame2, 2, 0, 1, 3);
    grid->addWidget(ProgressBar1, 3, 0, 1, 3);
    grid->addWidget(Command2, 4, 1);
    grid->addWidget(Command1, 4, 2);
    finishLayout();

    connect(Command3, &QPushButton::clicked, this, &Add_file::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Add_file::Choix_Output);
    connect(Command2, &QPushButton::clicked, this, &Add_file::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Add_file::Command1_Click);
    // START is the default button (Enter), Exit/Cancel the cancel button (Esc).
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), this);
    connect(enter, &QShortcut::activated, this, &Add_file::Command2_Click);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &Add_file::Command1_Click);
}

bool Add_file::eventFilter(QObject* watched, QEvent* event)
{
    // The double-click is consumed after the dialog opens; every other event goes on to
    // ToolWindow's filter.
    if (watched == Text2 && event->type() == QEvent::MouseButtonDblClick) {
        Choix_Output();
        return true;
    }
    return ToolWindow::eventFilter(watched, event);
}

void Add_file::readInput(const QString& path, bool showCount)
{
    QString error;
    const auto size = readSuSize(path, &error);
    // On a read failure SU_ns becomes 0 while SU_ntr keeps its previous value, and the error text
    // is not shown.
    if (!size) {
        host().setNumber(NumberField::SU_ns, 0);
        return;
    }
    host().setNumber(NumberField::SU_ns, size->ns);
    host().setNumber(NumberField::SU_ntr, size->traces);
    // showCount writes the trace count into the last-trace box, so a file of 48 traces proposes
    // extracting traces 1 to 48.
    if (showCount)
        Text4->setText(QString::number(size->traces));
}

void Add_file::Form_Load()
{
    const QString current = host().text(TextField::Current_File);
    Text1->setText(current);
    // Without a current file the input box is left empty and the output box is not changed.
    if (current.isEmpty()) {
        host().setNumber(NumberField::SU_ns, 0);
        return;
    }
    // The proposed output is the input path passed through replaceTail with 4 and "X.SU";
    // Form_Load leaves the last-trace box as it was.
    Text2->setText(suite::replaceTail(current, 4, QStringLiteral("X.SU")));
    readInput(current, false);
}

void Add_file::Command3_Click()
{
    const auto chosen = prompts().openFile(QStringLiteral("SU File selection"), host().dialogFolder(),
                                           QStringLiteral("SU file (*.SU *.su);;All files (*)"));
    // A cancelled dialog or a path of four characters or fewer is ignored, keeping the current
    // input.
    if (!chosen || chosen->size() <= 4)
        return;
    Text1->setText(*chosen);
    host().setText(TextField::Input_File, *chosen);
    readInput(*chosen, true);
    Text2->setText(suite::replaceTail(*chosen, 4, QStringLiteral("X.SU")));
}

void Add_file::Choix_Output()
{
    const auto chosen = prompts().saveFile(QStringLiteral("SU File selection"), host().dialogFolder(),
                                           QStringLiteral("SU file (*.SU *.su);;All files (*)"));
    // The same length rule as for the input applies; a cancelled or too-short choice keeps the
    // current output.
    if (!chosen || chosen->size() <= 4)
        return;
    Text2->setText(*chosen);
}

void Add_file::Command1_Click() { close(); }

void Add_file::Command2_Click()
{
    const QString input = Text1->text().trimmed();
    const QString output = Text2->text().trimmed();
    host().setText(TextField::Input_File, input);
    host().setText(TextField::Output_File, output);
    // Both trace numbers are parsed before the empty-path check, and the join branch does not use
    // them.
    const qint64 first = boxWholeNumber(Text3->text());
    const qint64 last = boxWholeNumber(Text4->text());
    if (input.isEmpty() || output.isEmpty()) {
        sayUntitled(QStringLiteral("No file selected"));
        return;
    }
    qint64 bytes = 0;
    {
        Run guard(*this);
        if (!guard)
            return;
        // The join branch splits Text1 as an addition list, publishes its names and paths to the
        // host, and refuses an output that names any listed path.
        if (Option1->isChecked()) {
            const AdditionList list = splitAdditionList(input);
            host().setList(ListField::Addition_Names, list.names);
            host().setList(ListField::Addition_Paths, list.paths);
            if (namesAnInput(output, list.paths)) {
                sayUntitled(QStringLiteral("Same Input / Output"));
                return;
            }
            // The bar range is 2 to count+1, but joinFiles gets no callback here, so the bar does
            // not move during a join; false is passed where Add_SU_files passes its delete box.
            ProgressBar1->setRange(2, list.paths.size() + 1);
            const JoinResult r = joinFiles(list.paths, output, false);
            if (!r.ok) {
                say(r.error, Icon::Critical);
                return;
            }
            bytes = r.outputBytes;
        } else {
            if (namesAnInput(output, {input})) {
                sayUntitled(QStringLiteral("Same Input / Output"));
                return;
            }
            // The bar's range is the requested trace span, and the callback's done value is set on
            // it directly.
            ProgressBar1->setRange(first, last);
            const CopyResult r = copyTraceRange(input, output, first, last, [&](qint64 done, qint64) {
                ProgressBar1->setValue(done);
            });
            if (!r.ok) {
                say(r.error, Icon::Critical);
                return;
            }
            host().setNumber(NumberField::SU_ns, r.ns);
            host().setNumber(NumberField::SU_ntr, r.traceCount);
            // With ns 1024 and 3 traces copied, SU_Trace_Pos = 2 * (240 + 4096) + 1 = 8673, the
            // 1-based byte where the third trace starts when each trace is a 240-byte header plus
            // 4 bytes per sample; with nothing copied the position is left unchanged.
            if (r.copied > 0)
                host().setNumber(NumberField::SU_Trace_Pos, (r.copied - 1) * (240 + 4 * qint64(r.ns)) + 1);
            bytes = r.outputBytes;
        }
    }
    // Only a success reaches here: the size message is shown and the window closes, while every
    // error above returns with the window still open.
    sayUntitled(output + QStringLiteral("  has been recorded. Size:") + QString::number(bytes));
    close();
}

} // namespace sutools
