// Creating the main window's controls, menus and toolbar, and the layout rules
// that follow the window size. Sizes are in twips (Twips.h); positions are
// relative to the tab page that holds the control.

#include "tellurix/window/MainWindow.h"

#include "common/PictureBox.h"
#include "tellurix/window/Artwork.h"
#include "tellurix/window/Twips.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>

#include <algorithm>

namespace tlx {

namespace {

// Design geometry of the tab control inside the central widget.
constexpr double kTabLeft = 240;
constexpr double kTabTop = 60;

// Design positions (twips, on the tab page).
constexpr double kButtonLeft = 120, kButtonTop = 600, kButtonWidth = 3300, kButtonHeight = 420,
                 kButtonStep = 500;
// The grid starts 100 twips right of the button column, which ends at kButtonLeft + kButtonWidth =
// 3420.
constexpr double kGridLeft = 3520, kGridTop = 600, kGridWidth = 4700;
// The grid ends at 3520 + 4700 = 8220. The field screen's scroll bar is built at kScreenLeft - 300
// = 8300, so 80 twips lie between them.
constexpr double kScreenLeft = 8600, kScreenTop = 600;
// The P/S vertical scroll bar sits at 120 and is kScrollThick wide, so it ends at 375, 25 twips
// left of the wave screen.
constexpr double kWaveLeft = 400, kWaveTop = 60, kScaleWidth = 700, kScrollThick = 255;
// This is the design height of the P/S option frames, and also the least height Form_Resize gives
// them.
constexpr double kOptionsHeight = 1350;
// The data tab's buttons span 540 to 540 + 390 = 930, so the layer table starts 90 twips below
// them.
constexpr double kDataGridTop = 1020;
// These are used by Form_Resize step 14. The charts start at kChartTop, and each option row below
// them is kRowHeight high.
constexpr double kChartTop = 60, kRowHeight = 330;
// Pixels between the tab control's edge and its page (the frame).
constexpr int kPageFrame = 2;

// Creates a child of parent, so the widget is deleted with it. It also sets the object name, which
// findChild and menu lookups by name depend on.
template <class T>
T* make(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The tooltip is set only when tip is non-empty, so a button without a tip keeps Qt's empty
// default.
QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    const QRect& geometry, const QString& tip = QString())
{
    auto* b = make<QPushButton>(parent, name);
    b->setText(caption);
    b->setGeometry(geometry);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

// A null name leaves the label unnamed. Some callers then set a name themselves, so that
// Form_Resize can find the caption with findChild.
QLabel* label(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* l = name ? make<QLabel>(parent, name) : new QLabel(parent);
    l->setText(caption);
    l->setGeometry(geometry);
    return l;
}

QLineEdit* textBox(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                   const QString& tip = QString())
{
    auto* t = make<QLineEdit>(parent, name);
    t->setText(text);
    t->setGeometry(geometry);
    if (!tip.isEmpty())
        t->setToolTip(tip);
    return t;
}

// With both headers hidden, the grid's own row 0 and column 0 carry the captions, so data rows are
// numbered from 1.
QTableWidget* table(QWidget* parent, const char* name)
{
    auto* t = make<QTableWidget>(parent, name);
    // Row 0 and column 0 are the fixed cells of the grid, as in the files.
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    return t;
}

// The background is set before resizeBuffer is called, on a widget that has no geometry yet. Each
// caller sets the geometry afterwards.
suite::PictureBox* pictureBox(QWidget* parent, const char* name)
{
    auto* p = make<suite::PictureBox>(parent, name);
    p->setBackground(Qt::white);
    p->resizeBuffer();
    return p;
}

// Each chart starts hidden. Its position is left to Form_Resize step 14.
QChartView* chart(QWidget* parent, const char* name)
{
    auto* v = make<QChartView>(parent, name);   // with its own chart, deleted with the view
    v->setRenderHint(QPainter::Antialiasing, true);
    v->hide();   // shown by the tab procedure while its tab is current
    return v;
}

// The object name lets the action be found later by name, for example "file1" to "file5" for the
// recent projects.
QAction* item(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Both the submenu and its menu action get the same name, so a lookup by name finds the entry
// whichever of the two it searches.
QMenu* submenu(QMenu* menu, const char* name, const QString& caption)
{
    QMenu* m = menu->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

// Returns the same action, so the call can wrap item(...) directly.
QAction* ticked(QAction* a, bool on)
{
    a->setCheckable(true);
    a->setChecked(on);
    return a;
}

// Guards every resize in Form_Resize. A window smaller than the fixed margins gives zero or
// negative sizes, and the widget then keeps its old size.
bool positive(double w, double h) { return w > 0 && h > 0; }

} // namespace

// The page order fixes the tab indices: 0 field data, 1 P, 2 S, 3 data, 4 to 6 the charts. Code
// that selects tabs by index relies on this.
void MainWindow::buildTabs()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);

    auto* tabs = make<QTabWidget>(central, "SSTab1");
    controls_.SSTab1 = tabs;
    tabs->move(px(kTabLeft), px(kTabTop));
    const char* captions[] = {"Field data", "P Waves", "S Waves", "Data",
                              "Time depth", "Young Poisson", "Shear Bulk"};
    QWidget* pages[7];
    for (int i = 0; i < 7; ++i) {
        // Each page is created without a parent; addTab reparents it into the tab widget.
        pages[i] = new QWidget();
        pages[i]->setObjectName(QStringLiteral("SSTab1_page%1").arg(i));
        tabs->addTab(pages[i], QString::fromLatin1(captions[i]));
    }
    // Each builder only creates its page's controls. Most sizes that follow the window are set
    // later, in Form_Resize.
    buildFieldTab(pages[0]);
    buildWaveTab(pages[1], true);
    buildWaveTab(pages[2], false);
    buildDataTab(pages[3]);
    buildChartTabs(pages[4], pages[5], pages[6]);
}

void MainWindow::buildFieldTab(QWidget* page)
{
    Controls& c = controls_;
    // The welcome picture lies under everything else of the tab.
    c.Accueil = make<QLabel>(page, "Accueil");
    c.Accueil->setScaledContents(true);
    // The 640 x 420 pixmap is scaled to whatever size the label gets, because setScaledContents is
    // on.
    c.Accueil->setPixmap(Welcome_Picture(QSize(640, 420)));
    c.Accueil->setGeometry(twipsRect(kGridLeft, kGridTop, 9200, 6500));

    c.Label2 = label(page, "Label2", QStringLiteral(" SU data file"), twipsRect(120, 165, 1200, 285));
    c.Text4 = textBox(page, "Text4", QString(), twipsRect(1350, 120, 6870, 315));

    c.Text5 = make<QPlainTextEdit>(page, "Text5");
    c.Text5->setGeometry(twipsRect(kScreenLeft, 60, 4000, 480));
    c.Text5->hide();   // shown by the processing step

    // Each entry names the Controls slot to fill. A null tip leaves the button without a tooltip.
    struct B { QPushButton** slot; const char* name; const char* caption; const char* tip; };
    const B buttons[] = {
        {&c.Command1, "Command1", "Seismograph file conversion to SU",
         "Click here to convert your field data to SU"},
        {&c.Command15, "Command15", "Load a SU file", nullptr},
        {&c.Command2, "Command2", "Load a TLX file", nullptr},
        {&c.Command14, "Command14", "Save a TLX file", nullptr},
        {&c.Command3, "Command3", "Run Processing", nullptr},
        {&c.Command33, "Command33", "Edit Grid with EXCEL", nullptr},
        {&c.Command16, "Command16", "Info", "How to use Tellurix"},
        {&c.Command26, "Command26", "Quit", nullptr},
    };
    int row = 0;
    // The buttons are stacked kButtonStep = 500 twips apart and are 420 high, leaving 80 twips
    // between them. The eighth button (row 7) starts at 600 + 3500 = 4100.
    for (const B& b : buttons) {
        *b.slot = button(page, b.name, QString::fromLatin1(b.caption),
                         twipsRect(kButtonLeft, kButtonTop + kButtonStep * row++, kButtonWidth,
                                   kButtonHeight),
                         b.tip ? QString::fromLatin1(b.tip) : QString());
        hoverButtons_ << *b.slot;
    }

    // After the loop, row is 8, so the gain box goes at 600 + 500 × 8 + 100 = 4700. The clip check
    // box goes at 4700 + 420 = 5120.
    const double below = kButtonTop + kButtonStep * row + 100;
    c.Text17 = textBox(page, "Text17", QStringLiteral("1"), twipsRect(kButtonLeft, below, 700, 315),
                       QStringLiteral("Gain of the field record"));
    // The gain caption has no name and no Controls slot, so no later code can find it by name.
    label(page, nullptr, QStringLiteral("Gain"), twipsRect(kButtonLeft + 800, below + 30, 1000, 285));
    c.A_Clik = make<QCheckBox>(page, "A_Clik");
    c.A_Clik->setText(QStringLiteral("Clip Amplitude"));
    c.A_Clik->setGeometry(twipsRect(kButtonLeft, below + 420, kButtonWidth, 300));

    c.grid = table(page, "grid");
    c.grid->setGeometry(twipsRect(kGridLeft, kGridTop, kGridWidth, 6000));
    // The row-number column ("Channel") as wide as its caption.
    c.grid->horizontalHeader()->setDefaultSectionSize(c.grid->fontMetrics().horizontalAdvance(
                                                          QStringLiteral("Channel"))
                                                      + 14);
    c.grid->hide();   // shown once a field record or a project is loaded

    // The field screen's scroll bar starts 300 twips left of the screen. Form_Resize moves both to
    // follow the shot table's width.
    c.VScroll3 = make<QScrollBar>(page, "VScroll3");
    c.VScroll3->setOrientation(Qt::Vertical);
    c.VScroll3->setGeometry(twipsRect(kScreenLeft - 300, kScreenTop, kScrollThick, 5800));
    c.VScroll3->hide();

    c.ecran1 = pictureBox(page, "ecran1");
    c.ecran1->setGeometry(twipsRect(kScreenLeft, kScreenTop, 4000, 5800));
    c.ecran1->hide();

    // Under the field screen's gain and clip controls: a narrow field screen
    // leaves no room for the hint beside it.
    c.Label1 = label(page, "Label1", QStringLiteral("Use mouse button to adjust trace size"),
                     twipsRect(kButtonLeft, 6700, kButtonWidth, 570));
    c.Label1->setWordWrap(true);
    c.Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// p chooses the P or the S names and Controls slots. The geometry is the same for both pages.
void MainWindow::buildWaveTab(QWidget* page, bool p)
{
    Controls& c = controls_;
    auto* screen = pictureBox(page, p ? "EcranP" : "EcranS");
    auto* scale = pictureBox(page, p ? "Echelle_P" : "Echelle_S");
    auto* h = make<QScrollBar>(page, p ? "HScroll1" : "HScroll2");
    auto* v = make<QScrollBar>(page, p ? "VScroll1" : "VScroll2");
    auto* frame = make<QGroupBox>(page, p ? "Frame4" : "Frame5");
    h->setOrientation(Qt::Horizontal);
    v->setOrientation(Qt::Vertical);
    // The screen spans 400 to 10400 twips. The time scale starts 10 twips right of it, the
    // horizontal bar lies under it at 60 + 5400 = 5460, and the option frame starts at 5460 + 255
    // + 30 = 5745.
    screen->setGeometry(twipsRect(kWaveLeft, kWaveTop, 10000, 5400));
    v->setGeometry(twipsRect(120, kWaveTop, kScrollThick, 5400));
    scale->setGeometry(twipsRect(kWaveLeft + 10000 + 10, kWaveTop, kScaleWidth, 5400));
    h->setGeometry(twipsRect(kWaveLeft, kWaveTop + 5400, 10000, kScrollThick));
    frame->setGeometry(twipsRect(120, kWaveTop + 5400 + kScrollThick + 30, 11000, kOptionsHeight));
    if (p) {
        c.EcranP = screen; c.Echelle_P = scale; c.HScroll1 = h; c.VScroll1 = v; c.Frame4 = frame;
    } else {
        c.EcranS = screen; c.Echelle_S = scale; c.HScroll2 = h; c.VScroll2 = v; c.Frame5 = frame;
        // Only the S page gets this text box.
        c.RichTextBox1 = make<QPlainTextEdit>(page, "RichTextBox1");
        c.RichTextBox1->setGeometry(twipsRect(120, 60, 2000, 600));
        c.RichTextBox1->hide();   // a text buffer, never shown
    }
}

void MainWindow::buildDataTab(QWidget* page)
{
    Controls& c = controls_;
    c.Label5 = label(page, "Label5", QStringLiteral("Distance from shot point to well axis "),
                     twipsRect(120, 165, 3600, 285));
    c.Text18 = textBox(page, "Text18", QString(), twipsRect(3750, 120, 1200, 315),
                       QStringLiteral("Distance Well - Shot point, the real Shot-Receiver distance "
                                      "will be automatically taken in account"));
    c.Check12 = make<QCheckBox>(page, "Check12");
    c.Check12->setText(QStringLiteral("Smooth data (FB)"));
    c.Check12->setToolTip(QStringLiteral("Check this box to make an average of 3 FB to smooth curves"));
    c.Check12->setGeometry(twipsRect(5200, 140, 2600, 285));

    // The buttons share one row. Each starts 60 twips after the previous one ends: 120 + 1300 + 60
    // = 1480, then 1480 + 1750 + 60 = 3290.
    const double top = 540, h = 390;
    c.Command12 = button(page, "Command12", QStringLiteral("Compute"), twipsRect(120, top, 1300, h),
                         QStringLiteral("Click here to compute  the grid and redisplay diagrams"));
    c.Command25 = button(page, "Command25", QStringLiteral("Load a grid data"),
                         twipsRect(1480, top, 1750, h));
    c.Command27 = button(page, "Command27", QStringLiteral("Save Grid"), twipsRect(3290, top, 1300, h));
    c.Command28 = button(page, "Command28", QStringLiteral("Info"), twipsRect(4650, top, 900, h));
    c.Command35 = button(page, "Command35", QStringLiteral("Edit Grid with EXCEL"),
                         twipsRect(5610, top, 2200, h));
    c.Command36 = button(page, "Command36", QStringLiteral("Reset Layers"),
                         twipsRect(7870, top, 1600, h));

    c.grid2 = table(page, "grid2");
    c.grid2->setGeometry(twipsRect(120, kDataGridTop, 11000, 6000));
}

// Most controls here are given an empty QRect. Form_Resize step 14 places them under the charts,
// so they have no size before the first resize.
void MainWindow::buildChartTabs(QWidget* timeDepth, QWidget* youngPoisson, QWidget* shearBulk)
{
    Controls& c = controls_;
    // Tab 4 "Time depth".
    c.Chart2D1 = chart(timeDepth, "Chart2D1");
    c.Chart2D4 = chart(timeDepth, "Chart2D4");
    c.Chart2D1->setToolTip(QStringLiteral("Double click to paste into clipboard"));
    // Label8, Text10, Combo3, Text1 and the buttons are placed later, at the chart page's option
    // rows.
    c.Label8 = label(timeDepth, "Label8", QStringLiteral("Plot title"), QRect());
    c.Text10 = textBox(timeDepth, "Text10", QStringLiteral(" "), QRect(),
                       QStringLiteral("Type here the plot title"));
    c.Combo3 = make<QComboBox>(timeDepth, "Combo3");
    c.Combo3->setEditable(true);
    // This caption has no Controls slot. The name "Text1_caption" is how Form_Resize finds it with
    // findChild.
    label(timeDepth, nullptr, QStringLiteral("Symbol size"), QRect())->setObjectName(
        QStringLiteral("Text1_caption"));
    c.Text1 = textBox(timeDepth, "Text1", QStringLiteral("5"), QRect(),
                      QStringLiteral("Enter here the symbol size"));
    c.Frame3 = make<QGroupBox>(timeDepth, "Frame3");
    // Label6 and Label7 are children of Frame3, so these positions are relative to the frame, not
    // the page.
    c.Label6 = label(c.Frame3, "Label6", QStringLiteral("P Waves"), twipsRect(150, 90, 1000, 285));
    c.Label7 = label(c.Frame3, "Label7", QStringLiteral("S Waves"), twipsRect(1250, 90, 1000, 285));
    c.Command7 = button(timeDepth, "Command7", QStringLiteral("Print"), QRect());
    c.Command8 = button(timeDepth, "Command8", QStringLiteral("Save as WMF"), QRect());
    c.Command39 = button(timeDepth, "Command39", QStringLiteral("Start picking velocity limits"), QRect());

    // Tab 5 "Young Poisson".
    c.Chart2D2 = chart(youngPoisson, "Chart2D2");
    c.Chart2D3 = chart(youngPoisson, "Chart2D3");
    c.Chart2D2->setToolTip(QStringLiteral("Double click to paste into clipboard"));
    label(youngPoisson, nullptr, QStringLiteral("Max. Young"), QRect())->setObjectName(
        QStringLiteral("Text12_caption"));
    c.Text12 = textBox(youngPoisson, "Text12", QString(), QRect(),
                       QStringLiteral("Maximum x value for Young modulus"));
    label(youngPoisson, nullptr, QStringLiteral("Max. Poisson"), QRect())->setObjectName(
        QStringLiteral("Text13_caption"));
    c.Text13 = textBox(youngPoisson, "Text13", QString(), QRect(),
                       QStringLiteral("Maxixmum x value for Poisson modulus"));
    label(youngPoisson, nullptr, QStringLiteral("Symbol size"), QRect())->setObjectName(
        QStringLiteral("Text15_caption"));
    c.Text15 = textBox(youngPoisson, "Text15", QStringLiteral("5"), QRect(),
                       QStringLiteral("Enter hre the symbol size"));
    c.Command9 = button(youngPoisson, "Command9", QStringLiteral("Print"), QRect());
    c.Command10 = button(youngPoisson, "Command10", QStringLiteral("Save as WMF"), QRect());
    c.Command32 = button(youngPoisson, "Command32", QStringLiteral("Re-display"), QRect());

    // Tab 6 "Shear Bulk".
    c.Chart2D5 = chart(shearBulk, "Chart2D5");
    c.Chart2D6 = chart(shearBulk, "Chart2D6");
    label(shearBulk, nullptr, QStringLiteral("Max. Shear"), QRect())->setObjectName(
        QStringLiteral("Text11_caption"));
    c.Text11 = textBox(shearBulk, "Text11", QString(), QRect(), QStringLiteral("Maximum X value"));
    label(shearBulk, nullptr, QStringLiteral("Max. Bulk"), QRect())->setObjectName(
        QStringLiteral("Text14_caption"));
    c.Text14 = textBox(shearBulk, "Text14", QString(), QRect());
    label(shearBulk, nullptr, QStringLiteral("Symbol size"), QRect())->setObjectName(
        QStringLiteral("Text16_caption"));
    c.Text16 = textBox(shearBulk, "Text16", QStringLiteral("5"), QRect(),
                       QStringLiteral("Enter hre the symbol size"));
    c.Command29 = button(shearBulk, "Command29", QStringLiteral("Re-Display"), QRect());
    c.Command30 = button(shearBulk, "Command30", QStringLiteral("Print"), QRect());
    c.Command31 = button(shearBulk, "Command31", QStringLiteral("Save as WMF"), QRect());
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    controls_.menuBar = bar;

    // The leading space is part of the caption.
    QMenu* file = bar->addMenu(QStringLiteral(" File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QMenu* tosu = submenu(file, "tosu", QStringLiteral("Seismic data conversion to SU"));
    item(tosu, "SEG2_2_SU", QStringLiteral("SEG2"));
    item(tosu, "hexmor", QStringLiteral("SAF"));
    item(tosu, "divers", QStringLiteral("Other format"));
    item(tosu, "exit", QStringLiteral("Exit"));
    file->addSeparator()->setObjectName(QStringLiteral("sep"));
    // Five recent-project entries are named file1 to file5, with placeholder captions f1 to f5.
    // Elsewhere the caption of an entry is read as the project path.
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "file" + QByteArray::number(i + 1);
        QAction* a = item(file, name.constData(), QStringLiteral("f%1").arg(i + 1));
        controls_.file[i] = a;
        // An empty entry of the recent list has an empty caption and no row.
        connect(a, &QAction::changed, this, [a] {
            const bool show = !a->text().isEmpty();
            if (a->isVisible() != show)
                a->setVisible(show);
        });
        // i is captured by value, so each entry passes its own 1-based number (1 to 5) to
        // Open_Recent.
        connect(a, &QAction::triggered, this, [this, i] { Open_Recent(i + 1); });
    }
    connect(item(file, "fin", QStringLiteral("End")), &QAction::triggered, this, &MainWindow::fin_Click);

    QMenu* utility = bar->addMenu(QStringLiteral("Utility"));
    utility->setObjectName(QStringLiteral("mnuUtility"));
    // Only some entries are connected here. The others are only created and named.
    connect(item(utility, "EditTLX", QStringLiteral("Edit TLX file")), &QAction::triggered, this,
            &MainWindow::EditTLX_Click);
    item(utility, "Ddit_Grid", QStringLiteral("Edit Grid"));
    item(utility, "DU_Dis", QStringLiteral("SU Display"));
    item(utility, "Inverse_SU", QStringLiteral("Inverse SU file"));
    item(utility, "filt", QStringLiteral("Data filtering"));
    item(utility, "resamp", QStringLiteral("Resample records"));
    item(utility, "Extracted", QStringLiteral("Extract few traces from SU record"));
    item(utility, "Extracte", QStringLiteral("Extract trace"));
    item(utility, "add", QStringLiteral("Add file"));
    item(utility, "RemFBP", QStringLiteral("Remove FBP from SU"));
    QMenu* flrd = submenu(utility, "Flrd", QStringLiteral("Display field record"));
    item(flrd, "SEG2", QStringLiteral("SEG-2"));
    item(flrd, "SEGY", QStringLiteral("SEG-Y"));
    item(flrd, "su", QStringLiteral("Seismic Unix"));
    item(utility, "nt2d", QStringLiteral("Number of trace to display"));
    item(utility, "LV", QStringLiteral("Linear velocity"));

    QMenu* config = bar->addMenu(QStringLiteral("Configuration"));
    config->setObjectName(QStringLiteral("mnuConfiguration"));
    // The units pair and the other ticked pairs are not put in a QActionGroup, so ticking one
    // entry does not untick its partner by itself.
    QMenu* units = submenu(config, "U1", QStringLiteral("Units"));
    ticked(item(units, "ms", QStringLiteral("m/s")), true);
    ticked(item(units, "fs", QStringLiteral("f/s")), false);
    QMenu* vpm = submenu(config, "vpm", QStringLiteral("Velocity plot model"));
    ticked(item(vpm, "LPlot", QStringLiteral("Line plot")), false);
    ticked(item(vpm, "SPlot", QStringLiteral("Surface plot")), true);
    item(config, "V_max", QStringLiteral("Maximum plot velocity"));
    item(config, "mpd", QStringLiteral("Minimum plot depth"));
    item(config, "Plot_max", QStringLiteral("Maximum plot depth"));
    item(config, "time_line", QStringLiteral("Time line spacing"));
    QMenu* bk = submenu(config, "Bk", QStringLiteral("Background color"));
    ticked(item(bk, "bk_white", QStringLiteral("White")), false);
    ticked(item(bk, "Bk_Grey", QStringLiteral("Grey")), true);

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(item(help, "informat", QStringLiteral("information")), &QAction::triggered, this,
            &MainWindow::informat_Click);
    connect(item(help, "manualx", QStringLiteral("Manual")), &QAction::triggered, this,
            &MainWindow::manualx_Click);
    connect(item(help, "HTZ", QStringLiteral("How to zoom")), &QAction::triggered, this,
            &MainWindow::HTZ_Click);
    connect(item(help, "pw_process", QStringLiteral("How to proceed")), &QAction::triggered, this,
            &MainWindow::pw_process_Click);
    // "Check for Update" starts ticked.
    ticked(item(help, "cfu", QStringLiteral("Check for Update")), true);
    item(help, "AbSu", QStringLiteral("About SU"));
    connect(item(help, "HT", QStringLiteral("How to record data (shear waves in boreholes)")),
            &QAction::triggered, this, &MainWindow::HT_Click);
    item(help, "file", QStringLiteral("History"));
}

// Fills Toolbar1, which must already exist. It is cleared first, so a second call rebuilds it
// instead of adding a second set of actions.
void MainWindow::buildToolbar()
{
    struct Key { const char* key; const char* tip; };
    const Key keys[] = {
        {"open", "Open File"},
        {"save", "Save all data "},
        {"tosu", "Seismograph File conversion"},
        {"loupe1", "Zoom in"},
        {"EcranSu", "Display a SU file"},
        {"loupe2", "Zoom out"},
        {"DrawLine", "Draw a velocity Line"},
        {"filtre", "Filter SU file"},
        {"edit", "File editor"},
        {"header", "Edit SU header"},
        {"dromo", "Display travel time"},
        {"rezize", "Resize SU files"},
        {"herz", "Display frequency spectrum"},
        {"inverse", "Click on screen to inverse trace polarity"},
        {"print", "Print a SU field record"},
        {"help", "Launch help file"},
        {"stop", nullptr},
    };
    // Toolbar1 is dereferenced without a check.
    QToolBar* bar = controls_.Toolbar1;
    bar->clear();
    bar->addSeparator();
    for (const Key& k : keys) {
        const QString key = QString::fromLatin1(k.key);
        // Only the final "stop" entry has no fixed tip. Its tip is "Exit " followed by the program
        // title, read at the time this runs.
        const QString tip = k.tip ? QString::fromLatin1(k.tip)
                                  : QStringLiteral("Exit ") + state_.Program_Title;
        QAction* a = bar->addAction(Toolbar_Icon(key), tip);
        a->setObjectName(QStringLiteral("Toolbar1_") + key);
        // The key is stored as the action's data and in its object name, so a handler can tell the
        // actions apart without comparing captions.
        a->setData(key);
        a->setToolTip(tip);
        a->setStatusTip(tip);
    }
    bar->addSeparator();
    // An empty widget 1500 twips wide reserves room at the end of the toolbar.
    auto* gap = new QWidget(bar);
    gap->setObjectName(QStringLiteral("combo1"));
    gap->setFixedWidth(px(1500));
    bar->addWidget(gap);
}

// The frame size is the difference between the outer and inner geometry. For example, with a 16 ×
// 39 pixel frame, the least widget size is px(10500) - 16 by px(8000) - 39.
void MainWindow::enforceMinimumSize()
{
    // The minimum outer size is 10500 x 8000 twips; the frame (if the window
    // system draws one) is outside the widget's own size.
    const QSize frame = frameGeometry().size() - size();
    setMinimumSize(px(10500) - frame.width(), px(8000) - frame.height());
}

// Lays everything out from the window's outer size in twips, step by step. Later steps read sizes
// set by earlier ones, so the order matters.
void MainWindow::Form_Resize()
{
    Controls& c = controls_;
    // Before buildTabs has run there is nothing to lay out.
    if (!c.SSTab1)
        return;
    // Counts how deeply calls to this function are nested. It is lowered again at the end, and
    // there is no return in between.
    ++resizeDepth_;
    const QSize outer = frameGeometry().size();
    // W and H include the window frame, matching the outer minimum of 10500 × 8000 twips.
    const double W = twips(outer.width());
    const double H = twips(outer.height());

    // 1. The tab control.
    if (positive(W - 600, H - 1400))
        c.SSTab1->resize(px(W - 600), px(H - 1400));
    const double TW = twips(c.SSTab1->width());
    const double TH = twips(c.SSTab1->height());

    // All three helpers ignore null widgets and non-positive sizes, so a very small window never
    // collapses a control.
    auto setSize = [](QWidget* w, double width, double height) {
        if (w && positive(width, height))
            w->resize(px(width), px(height));
    };
    auto setHeight = [](QWidget* w, int pixels) {
        if (w && pixels > 0)
            w->resize(w->width(), pixels);
    };
    auto setWidth = [](QWidget* w, int pixels) {
        if (w && pixels > 0)
            w->resize(pixels, w->height());
    };

    // 2-4. Welcome picture, the label under it, the processing messages.
    setSize(c.Accueil, TW - 3800, TH - 1300);
    if (c.Label1 && c.Accueil)
        c.Label1->move(c.Label1->x(), c.Accueil->y() + c.Accueil->height() - px(400));
    if (c.Text5 && TW - 8900 > 0)
        c.Text5->resize(px(TW - 8900), c.Text5->height());

    // 5-6. The record screens with their scroll bars, and the option frames
    // below them.
    auto wave = [&](QWidget* screen, QWidget* h, QWidget* frame) {
        setSize(screen, TW - 1600, TH - 2200);
        if (h) {
            setWidth(h, screen->width());
            h->move(screen->x(), screen->y() + screen->height());
        }
        if (frame) {
            // The option frame fills the page below the scroll bar.
            frame->move(frame->x(), h->y() + h->height() + px(30));
            // The page height is the tab height less the tab bar's preferred height and 4 pixels
            // for the border. The frame fills the page from its top down to 4 pixels above the
            // page's bottom edge, but is never shorter than kOptionsHeight.
            const int pageHeight = c.SSTab1->height() - c.SSTab1->tabBar()->sizeHint().height() - 4;
            const int height = qMax(px(kOptionsHeight), pageHeight - frame->y() - 4);
            if (TW - 360 > 0)
                frame->resize(px(TW - 360), height);
        }
    };
    wave(c.EcranP, c.HScroll1, c.Frame4);
    wave(c.EcranS, c.HScroll2, c.Frame5);

    // The shot table shows its four columns (row number, record and trace,
    // depth, type) without scrolling; the field screen's scroll bar and the
    // screen follow it.
    if (c.grid && c.VScroll3 && c.ecran1) {
        // Each column at its design width, or wider when its texts need it
        // (a long record/trace label).
        auto column = [&](int col, double design) {
            // A column not yet created counts as 0, so its design width is used.
            return std::max(px(design), col < c.grid->columnCount() ? c.grid->columnWidth(col) : 0);
        };
        const int gridWidth = 2 * c.grid->frameWidth() + c.grid->horizontalHeader()->defaultSectionSize()
                              + column(1, 1000) + column(2, 1500) + column(3, 1500)
                              + c.grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, c.grid);
        setWidth(c.grid, gridWidth);
        // The scroll bar goes 30 twips right of the grid and the screen 15 twips right of the bar.
        // This keeps the screen beside a grid that has grown.
        c.VScroll3->move(c.grid->x() + gridWidth + px(30), c.VScroll3->y());
        c.ecran1->move(c.VScroll3->x() + c.VScroll3->width() + px(15), c.ecran1->y());
    }

    // 7-8. The field-record screen, redrawn; never wider than the room left
    // on its tab.
    setSize(c.ecran1, TW - 9000, TH - 2000);
    if (c.ecran1 && c.ecran1->parentWidget()) {
        const int room = c.SSTab1->width() - 2 * kPageFrame - c.ecran1->x() - px(60);
        if (room > 0 && c.ecran1->width() > room)
            c.ecran1->resize(room, c.ecran1->height());
    }
    // The field record is drawn again at the new size.
    Display_Origine(state_.Raw_SU_File);

    // 9. Vertical scroll bars as high as their screens.
    setHeight(c.VScroll3, c.ecran1->height());
    setHeight(c.VScroll1, c.EcranP->height());
    setHeight(c.VScroll2, c.EcranS->height());

    // 10-11. The two grids.
    setHeight(c.grid, px(TH - 1500));
    setHeight(c.grid2, px(TH - 1500));
    setWidth(c.grid2, px(TW > 15000 ? 14640 : TW - 1500));

    // 12. Time scales beside their screens.
    auto scale = [](QWidget* s, QWidget* screen) {
        s->setGeometry(screen->x() + screen->width() + px(10), screen->y(), s->width(),
                       screen->height());
    };
    scale(c.Echelle_P, c.EcranP);
    scale(c.Echelle_S, c.EcranS);

    // 13. Minimum size; the change lays the window out again.
    if (!isMinimized() && (H < 8000 || W < 10500)) {
        const QSize frame = outer - size();
        const int w = W < 10500 ? px(10500) - frame.width() : width();
        const int h = H < 8000 ? px(8000) - frame.height() : height();
        resize(w, h);
    }

    // 14. The charts, in pairs, and the option rows below them.
    const double half = (TW - 1000) / 2;
    auto pair = [&](QWidget* first, QWidget* second) {
        if (!positive(half, TH - 1500))
            return;
        first->setGeometry(px(500), px(kChartTop), px(half), px(TH - 1500));
        second->setGeometry(px(half + 500), px(kChartTop), px(half), px(TH - 1500));
    };
    pair(c.Chart2D1, c.Chart2D4);
    pair(c.Chart2D2, c.Chart2D3);
    pair(c.Chart2D5, c.Chart2D6);
    {
        // With TH = 7600, row A is at 60 + 6100 + 60 = 6220 and row B at 6220 + 330 + 90 = 6640
        // twips.
        const double rowA = kChartTop + TH - 1500 + 60;
        const double rowB = rowA + kRowHeight + 90;
        auto at = [](QWidget* w, double left, double top, double width, double height = kRowHeight) {
            if (w)
                w->setGeometry(twipsRect(left, top, width, height));
        };
        // This finds the unnamed-slot captions by the object names given in buildChartTabs. It
        // returns null if none is found, and at() then skips it.
        auto caption = [](QWidget* tab, const char* name) {
            return tab->findChild<QWidget*>(QString::fromLatin1(name));
        };
        // Chart2D1 is dereferenced to reach its page, so the time-depth controls must exist.
        QWidget* td = c.Chart2D1->parentWidget();
        at(c.Label8, 500, rowA + 30, 900);
        at(c.Text10, 1450, rowA, 2700);
        at(c.Combo3, 4250, rowA, 1000);
        at(caption(td, "Text1_caption"), 5400, rowA + 30, 1150);
        at(c.Text1, 6600, rowA, 500);
        // Frame3 starts 60 twips above row A and is 450 twips high, to hold Label6 and Label7.
        at(c.Frame3, 7250, rowA - 60, 2450, 450);
        at(c.Command7, 500, rowB, 1200);
        at(c.Command8, 1800, rowB, 1600);
        at(c.Command39, 3500, rowB, 3300);

        QWidget* yp = c.Chart2D2->parentWidget();
        at(caption(yp, "Text12_caption"), 500, rowA + 30, 1100);
        at(c.Text12, 1650, rowA, 1000);
        at(caption(yp, "Text13_caption"), 2800, rowA + 30, 1200);
        at(c.Text13, 4050, rowA, 1000);
        at(caption(yp, "Text15_caption"), 5200, rowA + 30, 1150);
        at(c.Text15, 6400, rowA, 500);
        at(c.Command9, 500, rowB, 1200);
        at(c.Command10, 1800, rowB, 1600);
        at(c.Command32, 3500, rowB, 1600);

        QWidget* sb = c.Chart2D5->parentWidget();
        at(caption(sb, "Text11_caption"), 500, rowA + 30, 1100);
        at(c.Text11, 1650, rowA, 1000);
        at(caption(sb, "Text14_caption"), 2800, rowA + 30, 1200);
        at(c.Text14, 4050, rowA, 1000);
        at(caption(sb, "Text16_caption"), 5200, rowA + 30, 1150);
        at(c.Text16, 6400, rowA, 500);
        at(c.Command29, 500, rowB, 1600);
        at(c.Command30, 2200, rowB, 1200);
        at(c.Command31, 3500, rowB, 1600);
    }

    // 15. The P and S screens, redrawn.
    Display_P(state_.P_SU_File);
    Display_S(state_.S_SU_File);
    --resizeDepth_;
}

} // namespace tlx
