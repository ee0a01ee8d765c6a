#include "conversion/sutools/windows/editor.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/RtfText.h"
#include "common/TextFile.h"
#include "conversion/sutools/EditorText.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStyle>
#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace sutools {

using suite::Icon;

namespace {

constexpr int kTwipsPerPixel = 15;

} // namespace

editor::editor(std::shared_ptr<SuToolHost> host)
    : ToolWindow(std::move(host), QStringLiteral("editor"), QStringLiteral("Harrowmere text editor"))
{
    setWindowFlags(Qt::Window);
    const Flavour flavour = this->host().flavour();

    Menu = new QMenuBar(this);
    Menu->setObjectName(QStringLiteral("Menu"));
    QMenu* file = Menu->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("File"));
    QMenu* util = Menu->addMenu(QStringLiteral("Utility"));
    util->setObjectName(QStringLiteral("util"));
    const auto item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    connect(item(file, "open", QStringLiteral("Open")), &QAction::triggered, this, &editor::open_Click);
    connect(item(file, "save", QStringLiteral("Save")), &QAction::triggered, this, &editor::save_Click);
    item(file, "save_as", QStringLiteral("Save as"))->setEnabled(false);
    connect(item(util, "Find", QStringLiteral("Find text")), &QAction::triggered, this, &editor::Find_Click);
    connect(item(util, "Replacement", QStringLiteral("Replace text")), &QAction::triggered, this,
            &editor::Replacement_Click);
    connect(item(util, "Font", QStringLiteral("Font selection")), &QAction::triggered, this, &editor::Font_Click);
    connect(item(util, "Print", QStringLiteral("Print")), &QAction::triggered, this, &editor::Print_Click);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(20, 20));
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* a) { Toolbar1_ButtonClick(a->data().toString()); });

    RichTextBox1 = new QTextEdit(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setAcceptRichText(false);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(9.75);
    RichTextBox1->setFont(arial);
    RichTextBox1->setLineWrapMode(QTextEdit::NoWrap);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(Menu);
    layout->addWidget(Toolbar1);
    if (flavour == Flavour::Conversion) {
        Label3 = makeLabel("Label3", QString());
        layout->addWidget(Label3);
    }
    layout->addWidget(RichTextBox1, 1);
    resize(7860 / kTwipsPerPixel, 6090 / kTwipsPerPixel);
    if (flavour == Flavour::Pressel3)
        setMinimumSize(7000 / kTwipsPerPixel, 4000 / kTwipsPerPixel);
    centre();

    makePrinter = []() -> std::unique_ptr<QPrinter> {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return nullptr;
        auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        return printer->isValid() ? std::move(printer) : nullptr;
    };
}

editor::~editor() = default;

QString editor::captionPrefix() const
{
    return host().flavour() == Flavour::Conversion ? QStringLiteral("Harrowmere text editor: ")
                                                   : QStringLiteral("Harrowmere editor: ");
}

void editor::Form_Load()
{
    const Flavour flavour = host().flavour();
    const QString file = host().text(TextField::Editor_File);
    if (flavour == Flavour::Pressel3) {
        setWindowTitle(captionPrefix());
    } else if (suite::FileExists(file) == 1 && load(file)) {
        if (Label3)
            Label3->setText(QStringLiteral("Lines:") + suite::signedNumberText(double(lineCount(plainText()))));
        setWindowTitle(captionPrefix() + file);
    } else if (flavour == Flavour::Conversion) {
        sayUntitled(file + QStringLiteral(" file does not exists "));
        setWindowTitle(captionPrefix() + file);
    }
    // the toolbar keys: a separator, then open, save, print, stop
    Toolbar1->clear();
    Toolbar1->addSeparator();
    const struct {
        const char* key;
        QStyle::StandardPixmap icon;
        const char* tip;
    } keys[] = {{"open", QStyle::SP_DialogOpenButton, "Open an history file"},
                {"save", QStyle::SP_DialogSaveButton, "Record the history file"},
                {"print", QStyle::SP_FileDialogDetailedView, "Print the history file"},
                {"stop", QStyle::SP_DialogCloseButton, "Exit file editor"}};
    for (const auto& k : keys) {
        QAction* a = Toolbar1->addAction(style()->standardIcon(k.icon), QString());
        a->setData(QString::fromLatin1(k.key));
        a->setObjectName(QString::fromLatin1(k.key));
        a->setToolTip(QString::fromLatin1(k.tip));
        a->setStatusTip(QString::fromLatin1(k.tip));
    }
}

bool editor::load(const QString& path)
{
    QString error;
    const auto bytes = suite::readFileBytes(path, &error);
    if (!bytes) {
        say(error, Icon::Critical);
        return false;
    }
    if (suite::looksLikeRtf(*bytes)) {
        // a document: its paragraphs wrap at the window's width
        RichTextBox1->setLineWrapMode(QTextEdit::WidgetWidth);
        suite::rtfToDocument(*bytes, *RichTextBox1->document());
        lineEnd_ = QStringLiteral("\n");
    } else {
        RichTextBox1->setLineWrapMode(QTextEdit::NoWrap);   // scripts and tables keep their lines
        QString text = suite::decodeText(*bytes);
        lineEnd_ = lineEndOf(*bytes);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        RichTextBox1->setPlainText(text);
    }
    loadedText_ = RichTextBox1->toPlainText();
    RichTextBox1->document()->setModified(false);
    RichTextBox1->moveCursor(QTextCursor::Start);
    return true;
}

QString editor::plainText() const { return RichTextBox1->toPlainText(); }

void editor::openFile(const QString& title, const QString& folder, const QString& filter, bool caption)
{
    const auto chosen = prompts().openFile(title, folder, filter);
    if (!chosen || chosen->isEmpty())
        return;
    if (host().flavour() != Flavour::Pressel3)
        host().setText(TextField::Editor_File, *chosen);
    if (load(*chosen) && caption)
        setWindowTitle(captionPrefix() + *chosen);
}

void editor::saveFile(const QString& title, const QString& folder, const QString& filter, bool caption)
{
    const bool pressel3 = host().flavour() == Flavour::Pressel3;
    QString proposed = pressel3 ? QString() : host().text(TextField::Editor_File);
    if (proposed.isEmpty())
        proposed = folder;
    const auto chosen = prompts().saveFile(title, proposed, filter);
    if (!chosen || chosen->isEmpty())
        return;
    if (!pressel3)
        host().setText(TextField::Editor_File, *chosen);
    if (writeText(*chosen) && caption)
        setWindowTitle(captionPrefix() + *chosen);
}

bool editor::writeText(const QString& path)
{
    // A script gets LF line ends whatever the text was loaded with.
    const QString lineEnd = path.endsWith(QLatin1String(".sh"), Qt::CaseInsensitive) ? QStringLiteral("\n") : lineEnd_;
    const QString text = RichTextBox1->document()->isModified() ? plainText() : loadedText_;
    QString error;
    if (!suite::writeTextFile(path, withLineEnds(text, lineEnd), &error)) {
        say(path + QStringLiteral(" has not been saved: ") + error, Icon::Critical);
        return false;
    }
    return true;
}

void editor::open_Click()
{
    switch (host().flavour()) {
    case Flavour::Conversion:
        openFile(QStringLiteral("Text selection"), host().dialogFolder(),
                 QStringLiteral("SU history File (*.TXT *.txt);;ll files (*)"), false);
        break;
    case Flavour::Tellurix:
        break;   // the menu item has no action here
    case Flavour::Pressel3:
        openFile(QStringLiteral("Text selection"), QString(),
                 QStringLiteral("SU history File (*.TXT *.txt);;Parameter NMO (*.NMO *.nmo);; batch (*.bat *.sh);;"
                                "All files (*)"),
                 false);
        break;
    }
}

void editor::save_Click()
{
    switch (host().flavour()) {
    case Flavour::Conversion:
        saveFile(QStringLiteral("Text selection"), host().dialogFolder(),
                 QStringLiteral("SU Batch File (*.BAT *.bat *.sh);;Text files (*.txt);;All files (*)"), false);
        break;
    case Flavour::Tellurix:
        saveFile(QStringLiteral("RTF selection"), host().dialogFolder(),
                 QStringLiteral("Info file (*.RTF *.rtf);;Text files (*.txt *.sh);;All files (*)"), true);
        break;
    case Flavour::Pressel3:
        saveFile(QStringLiteral("Text selection"), QString(),
                 QStringLiteral("SU Batch File (*.BAT *.bat *.sh);;Text files (*.txt);;All files (*)"), false);
        break;
    }
}

void editor::Toolbar1_ButtonClick(const QString& key)
{
    const Flavour flavour = host().flavour();
    if (key == QLatin1String("open")) {
        if (flavour == Flavour::Tellurix)
            openFile(QStringLiteral("Text selection"), host().dialogFolder(), QStringLiteral("All files (*)"), true);
        else if (flavour == Flavour::Pressel3)
            openFile(QStringLiteral("Text selection"), QString(),
                     QStringLiteral("SU history File (*.TXT *.txt);;NMO File (*.nmo *.NMO);;All files (*)"), false);
        else
            open_Click();
    } else if (key == QLatin1String("save")) {
        if (flavour == Flavour::Tellurix)
            saveFile(QStringLiteral("Save file"), QString(),
                     QStringLiteral("TLX File (*.TLX *.tlx);;Text files (*.txt *.sh);;All files (*)"), true);
        else
            save_Click();
    } else if (key == QLatin1String("print")) {
        Print_Click();
    } else if (key == QLatin1String("stop")) {
        close();
    }
}

void editor::Find_Click()
{
    const auto needle = prompts().input(QStringLiteral("SU Batch editor"), QStringLiteral("Type the text to find"));
    if (!needle || needle->isEmpty())
        return;
    const QTextCursor cursor = RichTextBox1->textCursor();
    const qint64 at = findAfter(plainText(), *needle, cursor.selectionStart());
    if (at < 0) {
        prompts().beep();
    } else {
        QTextCursor found(RichTextBox1->document());
        found.setPosition(int(at));
        found.setPosition(int(at + needle->size()), QTextCursor::KeepAnchor);
        RichTextBox1->setTextCursor(found);
    }
    RichTextBox1->setFocus();
}

void editor::Replacement_Click()
{
    const auto find = prompts().input(host().untitledTitle(), QStringLiteral("Enter text to be replaced"));
    if (!find)
        return;
    const auto replacement = prompts().input(host().untitledTitle(), QStringLiteral("Enter new text "));
    if (!replacement || find->isEmpty())
        return;
    const QString before = plainText();
    const QString after = replaceEvery(before, *find, *replacement);
    if (after == before)
        return;
    RichTextBox1->setPlainText(after);
    RichTextBox1->document()->setModified(true);
}

void editor::Font_Click()
{
    const auto font = prompts().font(QStringLiteral("Font selection"), RichTextBox1->currentFont());
    if (!font)
        return;
    QTextCharFormat f;
    f.setFontFamilies(font->families());
    if (font->pointSizeF() > 0)
        f.setFontPointSize(font->pointSizeF());
    f.setFontWeight(font->bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(font->italic());
    f.setFontStrikeOut(font->strikeOut());
    f.setFontUnderline(font->underline());
    RichTextBox1->mergeCurrentCharFormat(f);
}

void editor::Print_Click()
{
    std::unique_ptr<QPrinter> printer = makePrinter ? makePrinter() : nullptr;
    if (!printer) {
        say(QStringLiteral("No printer is installed; nothing has been printed"), Icon::Information);
        return;
    }
    const QTextCursor cursor = RichTextBox1->textCursor();
    if (cursor.hasSelection()) {
        printer->setPrintRange(QPrinter::Selection);
    }
    if (!prompts().printSetup(QStringLiteral("Print"), *printer))
        return;
    // The selection, or the whole text, laid out on the printer's pages
    // (a paginated document prints without page numbers).
    QTextDocument page;
    if (cursor.hasSelection()) {
        page.setDefaultFont(RichTextBox1->document()->defaultFont());
        QTextCursor(&page).insertFragment(cursor.selection());
    } else {
        std::unique_ptr<QTextDocument> whole(RichTextBox1->document()->clone());
        QTextCursor(&page).insertFragment(QTextDocumentFragment(whole.get()));
        page.setDefaultFont(RichTextBox1->document()->defaultFont());
    }
    page.documentLayout()->setPaintDevice(printer.get());
    page.setPageSize(printer->pageLayout().paintRectPixels(printer->resolution()).size());
    page.print(printer.get());
}

} // namespace sutools
