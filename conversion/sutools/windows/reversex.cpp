/*
 * Reverses channels within a range of shots of an SU file. Loading or choosing a file runs
 * lecture_XFichier, which reads the shot layout, stores dt, the trace count and the channel count
 * in the host, and fills the four lists. Command3_Click reads the lists and the channel box back
 * as whole numbers and checks them with missingReversalValue. It then calls reverseChannels under
 * a Run guard while the progress bar follows the shot in work. Only on success does the host
 * receive the new ns and dt.
 */
#include "conversion/sutools/windows/reversex.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "conversion/sutools/ChannelReversal.h"
#include "conversion/sutools/TraceCopy.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sutools {

using suite::Icon;

namespace {

// Builds an editable list that never adds typed text as an item (NoInsert), so a number outside
// the filled range can still be typed. It shows "0" until fill runs.
QComboBox* numberList(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setEditText(QStringLiteral("0"));
    c->setMinimumContentsLength(6);
    return c;
}

// Replaces the items with the numbers 1..count; last selects the final item, otherwise the first.
// For count 24 a "to" list shows 24 and a "from" list shows 1. With a count of 0 or less the list
// stays empty and no index is set.
void fill(QComboBox* c, qint64 count, bool last)
{
    c->clear();
    QStringList items;
    for (qint64 i = 1; i <= count; ++i)
        items << suite::signedNumberText(double(i));
    c->addItems(items);
    if (!items.isEmpty())
        c->setCurrentIndex(last ? int(items.size()) - 1 : 0);
}

} // namespace

reversex::reversex(std::shared_ptr<SuToolHost> host)
    : ToolWindow(std::move(host), QStringLiteral("reversex"), QStringLiteral("Reverse channels"))
{
    Command1 = makeButton("Command1", QStringLiteral("Input file"));
    Text1 = makeBox("Text1", QStringLiteral("???"));
    Text1->setMinimumWidth(320);
    Combo1 = numberList(this, "Combo1");
    Combo4 = numberList(this, "Combo4");
    Combo2 = numberList(this, "Combo2");
    Combo3 = numberList(this, "Combo3");
    Text2 = makeBox("Text2", QStringLiteral("0"));
    Command3 = makeButton("Command3", QStringLiteral("REVERSE"));
    ProgressBar1 = new ProgressDisplay(Flavour::Conversion, this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Command1, 0, 0);
    grid->addWidget(Text1, 0, 1, 1, 3);
    grid->addWidget(makeLabel(nullptr, QStringLiteral("From Shot number")), 1, 0);
    grid->addWidget(Combo1, 1, 1);
    grid->addWidget(makeLabel(nullptr, QStringLiteral("to shot")), 1, 2);
    grid->addWidget(Combo4, 1, 3);
    grid->addWidget(makeLabel(nullptr, QStringLiteral("From geophone")), 2, 0);
    grid->addWidget(Combo2, 2, 1);
    grid->addWidget(makeLabel(nullptr, QStringLiteral("to geophone")), 2, 2);
    grid->addWidget(Combo3, 2, 3);
    grid->addWidget(makeLabel(nullptr, QStringLiteral("Channels")), 3, 0);
    grid->addWidget(Text2, 3, 1);
    grid->addWidget(Command3, 3, 3);
    grid->addWidget(ProgressBar1, 4, 0, 1, 4);
    finishLayout();

    connect(Command1, &QPushButton::clicked, this, &reversex::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &reversex::Command3_Click);
}

void reversex::Form_Load()
{
    // Takes the host's current file as input and fills the lists from it at once.
    Text1->setText(host().text(TextField::Current_File));
    lecture_XFichier();
}

void reversex::Command1_Click()
{
    const auto chosen = prompts().openFile(QStringLiteral("Load "), host().dialogFolder(),
                                           QStringLiteral("Seismic Unix (SU) (*.SU *.su);;All files (*)"));
    if (!chosen || chosen->isEmpty())
        return;
    Text1->setText(*chosen);
    lecture_XFichier();
}

void reversex::lecture_XFichier()
{
    const QString path = Text1->text();
    // Paths shorter than five characters, or ones FileExists does not report as 1, are ignored
    // without a message, and the lists keep their former contents.
    if (path.size() < 5 || suite::FileExists(path) != 1)
        return;
    QString error;
    const auto layout = readShotLayout(path, &error);
    if (!layout) {
        say(error, Icon::Critical);
        return;
    }
    host().setNumber(NumberField::SU_dt, layout->dt);
    host().setNumber(NumberField::SU_ntr, layout->traces);
    host().setNumber(NumberField::Nb_Channels, layout->channels);
    // The channel box gets the file's channel count, which Command3_Click reads back as
    // range.channels.
    Text2->setText(QString::number(layout->channels));
    fill(Combo1, layout->shots, false);
    fill(Combo4, layout->shots, true);
    fill(Combo2, layout->channels, false);
    fill(Combo3, layout->channels, true);
}

void reversex::Command3_Click()
{
    ReversalRange range;
    range.channels = boxWholeNumber(Text2->text());
    range.firstGeophone = boxWholeNumber(Combo2->currentText());
    range.lastGeophone = boxWholeNumber(Combo3->currentText());
    range.firstShot = boxWholeNumber(Combo1->currentText());
    range.lastShot = boxWholeNumber(Combo4->currentText());
    // These host values are stored before the check, so they change even when missingReversalValue
    // refuses the range.
    host().setNumber(NumberField::Nb_Channels, range.channels);
    host().setNumber(NumberField::First_Trace, range.firstGeophone);
    host().setNumber(NumberField::Last_Trace, range.lastGeophone);
    if (const QString missing = missingReversalValue(range); !missing.isEmpty()) {
        sayUntitled(missing);
        return;
    }
    const QString path = Text1->text();
    ReversalResult r;
    {
        // If the guard tests false, the click ends without reversing anything.
        Run guard(*this);
        if (!guard)
            return;
        // The bar spans the shot range. The callback's first argument, the shot in work, becomes
        // the bar's value, and its second argument is ignored.
        ProgressBar1->setRange(range.firstShot, range.lastShot);
        r = reverseChannels(path, range, [&](qint64 s, qint64) { ProgressBar1->setValue(s); });
    }
    if (!r.ok) {
        say(r.error, Icon::Critical);
        return;
    }
    host().setNumber(NumberField::SU_ns, r.ns);
    host().setNumber(NumberField::SU_dt, r.dt);
    say(path + QStringLiteral(" has been updated"), Icon::None, suite::Buttons::YesNo);
}

} // namespace sutools
