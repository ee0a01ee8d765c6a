#include "pressel3/window/frmPrint.h"

#include "common/FileHelpers.h"
#include "common/IniFile.h"
#include "common/NumberText.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/ReplacementFile.h"
#include "common/Wmf.h"
#include "pressel3/logic/Helpers.h"
#include "pressel3/logic/PrintSettings.h"
#include "pressel3/page/PageRenderer.h"
#include "pressel3/page/PageWmf.h"
#include "pressel3/window/PagePreview.h"
#include "pressel3/window/Parameters.h"
#include "pressel3/window/WindowKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace p3 {

namespace {

// Pictures of the three picture buttons.
QIcon paletteIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 60, 30), 1.5));
    p.setBrush(QColor(230, 200, 150));
    p.drawEllipse(QRectF(3, 5, 26, 22));
    const QColor dots[4] = {Qt::red, QColor(0, 150, 0), Qt::blue, QColor(240, 200, 0)};
    const QPointF at[4] = {{10, 11}, {17, 9}, {23, 14}, {20, 21}};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(dots[i]);
        p.drawEllipse(at[i], 3, 3);
    }
    return QIcon(pm);
}

QIcon metafileIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(40, 70, 160));
    p.drawRect(3, 3, 26, 26);
    p.setBrush(Qt::white);
    p.drawRect(8, 3, 16, 10);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(3, 16, 26, 12), Qt::AlignCenter, QStringLiteral("WMF"));
    return QIcon(pm);
}

QIcon printerIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(9, 3, 14, 10);
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(3, 12, 26, 11);
    p.setBrush(Qt::white);
    p.drawRect(9, 20, 14, 9);
    p.setPen(QColor(0, 150, 0));
    p.drawPoint(25, 15);
    return QIcon(pm);
}

// A paper size in twips, exact for sizes defined in millimetres or points
// (QPageLayout's own point sizes are whole points).
QSizeF paperTwips(const QPageLayout& layout)
{
    const QPageSize ps = layout.pageSize();
    const QSizeF d = ps.definitionSize();
    QSizeF t;
    switch (ps.definitionUnits()) {
    case QPageSize::Millimeter: t = d * (kTwipsPerInch / 25.4); break;
    case QPageSize::Point: t = d * kTwipsPerPoint; break;
    case QPageSize::Inch: t = d * kTwipsPerInch; break;
    default: t = ps.size(QPageSize::Millimeter) * (kTwipsPerInch / 25.4); break;
    }
    return layout.orientation() == QPageLayout::Landscape ? t.transposed() : t;
}

QString kilobytes(qint64 bytes)
{
    return QLatin1Char(' ') + suite::plainNumberText(suite::roundHalfEven(bytes / 1000.0));
}

} // namespace

frmPrint::frmPrint(suite::Prompts& prompts, QWidget* parent)
    : QWidget(parent), prompts_(prompts), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("HARROWMERE  Pressel 3.3"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);

    // The page: the default printer's paper, else A4 portrait; margins of an
    // inch until a page setup says otherwise.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QString());
        printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                            QMarginsF(72, 72, 72, 72), QPageLayout::Point));
    } else {
        printer_->setPageMargins(QMarginsF(72, 72, 72, 72), QPageLayout::Point);
    }
    takePaperFromPrinter(false);
    build();
    vp->setDocument(&page_);
    resize(px(9465), 422);
}

frmPrint::~frmPrint()
{
    page_.setChangedHandler({});
}

void frmPrint::build()
{
    Label3 = named<QLabel>(this, "Label3");
    Label3->setText(QStringLiteral("Printer"));
    Label3->setGeometry(8, 8, 90, 18);
    auto flatBox = [this](const char* name) {
        auto* b = named<QLineEdit>(this, name);
        b->setFrame(false);
        b->setAlignment(Qt::AlignRight);
        QPalette pal = b->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        b->setPalette(pal);
        return b;
    };
    Text2 = flatBox("Text2");
    Text2->setText(QStringLiteral("Printer"));
    Text2->setGeometry(100, 6, 300, 20);
    Label1 = named<QLabel>(this, "Label1");
    Label1->setText(QStringLiteral("Active SU File"));
    Label1->setGeometry(8, 34, 90, 18);
    Text1 = flatBox("Text1");
    Text1->setText(QStringLiteral(" "));
    Text1->setReadOnly(true);
    Text1->setGeometry(100, 32, 520, 20);

    const int x = 8, w = 122;
    Display = named<QPushButton>(this, "Display");
    Display->setText(QStringLiteral("SU file parameters"));
    QFont big = Display->font();
    big.setPointSizeF(big.pointSizeF() * 1.1);
    Display->setFont(big);
    Display->setGeometry(x, 62, w, 28);
    chkShowGuides = named<QCheckBox>(this, "chkShowGuides");
    chkShowGuides->setText(QStringLiteral("Show Guides"));
    chkShowGuides->setChecked(true);
    chkShowGuides->setGeometry(x, 93, w, 20);
    chkPhysicalPage = named<QCheckBox>(this, "chkPhysicalPage");
    chkPhysicalPage->setText(QStringLiteral("Physical Page"));
    chkPhysicalPage->setChecked(true);
    chkPhysicalPage->setGeometry(x, 114, w, 20);
    cmbZoomMode = named<QComboBox>(this, "cmbZoomMode");
    cmbZoomMode->addItems({QStringLiteral("Percentage"), QStringLiteral("Thumbnail"),
                           QStringLiteral("TwoPages"), QStringLiteral("WholePage"),
                           QStringLiteral("PageWidth"), QStringLiteral("Stretch")});
    cmbZoomMode->setGeometry(x, 137, w, 24);
    cmbPercent = named<QComboBox>(this, "cmbPercent");
    cmbPercent->addItems({QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
                          QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%"),
                          QStringLiteral("400%")});
    cmbPercent->setGeometry(x, 164, w, 24);
    cmdPageSetup = named<QPushButton>(this, "cmdPageSetup");
    cmdPageSetup->setText(QStringLiteral("Page Setup"));
    cmdPageSetup->setToolTip(QStringLiteral("Page parameters setup"));
    cmdPageSetup->setGeometry(x, 192, w, 25);
    cmdPrinterSetup = named<QPushButton>(this, "cmdPrinterSetup");
    cmdPrinterSetup->setText(QStringLiteral("Printer Setup"));
    cmdPrinterSetup->setToolTip(QStringLiteral("Change the printer or paper orientation"));
    cmdPrinterSetup->setGeometry(x, 220, w, 25);
    ListePolices = named<QComboBox>(this, "ListePolices");
    ListePolices->setEditable(true);
    ListePolices->setGeometry(x, 249, w, 24);
    Command1 = named<QPushButton>(this, "Command1");
    Command1->setText(QStringLiteral("Copy to cilpboard"));
    Command1->setToolTip(QStringLiteral("Click here to copy your section in the clipboard"));
    Command1->setGeometry(x, 277, w, 25);
    Command4 = named<QToolButton>(this, "Command4");
    Command4->setIcon(paletteIcon());
    Command4->setIconSize(QSize(28, 28));
    Command4->setToolTip(QStringLiteral("Click here to launch the selected graphical program"));
    Command4->setGeometry(x, 306, 59, 36);
    Record_WMF = named<QToolButton>(this, "Record_WMF");
    Record_WMF->setIcon(metafileIcon());
    Record_WMF->setIconSize(QSize(28, 28));
    Record_WMF->setToolTip(QStringLiteral("Record a Windows metafile (WMF) of the plot"));
    Record_WMF->setGeometry(x + 63, 306, 59, 36);
    cmdPrint = named<QToolButton>(this, "cmdPrint");
    cmdPrint->setIcon(printerIcon());
    cmdPrint->setIconSize(QSize(24, 24));
    cmdPrint->setText(QStringLiteral("Print profile"));
    cmdPrint->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmdPrint->setToolTip(QStringLiteral("Start paper printing"));
    cmdPrint->setGeometry(x, 346, w, 32);
    Command3 = named<QPushButton>(this, "Command3");
    Command3->setText(QStringLiteral("End"));
    Command3->setGeometry(x, 382, w, 26);

    vp = named<PagePreview>(this, "vp");
    vp->setGeometry(px(2040), px(960), px(7215), px(5175));

    connect(Display, &QPushButton::clicked, this, [this] { Display_Click(); });
    connect(chkShowGuides, &QCheckBox::clicked, this, [this] { chkShowGuides_Click(); });
    connect(chkPhysicalPage, &QCheckBox::clicked, this, [this] { chkPhysicalPage_Click(); });
    connect(cmbPercent, &QComboBox::activated, this, [this] { cmbPercent_Click(); });
    connect(cmbZoomMode, &QComboBox::activated, this, [this] { cmbZoomMode_Click(); });
    connect(cmdPageSetup, &QPushButton::clicked, this, [this] { cmdPageSetup_Click(); });
    connect(cmdPrinterSetup, &QPushButton::clicked, this, [this] { cmdPrinterSetup_Click(); });
    connect(cmdPrint, &QToolButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command4, &QToolButton::clicked, this, [this] { Command4_Click(); });
    connect(Record_WMF, &QToolButton::clicked, this, [this] { Record_WMF_Click(); });
    connect(ListePolices, &QComboBox::activated, this, [this] { ListePolices_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(vp, &PagePreview::error, this, [this](int code) { vp_Error(code); });
}

Parameters& frmPrint::parameters()
{
    if (!params_) {
        params_ = new Parameters(state_, page_, prompts_, this);
        params_->setPreviewFileText = [this](const QString& t) { Text1->setText(t); };
        params_->afterDrawing = [this] { bringToFront(); };
        // the load step ran before the hook was set: repeat its last word
        Text1->setText(state_.SU_File);
    }
    return *params_;
}

// ---------------------------------------------------------------------------
// Start

void frmPrint::Form_Load(const QString& commandLine)
{
    state_.SU_File = commandLine;
    state_.SU_File_Folder = Folder_Of_Path(state_.SU_File);
    Read_Print_Settings();
    cmbPercent->setCurrentIndex(0);
    cmbPercent_Click();
    cmbZoomMode->setCurrentIndex(0);
    cmbZoomMode_Click();
    {
        const QSignalBlocker block(ListePolices);
        ListePolices->clear();
        ListePolices->addItems(QFontDatabase::families());
        ListePolices->setCurrentIndex(-1);
        ListePolices->setEditText(QStringLiteral("Arial"));
    }
    Text2->setText(printerName());
    Parameters& p = parameters();
    if (suite::FileExists(state_.SU_File) == 1) {
        p.Text16->setText(state_.SU_File);
        p.Text1->setText(state_.SU_File);
        Text1->setText(state_.SU_File);
        p.Read_SU_Header();
        p.show();
    }
    p.Label18->setText(languageCaption(state_.Language));
}

void frmPrint::Read_Print_Settings()
{
    Parameters& p = parameters();
    p.applySettings(readDrawParameters(suite::settingsFile(kSettingsFile)));
    state_.Language = readLanguage(suite::settingsFile(kSuiteFile));
}

void frmPrint::Save_Print_Settings()
{
    writeDrawParameters(suite::settingsFile(kSettingsFile), parameters().settingsToSave());
}

QString frmPrint::printerName() const
{
    const QString name = printer_->printerName();
    return name.isEmpty() ? QStringLiteral("No printer") : name;
}

// ---------------------------------------------------------------------------
// Paper

void frmPrint::takePaperFromPrinter(bool margins)
{
    const QPageLayout layout = printer_->pageLayout();
    const QSizeF paper = paperTwips(layout);
    page_.setPaper(paper.width(), paper.height());
    const double perMm = kTwipsPerInch / 25.4;
    QPageLayout least = layout;
    least.setUnits(QPageLayout::Millimeter);
    page_.setPrintableRect(QRectF(0, 0, page_.paperWidth(), page_.paperHeight())
                           - least.minimumMargins() * perMm);
    if (margins) {
        const QMarginsF m = layout.margins(QPageLayout::Millimeter) * perMm;
        page_.setMargins(m.left(), m.top(), m.right(), m.bottom());
    }
}

void frmPrint::showPaperSize()
{
    parameters().Text11->setText(paperSizeText(page_.paperWidth(), page_.paperHeight()));
}

bool frmPrint::drawing() const
{
    return params_ && params_->isDrawing();
}

void frmPrint::cmdPageSetup_Click()
{
    if (drawing())
        return;
    // the dialog starts from the page's margins (the left one follows its box)
    QPageLayout layout = printer_->pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const double perMm = kTwipsPerInch / 25.4;
    layout.setMargins(QMarginsF(page_.marginLeft(), page_.marginTop(), page_.marginRight(),
                                page_.marginBottom()) / perMm);
    printer_->setPageLayout(layout);
    if (!prompts_.pageSetup(QStringLiteral("Page Setup"), *printer_))
        return;                      // Cancel changes nothing
    takePaperFromPrinter(true);
    parameters().Text8->setText(suite::plainNumberText(page_.marginLeft() / kTwipsPerMm));
    page_.clear();
    showPaperSize();
}

void frmPrint::cmdPrinterSetup_Click()
{
    if (drawing())
        return;
    if (!prompts_.printSetup(QStringLiteral("Printer Setup"), *printer_))
        return;                      // Cancel changes nothing
    takePaperFromPrinter(false);
    page_.clear();
    showPaperSize();
    Text2->setText(printerName());
}

// ---------------------------------------------------------------------------
// Preview controls

void frmPrint::Display_Click()
{
    Parameters& p = parameters();
    p.setCursor(Qt::ArrowCursor);
    p.show();
    p.raise();
    p.activateWindow();
}

void frmPrint::chkShowGuides_Click()
{
    vp->setShowGuides(chkShowGuides->isChecked());
}

void frmPrint::chkPhysicalPage_Click()
{
    vp->setPhysicalPage(!vp->physicalPage());
}

void frmPrint::cmbPercent_Click()
{
    const int percent = int(suite::readNumber(cmbPercent->currentText()));
    if (percent > 0) {
        vp->setZoom(percent);
        vp->setZoomMode(PagePreview::Percentage);
    }
}

void frmPrint::cmbZoomMode_Click()
{
    const int i = cmbZoomMode->currentIndex();
    if (i <= 0) {
        cmbPercent_Click();
        cmbPercent->setEnabled(true);
        return;
    }
    cmbPercent->setEnabled(false);
    vp->setZoomMode(i);
}

void frmPrint::ListePolices_Click()
{
    const QString name = ListePolices->currentText();
    if (!name.isEmpty())
        page_.setFontName(name);
}

void frmPrint::vp_Error(int code)
{
    prompts_.message(kProgramTitle, QStringLiteral("The VSPrinter control raised the Error event with the ")
                                        + QString::number(code) + QStringLiteral(" code."));
}

void frmPrint::bringToFront()
{
    raise();
    activateWindow();
}

void frmPrint::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (!vp)
        return;
    const int left = vp->x(), top = vp->y(), gap = px(200);
    vp->setGeometry(left, top, std::max(40, width() - left - gap), std::max(40, height() - top - gap));
}

// ---------------------------------------------------------------------------
// Output

bool frmPrint::printerReady() const
{
    return !printer_->printerName().isEmpty() || !printer_->outputFileName().isEmpty();
}

void frmPrint::cmdPrint_Click()
{
    if (page_.pageCount() < 1 || drawing())
        return;
    if (!printerReady()) {
        prompts_.message(kTitle,
                         QStringLiteral("No printer is available: choose a printer, or printing "
                                        "into a PDF file, with \"Printer Setup\"."),
                         suite::Icon::Information);
        return;
    }
    // printing sets the printer to the page's sheet; the setup stays as chosen
    const QPageLayout layout = printer_->pageLayout();
    const bool fullPage = printer_->fullPage();
    QString error;
    const bool ok = printPage(page_, *printer_, &error, [](qsizetype, qsizetype) {
        QCoreApplication::processEvents();
        return true;
    });
    printer_->setFullPage(fullPage);
    printer_->setPageLayout(layout);
    if (!ok)
        vp_Error(1);
}

void frmPrint::reportError(int number, const QString& description)
{
    prompts_.message(kTitle,
                     QStringLiteral("Error nb ") + QLatin1Char(' ') + QString::number(number)
                         + QStringLiteral("  ") + description + QStringLiteral(" happens"),
                     suite::Icon::Critical);
}

void frmPrint::Command1_Click()
{
    const QImage picture = renderPageImage(page_, 96, 96);
    if (picture.isNull()) {
        vp_Error(2);
        return;
    }
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    auto* data = new QMimeData;
    data->setImageData(picture);
    const PageMetafile wmf = pageMetafile(page_);
    if (wmf.ok())
        data->setData(QStringLiteral("image/x-wmf"), wmf.bytes);
    clipboard->setMimeData(data);
}

void frmPrint::Record_WMF_Click()
{
    const QString proposed = state_.SU_File.left(std::max<qsizetype>(0, state_.SU_File.size() - 2))
        + QStringLiteral("wmf");
    const std::optional<QString> answer =
        prompts_.input(QStringLiteral("WMF file option"), QStringLiteral("Enter the file name"), proposed);
    if (!answer || answer->trimmed().isEmpty())
        return;
    const QString path = *answer;
    if (QFileInfo::exists(path)
        && !prompts_.yes(kTitle, path + QStringLiteral(" alreday exists, replace this file ?")))
        return;
    const PageMetafile wmf = pageMetafile(page_);
    if (!wmf.ok()) {
        reportError(wmf.errorCode, QStringLiteral("Overflow: ") + wmf.error);
        return;
    }
    const QImage picture = renderPageImage(page_, 96, 96);
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    auto* data = new QMimeData;
    if (!picture.isNull())
        data->setImageData(picture);
    data->setData(QStringLiteral("image/x-wmf"), wmf.bytes);
    clipboard->setMimeData(data);
    QString error;
    if (!suite::replaceFileWith(path, wmf.bytes, &error)) {
        reportError(75, error);
        return;
    }
    prompts_.message(kProgramTitle, path + kilobytes(QFileInfo(path).size()) + QStringLiteral(" Kb has been recorded"),
                     suite::Icon::Information);
}

bool frmPrint::startGraphicalProgram()
{
    const QFileInfo fi(state_.Graphical_Prog);
    if (!fi.isFile() || !fi.isExecutable())
        return false;
    return suite::launcher().startDetached(state_.Graphical_Prog, {}, suite::programFolder());
}

void frmPrint::Command4_Click()
{
    if (state_.Graphical_Prog.size() > 4 && startGraphicalProgram())
        return;
    prompts_.message(kTitle, QStringLiteral("You must locate your program"), suite::Icon::Information);
    const std::optional<QString> chosen = prompts_.openFile(
        QStringLiteral("Graphical tool selection"), Folder_Of_Path(state_.Graphical_Prog),
        QStringLiteral("Programs (*)"));
    if (!chosen || chosen->isEmpty())
        return;                      // Cancel changes nothing
    state_.Graphical_Prog = *chosen;
    startGraphicalProgram();
}

// ---------------------------------------------------------------------------
// End

void frmPrint::Command3_Click()
{
    close();
}

void frmPrint::closeEvent(QCloseEvent* e)
{
    if (drawing())
        params_->requestStop();                // the trace loop ends at its next trace
    if (!saved_) {
        Save_Print_Settings();
        saved_ = true;
    }
    if (params_)
        params_->hide();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->objectName() != QLatin1String("Parameters"))
            w->close();
    e->accept();
}

} // namespace p3
