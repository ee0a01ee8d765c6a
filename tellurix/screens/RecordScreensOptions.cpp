// The view-option panels of the record screens (inside Frame4 and Frame5),
// their events, the bitmap export of a screen and the time-line spacing item
// of the Configuration menu. Every option lives in its control; the drawing
// (RecordScreens.cpp) reads them each time.

#include "tellurix/screens/RecordScreens.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/PictureBox.h"
#include "common/SuFile.h"
#include "tellurix/screens/ViewOptions.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <functional>

namespace tlx {

namespace {

// A gain box: refuses every typed character but ".0123456789" and backspace,
// with a beep and the key filter's message, and reports a mouse press
// (1 left, 2 right, 4 middle).
class GainBoxFilter : public QObject {
public:
    GainBoxFilter(suite::Prompts& prompts, QString title, std::function<void(int)> onPress, QObject* parent)
        : QObject(parent), prompts_(prompts), title_(std::move(title)), onPress_(std::move(onPress))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
            onPress_(b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : 4);
        } else if (event->type() == QEvent::KeyPress) {
            // Keys that type nothing (Delete, arrows, control keys) pass.
            const int key = suite::typedKeyCode(static_cast<QKeyEvent*>(event));
            if (key != 0 && suite::Key_Filter(key, QStringLiteral(".0123456789"), true, prompts_, title_) == 0)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    suite::Prompts& prompts_;
    QString title_;
    std::function<void(int)> onPress_;
};

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption, bool ticked,
                     const QString& tip = QString())
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(ticked);
    if (!tip.isEmpty())
        c->setToolTip(tip);
    return c;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& text, const QString& tip = QString())
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    if (!tip.isEmpty())
        e->setToolTip(tip);
    return e;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& tip = QString())
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

QString textOf(const QLineEdit* e) { return e ? e->text() : QString(); }

} // namespace

// ---------------------------------------------------------------- panels

void RecordScreens::buildPanels()
{
    QGroupBox* f4 = controls_.Frame4;
    if (!f4) {
        ownFrame4_ = std::make_unique<QGroupBox>();
        ownFrame4_->setObjectName(QStringLiteral("Frame4"));
        f4 = ownFrame4_.get();
    }
    QGroupBox* f5 = controls_.Frame5;
    if (!f5) {
        ownFrame5_ = std::make_unique<QGroupBox>();
        ownFrame5_->setObjectName(QStringLiteral("Frame5"));
        f5 = ownFrame5_.get();
    }
    buildPanel(Side::P, f4);
    buildPanel(Side::S, f5);
}

void RecordScreens::buildPanel(Side side, QGroupBox* frame)
{
    const bool p = side == Side::P;
    const QString keepTip = QStringLiteral("If checked the computed velocity line will be displayed");
    const QString gainTip = QStringLiteral("Enter a scale factor or click with the mouse");
    const QString countTip = QStringLiteral("Number of traces to display on screen");
    const QString plusTip = QStringLiteral("click here to enlarge trace size");
    const QString minusTip = QStringLiteral("click here to reduce trace size");

    auto* panel = new QWidget(frame);
    panel->setObjectName(p ? QStringLiteral("ViewOptionsP") : QStringLiteral("ViewOptionsS"));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(2);
    auto* row0 = new QHBoxLayout;
    auto* row1 = new QHBoxLayout;
    rows->addLayout(row0);
    rows->addLayout(row1);

    QCheckBox* wiggle = makeCheck(panel, p ? "Check1" : "Check5", QStringLiteral("Wiggle only"), false);
    QCheckBox* clipBox = makeCheck(panel, p ? "clip" : "Check4", QStringLiteral("Clip amplitudes"), false);
    QCheckBox* egal = makeCheck(panel, p ? "Check3" : "Check2", QStringLiteral("Trace egalization"), true);
    QCheckBox* rev = makeCheck(panel, p ? "Check6" : "Check7", QStringLiteral("Rev.polarity"), false);
    QCheckBox* keep = makeCheck(panel, p ? "Check9" : "Check10", QStringLiteral("Keep velocity line"), true, keepTip);
    // Only the P gain box carries a tooltip.
    QLineEdit* gain = makeEdit(panel, p ? "Text7" : "Text8", QStringLiteral("1"), p ? gainTip : QString());
    QPushButton* plus = makeButton(panel, p ? "Command21" : "Command18", QStringLiteral("+"), plusTip);
    QPushButton* minus = makeButton(panel, p ? "Command20" : "Command19", QStringLiteral("-"), minusTip);
    QLineEdit* count = makeEdit(panel, p ? "Text28" : "Text27", QString(), countTip);
    QLineEdit* shift = makeEdit(panel, p ? "Text25" : "Text26", QStringLiteral("0"));
    // The name box is the window's when it made one, else it lives here.
    QLineEdit*& nameSlot = p ? controls_.Text9 : controls_.Text6;
    if (!nameSlot)
        nameSlot = makeEdit(panel, p ? "Text9" : "Text6", QString(),
                            p ? QString() : QStringLiteral("Name of the displayed SU file"));
    QLineEdit* name = nameSlot;
    QPushButton* show = makeButton(panel, p ? "Command4" : "Command5", QStringLiteral("Display"),
                                   QStringLiteral("Re Display without zoom !"));
    QPushButton* full = makeButton(panel, p ? "Command23" : "Command22", QStringLiteral("Full display"));
    QPushButton* load = p ? makeButton(panel, "Command11", QStringLiteral("Load SU file"))
                          : makeButton(panel, "Command6", QStringLiteral("Load SU File"),
                                       QStringLiteral("Select here another S-Wave record if necessary"));
    QPushButton* saveAs = makeButton(panel, p ? "Command17" : "Command38", QStringLiteral("Save as BMP"));
    QPushButton* bmp = makeButton(panel, p ? "Command34" : "Command24", QStringLiteral("BMP"));
    // A press multiplies the gain: the right button halves it, so the box
    // offers no context menu (the keyboard still pastes).
    gain->installEventFilter(new GainBoxFilter(
        prompts_, state_.Program_Title,
        [this, p](int button) {
            if (p)
                Text7_MouseDown(button);
            else
                Text8_MouseDown(button);
        },
        this));   // ends with the controller, which it calls
    gain->setContextMenuPolicy(Qt::NoContextMenu);
    plus->setMaximumWidth(28);
    minus->setMaximumWidth(28);
    gain->setMaximumWidth(60);
    count->setMaximumWidth(60);
    shift->setMaximumWidth(60);

    // Row 0: traces, gain, time shift (and the S screen's extras);
    // row 1: drawing options.
    row0->addWidget(new QLabel(QStringLiteral("Traces"), panel));
    row0->addWidget(count);
    row0->addSpacing(8);
    row0->addWidget(new QLabel(QStringLiteral("Gain"), panel));
    row0->addWidget(gain);
    row0->addWidget(plus);
    row0->addWidget(minus);
    row0->addSpacing(8);
    row0->addWidget(new QLabel(p ? QStringLiteral("Time shift to apply (ms)")
                                 : QStringLiteral("Time shift to apply to FB (ms)"),
                               panel));
    row0->addWidget(shift);
    for (QCheckBox* c : {wiggle, clipBox, egal, rev, keep})
        row1->addWidget(c);
    // Velocity box of the velocity line; only the S box carries a tooltip.
    QLineEdit* velocity = makeEdit(panel, p ? "Text19" : "Text20", QString(),
                                   p ? QString() : QStringLiteral("Velocity"));
    velocity->setMaximumWidth(90);
    row1->addWidget(velocity);
    (p ? Text19 : Text20) = velocity;
    if (p) {
        Check1 = wiggle; clip = clipBox; Check3 = egal; Check6 = rev; Check9 = keep;
        Text7 = gain; Command21 = plus; Command20 = minus; Text28 = count; Text9 = name; Text25 = shift;
        Command4 = show; Command23 = full; Command11 = load; Command17 = saveAs; Command34 = bmp;
    } else {
        Check5 = wiggle; Check4 = clipBox; Check2 = egal; Check7 = rev; Check10 = keep;
        Text8 = gain; Command18 = plus; Command19 = minus; Text27 = count; Text6 = name; Text26 = shift;
        Command5 = show; Command22 = full; Command6 = load; Command38 = saveAs; Command24 = bmp;
        Check8 = makeCheck(panel, "Check8", QStringLiteral("Overdraw"), false,
                           QStringLiteral("If checked, traces will be overdrawn"));
        Check13 = makeCheck(panel, "Check13", QStringLiteral("Blue"), false);
        Check14 = makeCheck(panel, "Check14", QStringLiteral("Red"), false);
        Command13 = makeButton(panel, "Command13", QStringLiteral("Clear display"));
        row0->addSpacing(8);
        row0->addWidget(Check13);
        row0->addWidget(Check14);
        row0->addWidget(Command13);
    }
    row0->addStretch(1);
    row1->addStretch(1);
    // Row 2: the displayed file and the screen commands.
    auto* row2 = new QHBoxLayout;
    rows->addLayout(row2);
    if (name->parentWidget() == panel)
        row2->addWidget(name, 1);
    // The S screen's overdraw switch goes with the screen commands: the row of
    // drawing options has no room for a sixth box in a small window.
    if (!p)
        row2->addWidget(Check8);
    for (QPushButton* b : {show, full, load, saveAs, bmp})
        row2->addWidget(b);
    if (name->parentWidget() != panel)
        row2->addStretch(1);

    if (QLayout* outer = frame->layout()) {
        outer->addWidget(panel);
    } else {
        auto* v = new QVBoxLayout(frame);
        v->setContentsMargins(2, 2, 2, 2);
        v->addWidget(panel);
    }
}

void RecordScreens::connectSignals()
{
    auto redrawP = [this] { redraw(Side::P); };
    auto redrawS = [this] { redraw(Side::S); };
    for (QCheckBox* c : {Check1, clip, Check3, Check6})
        connect(c, &QCheckBox::toggled, this, redrawP);
    for (QCheckBox* c : {Check4, Check2, Check7})
        connect(c, &QCheckBox::toggled, this, redrawS);
    connect(Check5, &QCheckBox::toggled, this, &RecordScreens::Check5_Click);
    connect(Check13, &QCheckBox::toggled, this, &RecordScreens::Check13_Click);
    connect(Check14, &QCheckBox::toggled, this, &RecordScreens::Check14_Click);
    connect(Text7, &QLineEdit::textChanged, this, redrawP);
    connect(Text8, &QLineEdit::textChanged, this, redrawS);
    connect(Command21, &QPushButton::clicked, this, &RecordScreens::Command21_Click);
    connect(Command20, &QPushButton::clicked, this, &RecordScreens::Command20_Click);
    connect(Command18, &QPushButton::clicked, this, &RecordScreens::Command18_Click);
    connect(Command19, &QPushButton::clicked, this, &RecordScreens::Command19_Click);
    connect(Command13, &QPushButton::clicked, this, &RecordScreens::Command13_Click);
    connect(Command4, &QPushButton::clicked, this, &RecordScreens::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &RecordScreens::Command5_Click);
    connect(Command23, &QPushButton::clicked, this, &RecordScreens::Command23_Click);
    connect(Command22, &QPushButton::clicked, this, &RecordScreens::Command22_Click);
    connect(Command11, &QPushButton::clicked, this, &RecordScreens::Command11_Click);
    connect(Command6, &QPushButton::clicked, this, &RecordScreens::Command6_Click);
    connect(Command17, &QPushButton::clicked, this, &RecordScreens::Command17_Click);
    connect(Command38, &QPushButton::clicked, this, &RecordScreens::Command38_Click);
    connect(Command34, &QPushButton::clicked, this, &RecordScreens::Command34_Click);
    connect(Command24, &QPushButton::clicked, this, &RecordScreens::Command24_Click);
    // The processing message box of the "Field data" tab takes digits only.
    if (controls_.Text5)
        suite::filterTypedKeys(controls_.Text5, [this](int key) {
            Spare_Digit_Filter(key);
            return key != 0;
        });
    // Configuration menu "Time line spacing".
    if (QAction* item = controls_.menuItem("time_line"))
        connect(item, &QAction::triggered, this, &RecordScreens::time_line_Click);
    if (controls_.HScroll1)
        connect(controls_.HScroll1, &QScrollBar::valueChanged, this, redrawP);
    if (controls_.VScroll1)
        connect(controls_.VScroll1, &QScrollBar::valueChanged, this, redrawP);
    if (controls_.HScroll2)
        connect(controls_.HScroll2, &QScrollBar::valueChanged, this, redrawS);
    if (controls_.VScroll2)
        connect(controls_.VScroll2, &QScrollBar::valueChanged, this, redrawS);
    auto button = [](Qt::MouseButton b) { return static_cast<int>(b) & 7; };
    if (controls_.EcranP)
        connect(controls_.EcranP, &suite::PictureBox::mousePressed, this,
                [this, button](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF pos) {
                    EcranP_MouseDown(button(b), 0, pos.x(), pos.y());
                });
    if (controls_.EcranS)
        connect(controls_.EcranS, &suite::PictureBox::mousePressed, this,
                [this, button](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF pos) {
                    EcranS_MouseDown(button(b), 0, pos.x(), pos.y());
                });
}

// ---------------------------------------------------------------- options

// "+" and "-": the box keeps its text when the new gain does not fit; the
// screen is redrawn once either way.
void RecordScreens::stepGain(QLineEdit* box, double factor, Side side)
{
    if (const std::optional<double> g = steppedGain(suite::readNumber(box->text()), factor)) {
        const QSignalBlocker block(box);
        box->setText(suite::plainNumberText(*g));
    }
    redraw(side);
}

void RecordScreens::Command21_Click() { stepGain(Text7, kGainUp, Side::P); }
void RecordScreens::Command20_Click() { stepGain(Text7, kGainDown, Side::P); }
void RecordScreens::Command18_Click() { stepGain(Text8, kGainUp, Side::S); }
void RecordScreens::Command19_Click() { stepGain(Text8, kGainDown, Side::S); }

void RecordScreens::Command13_Click()
{
    if (controls_.EcranS)
        controls_.EcranS->clear();
}

void RecordScreens::Check5_Click()
{
    if (Check5->isChecked()) {
        Check14->setChecked(false);
        Check13->setChecked(false);
    }
    redraw(Side::S);
}

void RecordScreens::Check13_Click()
{
    if (Check13->isChecked())
        Check14->setChecked(false);
}

void RecordScreens::Check14_Click()
{
    if (Check14->isChecked())
        Check13->setChecked(false);
}

// A press on a gain box multiplies the gain (left x 1.5, other x 0.5); the
// new text is written without a second redraw through the change event.
void RecordScreens::multiplyGain(QLineEdit* box, int button, Side side)
{
    if (const std::optional<double> g = clickedGain(suite::readNumber(box->text()), button == 1)) {
        const QSignalBlocker block(box);
        box->setText(suite::plainNumberText(*g));
    }
    redraw(side);
}

void RecordScreens::Text7_MouseDown(int Button) { multiplyGain(Text7, Button, Side::P); }
void RecordScreens::Text8_MouseDown(int Button) { multiplyGain(Text8, Button, Side::S); }

// "Display" keeps the window; "Full display" shows every sample of the traces
// shown. Both forget the start of a drag and give the screen the focus.
void RecordScreens::display(Side side, bool fullWindow)
{
    if (fullWindow) {
        state_.First_Sample_Shown = 1;
        state_.Last_Sample_Shown = state_.SU_ns_Long;
    }
    state_.Drag_Points[0] = 0.0;
    state_.Drag_Points[1] = 0.0;
    if (suite::PictureBox* screen = side == Side::P ? controls_.EcranP : controls_.EcranS)
        screen->setFocus();
    redraw(side);
}

void RecordScreens::Command4_Click() { display(Side::P, false); }
void RecordScreens::Command5_Click() { display(Side::S, false); }
void RecordScreens::Command23_Click() { display(Side::P, true); }
void RecordScreens::Command22_Click() { display(Side::S, true); }

void RecordScreens::load(Side side)
{
    const bool p = side == Side::P;
    const std::optional<QString> chosen = prompts_.openFile(
        p ? QStringLiteral("Seismic Unix File selection") : QStringLiteral("Eismic Unix File selection"),
        state_.Data_Folder, QStringLiteral("File SU (*.SU *.su);;All (*)"));
    if (!chosen || chosen->isEmpty())
        return;
    // Picks are written into the survey's component files: a file the shared
    // SU probe refuses (missing, big-endian, no whole trace, dt <= 0) is not
    // taken, and the screen, its name box and the survey keep their file.
    QString& file = p ? state_.P_SU_File : state_.S_SU_File;
    const suite::SuProbe probe = suite::probeSuFile(*chosen);
    if (!probe.readable(suite::DtUse::Needed)) {
        // The survey may keep only the name of a file that was refused itself.
        const bool keepsUsable = !file.isEmpty() && suite::probeSuFile(file).readable(suite::DtUse::Needed);
        warn(probe.refusal(suite::DtUse::Needed) + state_.Line_Break
             + (keepsUsable ? QStringLiteral("It is not taken into the survey, which keeps ") + file
                                  + QLatin1Char('.')
                            : QStringLiteral("It is not taken into the survey; the ") + QLatin1String(p ? "P" : "S")
                                  + QStringLiteral(" component stays without a usable file.")));
        return;
    }
    file = *chosen;
    if (QLineEdit* box = p ? Text9 : Text6)
        box->setText(*chosen);
    redraw(side);
}

void RecordScreens::Command11_Click() { load(Side::P); }
void RecordScreens::Command6_Click() { load(Side::S); }

// Writes the screen's back buffer, everything drawn on it, as a bitmap.
void RecordScreens::saveScreen(Side side, const QString& path)
{
    suite::PictureBox* screen = side == Side::P ? controls_.EcranP : controls_.EcranS;
    QString why;
    if (!writeBmp(screen ? screen->image() : QImage(), path, &why))
        warn(QStringLiteral("The screen picture could not be written to %1: %2").arg(path, why));
}

void RecordScreens::saveBmpDialog(Side side)
{
    const QString proposed = proposedBmpName(textOf(side == Side::P ? Text9 : Text6), true);
    const std::optional<QString> chosen = prompts_.saveFile(QStringLiteral("BMP File selection"), proposed,
                                                            QStringLiteral("Bit map(BMP) (*.BMP *.bmp)"));
    if (!chosen || chosen->size() <= 4) {
        if (controls_.window)
            controls_.window->unsetCursor();
        return;
    }
    saveScreen(side, *chosen);
}

void RecordScreens::saveBmpInput(Side side)
{
    const QString shown = textOf(side == Side::P ? Text9 : Text6);
    const std::optional<QString> answer =
        prompts_.input(QStringLiteral("Save screen display as BMP"), QStringLiteral("BMP File name (without extension)"),
                       proposedBmpName(shown, false));
    if (!answer || answer->isEmpty())
        return;
    QString name = *answer;
    if (!hasBmpExtension(name))
        name += QStringLiteral(".bmp");
    // A bare name goes beside the displayed file (else into the data folder),
    // not into whatever folder the program was started from.
    if (QFileInfo(name).isRelative()) {
        const QString folder = !shown.isEmpty() ? QFileInfo(shown).absolutePath() : state_.Data_Folder;
        if (!folder.isEmpty())
            name = QDir(folder).filePath(name);
    }
    saveScreen(side, name);
}

void RecordScreens::Command17_Click() { saveBmpDialog(Side::P); }
void RecordScreens::Command38_Click() { saveBmpDialog(Side::S); }
void RecordScreens::Command34_Click() { saveBmpInput(Side::P); }
void RecordScreens::Command24_Click() { saveBmpInput(Side::S); }

// The spacing shows at the next drawing of each screen; an answer beyond
// 32767 ms (either sign) is refused and the spacing kept.
void RecordScreens::time_line_Click()
{
    const std::optional<QString> answer = prompts_.input(
        state_.Program_Title, QStringLiteral("Enter the time line spacing (ms) "), QStringLiteral("50"));
    const std::optional<qint16> spacing = timeLineSpacingFrom(answer);
    if (!spacing) {
        prompts_.message(state_.Program_Title,
                         QStringLiteral("The time line spacing must lie between -32768 and 32767 ms; it stays at %1 ms.")
                             .arg(state_.Time_Line_Spacing),
                         suite::Icon::Warning, suite::Buttons::Ok);
        return;
    }
    state_.Time_Line_Spacing = *spacing;
}

void RecordScreens::Spare_Digit_Filter(int& KeyAscii)
{
    KeyAscii = suite::Key_Filter(KeyAscii, QStringLiteral("0123456789"), true, prompts_, state_.Program_Title);
}

} // namespace tlx
