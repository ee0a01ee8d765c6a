/*
 * Builds and runs the non-modal dialog where the drawing parameters of a seismic section are set,
 * and copies them between its widgets, the shared Print_State and the PageDocument. The
 * constructor lays out the widgets, adds the menus, wires the change handlers and key filters,
 * then fills the boxes from the state and the page. Box edits feed the state as they happen:
 * margins go to the page, and the first label is re-read from the SU file. DoDocument hands a
 * snapshot of the boxes to a SectionDrawing and writes back only what the drawing changed.
 * applySettings and settingsToSave move the same values to and from key/value pairs.
 */
#include "pressel3/window/Parameters.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/ShowOrRaise.h"
#include "pressel3/logic/Helpers.h"
#include "pressel3/logic/SuHeader.h"
#include "pressel3/page/PageDocument.h"
#include "pressel3/section/SectionDrawing.h"
#include "pressel3/window/Color_Choix.h"
#include "pressel3/window/TextEditor.h"
#include "pressel3/window/WindowKit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace p3 {

namespace {

// Keys allowed by eventFilter in the numeric boxes: digits only, or digits and a point for Text12,
// which takes a real factor.
const QString kDigits = QStringLiteral("0123456789");
const QString kRealDigits = QStringLiteral(".0123456789");

// The picture of the window: a small section with a red plot-width line.
QPixmap sectionSketch(const QSize& size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The frame is inset 20 px at the left, right and bottom and 24 px at the top, which leaves
    // room above it for the red line at y = 12.
    const QRectF frame(20, 24, size.width() - 40, size.height() - 44);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(frame);
    const int traces = 14;
    for (int t = 0; t < traces; ++t) {
        // Each of the 14 traces is centred in its own slice of the frame. With a frame 280 px
        // wide, trace 0 sits at left + 10 and trace 13 at left + 270.
        const double x0 = frame.left() + (t + 0.5) * frame.width() / traces;
        QPolygonF wiggle;
        QPolygonF lobe;
        for (int j = 0; j <= 60; ++j) {
            const double y = frame.top() + j * frame.height() / 60;
            // Gives 61 samples down the frame, with a sine that swings up to 6 px and fades with
            // depth through exp(-j/40).
            const double a = 6 * std::sin(j * 0.45 + t * 0.5) * std::exp(-j / 40.0);
            wiggle << QPointF(x0 + a, y);
        }
        p.setBrush(Qt::black);
        // Consecutive samples right of the trace axis form one lobe, which is filled black to give
        // the wiggle-plus-area look. A sample on or left of the axis closes the lobe.
        for (int j = 0; j <= 60; ++j) {
            const QPointF q = wiggle[j];
            if (q.x() > x0) {
                lobe << q;
            } else if (!lobe.isEmpty()) {
                // Closes the lobe back onto the axis at its first and last depth, so the filled
                // polygon stands on the trace line.
                lobe.prepend(QPointF(x0, lobe.first().y()));
                lobe << QPointF(x0, lobe.last().y());
                p.drawPolygon(lobe);
                lobe.clear();
            }
        }
        // The outline is drawn after the fills, with no brush, so the wiggle line stays visible
        // over the black lobes.
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(wiggle);
    }
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(QPointF(frame.left(), 12), QPointF(frame.right(), 12));
    return pm;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = named<QLabel>(parent, name);
    l->setText(caption);
    return l;
}

// A widthPx of 0 leaves the width to the layout, and an empty tip sets no tooltip.
QLineEdit* makeBox(QWidget* parent, const char* name, const QString& text, int widthPx = 0,
                   const QString& tip = QString())
{
    auto* b = named<QLineEdit>(parent, name);
    b->setText(text);
    if (widthPx > 0)
        b->setFixedWidth(widthPx);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

TriCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption, bool ticked,
                       const QString& tip = QString())
{
    auto* c = named<TriCheckBox>(parent, name);
    c->setText(caption);
    // TriCheckBox keeps an integer value, and here only 1 (ticked) or 0 is set.
    c->setValue(ticked ? 1 : 0);
    if (!tip.isEmpty())
        c->setToolTip(tip);
    return c;
}

} // namespace

Parameters::Parameters(Print_State& state, PageDocument& page, suite::Prompts& prompts, QWidget* owner)
    : QDialog(owner), st_(state), page_(page), prompts_(prompts),
      textEditor_(std::make_unique<TextEditor>(prompts, this))
{
    // The object names given here and in build are what checkBox and findChild look the controls
    // up by, so renaming one breaks settings keyed to it.
    setObjectName(QStringLiteral("Parameters"));
    setWindowTitle(QStringLiteral("PRESSEL 3.3  Drawing parameters"));
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // build must come first: it makes the top layout that buildMenus needs for
    // layout()->setMenuBar. Form_Load runs after connectRules, so the boxes it writes already fire
    // their change handlers.
    build();
    buildMenus();
    setMinimumSize(px(6900), px(8300));
    resize(px(8805), px(8850));
    connectRules();
    Form_Load();
}

Parameters::~Parameters() = default;

void Parameters::build()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 6, 8, 8);
    top->setSpacing(6);

    // File and velocity model.
    auto* row1 = new QHBoxLayout;
    Command2 = named<QPushButton>(this, "Command2");
    Command2->setText(QStringLiteral("Load an SU file"));
    Text16 = makeBox(this, "Text16", QStringLiteral(" "));
    Text16->setReadOnly(true);
    Text16->setAlignment(Qt::AlignRight);
    row1->addWidget(Command2);
    row1->addWidget(Text16, 1);
    top->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    Label13 = makeLabel(this, "Label13", QStringLiteral("Plot title"));
    Text1 = makeBox(this, "Text1", QStringLiteral(" *.SU"));
    Text1->setAlignment(Qt::AlignRight);
    Command4 = named<QPushButton>(this, "Command4");
    Command4->setText(QStringLiteral("Velocity model"));
    Text21 = makeBox(this, "Text21", QString());
    Text21->setAlignment(Qt::AlignRight);
    row2->addWidget(Label13);
    row2->addWidget(Text1, 1);
    row2->addSpacing(8);
    row2->addWidget(Command4);
    row2->addWidget(Text21, 1);
    top->addLayout(row2);

    auto* row3 = new QHBoxLayout;
    Label1 = makeLabel(this, "Label1", QStringLiteral("Display type"));
    combo1 = named<QComboBox>(this, "combo1");
    // An editable combo with a read-only line edit can show a text that is not one of its entries,
    // such as this starting caption, while the user still cannot type into it.
    combo1->setEditable(true);
    combo1->lineEdit()->setReadOnly(true);
    combo1->setEditText(QStringLiteral("Wiggle  + area"));
    combo1->setMinimumWidth(180);
    Label2 = makeLabel(this, "Label2", QStringLiteral("From trace"));
    Text2 = makeBox(this, "Text2", QStringLiteral("1"), 60, QStringLiteral("From trace number"));
    Label3 = makeLabel(this, "Label3", QStringLiteral("to"));
    Text3 = makeBox(this, "Text3", QStringLiteral("24"), 60, QStringLiteral("Last trace number to print"));
    row3->addWidget(Label1);
    row3->addWidget(combo1);
    row3->addStretch(1);
    row3->addWidget(Label2);
    row3->addWidget(Text2);
    row3->addWidget(Label3);
    row3->addWidget(Text3);
    top->addLayout(row3);

    // Drawing options and distances.
    auto* row4 = new QHBoxLayout;
    Frame1 = named<QGroupBox>(this, "Frame1");
    Frame1->setTitle(QStringLiteral("Drawing options"));
    auto* g1 = new QGridLayout(Frame1);
    g1->setVerticalSpacing(2);
    Egal = makeCheck(Frame1, "Egal", QStringLiteral("Trace egalization"), true);
    prn = makeCheck(Frame1, "prn", QStringLiteral("Print history"), false,
                    QStringLiteral("Click here to export only seismic profile, not the whole page"));
    Inverse_trace = makeCheck(Frame1, "Inverse_trace", QStringLiteral("Inverse traces"), false,
                              QStringLiteral("Reverse trace number"));
    CDP = makeCheck(Frame1, "CDP", QStringLiteral("CDP numbering"), true,
                    QStringLiteral("print CDP number if checked, else traces number"));
    fold = makeCheck(Frame1, "fold", QStringLiteral("Fold drawing"), false,
                     QStringLiteral("Fold  is drawn below the section"));
    velocity = makeCheck(Frame1, "velocity", QStringLiteral("Velocity model"), false);
    topo = makeCheck(Frame1, "topo", QStringLiteral("Topo drawing"), false,
                     QStringLiteral("Topo will be drawn on the section according TSTAT values"));
    Station = makeCheck(Frame1, "Station", QStringLiteral("Station number"), false,
                        QStringLiteral("Print station number on plot if checked"));
    Dead = makeCheck(Frame1, "Dead", QStringLiteral("Display Dead traces"), true);
    Alti = makeCheck(Frame1, "Alti", QStringLiteral("Elevation diagram"), false,
                     QStringLiteral("If checked, print an elevation diagram on the plot"));
    time = makeCheck(Frame1, "time", QStringLiteral("Time section (else depth section )"), true);
    Statik = makeCheck(Frame1, "Statik", QStringLiteral("Static pannel"), false,
                       QStringLiteral("Print a static diagram on plot if checked"));
    // The eleven boxes fill two columns, row i/2 and column i%2, which takes rows 0 to 5. Statik
    // lands alone in row 5, column 0, leaving row 6 for the long time caption.
    TriCheckBox* order[11] = {Egal, prn, Inverse_trace, CDP, fold, velocity,
                              topo, Station, Dead, Alti, Statik};
    for (int i = 0; i < 11; ++i)
        g1->addWidget(order[i], i / 2, i % 2);
    g1->addWidget(time, 6, 0, 1, 2);   // the long caption across both columns
    Text10 = makeBox(Frame1, "Text10", QStringLiteral("10"), 60);
    Label11 = makeLabel(Frame1, "Label11", QStringLiteral("Label spacing (CDP or traces)"));
    Text12 = makeBox(Frame1, "Text12", QStringLiteral("1"), 60);
    Label12 = makeLabel(Frame1, "Label12", QStringLiteral("Trace size factor"));
    Text15 = makeBox(Frame1, "Text15", QStringLiteral("0"), 60,
                     QStringLiteral("Enter here a maximum fold value, 0=fold header values"));
    Label14 = makeLabel(Frame1, "Label14", QStringLiteral("Fold maximum"));
    QLineEdit* fboxes[3] = {Text10, Text12, Text15};
    QLabel* flabels[3] = {Label11, Label12, Label14};
    // Each number box sits before its caption in rows 7 to 9, under the check boxes and across
    // both columns.
    for (int i = 0; i < 3; ++i) {
        auto* h = new QHBoxLayout;
        h->addWidget(fboxes[i]);
        h->addWidget(flabels[i], 1);
        g1->addLayout(h, 7 + i, 0, 1, 2);
    }
    row4->addWidget(Frame1, 3);

    Frame2 = named<QGroupBox>(this, "Frame2");
    Frame2->setTitle(QStringLiteral("Distance to page upper margin (mm)"));
    auto* g2 = new QGridLayout(Frame2);
    g2->setVerticalSpacing(4);
    const QString tipUpper = QStringLiteral("Type here the distance of upper corner to upper page margin");
    const QString tipPlot = QStringLiteral("Type here the distance of upper plot corner to upper page margin");
    Text18 = makeBox(Frame2, "Text18", QStringLiteral(" "), 60, tipUpper);
    Label15 = makeLabel(Frame2, "Label15", QStringLiteral("Fold graph"));
    Text19 = makeBox(Frame2, "Text19", QStringLiteral(" "), 60, tipPlot);
    Label16 = makeLabel(Frame2, "Label16", QStringLiteral("Elevation graph"));
    Text20 = makeBox(Frame2, "Text20", QStringLiteral(" "), 60, tipUpper);
    Label17 = makeLabel(Frame2, "Label17", QStringLiteral("Statics graph"));
    Text9 = makeBox(Frame2, "Text9", QStringLiteral("20"), 60, tipPlot);
    Label10 = makeLabel(Frame2, "Label10", QStringLiteral("Seismic section"));
    Text23 = makeBox(Frame2, "Text23", QStringLiteral(" "), 60);
    Label21 = makeLabel(Frame2, "Label21", QStringLiteral("History"));
    QLineEdit* dboxes[5] = {Text18, Text19, Text20, Text9, Text23};
    QLabel* dlabels[5] = {Label15, Label16, Label17, Label10, Label21};
    // Box in column 0 and caption in column 1. Row 5 gets the stretch so the five rows stay packed
    // at the top.
    for (int i = 0; i < 5; ++i) {
        g2->addWidget(dboxes[i], i, 0);
        g2->addWidget(dlabels[i], i, 1);
    }
    g2->setRowStretch(5, 1);
    g2->setColumnStretch(1, 1);
    row4->addWidget(Frame2, 2);
    top->addLayout(row4);

    // Plot parameters.
    Frame3 = named<QGroupBox>(this, "Frame3");
    Frame3->setTitle(QStringLiteral("Plot parameters"));
    auto* h3 = new QHBoxLayout(Frame3);
    auto* left = new QVBoxLayout;
    auto* ends = new QHBoxLayout;
    Text13 = makeBox(Frame3, "Text13", QStringLiteral("Est"), 90);
    Text14 = makeBox(Frame3, "Text14", QStringLiteral("West"), 90);
    ends->addWidget(Text13);
    ends->addStretch(1);
    ends->addWidget(Text14);
    left->addLayout(ends);
    Image1 = named<QLabel>(Frame3, "Image1");
    Image1->setPixmap(sectionSketch(QSize(px(4695), px(2895) - 40)));
    Image1->setScaledContents(true);
    Image1->setMinimumSize(160, 90);
    Image1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    left->addWidget(Image1, 1);
    h3->addLayout(left, 3);
    auto* g3 = new QGridLayout;
    g3->setVerticalSpacing(3);
    Text4 = makeBox(Frame3, "Text4", QStringLiteral("100"), 70);
    Label4 = makeLabel(Frame3, "Label4", QStringLiteral("Plot width (mm)"));
    Text22 = makeBox(Frame3, "Text22", QStringLiteral("10"), 70);
    Label20 = makeLabel(Frame3, "Label20", QStringLiteral("1st label"));
    Text17 = makeBox(Frame3, "Text17", QStringLiteral("0"), 70);
    Label19 = makeLabel(Frame3, "Label19", QStringLiteral("Datum"));
    Text8 = makeBox(Frame3, "Text8", QStringLiteral("5"), 70);
    Label9 = makeLabel(Frame3, "Label9", QStringLiteral("Left margin (mm)"));
    Text5 = makeBox(Frame3, "Text5", QStringLiteral("100"), 70);
    Label8 = makeLabel(Frame3, "Label8", QStringLiteral("Profile height (mm)"));
    Text7 = makeBox(Frame3, "Text7", QStringLiteral("0"), 70);
    Label7 = makeLabel(Frame3, "Label7", QStringLiteral("Time line spacing (ms) "));
    Text6 = makeBox(Frame3, "Text6", QStringLiteral("1024"), 70);
    Label6 = makeLabel(Frame3, "Label6", QStringLiteral("Total time to draw (ms)"));
    QLabel* plabels[7] = {Label4, Label20, Label19, Label9, Label8, Label7, Label6};
    QLineEdit* pboxes[7] = {Text4, Text22, Text17, Text8, Text5, Text7, Text6};
    for (int i = 0; i < 7; ++i) {
        g3->addWidget(plabels[i], i, 0);
        g3->addWidget(pboxes[i], i, 1);
    }
    h3->addLayout(g3, 2);
    top->addWidget(Frame3, 1);

    // Bottom row.
    auto* row6 = new QHBoxLayout;
    Label5 = makeLabel(this, "Label5", QStringLiteral("Paper size"));
    Text11 = makeBox(this, "Text11", QStringLiteral(" "), 110);
    Text11->setReadOnly(true);
    Label18 = makeLabel(this, "Label18", QStringLiteral("English"));
    Label18->setToolTip(QStringLiteral("Language can be selected  in RASK Configuration menu"));
    ProgressBar1 = named<QProgressBar>(this, "ProgressBar1");
    // Hidden until DoDocument's progressRange callback shows it for a drawing.
    ProgressBar1->setVisible(false);
    Command3 = named<QPushButton>(this, "Command3");
    Command3->setText(QStringLiteral("Cancel / Exit"));
    Command3->setAutoDefault(false);
    Command1 = named<QPushButton>(this, "Command1");
    Command1->setText(QStringLiteral("OK  Display"));
    QFont bold = Command1->font();
    bold.setBold(true);
    Command1->setFont(bold);
    // Enter runs Command1. The other buttons have auto-default switched off so that Enter never
    // goes to them when they hold the focus.
    Command1->setDefault(true);
    Command2->setAutoDefault(false);
    Command4->setAutoDefault(false);
    row6->addWidget(Label5);
    row6->addWidget(Text11);
    row6->addSpacing(10);
    row6->addWidget(Label18);
    row6->addWidget(ProgressBar1, 1);
    row6->addStretch(0);
    row6->addWidget(Command3);
    row6->addWidget(Command1);
    top->addLayout(row6);

    RichTextBox1 = named<QPlainTextEdit>(this, "RichTextBox1");
    RichTextBox1->setVisible(false);
}

void Parameters::buildMenus()
{
    menuBar = named<QMenuBar>(this, "menuBar");
    layout()->setMenuBar(menuBar);
    QMenu* file = menuBar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    // The File entries and END are only created here; no handler is connected to them in this
    // code.
    for (const char* n : {"File1", "file2", "file3"}) {
        QAction* a = file->addAction(QString::fromLatin1(n));
        a->setObjectName(QString::fromLatin1(n));
    }
    file->addSeparator();
    file->addAction(QStringLiteral("END"))->setObjectName(QStringLiteral("END"));

    editorItem = menuBar->addAction(QStringLiteral("Editor"));
    editorItem->setObjectName(QStringLiteral("Editor"));
    connect(editorItem, &QAction::triggered, this, [this] { Editor_Click(); });

    QMenu* options = menuBar->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    options->setToolTipsVisible(true);
    // Adds an Options entry, connects its trigger to the given slot and returns the action so that
    // ampItem can be kept.
    auto item = [&](const char* name, const QString& caption, auto&& slot) {
        QAction* a = options->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item("topo_color", QStringLiteral("Topo line color"), [this] { colorMenu(0); });
    item("static_color", QStringLiteral("Static line color"), [this] { colorMenu(1); });
    item("line_width", QStringLiteral("Fold, static, elevation line width"), [this] { widthMenu(false); });
    item("topo_width", QStringLiteral("Topo line width"), [this] { widthMenu(true); });
    item("fold_color", QStringLiteral("Fold line color"), [this] { colorMenu(2); });
    item("fold_fill", QStringLiteral("Fold fill color"), [this] { colorMenu(3); });
    ampItem = item("amp", QStringLiteral("Color amplitude selection"), [this] {
        // The colour editor is handed to suite::showOrRaise, with a factory that makes a
        // Color_Choix parented to this dialog.
        suite::showOrRaise(colorEditor_, [this] { return new Color_Choix(st_, prompts_, this); });
    });
}

void Parameters::connectRules()
{
    // These boxes are rewritten in their rounded form on each change, through roundBox.
    for (QLineEdit* box : {Text4, Text5, Text6, Text7, Text10})
        connect(box, &QLineEdit::textChanged, this, [this, box] { roundBox(box); });
    connect(Text8, &QLineEdit::textChanged, this, [this] { Text8_Change(); });
    connect(Text9, &QLineEdit::textChanged, this, [this] { Text9_Change(); });
    // The orientation texts reach the state on every keystroke. settingsToSave copies them once
    // more before saving.
    connect(Text13, &QLineEdit::textChanged, this, [this](const QString& t) { st_.Orient_Left = t; });
    connect(Text14, &QLineEdit::textChanged, this, [this](const QString& t) { st_.Orient_Right = t; });
    connect(Text22, &QLineEdit::textChanged, this, [this](const QString& t) {
        // A text that gives no int32 leaves First_Label as it was.
        if (const auto v = suite::roundToInt32(suite::readNumber(t)))
            st_.First_Label = *v;
    });
    // Changing the trace range or the CDP/inverse choice changes which trace the first label is
    // read from, so the label is read again.
    for (QLineEdit* box : {Text2, Text3})
        connect(box, &QLineEdit::textChanged, this, [this] { Read_First_Label(); });
    for (TriCheckBox* box : {CDP, Inverse_trace})
        connect(box, &QCheckBox::stateChanged, this, [this] { Read_First_Label(); });
    connect(combo1, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index -1 comes from Form_Load and applySetting clearing the selection, and it must not
        // overwrite Display_Type.
        if (i >= 0)
            combo1_Click();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Only these boxes get the key filter. The trace range, title, orientation and velocity boxes
    // get none here, and Text1 is watched only for its double click.
    for (QLineEdit* box : {Text4, Text5, Text6, Text7, Text8, Text9, Text10, Text12, Text15, Text17,
                           Text18, Text19, Text20, Text22, Text23, Text11})
        box->installEventFilter(this);
    Text1->installEventFilter(this);
}

// ---------------------------------------------------------------------------
// Load steps

void Parameters::Form_Load()
{
    // Rounds to hundredths, half to even. A margin of 12.3456 mm becomes 1234.56, then 1235, and
    // is shown as 12.35.
    auto hundredths = [](double v) { return suite::plainNumberText(suite::roundHalfEven(v * 100) / 100); };
    // Writing Text8 calls Text8_Change, which stores the value roundedNumber gives for the box
    // back as the page's left margin.
    setBox(Text8, hundredths(page_.marginLeft() / kTwipsPerMm));
    // Writing Text9 calls Text9_Change, which recomputes Section_Top from this box and the page's
    // top margin.
    setBox(Text9, hundredths(page_.marginTop() / kTwipsPerMm));
    setBox(Text13, st_.Orient_Left);
    setBox(Text14, st_.Orient_Right);
    // The graph positions are kept in twips and shown as whole millimetres.
    setBox(Text18, suite::plainNumberText(suite::roundHalfEven(st_.Fold_Top / kTwipsPerMm)));
    setBox(Text19, suite::plainNumberText(suite::roundHalfEven(st_.Elevation_Top / kTwipsPerMm)));
    setBox(Text20, suite::plainNumberText(suite::roundHalfEven(st_.Statics_Top / kTwipsPerMm)));
    setBox(Text22, QString::number(st_.First_Label));
    Text11->setText(paperSizeText(page_.paperWidth(), page_.paperHeight()));
    setBox(Text16, st_.SU_File);
    setBox(Text1, fileNamePart(st_.SU_File));
    // Optional callback. The full SU path is passed here, while Open_SU_File_Dialog passes only
    // the file name.
    if (setPreviewFileText)
        setPreviewFileText(st_.SU_File);
    // The entries are added with signals blocked, and the selection is cleared while the shown
    // text is kept. No entry is chosen and Display_Type is left as it was.
    const QSignalBlocker block(combo1);
    const QString shown = combo1->currentText();
    combo1->addItems(displayTypeEntries());
    combo1->setCurrentIndex(-1);
    combo1->setEditText(shown);
}

// ---------------------------------------------------------------------------
// Settings

void Parameters::applySettings(const QVector<Setting>& values)
{
    for (const Setting& v : values)
        applySetting(v.first, v.second);
}

void Parameters::applySetting(const QString& key, const QString& value)
{
    const double n = suite::readNumber(value);
    // Keys are matched without regard to case, so the capitalised keys written by settingsToSave
    // are read back here.
    const QString k = key.toLower();
    // r16 and r32 change the field only when the number rounds into its range. Otherwise the old
    // value stays.
    auto r16 = [n](qint16& field) {
        if (const auto v = suite::roundToInt16(n))
            field = *v;
    };
    auto r32 = [n](qint32& field) {
        if (const auto v = suite::roundToInt32(n))
            field = *v;
    };
    const QString numberText = suite::plainNumberText(n);
    // The pressel1 to pressel4 keys only fill boxes. For pressel4 the write to Text9 also updates
    // Section_Top through Text9_Change.
    if (k == QLatin1String("line1")) r16(st_.Line_Width);
    else if (k == QLatin1String("line2")) r16(st_.Topo_Line_Width);
    else if (k == QLatin1String("couleur1")) r32(st_.Topo_Color);
    else if (k == QLatin1String("couleur2")) r32(st_.Static_Color);
    else if (k == QLatin1String("couleur3")) r32(st_.Fold_Line_Color);
    else if (k == QLatin1String("couleur4")) r32(st_.Fold_Fill_Color);
    else if (k == QLatin1String("pressel1")) setBox(Text18, numberText);
    else if (k == QLatin1String("pressel2")) setBox(Text19, numberText);
    else if (k == QLatin1String("pressel3")) setBox(Text20, numberText);
    else if (k == QLatin1String("pressel4")) setBox(Text9, numberText);
    else if (k == QLatin1String("graphical_prog")) st_.Graphical_Prog = value;
    else if (k == QLatin1String("large_plot")) {
        // The saved plot width is in twips. It is stored as it is, and the box shows it divided by
        // kTwipsPerMm, in millimetres.
        r32(st_.Plot_Width);
        setBox(Text4, suite::plainNumberText(n / kTwipsPerMm));
    } else if (k == QLatin1String("enlarge")) {
        st_.Enlarge = n;
        setBox(Text12, numberText);
    } else if (k == QLatin1String("haut_plot")) {
        r32(st_.Plot_Height);
        setBox(Text5, suite::plainNumberText(n / kTwipsPerMm));
    } else if (k == QLatin1String("time_plot")) {
        st_.Time_Plot = n;
        setBox(Text6, numberText);
    } else if (k == QLatin1String("time_line")) {
        st_.Time_Line = n;
        setBox(Text7, numberText);
    } else if (k == QLatin1String("label_spacing")) {
        st_.Label_Spacing = n;
        setBox(Text10, numberText);
    } else if (k == QLatin1String("type_display")) {
        // Display_Type takes the raw value even when no combo entry matches it.
        st_.Display_Type = value;
        const int i = displayTypeIndex(value);
        if (i >= 0) {
            // combo1_Click is called directly as well, because setCurrentIndex signals nothing
            // when this entry is already selected.
            combo1->setCurrentIndex(i);
            combo1_Click();
        } else {
            // An unknown display type leaves the combo with no selection and its text as shown,
            // without calling combo1_Click.
            const QSignalBlocker block(combo1);
            const QString shown = combo1->currentText();
            combo1->setCurrentIndex(-1);
            combo1->setEditText(shown);
        }
    } else if (k == QLatin1String("first_label")) {
        r32(st_.First_Label);
        setBox(Text22, numberText);
    } else if (k == QLatin1String("orient1")) {
        st_.Orient_Left = value;
        setBox(Text13, value);
    } else if (k == QLatin1String("orient2")) {
        st_.Orient_Right = value;
        setBox(Text14, value);
    } else {
        // Any other key is looked up in the check-box table. A key found nowhere is ignored, and
        // the first match ends the search.
        for (const CheckKey& c : checkBoxKeys())
            if (k == QLatin1String(c.key)) {
                // Only the number at the start of the value is read. The box changes only when
                // that number exists, fits in an int16 and the named control is found.
                const std::optional<double> v = suite::leadingNumber(value);
                if (TriCheckBox* b = checkBox(QString::fromLatin1(c.control)); b && v)
                    if (const auto i = suite::roundToInt16(*v))
                        b->setValue(*i);
                break;
            }
    }
}

// Returns the settings in a fixed order: the named values first, then one entry per check box in
// checkBoxKeys order.
QVector<Setting> Parameters::settingsToSave()
{
    // Makes sure the state holds the orientation texts as they are now shown before they are
    // saved.
    st_.Orient_Left = Text13->text();
    st_.Orient_Right = Text14->text();
    // Box values are passed through readNumber and back to plain text, so the saved text is the
    // number as read, not the raw typed text.
    auto num = [](const QLineEdit* box) { return suite::plainNumberText(suite::readNumber(box->text())); };
    auto plain = [](double v) { return suite::plainNumberText(v); };
    QVector<Setting> out = {
        {QStringLiteral("line1"), QString::number(st_.Line_Width)},
        {QStringLiteral("line2"), QString::number(st_.Topo_Line_Width)},
        {QStringLiteral("pressel1"), num(Text18)},
        {QStringLiteral("pressel2"), num(Text19)},
        {QStringLiteral("pressel3"), num(Text20)},
        {QStringLiteral("pressel4"), num(Text9)},
        {QStringLiteral("Couleur1"), QString::number(st_.Topo_Color)},
        {QStringLiteral("Couleur2"), QString::number(st_.Static_Color)},
        {QStringLiteral("Couleur3"), QString::number(st_.Fold_Line_Color)},
        {QStringLiteral("Couleur4"), QString::number(st_.Fold_Fill_Color)},
        {QStringLiteral("Graphical_Prog"), st_.Graphical_Prog},
        {QStringLiteral("Enlarge"), plain(st_.Enlarge)},
        {QStringLiteral("Large_plot"), QString::number(st_.Plot_Width)},
        {QStringLiteral("Haut_plot"), QString::number(st_.Plot_Height)},
        {QStringLiteral("Time_plot"), plain(st_.Time_Plot)},
        {QStringLiteral("Time_Line"), plain(st_.Time_Line)},
        {QStringLiteral("Label_Spacing"), num(Text10)},
        {QStringLiteral("First_Label"), num(Text22)},
        {QStringLiteral("Type_Display"), st_.Display_Type},
        {QStringLiteral("Orient1"), st_.Orient_Left},
        {QStringLiteral("Orient2"), st_.Orient_Right},
    };
    // The control named by each table entry must exist, since the found box is used without a null
    // check.
    for (const CheckKey& c : checkBoxKeys())
        out << Setting(QString::fromLatin1(c.key),
                       QString::number(checkBox(QString::fromLatin1(c.control))->value()));
    return out;
}

TriCheckBox* Parameters::checkBox(const QString& name) const
{
    // An empty name returns nullptr without searching the children.
    if (name.isEmpty())
        return nullptr;
    return findChild<TriCheckBox*>(name);
}

double Parameters::number(const QLineEdit* box) const
{
    return suite::readNumber(box->text());
}

// ---------------------------------------------------------------------------
// The SU file

bool Parameters::Open_SU_File_Dialog()
{
    setCursor(Qt::ArrowCursor);
    const std::optional<QString> chosen =
        prompts_.openFile(QStringLiteral("Visual_RASK File selection"), st_.SU_File_Folder,
                          QStringLiteral("Seismic Unix (SU) (*.SU *.su);;All files (*)"));
    // Only a cancelled or empty choice returns false. Once a path is chosen the state is updated,
    // and true is returned even if the file is missing or empty, so the caller still clears the
    // page.
    if (!chosen || chosen->isEmpty())
        return false;                // a cancelled dialog changes nothing
    const QString path = *chosen;
    st_.SU_File = path;
    setBox(Text16, path);
    setBox(Text1, fileNamePart(path));
    if (setPreviewFileText)
        setPreviewFileText(fileNamePart(path));
    // The folder is remembered so that the next SU or velocity dialog opens there.
    st_.SU_File_Folder = Folder_Of_Path(path);
    if (suite::FileExists(path) == 0) {
        prompts_.message(kProgramTitle, QStringLiteral(" Input file ") + path + QStringLiteral(" does not exist !"));
        return true;
    }
    if (QFileInfo(path).size() == 0) {
        prompts_.message(kProgramTitle, QStringLiteral("Input file ") + path + QStringLiteral(" is empty !"));
        return true;
    }
    // The header is read only for a file that exists and has data.
    Read_SU_Header();
    return true;
}

void Parameters::Read_SU_Header()
{
    const std::optional<SuHeaderValues> v = readSuHeaderValues(st_.SU_File, prompts_);
    // If the header cannot be read, the state and the boxes are left unchanged.
    if (!v)
        return;
    st_.SU_ns = v->ns;
    st_.SU_dt = v->dt;
    st_.Elevation_Scale = v->elevationScale;
    setBox(Text17, QString::number(v->datum));
    // Runs after SU_ns is set, because the label lookup needs the new sample count.
    Read_First_Label();
    // Without a trace count in the header, the trace range and total time keep their current
    // values.
    if (!v->countGiven)
        return;
    st_.SU_ntr = v->ntr;
    // Writing Text3 also re-reads the first label through its change handler.
    setBox(Text3, QString::number(v->ntr));
    // The total time is the sample interval over 1000 times the sample count. A dt of 2000 with ns
    // of 512 gives 1024 ms.
    setBox(Text6, suite::plainNumberText(st_.SU_dt / 1000.0 * st_.SU_ns));
}

void Parameters::Read_First_Label()
{
    // With no SU file chosen there is nothing to read a label from.
    if (st_.SU_File.isEmpty())
        return;
    // Any non-zero value counts as inverse, but CDP numbering needs exactly 1. With inverse traces
    // the plot starts at the last trace, so that box gives the trace to read.
    const bool inverse = Inverse_trace->value() != 0;
    const bool cdp = CDP->value() == 1;
    const double first = roundedNumber((inverse ? Text3 : Text2)->text());
    const std::optional<qint32> label =
        readFirstLabel(st_.SU_File, st_.SU_ns, qint64(std::clamp(first, -1.0, 9.0e15)), cdp);
    // On a failed read, both the caption and the label box stay as they were.
    if (!label)
        return;
    Label20->setText(cdp ? QStringLiteral("1st CDP Nb") : QStringLiteral("1st trace Nb"));
    setBox(Text22, QString::number(*label));
}

// ---------------------------------------------------------------------------
// Handlers

void Parameters::Command2_Click()
{
    // drawing_ is checked because DoDocument processes events while it draws, so this click can
    // arrive in the middle of a drawing.
    if (drawing_)
        return;                                // not while the page is drawn
    if (Open_SU_File_Dialog())
        page_.clear();
}

void Parameters::Command4_Click()
{
    const std::optional<QString> chosen = prompts_.openFile(
        QStringLiteral("Velocity model selection"), st_.SU_File_Folder,
        QStringLiteral("SU NMO velocity model (*.NMO *.nmo);;VEL file (*.vel *.VEL);;All files (*)"));
    // Cancel leaves the velocity file unchanged.
    if (!chosen || chosen->isEmpty())
        return;
    st_.Velocity_File = *chosen;
    setBox(Text21, *chosen);
}

void Parameters::Command3_Click()
{
    if (prompts_.message(kTitle, QStringLiteral("Quit parameters module ?"), suite::Icon::Question,
                         suite::Buttons::OkCancel)
        != suite::Answer::Ok)
        return;
    setCursor(Qt::ArrowCursor);
    // The dialog is hidden, not destroyed, so its boxes and state survive until it is shown again.
    hide();
}

// Escape and the close button go through QDialog::reject, so they too ask for confirmation before
// hiding.
void Parameters::reject()
{
    Command3_Click();
}

void Parameters::Command1_Click()
{
    DoDocument();
}

Color_Choix* Parameters::colorEditor() const
{
    return colorEditor_.data();
}

// Captures the boxes the drawing reads. Text8, Text11 and Text16 are left out, and the combo is
// taken as its index, -1 when nothing is selected.
ParameterBoxes Parameters::snapshot() const
{
    ParameterBoxes b;
    b.Text1 = Text1->text();
    b.Text2 = Text2->text();
    b.Text3 = Text3->text();
    b.Text4 = Text4->text();
    b.Text5 = Text5->text();
    b.Text6 = Text6->text();
    b.Text7 = Text7->text();
    b.Text9 = Text9->text();
    b.Text10 = Text10->text();
    b.Text12 = Text12->text();
    b.Text13 = Text13->text();
    b.Text14 = Text14->text();
    b.Text15 = Text15->text();
    b.Text17 = Text17->text();
    b.Text18 = Text18->text();
    b.Text19 = Text19->text();
    b.Text20 = Text20->text();
    b.Text21 = Text21->text();
    b.Text22 = Text22->text();
    b.Text23 = Text23->text();
    b.combo1 = combo1->currentIndex();
    b.Egal = Egal->value();
    b.prn = prn->value();
    b.Inverse_trace = Inverse_trace->value();
    b.CDP = CDP->value();
    b.fold = fold->value();
    b.velocity = velocity->value();
    b.topo = topo->value();
    b.Station = Station->value();
    b.Dead = Dead->value();
    b.Alti = Alti->value();
    b.time = time->value();
    b.Statik = Statik->value();
    return b;
}

// Copies back only the plot width, profile height, velocity file and combo selection, and only
// those the drawing changed.
void Parameters::takeBack(const ParameterBoxes& before, const ParameterBoxes& after)
{
    if (after.Text4 != before.Text4)
        setBox(Text4, after.Text4);
    if (after.Text5 != before.Text5)
        setBox(Text5, after.Text5);
    if (after.Text21 != before.Text21)
        setBox(Text21, after.Text21);
    // The combo is set only when it had no selection before, and signals are blocked so
    // combo1_Click does not overwrite the type the drawing already stored.
    if (before.combo1 < 0 && after.combo1 >= 0) {
        const QSignalBlocker block(combo1);     // the drawing set Display_Type itself
        combo1->setCurrentIndex(after.combo1);
    }
}

void Parameters::DoDocument()
{
    // A second call while drawing only beeps and returns.
    if (drawing_) {
        prompts_.beep();                       // one drawing at a time
        return;
    }
    drawing_ = true;
    // Cleared at each start so that an earlier stop does not end this drawing.
    stop_ = false;
    SectionDrawing drawing(st_, page_, prompts_, *textEditor_);
    drawing.progressRange = [this](int lo, int hi) {
        setCursor(Qt::WaitCursor);
        ProgressBar1->setRange(lo, hi);
        ProgressBar1->setValue(lo);
        ProgressBar1->show();
    };
    // Called by the drawing as it goes. It moves the bar, lets the window handle events, and
    // returns false to ask the drawing to stop.
    drawing.yield = [this](int value) {
        ProgressBar1->setValue(value);
        QCoreApplication::processEvents();
        return !stop_;
    };
    const ParameterBoxes before = snapshot();
    ParameterBoxes boxes = before;
    const SectionDrawing::Outcome outcome = drawing.DoDocument(boxes);
    // Runs before the bar and cursor are reset and before drawing_ is cleared, so the box writes
    // that follow still see a drawing in progress.
    takeBack(before, boxes);
    ProgressBar1->hide();
    unsetCursor();
    drawing_ = false;
    // A finished or stopped drawing hides the dialog and calls the afterDrawing callback. Any
    // other outcome keeps the dialog open so the values can be corrected.
    if (outcome == SectionDrawing::Outcome::Drawn || outcome == SectionDrawing::Outcome::Stopped) {
        hide();
        if (afterDrawing)
            afterDrawing();
    }
}

void Parameters::combo1_Click()
{
    const int i = combo1->currentIndex();
    // An index outside the keyword list leaves Display_Type unchanged.
    if (i >= 0 && i < displayTypeKeywords().size())
        st_.Display_Type = displayTypeKeywords()[i];
}

void Parameters::Editor_Click()
{
    textEditor_->show();
}

void Parameters::colorMenu(int which)
{
    static const char* titles[4] = {"Top line Color selection", "Static line Color selection",
                                    "Fold line Color selection", "Fold fill Color selection"};
    qint32* fields[4] = {&st_.Topo_Color, &st_.Static_Color, &st_.Fold_Line_Color, &st_.Fold_Fill_Color};
    // The four indices match titles and fields in the same order: topo, static, fold line and fold
    // fill. Any other index does nothing.
    if (which < 0 || which > 3)
        return;
    const std::optional<QColor> c =
        prompts_.color(QString::fromLatin1(titles[which]), windowsColor(*fields[which]));
    if (!c)
        return;                      // Cancel changes nothing
    *fields[which] = qint32(c->red() + 256 * c->green() + 65536 * c->blue());
}

void Parameters::widthMenu(bool topoLine)
{
    qint16& field = topoLine ? st_.Topo_Line_Width : st_.Line_Width;
    const QString prompt = topoLine ? QStringLiteral("Enter the topo line with (1=thin 50=thick)")
                                    : QStringLiteral("Enter the line with (1=thin 50=thick)");
    const std::optional<QString> answer =
        prompts_.input(kTitle, prompt, QLatin1Char(' ') + QString::number(field));
    if (!answer)
        return;                      // Cancel changes nothing
    // The answer is rounded half to even, 0 becomes 1 and anything above 100 becomes 100. For
    // example, 2.5 gives 2, 0.4 gives 1 and 250 gives 100.
    double v = suite::roundHalfEven(suite::readNumber(*answer));
    if (v == 0)
        v = 1;
    if (v > 100)
        v = 100;
    // Values below -32768 are raised to it, so the narrowing to qint16 stays in range.
    field = qint16(std::max(v, -32768.0));
}

// ---------------------------------------------------------------------------
// Box rules

void Parameters::setBox(QLineEdit* box, const QString& text)
{
    // QLineEdit::setText emits textChanged when the text differs, so this also runs the box's
    // handler from connectRules.
    box->setText(text);
}

void Parameters::roundBox(QLineEdit* box)
{
    const QString t = roundedNumberText(box->text());
    if (t != box->text()) {
        // The blocker keeps the rewrite from calling this box's handler again.
        const QSignalBlocker block(box);
        box->setText(t);
    }
}

void Parameters::Text8_Change()
{
    // The page margin takes the whole number of millimetres, converted to twips.
    const double whole = roundedNumber(Text8->text());
    page_.setMarginLeft(whole * kTwipsPerMm);
    roundBox(Text8);
}

void Parameters::Text9_Change()
{
    // The section top is the box's millimetres converted to twips plus the page's top margin. A
    // sum outside int16 leaves Section_Top unchanged.
    if (const auto v = suite::roundToInt16(number(Text9) * kTwipsPerMm + page_.marginTop()))
        st_.Section_Top = *v;
}

bool Parameters::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1) {
        // the title takes any text; its double click opens the file dialog
        if (event->type() == QEvent::MouseButtonDblClick) {
            // The double click is consumed so the line edit does not also select a word.
            Command2_Click();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // Only key presses are filtered. Mouse, focus and other events pass to the base class.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == Text11) {
        // Tab and Backtab pass so the focus can still leave the read-only paper-size box. Any
        // other key shows the message and is swallowed.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        prompts_.message(kTitle, QStringLiteral("You must correct paper size in the main PRESSEL module"),
                         suite::Icon::Information);
        return true;
    }
    const int code = suite::typedKeyCode(key);
    // A key that types no character (code 0), or one pressed with Control or Meta, passes
    // untouched.
    if (code == 0 || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;                // navigation and shortcuts (paste) pass
    const QString& allowed = watched == Text12 ? kRealDigits : kDigits;
    // The key is swallowed when Key_Filter returns 0 and passes on any other result.
    return suite::Key_Filter(code, allowed, true, prompts_) == 0;
}

} // namespace p3
