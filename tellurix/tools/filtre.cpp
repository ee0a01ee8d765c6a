/*
 * Builds the filter window at fixed pixel positions derived from twips and drives one batch run of
 * it at a time. Form_Load and R_Nyquist fill the boxes from Program_State and the input file's
 * sample interval, and the file choosers and the four check boxes change them. Command1_Click
 * validates the boxes through checkFilterStart, shows the command line for confirmation, writes a
 * script that deletes the output and then runs the pipeline, and hands it to the BatchRunner.
 * input_, output_ and outputShown_ hold that run for Batch_Ended, which checks the output and
 * emits processingEnded on every path. The destructor deletes a busy runner together with its
 * partial output.
 */
#include "tellurix/tools/filtre.h"

#include "common/BatchRunner.h"
#include "common/BatchScript.h"
#include "common/FileHelpers.h"
#include "common/Prompts.h"
#include "common/ShowOrRaise.h"
#include "common/SuFile.h"
#include "tellurix/ProgramState.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace tlx {

namespace {

// Converts twips to pixels at 15 twips per pixel, rounded to nearest, so the window's 4290 x 4410
// twips become 286 x 294 pixels.
int px(double twips) { return int(std::lround(twips / 15.0)); }

// Each of the four values is rounded on its own, so a right edge need not equal px(left + width),
// and boxes that touch in twips can end up a pixel apart.
QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// A red line two pixels wide between two points of the window (twips).
class LineShape : public QWidget {
public:
    LineShape(QWidget* parent, const char* name, QPointF from, QPointF to)
        : QWidget(parent)
    {
        setObjectName(QLatin1String(name));
        // Clicks on the line's rectangle pass through to whatever widget lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QPoint a(px(from.x()), px(from.y())), b(px(to.x()), px(to.y()));
        // The widget covers the line's bounding box plus 2 pixels on every side, so the 2-pixel
        // antialiased pen is not clipped, and the end points are stored relative to that box. For
        // Line2, (1320,2640) to (1560,2280) gives pixels (88,176) to (104,152), a box from
        // (86,150) to (106,178), and drawn points (2,26) and (18,2).
        const QRect box = QRect(a, b).normalized().adjusted(-2, -2, 2, 2);
        setGeometry(box);
        from_ = a - box.topLeft();
        to_ = b - box.topLeft();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 0, 0), 2));
        p.drawLine(from_, to_);
    }

private:
    QPoint from_, to_;
};

// Title of the yes/no prompt that shows the command line before a start; every other message
// carries the application title.
const QString kFilterTitle = QStringLiteral("Run batch processing");

} // namespace

filtre::filtre(Program_State& state, suite::Prompts& prompts, const tools::ToolFolders& folders,
               QWidget* parent)
    : QDialog(parent), st_(state), prompts_(prompts), folders_(folders)
{
    setObjectName(QStringLiteral("filtre"));
    setWindowTitle(QStringLiteral("Filter module"));
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // No layout is used: every child below is placed absolutely inside this fixed size.
    setFixedSize(px(4290), px(4410));
    // The window's 8.25-point font: the boxes and labels were sized for it.
    QFont small = font();
    small.setPointSizeF(8.25);
    setFont(small);

    // Sets a widget's object name and geometry and returns it with its own type, so the result can
    // be stored directly in the typed member.
    const auto make = [this](auto* w, const char* name, QRect r) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(r);
        return w;
    };
    // A line edit with an optional tooltip read as UTF-8; the check-box tips below are read as
    // Latin-1.
    const auto box = [&](const char* name, const QString& text, QRect r, const char* tip = nullptr) {
        auto* e = make(new QLineEdit(text, this), name, r);
        if (tip)
            e->setToolTip(QString::fromUtf8(tip));
        return e;
    };
    Text1 = box("Text1", QString(), twipsRect(1320, 120, 2775, 330));
    Command2 = make(new QPushButton(QStringLiteral("Input File"), this), "Command2", twipsRect(120, 120, 1095, 375));
    Text2 = box("Text2", QStringLiteral(" "), twipsRect(1320, 600, 2805, 330),
                "Double Click here to select the file to filter");
    Command3 = make(new QPushButton(QStringLiteral("Output file"), this), "Command3", twipsRect(120, 600, 1095, 375));
    Label3 = make(new QLabel(QStringLiteral("Batch name"), this), "Label3", twipsRect(240, 1080, 1020, 255));
    Text8 = box("Text8", QStringLiteral("process.sh"), twipsRect(1320, 1080, 2775, 375));
    Label4 = make(new QLabel(QStringLiteral("LC =0 no filtering"), this), "Label4", twipsRect(360, 1560, 3615, 255));
    // Corner boxes follow the drawn trapezoid: Text3 and Text4 are the low-cut corners and Text5
    // and Text6 the high-cut ones, left before right. R_Nyquist replaces these preset values.
    Text4 = box("Text4", QStringLiteral("65"), twipsRect(1320, 1920, 495, 300), "Right corner of low cut (Hz)");
    Text5 = box("Text5", QStringLiteral("230"), twipsRect(2400, 1920, 495, 300), "Left corner of high cut (Hz)");
    Text3 = box("Text3", QStringLiteral("50"), twipsRect(480, 2280, 495, 300), "Left corner of low cut (Hz)");
    Text6 = box("Text6", QStringLiteral("250"), twipsRect(3360, 2280, 495, 300), "Right corner of high cut (Hz)");
    Label5 = make(new QLabel(QStringLiteral("LC          HC"), this), "Label5", twipsRect(1560, 2400, 1095, 255));
    // Line1 to Line5 draw a trapezoid in twips: flat at y 2640, rising to 2280 between x 1320 and
    // 1560, flat to 2760, falling again by 3000, with the corner boxes placed near its bends.
    Line1 = new LineShape(this, "Line1", {600, 2640}, {1320, 2640});
    Line2 = new LineShape(this, "Line2", {1320, 2640}, {1560, 2280});
    Line3 = new LineShape(this, "Line3", {1560, 2280}, {2760, 2280});
    Line4 = new LineShape(this, "Line4", {2760, 2280}, {3000, 2640});
    Line5 = new LineShape(this, "Line5", {3000, 2640}, {3720, 2640});
    Frame1 = make(new QGroupBox(QStringLiteral("Filter type"), this), "Frame1", twipsRect(240, 2760, 3855, 615));
    const auto check = [&](const char* name, const char* text, QRect r, const char* tip) {
        // The check boxes are children of Frame1, so their twip rectangles count from the frame's
        // corner, not the window's.
        auto* c = new QCheckBox(QString::fromLatin1(text), Frame1);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(r);
        c->setToolTip(QString::fromLatin1(tip));
        return c;
    };
    // The boxes sit a little lower than the twips say: the frame's caption takes
    // more height here than in the original.
    Check1 = check("Check1", "BP", twipsRect(120, 270, 855, 285), "Band pass filter");
    Check2 = check("Check2", "BR", twipsRect(960, 270, 615, 285), "Band reject filter");
    Check3 = check("Check3", "LC", twipsRect(1920, 270, 495, 285), "Low cut filter");
    Check4 = check("Check4", "HC", twipsRect(2760, 270, 615, 285), "High cut filter");
    // Band pass is ticked at start, which matches the initial BandPass of Filter_Type.
    Check1->setChecked(true);
    Text7 = box("Text7", QStringLiteral(" 500"), twipsRect(240, 3480, 615, 285),
                "AGC window in ms, 0= trace equalisation only");
    // The gain label takes two lines beside its box: in the fonts here its text is
    // wider than the window.
    Label2 = make(new QLabel(QStringLiteral("Automatic gain control (Windows values MS)"), this), "Label2",
                  twipsRect(1080, 3450, 3090, 450));
    Label2->setWordWrap(true);
    END = make(new QPushButton(QStringLiteral("EXIT"), this), "END", twipsRect(120, 3960, 1740, 330));
    Command1 = make(new QPushButton(QStringLiteral("Start processing"), this), "Command1",
                    twipsRect(2040, 3960, 2055, 330));

    // The window's own font is bold; only these two labels show it.
    for (QLabel* l : {Label4, Label5}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // With auto-default off, none of these buttons becomes the dialog's default, so Enter in a box
    // presses neither Start processing nor EXIT.
    for (QPushButton* b : {Command1, Command2, Command3, END})
        b->setAutoDefault(false);

    // Tab order runs as listed; each widget is chained to the one before it, which is why the loop
    // starts at index 1.
    QWidget* order[] = {Text1, Text2, Command1, END, Text3, Text4, Text5, Text6,
                        Check1, Check2, Check3, Check4, Text7, Text8, Command2, Command3};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The runner is a child of the window, and its finished signal is the only way a run's result
    // reaches Batch_Ended.
    runner_ = new suite::BatchRunner(this);
    connect(runner_, &suite::BatchRunner::finished, this,
            [this](const suite::BatchResult& r) { Batch_Ended(r); });

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(END, &QPushButton::clicked, this, [this] { END_Click(); });
    // Each check box passes its number, 1 to 4, captured by value. The clicked signal comes only
    // from the user and not from setChecked, so Check_Click unticking the other boxes does not
    // call it again.
    int k = 0;
    for (QCheckBox* c : {Check1, Check2, Check3, Check4}) {
        const int box = ++k;
        connect(c, &QCheckBox::clicked, this, [this, box] { Check_Click(box); });
    }
    // Double clicks on the two path boxes are caught in eventFilter.
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
}

filtre::~filtre()
{
    // A run still going stops with the window, and leaves no part of an output.
    if (runner_ && runner_->isBusy()) {
        // The runner's signals are cut first, so deleting it cannot call Batch_Ended on a window
        // that is being destroyed, and nulling runner_ makes isRunning false. When no run is
        // going, the runner is left to be deleted as a child of the window.
        runner_->disconnect(this);
        delete runner_;
        runner_ = nullptr;
        QFile::remove(output_);
    }
}

filtre* filtre::Show_Filter(FilterWindowSlot& slot, Program_State& state, suite::Prompts& prompts,
                            QWidget* owner)
{
    // showOrRaise gives the slot's window and whether it was made just now. Only a new window runs
    // Form_Load, so a window that is brought forward keeps what was typed in it.
    auto [w, made] = suite::showOrRaise(slot.window, [&] {
        return new filtre(state, prompts, slot.folders, owner);
    });
    if (made)
        w->Form_Load();
    return w;
}

bool filtre::isRunning() const { return runner_ && runner_->isBusy(); }

bool filtre::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the double click, so the line edit's own double-click handling does
    // not run; every other event goes on to QDialog.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Text1) {
            Text1_DblClick();
            return true;
        }
        if (watched == Text2) {
            Text2_DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void filtre::message(const QString& text, bool failure)
{
    // A failure shows the critical icon and anything else no icon; the only button is OK.
    prompts_.message(QString::fromLatin1(tools::kApplicationTitle), text,
                     failure ? suite::Icon::Critical : suite::Icon::None, suite::Buttons::Ok);
}

// ---------------------------------------------------------------- load

void filtre::Form_Load()
{
    // Text1 is set first because R_Nyquist reads the input from it. R_Nyquist runs before the AGC
    // default because it may replace SU_dt, which that default uses.
    Text1->setText(st_.Raw_SU_File);
    R_Nyquist();
    // A bare name, so batchFile places the script in the script folder.
    Text8->setText(QStringLiteral("filtre.sh"));
    Text7->setText(defaultAgcWindow(st_.SU_dt, st_.SU_ns_Long));
    Text2->setText(filteredOutputName(st_.Raw_SU_File));
    Filter_Type = BandPass;
}

void filtre::Nyquist() { R_Nyquist(); }

void filtre::R_Nyquist()
{
    // A file that cannot be read keeps the interval last read; an interval
    // without a Nyquist frequency keeps the frequency.
    if (const auto sampling = suite::readSuSampling(Text1->text()))
        st_.SU_dt = int16_t(sampling->dt);
    if (const auto n = nyquistFrequency(st_.SU_dt))
        st_.Nyquist_Freq = *n;
    // The four defaults go to Text3..Text6 in order: low-cut left, low-cut right, high-cut left,
    // high-cut right. Any corners typed earlier are replaced.
    const std::array<QString, 4> corners = defaultCorners(st_.Nyquist_Freq);
    Text3->setText(corners[0]);
    Text4->setText(corners[1]);
    Text5->setText(corners[2]);
    Text6->setText(corners[3]);
}

// ---------------------------------------------------------------- filter type

void filtre::Check_Click(int box)
{
    QCheckBox* boxes[] = {Check1, Check2, Check3, Check4};
    // Only a click that leaves its box ticked changes anything. Clicking the ticked box off
    // returns here, leaving no box ticked and Filter_Type as it was.
    if (box < 1 || box > 4 || !boxes[box - 1]->isChecked())
        return;
    for (int k = 0; k < 4; ++k)
        if (k != box - 1)
            boxes[k]->setChecked(false);
    Filter_Type = box;
    // The low-cut corners are hidden only when box equals HighCut, and the high-cut corners only
    // when it equals LowCut; every other type shows all four.
    const bool low = box != HighCut;
    const bool high = box != LowCut;
    Text3->setVisible(low);
    Text4->setVisible(low);
    Text5->setVisible(high);
    Text6->setVisible(high);
}

// ---------------------------------------------------------------- files

std::optional<QString> filtre::chooseFile(const QString& title, const QString& filter)
{
    const std::optional<QString> f = prompts_.openFile(title, st_.Data_Folder, filter);
    if (!f || f->isEmpty())
        return std::nullopt;   // cancelled: nothing of the window changes
    return f;
}

void filtre::Command2_Click()
{
    // Sets the input and proposes an output named after it; the corners, the batch name and SU_dt
    // are left as they were.
    const auto f = chooseFile(QStringLiteral("Eismic Unix File selection"),
                              QStringLiteral("File SU (*.SU *.su);;All (*)"));
    if (!f)
        return;
    Text1->setText(*f);
    Text2->setText(filteredOutputName(*f));
}

void filtre::Text1_DblClick()
{
    const auto f = chooseFile(QStringLiteral("SU File selection"),
                              QStringLiteral("SU File (*.SU *.su);;All files (*)"));
    // Only the input box changes here; the output name and the corners keep their values.
    if (f)
        Text1->setText(*f);
}

void filtre::Text2_DblClick()
{
    const auto f = chooseFile(QStringLiteral("SU File selection"),
                              QStringLiteral("SU File (*.SU *.su);;All files (*)"));
    if (!f)
        return;
    // A double click on the output box also chooses an input. It fills Text1, puts the batch
    // script next to the chosen file, re-reads the sampling (which needs Text1 set first) and
    // proposes the output name.
    Text1->setText(*f);
    Text8->setText(QFileInfo(*f).path() + QStringLiteral("/filtre.sh"));
    R_Nyquist();
    Text2->setText(filteredOutputName(*f));
}

// ---------------------------------------------------------------- start

QString filtre::batchFile(const QString& name) const
{
    // A name without '/' goes into the script folder (filtre.sh becomes <scripts>/filtre.sh). Any
    // other name is made absolute against the process's current directory, so where a relative
    // sub/x.sh lands depends on where the program was started.
    if (!name.contains(QLatin1Char('/')))
        return folders_.scripts() + QLatin1Char('/') + name;
    return QFileInfo(name).absoluteFilePath();
}

void filtre::Command1_Click()
{
    // One run per window: output_ and outputShown_ belong to the running batch, and a second start
    // would overwrite them.
    if (isRunning()) {
        message(QStringLiteral("Filtering of ") + outputShown_
                + QStringLiteral(" is still running: start again when it has ended."));
        return;
    }
    if (tools::refuseWhenBusy(st_, prompts_))
        return;

    // The box texts go to checkFilterStart unparsed. It checks them against the Nyquist frequency
    // and returns either a problem to show or a request.
    FilterBoxes boxes;
    boxes.input = Text1->text();
    boxes.output = Text2->text();
    boxes.ll = Text3->text();
    boxes.lr = Text4->text();
    boxes.hl = Text5->text();
    boxes.hr = Text6->text();
    boxes.agcMs = Text7->text();
    boxes.filterType = Filter_Type;
    const FilterCheck check = checkFilterStart(boxes, st_.Nyquist_Freq);
    if (check.problem) {
        message(*check.problem);
        return;
    }
    const FilterRequest& request = check.request;
    const QList<suite::ModuleCall> calls = filterCalls(request);
    // The user sees the exact command line and must answer Yes; any other answer starts nothing.
    if (prompts_.message(kFilterTitle, commandLine(calls, folders_.modules()), suite::Icon::None,
                         suite::Buttons::YesNo)
        != suite::Answer::Yes)
        return;

    QString name = Text8->text();
    if (name.trimmed().isEmpty()) {
        const std::optional<QString> answer = prompts_.input(QStringLiteral("Type the batch file name"),
                                                             QStringLiteral("Save batch"),
                                                             QStringLiteral("filtre.sh"));
        if (!answer || answer->trimmed().isEmpty())
            return;   // no name: nothing is written or started
        name = *answer;
    }
    const QString path = batchFile(name);
    // A script path that names the input or the output file is refused, because writing the script
    // would overwrite that file.
    if (suite::sameFile(path, request.input) || suite::sameFile(path, request.output)) {
        message(QStringLiteral("Batch file ") + path + QStringLiteral(" would replace the input or the output file !"),
                true);
        return;
    }

    // An output left by an earlier run is removed first: it never counts as the result.
    suite::BatchScript script(folders_.modules());
    // The remove is a line of the script placed before the pipeline, so it runs as part of the
    // batch and not here.
    script.remove(request.output);
    script.pipeline(calls);
    QString why;
    if (!script.write(path, &why)) {
        message(QStringLiteral("Batch file ") + path + QStringLiteral(" cannot be written: ") + why, true);
        return;
    }
    // The run's paths are recorded only after the script is written, so a refusal or a failed
    // write above leaves the previous run's values in place. output_ is the request's path, used
    // for the checks and the removal; outputShown_ is the box text, used in messages.
    batchPath_ = path;
    input_ = request.input;
    output_ = request.output;
    outputShown_ = boxes.output;
    // The wait cursor stays until Batch_Ended.
    setCursor(Qt::WaitCursor);
    runner_->start(path, folders_.scripts());
}

void filtre::Batch_Ended(const suite::BatchResult& r)
{
    unsetCursor();
    // A run that never started never executed its remove line either, so a file already at output_
    // is then left alone.
    if (!r.ok()) {
        if (r.started)
            QFile::remove(output_);   // whatever the failed run left is no result
        message(QStringLiteral("Filtering failed, ") + outputShown_ + QStringLiteral(" was not written.\n")
                    + r.describe(),
                true);
        // processingEnded is emitted on each of the three endings, and it is true only after the
        // output has passed the check.
        emit processingEnded(false);
        return;
    }
    // A clean exit is not enough: incompleteOutput checks the output against the input, and an
    // output it rejects is deleted.
    if (const std::optional<QString> why = incompleteOutput(input_, output_)) {
        QFile::remove(output_);
        message(QStringLiteral("Filtering failed: ") + *why, true);
        emit processingEnded(false);
        return;
    }
    message(QStringLiteral("Filtering OK, filtered file is ") + outputShown_);
    emit processingEnded(true);
}

void filtre::END_Click() { close(); }

} // namespace tlx
