/*
 * Builds the vibrator-parameter window: a file box, seven numeric boxes described by kBoxes, a
 * progress bar and a status line. Form_Load fills the boxes from the sweep words that
 * readSweepWords finds in the current file. Command1_Click converts each box to a 16-bit value,
 * then calls writeSweepWords while the window's controls are disabled and the progress bar
 * reports. On success it updates the host's sample count, trace count and last-trace offset, then
 * closes the window.
 */
#include "conversion/sutools/windows/vibro.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "conversion/sutools/SweepWords.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sutools {

using suite::Icon;

namespace {

// One numeric box: its object name, the label shown beside it, the text it starts with, and the
// characters given to filterKeys for it.
struct WordBox {
    const char* name;
    const char* label;
    const char* shipped;
    const char* keys;
};
// Index i here, words[i] and the i-th entry of SweepWords all name the same word, so the three
// orders must stay in step.
const WordBox kBoxes[7] = {
    {"Text2", "Correlation (1=yes 2=not correlated)", "1", "1234567890"},
    {"Text3", "Sweep frequency at start", "10", "0123456789"},
    {"Text4", "Sweep frequency at end", "100", "1234567890"},
    {"Text5", "Sweep lenght in ms", "6000", "1234567890"},
    {"Text6", "Sweep type (1= linear 2=cos-squared 3= other)", "1", "123"},
    {"Text7", "Sweep trace length at start in ms", "10", "1234567890"},
    {"Text8", "Sweep trace length at end in ms", "100", "1234567890"},
};

} // namespace

vibro::vibro(std::shared_ptr<SuToolHost> host)
    : ToolWindow(std::move(host), QStringLiteral("vibro"), QStringLiteral("Vibrator data input"))
{
    Command3 = makeButton("Command3", QStringLiteral("File"));
    Text1 = makeBox("Text1", QStringLiteral(" "));
    auto* grid = new QGridLayout(this);
    grid->addWidget(Command3, 0, 0);
    grid->addWidget(Text1, 0, 1);
    for (int i = 0; i < 7; ++i) {
        words[size_t(i)] = makeBox(kBoxes[i].name, QString::fromLatin1(kBoxes[i].shipped));
        filterKeys(words[size_t(i)], QString::fromLatin1(kBoxes[i].keys));
        grid->addWidget(makeLabel(nullptr, QString::fromLatin1(kBoxes[i].label)), i + 1, 0);
        grid->addWidget(words[size_t(i)], i + 1, 1);
    }
    // Hidden until a write starts; Command1_Click shows it only around the call to
    // writeSweepWords.
    ProgressBar1 = new ProgressDisplay(Flavour::Conversion, this);
    ProgressBar1->hide();
    Text9 = makeLabel("Text9", QString());
    Command2 = makeButton("Command2", QStringLiteral("Info"));
    Command1 = makeButton("Command1", QStringLiteral("Write data"));
    grid->addWidget(ProgressBar1, 8, 0, 1, 2);
    grid->addWidget(Text9, 9, 0, 1, 2);
    grid->addWidget(Command2, 10, 0);
    grid->addWidget(Command1, 10, 1);
    finishLayout();
    // Callers may replace or clear notify; Command1_Click checks it before calling.
    notify = [] { QApplication::beep(); };

    connect(Command1, &QPushButton::clicked, this, &vibro::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &vibro::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &vibro::Command3_Click);
}

void vibro::Form_Load()
{
    const QString current = host().text(TextField::Current_File);
    Text1->setText(current);
    if (current.isEmpty())
        return;
    // FileExists is compared with 1, so any other result counts as a missing file.
    if (suite::FileExists(current) != 1) {
        say(current + QStringLiteral(" does not exists!"), Icon::Warning);
        return;
    }
    QString error;
    const auto values = readSweepWords(current, &error);
    if (!values) {
        say(error, Icon::Warning);
        return;
    }
    // A word of 0 leaves the shipped text in its box; for example, a first trace whose start
    // frequency is 0 keeps "10" in Text3.
    for (int i = 0; i < 7; ++i)
        if ((*values)[size_t(i)] != 0)
            words[size_t(i)]->setText(QString::number((*values)[size_t(i)]));
}

void vibro::Command3_Click()
{
    const auto chosen = prompts().openFile(QStringLiteral("SU raw data file "), host().dialogFolder(),
                                           QStringLiteral("SU files (*.SU *.su)"));
    if (!chosen || chosen->isEmpty())
        return;
    Text1->setText(*chosen);
}

void vibro::Command2_Click()
{
    const QString lb = host().lineBreak();
    say(QStringLiteral(" Vibrator data input ") + lb + lb
            + QStringLiteral("This module will write all vibrator parameters into the trace header") + lb
            + QStringLiteral("Just enter the correct values and press on WRITE DATA button") + lb,
        Icon::Information);
}

void vibro::Command1_Click()
{
    const QString path = Text1->text();
    if (suite::FileExists(path) != 1) {
        say(path + QStringLiteral(" does not exists!"), Icon::Warning);
        return;
    }
    // Every box is converted before anything is written, so one rejected value leaves the file
    // untouched.
    SweepWords values{};
    for (int i = 0; i < 7; ++i) {
        const auto v = suite::roundToInt16(suite::readNumber(words[size_t(i)]->text()));
        if (!v) {
            say(QString::fromLatin1(kBoxes[i].label) + QStringLiteral(": ") + words[size_t(i)]->text().trimmed()
                    + QStringLiteral(" is above 32767; nothing has been written."),
                Icon::Critical);
            return;
        }
        values[size_t(i)] = *v;
    }
    SweepWrite w;
    {
        // When the guard refuses, the method returns with nothing written and no controls changed.
        Run guard(*this);
        if (!guard)
            return;
        for (QWidget* wdg : std::initializer_list<QWidget*>{Text1, Command1, Command2, Command3})
            wdg->setEnabled(false);
        for (QLineEdit* box : words)
            box->setEnabled(false);
        ProgressBar1->show();
        // The range is reset only when the total changes; processEvents excludes user input, so
        // the bar and status repaint while the disabled controls stay inert.
        w = writeSweepWords(path, values, [&](qint64 i, qint64 total) {
            if (ProgressBar1->maximum() != total)
                ProgressBar1->setRange(0, total);
            ProgressBar1->setValue(i);
            Text9->setText(suite::signedNumberText(double(i)) + QLatin1Char('/') + suite::signedNumberText(double(total)));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        // Controls are enabled again whether or not the write succeeded, before the result is
        // examined.
        ProgressBar1->hide();
        for (QWidget* wdg : std::initializer_list<QWidget*>{Text1, Command1, Command2, Command3})
            wdg->setEnabled(true);
        for (QLineEdit* box : words)
            box->setEnabled(true);
    }
    if (!w.ok) {
        say(w.error, Icon::Critical);
        return;
    }
    host().setNumber(NumberField::SU_ns, w.ns);
    host().setNumber(NumberField::SU_ntr, w.traces);
    // Byte offset of the last trace, counting 240 header bytes plus 4 bytes per sample for each
    // trace before it: 48 traces of 1000 samples give 47 * 4240 = 199280.
    host().setNumber(NumberField::SU_Trace_Pos, (w.traces - 1) * (240 + 4 * qint64(w.ns)));
    if (notify)
        notify();
    // close runs before the closing message, so the message appears after the window has gone.
    close();
    say(QStringLiteral("Header update done done !"), Icon::Information);
}

} // namespace sutools
