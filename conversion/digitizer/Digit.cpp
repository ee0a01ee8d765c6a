/*
 * Main window of the picture digitizer. It lays its widgets out in twips turned into pixels, loads
 * and saves the four range boxes and the recent-picture list, and shows a picture in `Image2`,
 * which the two scroll bars move about inside the `Image1` frame. Mouse positions reach the
 * handlers already converted to user units through `scale_`, which is built from the range boxes
 * and the picture size. A click with no run going asks for Z and starts `run_`. Left presses then
 * add points and draw joining lines, and a right or middle press ends the run and opens its file
 * in the text editor. Run and display values are shared through `hub_.state()`, and closing only
 * hides the window.
 */
#include "conversion/digitizer/Digit.h"
#include "common/WindowPlacement.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "conversion/digitizer/DigitImage.h"
#include "conversion/digitizer/DigitPicture.h"
#include "conversion/hub/Global.h"
#include "conversion/hub/Hub.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace conv {

namespace {

using suite::Icon;

// 15 twips per pixel, that is 1440 twips per inch at 96 pixels per inch.
constexpr double kTwipsPerPixel = 15.0;
// Rounds to whole pixels: 10755 twips gives 717 px and 855 twips gives 57 px.
int tw(int twips)
{
    return qRound(twips / kTwipsPerPixel);
}
QRect twRect(int left, int top, int width, int height)
{
    return QRect(tw(left), tw(top), tw(width), tw(height));
}

// Room kept below the viewport when the window is resized (twips).
constexpr int kBottomMargin = 240;

// Doubles each '&' so that Qt shows it as written instead of taking it as a shortcut mark.
QString menuText(const QString& path)
{
    QString t = path;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Built once on first use: seven lines, the last one blank.
const QStringList& helpLines()
{
    static const QStringList lines{
        QStringLiteral(" How to use RUZEVADU Module"),
        QStringLiteral("Load any BMP or JPG file  "),
        QStringLiteral("Enter X min and max, Y min and max  "),
        QStringLiteral("Then double click to start digitalization  "),
        QStringLiteral("Then click on the point you need X,Y coordinates  "),
        QStringLiteral("Press right mouse button to end"),
        QStringLiteral("  "),
    };
    return lines;
}

} // namespace

// The default editor lookup can be replaced through the `findAssociatedProgram` member. Widgets
// must exist before they are connected, and since loading comes last, the loaded box texts pass
// through the connected change handlers.
digit::digit(Hub& hub, QWidget* parent)
    : QMainWindow(parent), hub_(hub), run_(hub.state())
{
    findAssociatedProgram = [](const QString& ext) { return suite::Find_Associated_Program(ext); };
    build();
    connectHandlers();
    Form_Load();
}

// Saves without any message, and only when the window has been shown since the last good save;
// then ends any run.
digit::~digit()
{
    if (unsaved_)
        Save_Digit_Settings(false);
    run_.end();
}

void digit::build()
{
    setObjectName(QStringLiteral("digit"));
    setWindowTitle(kDigitCaption);
    // 10755 × 7755 twips gives 717 × 517 pixels.
    resize(tw(10755), tw(7755));

    // menus
    of = menuBar()->addMenu(QStringLiteral("Open file"));
    of->setObjectName(QStringLiteral("of"));
    of->addSeparator();
    // Placeholders: `showRecent` replaces these texts with the recent pictures.
    f1 = of->addAction(QStringLiteral("file1"));
    f2 = of->addAction(QStringLiteral("file2"));
    f3 = of->addAction(QStringLiteral("file3"));
    of->addSeparator();
    fin = of->addAction(QStringLiteral("END"));
    util = menuBar()->addMenu(QStringLiteral("Utility"));
    util->setObjectName(QStringLiteral("util"));
    dec = util->addAction(QStringLiteral("decimal number"));
    lw = util->addAction(QStringLiteral("Line width"));
    L_color = util->addAction(QStringLiteral("Line color"));
    // Help is a menu-bar action, not a menu.
    h = menuBar()->addAction(QStringLiteral("Help"));
    f1->setObjectName(QStringLiteral("f1"));
    f2->setObjectName(QStringLiteral("f2"));
    f3->setObjectName(QStringLiteral("f3"));
    fin->setObjectName(QStringLiteral("fin"));
    dec->setObjectName(QStringLiteral("dec"));
    lw->setObjectName(QStringLiteral("lw"));
    L_color->setObjectName(QStringLiteral("L_color"));
    h->setObjectName(QStringLiteral("h"));

    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("body"));
    setCentralWidget(body_);

    auto button = [this](const char* name, const QString& caption, QRect r) {
        auto* b = new QPushButton(caption, body_);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(r);
        return b;
    };
    auto box = [this](const char* name, const QString& text, QRect r) {
        auto* e = new QLineEdit(text, body_);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(r);
        return e;
    };
    auto label = [this](const char* name, const QString& text, QRect r) {
        auto* l = new QLabel(text, body_);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        return l;
    };

    Commandx1 = button("Commandx1", QStringLiteral("Select  a  BMP"), twRect(360, 120, 1575, 300));
    TextX1 = box("TextX1", QStringLiteral(" "), twRect(2040, 120, 4455, 300));
    TextX1->setReadOnly(true);
    // A read-only, frameless readout for the cursor position; its base takes the button colour so
    // that it reads as a label.
    TextX6 = box("TextX6", QStringLiteral(" "), twRect(6720, 120, 2175, 285));
    TextX6->setReadOnly(true);
    TextX6->setFrame(false);
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(8.25);
    TextX6->setFont(small);
    {
        QPalette p = TextX6->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        TextX6->setPalette(p);
    }

    Label1 = label("Label1", QStringLiteral("X min="), twRect(480, 600, 720, 285));   // as wide as "X max ="
    TextX2 = box("TextX2", QStringLiteral("0"), twRect(1200, 600, 700, 285));
    Label2 = label("Label2", QStringLiteral("X max ="), twRect(2160, 600, 720, 285));
    TextX4 = box("TextX4", QStringLiteral("100"), twRect(2880, 600, 700, 285));
    Label3 = label("Label3", QStringLiteral("Y min ="), twRect(3960, 600, 720, 285));
    TextX3 = box("TextX3", QStringLiteral("0"), twRect(4680, 600, 700, 285));
    Label4 = label("Label4", QStringLiteral("Y max ="), twRect(5640, 600, 960, 285));
    TextX5 = box("TextX5", QStringLiteral("100"), twRect(6600, 600, 700, 285));
    CommandX2 = button("CommandX2", QStringLiteral("Info"), twRect(7680, 600, 1095, 300));
    CheckX1 = new QCheckBox(QStringLiteral("Ask for Z"), body_);
    CheckX1->setObjectName(QStringLiteral("CheckX1"));
    CheckX1->setGeometry(twRect(9000, 240, 1095, 255));
    TextX7 = box("TextX7", QStringLiteral("0"), twRect(9000, 600, 615, 285));
    TextX7->setToolTip(QStringLiteral("Z value will be substracted from the datum value"));
    Datum = label("Datum", QStringLiteral("Datum"), twRect(9720, 600, 720, 285));

    // The ±1000 ranges last only until a picture is shown; `Affiche_BMP` then resets them to the
    // picture's size in twips.
    HXScroll1 = new QScrollBar(Qt::Horizontal, body_);
    HXScroll1->setObjectName(QStringLiteral("HXScroll1"));
    HXScroll1->setGeometry(twRect(480, 1080, 9735, 255));
    VXScroll1 = new QScrollBar(Qt::Vertical, body_);
    VXScroll1->setObjectName(QStringLiteral("VXScroll1"));
    VXScroll1->setGeometry(twRect(240, 1320, 255, 6015));
    for (QScrollBar* s : {HXScroll1, VXScroll1}) {
        s->setRange(-1000, 1000);
        s->setSingleStep(10);
        s->setPageStep(100);
        s->setValue(0);
    }

    Image1 = new QFrame(body_);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Image1->setGeometry(twRect(480, 1320, 9735, 6015));
    Image1->setAutoFillBackground(true);
    {
        QPalette p = Image1->palette();
        p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
        Image1->setPalette(p);
    }
    // As a child of `Image1`, the picture is clipped by the frame, so moving it to negative
    // offsets scrolls it.
    Image2 = new DigitImage(Image1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(0, 0, tw(855), tw(855));

    // Body resizes drive `Form_Resize`, and keys typed into the Y min and X max boxes pass through
    // their key handlers first.
    body_->installEventFilter(this);
    TextX3->installEventFilter(this);
    TextX4->installEventFilter(this);
}

void digit::connectHandlers()
{
    connect(Commandx1, &QPushButton::clicked, this, &digit::Commandx1_Click);
    connect(CommandX2, &QPushButton::clicked, this, &digit::CommandX2_Click);
    connect(f1, &QAction::triggered, this, &digit::f1_Click);
    connect(f2, &QAction::triggered, this, &digit::f2_Click);
    connect(f3, &QAction::triggered, this, &digit::f3_Click);
    connect(fin, &QAction::triggered, this, &digit::fin_Click);
    connect(dec, &QAction::triggered, this, &digit::dec_Click);
    connect(lw, &QAction::triggered, this, &digit::lw_Click);
    connect(L_color, &QAction::triggered, this, &digit::L_color_Click);
    connect(h, &QAction::triggered, this, &digit::h_Click);
    connect(TextX2, &QLineEdit::textChanged, this, &digit::TextX2_Change);
    connect(TextX3, &QLineEdit::textChanged, this, &digit::TextX3_Change);
    connect(TextX4, &QLineEdit::textChanged, this, &digit::TextX4_Change);
    connect(TextX5, &QLineEdit::textChanged, this, &digit::TextX5_Change);
    connect(HXScroll1, &QScrollBar::valueChanged, this, &digit::HXScroll1_Change);
    connect(VXScroll1, &QScrollBar::valueChanged, this, &digit::VXScroll1_Change);
    // Pixel positions are turned into user units before the handlers see them.
    connect(Image2, &DigitImage::mouseMoved, this, [this](Qt::MouseButtons, Qt::KeyboardModifiers, QPointF pixel) {
        const QPointF u = scale_.toUser(pixel);
        Image2_MouseMove(float(u.x()), float(u.y()));
    });
    connect(Image2, &DigitImage::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers mods, QPointF pixel) {
                const QPointF u = scale_.toUser(pixel);
                // Points at the lambda's own parameter only for the duration of the call, so that
                // `Image2_MouseDown` can draw at the exact pixel. It is cleared afterwards because
                // the pointer would dangle.
                eventPixel_ = &pixel;
                Image2_MouseDown(button, mods, float(u.x()), float(u.y()));
                eventPixel_ = nullptr;
            });
    connect(Image2, &DigitImage::clicked, this, [this](QPointF) { Image2_Click(); });
}

// --- settings -------------------------------------------------------------------

void digit::Form_Load()
{
    Load_Digit_Settings();
}

void digit::Form_Unload()
{
    Save_Digit_Settings(true);
}

// `TextX3` holds Y min and `TextX4` holds X max, as the labels beside them say.
DigitBoxes digit::boxes() const
{
    DigitBoxes b;
    b.recent = recent_;
    b.xMin = TextX2->text();
    b.yMin = TextX3->text();
    b.xMax = TextX4->text();
    b.yMax = TextX5->text();
    return b;
}

// `setUserScale` must come last: it reads the box texts that were just set.
void digit::Load_Digit_Settings()
{
    DigitBoxes b;
    conv::Load_Digit_Settings(digitSettingsPath(), b, hub_.state());
    recent_ = b.recent;
    showRecent();
    TextX2->setText(b.xMin);
    TextX3->setText(b.yMin);
    TextX4->setText(b.xMax);
    TextX5->setText(b.yMax);
    setUserScale();
}

// A message is shown only when `report` is true. `unsaved_` is cleared only on success, so a
// failed save is tried again by the destructor.
bool digit::Save_Digit_Settings(bool report)
{
    const suite::PromptsOwner owner(hub_.prompts(), this);
    const QString path = digitSettingsPath();
    QString error;
    if (!conv::Save_Digit_Settings(path, boxes(), hub_.state(), &error)) {
        if (report)
            hub_.prompts().message(kMessageTitle,
                                   QStringLiteral("The settings cannot be saved in ") + path
                                       + QStringLiteral(": ") + error,
                                   Icon::Critical);
        return false;
    }
    unsaved_ = false;
    return true;
}

void digit::showRecent()
{
    // Always three items; `value(i)` gives an empty string past the end of the list, which leaves
    // that item blank.
    QAction* items[] = {f1, f2, f3};
    for (int i = 0; i < 3; ++i)
        items[i]->setText(menuText(recent_.value(i)));
}

// --- window ---------------------------------------------------------------------

void digit::showEvent(QShowEvent* event)
{
    // Placed only on the first show: centred on the main window's frame, or else on the screen's
    // free area, and left where it is if both are empty.
    if (!placed_) {
        placed_ = true;
        const QWidget* owner = hub_.mainWindow();
        QRect area = owner ? owner->frameGeometry() : QRect();
        if (area.isEmpty() && screen())
            area = screen()->availableGeometry();
        if (!area.isEmpty())
            suite::centreWindowOn(*this, area);
    }
    // Every show marks the settings unsaved, so the destructor saves them even if nothing changed.
    unsaved_ = true;
    QMainWindow::showEvent(event);
}

void digit::closeEvent(QCloseEvent* event)
{
    // one window for the program's life: closing hides it, an open run goes on
    Form_Unload();
    hide();
    // Ignoring the event keeps the window alive after it is hidden.
    event->ignore();
}

bool digit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == body_ && event->type() == QEvent::Resize) {
        Form_Resize();
    } else if ((watched == TextX3 || watched == TextX4) && event->type() == QEvent::KeyPress) {
        const int code = suite::typedKeyCode(static_cast<QKeyEvent*>(event));
        if (code != 0) {
            // A handler result of 0 swallows the key. Keys for which `typedKeyCode` gives 0 always
            // pass through.
            const int kept = watched == TextX3 ? TextX3_KeyPress(code) : TextX4_KeyPress(code);
            if (kept == 0)
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void digit::Form_Resize()
{
    // The frame's width is the body's width less 1000 twips (67 px), and its height runs from its
    // top down to 240 twips (16 px) above the bottom, both clamped at 0. The scroll bars follow
    // the frame.
    const int width = qMax(0, body_->width() - tw(1000));
    const int height = qMax(0, body_->height() - Image1->y() - tw(kBottomMargin));
    Image1->resize(width, height);
    HXScroll1->resize(width, HXScroll1->height());
    VXScroll1->resize(VXScroll1->width(), height);
}

int digit::Spare_Digit_Filter(int key)
{
    return Key_Filter(hub_, key, QStringLiteral("0123456789"), true);
}

void digit::HXScroll1_Change()
{
    // Scroll values are twips: a value of 300 moves the picture to x = -20.
    Image2->move(-qRound(HXScroll1->value() / kTwipsPerPixel), Image2->y());
}

void digit::VXScroll1_Change()
{
    Image2->move(Image2->x(), -qRound(VXScroll1->value() / kTwipsPerPixel));
}

void digit::setUserScale()
{
    // Must run again whenever the boxes or the picture size change, since the pixel and user
    // mapping depends on both.
    scale_.setBoxes(TextX2->text(), TextX3->text(), TextX4->text(), TextX5->text());
    scale_.setPictureSize(Image2->size());
}

// --- pictures -------------------------------------------------------------------

void digit::Commandx1_Click()
{
    const suite::PromptsOwner owner(hub_.prompts(), this);
    CmDialog2& d = hub_.dialog();
    d.InitDir = hub_.state().Work_Folder;
    d.CancelError = false;
    d.DialogTitle = QStringLiteral("BMP File selection");
    d.Filter = QStringLiteral(
        "BMP File |*.BMP|JPG File |*.JPG;*.JPEG|PNG File |*.PNG|WMF File |*.WMF|All files|*.*|");
    d.FileName = QStringLiteral("*.BMP");
    // A cancelled dialog changes nothing.
    if (!d.ShowOpen())
        return;
    hub_.state().Current_File = d.FileName;
    Affiche_BMP(d.FileName);
}

bool digit::Affiche_BMP(const QString& path)
{
    const suite::PromptsOwner owner(hub_.prompts(), this);
    Global_State& g = hub_.state();
    Picture picture;
    QString why;
    {
        // The busy pointer is scoped to the load alone, so it is gone before any error message
        // appears.
        BusyPointer busy(hub_);
        picture = loadPicture(path, &why);
    }
    // On failure the current file, the view and the recent list stay as they were.
    if (picture.isNull()) {
        hub_.prompts().message(kMessageTitle,
                               path + QStringLiteral(" cannot be read as a picture: ") + why,
                               Icon::Critical);
        return false;
    }
    g.Current_File = path;
    TextX1->setText(path);
    Image2->setPicture(picture);
    Image2->setCursor(Qt::CrossCursor);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // The folder keeps its trailing slash. A path with no slash keeps its first two characters,
    // e.g. "C:" from "C:pic.bmp".
    g.Work_Folder = slash >= 0 ? path.left(slash + 1) : path.left(2);

    const int w = Image2->width(), hgt = Image2->height();
    // Ranges span ± the picture's size in twips: a picture 640 px wide gives ±9600.
    HXScroll1->setRange(-qRound(w * kTwipsPerPixel), qRound(w * kTwipsPerPixel));
    VXScroll1->setRange(-qRound(hgt * kTwipsPerPixel), qRound(hgt * kTwipsPerPixel));
    HXScroll1->setValue(0);
    VXScroll1->setValue(0);
    Image2->move(0, 0);

    pushRecentPicture(recent_, path);
    showRecent();
    setUserScale();
    return true;
}

void digit::recentClick(int index)
{
    Global_State& g = hub_.state();
    // `Current_File` is set even when the file is missing and no picture is shown.
    g.Current_File = recent_.value(index);
    if (FileExists(g.Current_File) == 1)
        Affiche_BMP(g.Current_File);
}

// --- settings prompts and help ----------------------------------------------------

void digit::dec_Click()
{
    const suite::PromptsOwner owner(hub_.prompts(), this);
    const auto answer = hub_.prompts().input(kMessageTitle, QStringLiteral("Enter the number of decimale"),
                                             QStringLiteral("2"));
    if (!answer)
        return;
    // Input that does not round to a 16-bit integer gives no value; with negatives refused, 0 to
    // 32767 is what remains.
    const auto decimals = suite::roundToInt16(suite::readNumber(*answer));
    if (!decimals || *decimals < 0) {
        hub_.prompts().message(kMessageTitle,
                               QStringLiteral("The number of decimals must be a whole number from 0 to 32767"),
                               Icon::Critical);
        return;
    }
    hub_.state().Digit_Decimals = *decimals;
}

void digit::lw_Click()
{
    const suite::PromptsOwner owner(hub_.prompts(), this);
    const auto answer = hub_.prompts().input(kMessageTitle, QStringLiteral("Enter the line width (1-10)"),
                                             QStringLiteral("2"));
    if (!answer)
        return;
    // Any answer that rounds to a 16-bit integer is stored; any other is dropped without a
    // message.
    if (const auto width = suite::roundToInt16(suite::readNumber(*answer)))
        hub_.state().Digit_Line_Width = *width;
}

QColor digit::lineColor() const
{
    const qint32 c = hub_.state().Digit_Line_Color;
    // Colours are packed as R + 256·G + 65536·B, so the low byte is red; `L_color_Click` packs
    // them the same way.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void digit::L_color_Click()
{
    const suite::PromptsOwner owner(hub_.prompts(), this);
    CmDialog2& d = hub_.dialog();
    d.CancelError = false;
    d.DialogTitle = QStringLiteral("Visual_RASK Dead trace Color selection");
    d.Color = lineColor();
    if (!d.ShowColor())
        return;
    // For example (10, 20, 30) gives 10 + 5120 + 1966080 = 1971210.
    hub_.state().Digit_Line_Color = d.Color.red() + 256 * d.Color.green() + 65536 * d.Color.blue();
}

void digit::xinfo()
{
    const suite::PromptsOwner owner(hub_.prompts(), this);
    Global_State& g = hub_.state();
    // Also sets the shared line break to CRLF for the rest of the program.
    g.Line_Break = QStringLiteral("\r\n");
    QString text;
    for (const QString& line : helpLines())
        text += line + g.Line_Break;
    hub_.prompts().message(kMessageTitle, text, Icon::Information);
}

void digit::fin_Click()
{
    // Saves with messages on, then ends the run before the whole program quits.
    Save_Digit_Settings(true);
    run_.end();
    hub_.quitProgram();
}

// --- digitizing ---------------------------------------------------------------------

void digit::Image2_MouseMove(float x, float y)
{
    TextX6->setText(DigitScale::cursorText(QPointF(x, y)));
}

void digit::Image2_Click()
{
    const suite::PromptsOwner owner(hub_.prompts(), this);
    Global_State& g = hub_.state();
    // A new run starts only when none is going (`Digit_Running` is 0).
    if (g.Digit_Running != 0)
        return;
    suite::Prompts& prompts = hub_.prompts();
    const auto answer =
        prompts.input(kMessageTitle, QStringLiteral("Enter the elevation or line number"), QStringLiteral("100"));
    if (!answer)
        return;
    const double z = suite::readNumber(*answer);
    // The output path depends on Z; an existing file is replaced only after a yes.
    const QString path = run_.outputPath(z);
    if (suite::FileExists(path) == 1
        && !prompts.yes(kMessageTitle, path + QStringLiteral(" already exists, replace it ?")))
        return;
    QString error;
    if (!run_.start(z, path, &error))
        prompts.message(kMessageTitle, QStringLiteral("The file ") + path + QStringLiteral(" cannot be created: ") + error,
                        Icon::Critical);
}

void digit::Image2_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y)
{
    const suite::PromptsOwner owner(hub_.prompts(), this);
    (void)shift;
    Global_State& g = hub_.state();
    suite::Prompts& prompts = hub_.prompts();
    if (button == Qt::LeftButton) {
        // Points are taken only while `Digit_Running` is 1.
        if (g.Digit_Running != 1)
            return;
        double z = g.Digit_Z_Value;
        if (CheckX1->isChecked()) {
            const QString n = suite::signedNumberText(double(g.Digit_Count) + 1);
            const auto answer = prompts.input(kMessageTitle, QStringLiteral("Enter the Z value for point ") + n, QString());
            if (!answer)
                return;
            const double v = suite::readNumber(*answer);
            const double datum = suite::readNumber(TextX7->text());
            // With a nonzero datum the entered value is subtracted from it: datum 120 and input 15
            // give Z = 105. With datum 0 the input is used as it is. Cancelling drops the point.
            z = datum != 0 ? datum - v : v;
        }
        QString error;
        const DigitRun::Point p = run_.add(x, y, z, &error);
        if (!p.written)
            prompts.message(kMessageTitle,
                            QStringLiteral("Point ") + QString::number(p.n) + QStringLiteral(" cannot be written to ")
                                + g.Digit_XYZ_File + QStringLiteral(": ") + error,
                            Icon::Critical);
        // Uses the exact pixel from the mouse press when there is one; otherwise the pixel is
        // rebuilt from the user coordinates.
        const QPointF pixel = eventPixel_ ? *eventPixel_ : scale_.toPixel(QPointF(x, y));
        if (p.draw)
            Image2->addLine(QLineF(lastPixel_, pixel), lineColor(), g.Digit_Line_Width);
        // Updated even when no line is drawn, so the next line starts from this point.
        lastPixel_ = pixel;
    } else if (button == Qt::RightButton || button == Qt::MiddleButton) {
        if (!prompts.yes(kMessageTitle, QStringLiteral("Save the data ?")))
            return;
        // Ends an open or running run and opens the file that `end` returns; otherwise opens the
        // last point file, if there is one.
        if (run_.isOpen() || g.Digit_Running != 0)
            openEditor(run_.end());
        else if (!g.Digit_XYZ_File.isEmpty())
            openEditor(g.Digit_XYZ_File);
    }
}

void digit::openEditor(const QString& path)
{
    const suite::PromptsOwner owner(hub_.prompts(), this);
    // Looks up the program registered for "txt"; with none found, the user is only told where the
    // points are.
    const QString program = findAssociatedProgram ? findAssociatedProgram(QStringLiteral("txt")) : QString();
    if (program.isEmpty()) {
        hub_.prompts().message(kMessageTitle,
                               QStringLiteral("No text editor is set up for text files; the points are in ") + path,
                               Icon::Information);
        return;
    }
    const suite::StartResult r = suite::startProgram(program, {path});
    if (!r.ok)
        hub_.prompts().message(kMessageTitle,
                               QStringLiteral("Unable to start ") + r.path + QStringLiteral("; the points are in ") + path,
                               Icon::Critical);
}

} // namespace conv
