/*
 * Cuts a file into pieces of a chosen byte size and joins pieces back into one file, with a third
 * tab of usage notes. Splitting runs Command1_Click to pick the source, then Command5_Click, which
 * asks for confirmation on small sizes or many pieces and calls splitFile, listing each piece in
 * List2. Joining runs Command2_Click, whose pieces Affiche_file puts into the sorted List1 along
 * with a proposed output name. Command4_Click then checks every piece and the output before
 * joinFiles. Every message goes through tell, which uses the tool's own caption rather than the
 * window title.
 */
#include "conversion/sutools/windows/spliter.h"

#include "common/NumberText.h"
#include "conversion/sutools/FileJoin.h"
#include "conversion/sutools/Splitter.h"
#include "conversion/sutools/TraceCopy.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace sutools {

using suite::Buttons;
using suite::Icon;

namespace {

// Caption of every message box shown through tell.
const QString kTitle = QStringLiteral("Fendrel");
QString signedText(qint64 v) { return suite::signedNumberText(double(v)); }

} // namespace

spliter::spliter(std::shared_ptr<SuToolHost> host)
    : ToolWindow(std::move(host), QStringLiteral("spliter"), QStringLiteral("Harrowmere File spliter"))
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setUsesScrollButtons(false);

    auto* split = new QWidget(SSTab1);
    Command1 = makeButton("Command1", QStringLiteral("File to Split"));
    Command1->setToolTip(QStringLiteral("Click here to select a file"));
    Text1 = makeBox("Text1");
    Text1->setMinimumWidth(300);
    Combo1 = new QComboBox(split);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setToolTip(QStringLiteral("Select or type the output file size  (bytes)"));
    Command5 = makeButton("Command5", QStringLiteral("Split"));
    Command5->setToolTip(QStringLiteral("Press here to split your file"));
    List2 = new QListWidget(split);
    List2->setObjectName(QStringLiteral("List2"));
    auto* g1 = new QGridLayout(split);
    // The shared helpers create these widgets before the page exists, so they are moved onto the
    // split page before its grid places them.
    for (QWidget* w : std::initializer_list<QWidget*>{Command1, Text1, Command5})
        w->setParent(split);
    g1->addWidget(Command1, 0, 0);
    g1->addWidget(Text1, 0, 1, 1, 2);
    g1->addWidget(new QLabel(QStringLiteral("File size"), split), 1, 0);
    g1->addWidget(Combo1, 1, 1);
    g1->addWidget(Command5, 1, 2);
    g1->addWidget(List2, 2, 0, 1, 3);
    SSTab1->addTab(split, QStringLiteral("Split a file"));

    auto* join = new QWidget(SSTab1);
    Command2 = makeButton("Command2", QStringLiteral("Select files"));
    Command2->setToolTip(QStringLiteral("Click here and select SPT files to be jointed"));
    List1 = new QListWidget(join);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSortingEnabled(true);
    Text4 = makeBox("Text4", QStringLiteral(" "));
    // Read-only display of how many pieces were taken, set by Affiche_file.
    Text4->setEnabled(false);
    Text4->setFrame(false);
    Command3 = makeButton("Command3", QStringLiteral("Output file"));
    Command3->setToolTip(QStringLiteral("You can select, type a name"));
    Text3 = makeBox("Text3", QStringLiteral(" "));
    Command4 = makeButton("Command4", QStringLiteral("Joint files"));
    for (QWidget* w : std::initializer_list<QWidget*>{Command2, Text4, Command3, Text3, Command4})
        w->setParent(join);
    auto* g2 = new QGridLayout(join);
    g2->addWidget(Command2, 0, 0);
    g2->addWidget(Text4, 0, 1);
    g2->addWidget(List1, 1, 0, 1, 3);
    g2->addWidget(Command3, 2, 0);
    g2->addWidget(Text3, 2, 1);
    g2->addWidget(Command4, 2, 2);
    SSTab1->addTab(join, QStringLiteral("Joint files"));

    auto* infoTab = new QWidget(SSTab1);
    Text2 = new QPlainTextEdit(infoTab);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    auto* g3 = new QGridLayout(infoTab);
    g3->addWidget(Text2, 0, 0);
    SSTab1->addTab(infoTab, QStringLiteral("Info"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(SSTab1, 0, 0);
    finishLayout();

    connect(Command1, &QPushButton::clicked, this, &spliter::Command1_Click);
    connect(Command5, &QPushButton::clicked, this, &spliter::Command5_Click);
    connect(Command2, &QPushButton::clicked, this, &spliter::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &spliter::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &spliter::Command4_Click);
}

suite::Answer spliter::tell(const QString& text, Icon icon, Buttons buttons)
{
    return prompts().message(kTitle, text, icon, buttons);
}

void spliter::Form_Load()
{
    Combo1->clear();
    // Preset piece sizes in bytes, with the largest selected. Because the list is editable, any
    // other size can be typed.
    Combo1->addItems({QStringLiteral("1440000"), QStringLiteral("720000"), QStringLiteral("360000")});
    Combo1->setCurrentIndex(0);
    // The notes use CR LF line breaks.
    const QString crlf = QStringLiteral("\r\n");
    Text2->setPlainText(
        QStringLiteral(" Use this small program to divide a large file into smaller files and then rebuild the original "
                       "one easily.") + crlf
        + QStringLiteral("Files are saved in the current folder with their original file name + an incremental number + "
                         "their original extension + SPT extension") + crlf
        + QStringLiteral("Original file must have an usual 3 digits extension, like DOC or EXE, any binary or ASCII file "
                         "can be cut and rebuild!") + crlf
        + QStringLiteral("     Example: MyFile.doc will be divided into MyFile_1_doc.spt + MyFile_2_doc.spt") + crlf + crlf);
}

void spliter::Command1_Click()
{
    const auto chosen = prompts().openFile(QStringLiteral("File to be splitted"), host().dialogFolder(),
                                           QStringLiteral("All files (*)"));
    // Names of four characters or fewer are ignored and the box keeps its former text.
    if (chosen && chosen->size() > 4)
        Text1->setText(*chosen);
}

void spliter::Command3_Click()
{
    const auto chosen = prompts().saveFile(QStringLiteral("File to reconstructed"), host().dialogFolder(),
                                           QStringLiteral("All files (*)"));
    if (chosen && chosen->size() > 4)
        Text3->setText(*chosen);
}

void spliter::Command2_Click()
{
    const auto chosen = prompts().openFiles(QStringLiteral("Fendrel file selection"), host().dialogFolder(),
                                            QStringLiteral("Record (*.spt);;All files (*)"));
    if (!chosen || chosen->isEmpty())
        return;
    // The host's input field gets the last chosen piece.
    host().setText(TextField::Input_File, chosen->last());
    Affiche_file(*chosen);
}

void spliter::Affiche_file(const QStringList& pieces)
{
    QStringList taken = pieces;
    // With more than 99 files, only the first 99 are kept after the user is told.
    if (taken.size() > 99) {
        tell(QStringLiteral("Maximum 100 files"), Icon::Information);
        taken = taken.mid(0, 99);
    }
    List1->clear();
    List1->addItems(taken);   // sorted: pieces 01 .. 99 of one source in piece order
    Text4->setText(QString::number(taken.size()));
    // The proposed output name is derived from the first listed piece. An empty proposal leaves
    // the output box unchanged.
    if (!taken.isEmpty())
        if (const QString proposal = joinProposal(taken.first()); !proposal.isEmpty())
            Text3->setText(proposal);
}

void spliter::Command5_Click()
{
    const QString source = Text1->text();
    // A source name shorter than five characters ends the click with no message.
    if (source.size() < 5)
        return;
    const qint64 size = boxWholeNumber(Combo1->currentText());
    // Sizes under 500000 bytes need a Yes; the 360000 preset, for example, asks first.
    if (size < 500000 && tell(QStringLiteral("He! are you sure to make so small files ?"), Icon::None, Buttons::YesNo)
                             != suite::Answer::Yes)
        return;
    if (auto missing = missingInput(source)) {
        tell(*missing, Icon::Critical);
        return;
    }
    const qint64 length = QFileInfo(source).size();
    const qint64 count = pieceCount(length, size);
    // A count of 1 means the whole file fits into a single piece, so splitting is refused.
    if (count == 1) {
        tell(QStringLiteral("He! This file is smaller than the request file !"), Icon::Critical);
        return;
    }
    // More than 20 pieces also need a Yes.
    if (count > 20
        && tell(QStringLiteral("He! are you sure to make ") + signedText(count) + QStringLiteral(" files ?"), Icon::None,
                Buttons::YesNo)
               != suite::Answer::Yes)
        return;
    SplitResult r;
    {
        Run guard(*this);
        if (!guard)
            return;
        SplitHooks hooks;
        // Each written piece is listed as it is made. For each piece that already exists, the
        // overwrite hook asks the user and passes on whether the answer was Yes.
        hooks.onPiece = [&](const QString& piece) { List2->addItem(piece); };
        hooks.overwrite = [&](const QString& piece) {
            return tell(piece + QStringLiteral("file already exists, overwrite ?"), Icon::Question, Buttons::YesNo)
                   == suite::Answer::Yes;
        };
        r = splitFile(source, size, hooks);
    }
    // A stopped split ends without any message.
    if (r.stopped)
        return;
    if (!r.ok) {
        tell(r.error, Icon::Critical);
        return;
    }
    tell(source + QLatin1Char(' ') + signedText(r.sourceBytes) + QStringLiteral(" bytes has been splitted into ")
             + signedText(r.pieces) + QStringLiteral(" files"),
         Icon::Information);
}

void spliter::Command4_Click()
{
    const QString output = Text3->text().trimmed();
    QStringList pieces;
    // Pieces are joined in list order, which is the sorted order of List1.
    for (int i = 0; i < List1->count(); ++i)
        pieces << List1->item(i)->text();
    // Every piece is checked before the output is touched; the first missing one ends the join.
    for (const QString& p : pieces)
        if (auto missing = missingInput(p)) {
            tell(*missing, Icon::Critical);
            return;
        }
    if (output.isEmpty()) {
        tell(QStringLiteral("No output file selected"), Icon::Critical);
        return;
    }
    // An existing output is replaced only after a Yes.
    if (QFileInfo::exists(output)
        && tell(QStringLiteral("This file already exists, overwrite ?"), Icon::None, Buttons::YesNo) != suite::Answer::Yes)
        return;
    JoinResult r;
    {
        Run guard(*this);
        if (!guard)
            return;
        r = joinFiles(pieces, output, false);
    }
    if (!r.ok) {
        tell(r.error, Icon::Critical);
        return;
    }
    tell(output + QLatin1Char(' ') + signedText(r.outputBytes) + QStringLiteral(" bytes has been recorded from ")
             + signedText(pieces.size()) + QStringLiteral(" files"),
         Icon::Information);
}

} // namespace sutools
