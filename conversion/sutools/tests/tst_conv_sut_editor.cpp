// The text editor window in its three flavours, offscreen with scripted
// prompts: loading, the line count, Find, Replace, Save with the loaded line
// ends, RTF files, Font, Print, and the explorer's "Edit File".

#include "SuToolsTestSupport.h"
#include "common/RtfText.h"
#include "conversion/hub/Registry.h"
#include "conversion/sutools/windows/Pressel3ToolHost.h"
#include "conversion/sutools/windows/editor.h"
#include "conversion/sutools/windows/pick.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

using namespace suttest;
using namespace sutools;

namespace {

QString shippedHelp(const char* name) { return QStringLiteral(SUITE_SOURCE_DIR "/tellurix/help/") + QLatin1String(name); }

void select(QTextEdit* box, int from, int to)
{
    QTextCursor c(box->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
}

} // namespace

class TstConvSutEditor : public QObject {
    Q_OBJECT
private slots:
    void loadsWithLineCount();
    void findAndReplace();
    void saveKeepsLineEnds();
    void richTextFiles();
    void fontAndPrint();
    void pressel3Flavour();
    void explorerEditFile();
};

void TstConvSutEditor::loadsWithLineCount()
{
    Fixture fx;
    const QString three = fx.data("three.txt");
    QVERIFY(writeBytes(three, "one\ntwo\nthree\n"));
    fx.hub.state().Editor_File = three;
    editor w(fx.host);
    w.Form_Load();
    QCOMPARE(w.plainText(), QStringLiteral("one\ntwo\nthree\n"));
    QCOMPARE(w.windowTitle(), "Harrowmere text editor: " + three);
    QCOMPARE(w.Label3->text(), QStringLiteral("Lines: 4"));
    QStringList keys;
    for (QAction* a : w.Toolbar1->actions())
        if (!a->isSeparator())
            keys << a->data().toString() + "=" + a->toolTip();
    QCOMPARE(keys, (QStringList{"open=Open an history file", "save=Record the history file",
                                "print=Print the history file", "stop=Exit file editor"}));
    QVERIFY(!w.findChild<QAction*>("save_as")->isEnabled());

    QVERIFY(writeBytes(fx.data("empty.txt"), ""));
    fx.hub.state().Editor_File = fx.data("empty.txt");
    editor e(fx.host);
    e.Form_Load();
    QCOMPARE(e.Label3->text(), QStringLiteral("Lines: 1"));

    fx.hub.state().Editor_File = fx.data("gone.txt");
    editor m(fx.host);
    m.Form_Load();
    QCOMPARE(fx.prompts.asked.last(), "message|Varnel|" + fx.data("gone.txt") + " file does not exists ");
    QVERIFY(m.plainText().isEmpty());
    QVERIFY(m.Label3->text().isEmpty());
    QCOMPARE(m.windowTitle(), "Harrowmere text editor: " + fx.data("gone.txt"));

    // Open: a cancel changes nothing; a chosen file is loaded, the caption kept.
    fx.prompts.files = {std::nullopt, three};
    m.open_Click();
    QVERIFY(m.plainText().isEmpty());
    m.open_Click();
    QCOMPARE(m.plainText(), QStringLiteral("one\ntwo\nthree\n"));
    QCOMPARE(fx.hub.state().Editor_File, three);
    QCOMPARE(m.windowTitle(), "Harrowmere text editor: " + fx.data("gone.txt"));
}

void TstConvSutEditor::findAndReplace()
{
    Fixture fx;
    editor w(fx.host);
    w.RichTextBox1->setPlainText(QStringLiteral("ab ab ab"));
    w.RichTextBox1->moveCursor(QTextCursor::Start);
    fx.prompts.inputs = {QStringLiteral("ab"), QStringLiteral("ab"), QStringLiteral("ab")};
    w.Find_Click();
    QCOMPARE(w.RichTextBox1->textCursor().selectionStart(), 3);
    QCOMPARE(w.RichTextBox1->textCursor().selectedText(), QStringLiteral("ab"));
    w.Find_Click();
    QCOMPARE(w.RichTextBox1->textCursor().selectionStart(), 6);
    QCOMPARE(fx.prompts.beeps, 0);
    w.Find_Click();
    QCOMPARE(fx.prompts.beeps, 1);
    QCOMPARE(fx.prompts.asked.last(), QStringLiteral("input|SU Batch editor|Type the text to find|"));

    w.RichTextBox1->setPlainText(QStringLiteral("a"));
    fx.prompts.inputs = {QStringLiteral("A")};
    w.Find_Click();
    QCOMPARE(fx.prompts.beeps, 2);

    struct Case { const char* text; const char* find; const char* by; const char* result; };
    for (const Case c : {Case{"banana", "a", "aa", "baanaanaa"}, Case{"abcabc", "abc", "x", "xx"},
                         Case{"same", "", "x", "same"}}) {
        w.RichTextBox1->setPlainText(QString::fromLatin1(c.text));
        fx.prompts.inputs = {QString::fromLatin1(c.find), QString::fromLatin1(c.by)};
        w.Replacement_Click();
        QCOMPARE(w.plainText(), QString::fromLatin1(c.result));
    }
    QCOMPARE(fx.prompts.asked.last(), QStringLiteral("input|Varnel|Enter new text |"));
    // A cancel changes nothing.
    fx.prompts.inputs = {QStringLiteral("s"), std::nullopt};
    w.Replacement_Click();
    QCOMPARE(w.plainText(), QStringLiteral("same"));
}

void TstConvSutEditor::saveKeepsLineEnds()
{
    Fixture fx;
    const QString tlx = fx.data("survey.tlx"), script = fx.data("run.sh");
    const QByteArray crlf = "C:/data/a.su\r\nC:/data/a_P.su\r\n\r\n5\r\n";
    const QByteArray lf = "#!/bin/sh\nsuwind <a.su >b.su key=tracf min=1 max=4\n";
    QVERIFY(writeBytes(tlx, crlf));
    QVERIFY(writeBytes(script, lf));
    for (const auto& [path, bytes] : {std::pair{tlx, crlf}, std::pair{script, lf}}) {
        fx.hub.state().Editor_File = path;
        editor w(fx.host);
        w.Form_Load();
        fx.prompts.files = {path};
        w.save_Click();
        QCOMPARE(bytesOf(path), bytes);
    }
    // Edited, the CR LF file keeps CR LF; saved as a script, LF.
    fx.hub.state().Editor_File = tlx;
    editor w(fx.host);
    w.Form_Load();
    w.RichTextBox1->moveCursor(QTextCursor::End);
    w.RichTextBox1->insertPlainText(QStringLiteral("x\n"));
    fx.prompts.files = {fx.data("copy.tlx"), fx.data("copy.sh")};
    w.save_Click();
    QCOMPARE(bytesOf(fx.data("copy.tlx")), crlf + "x\r\n");
    QCOMPARE(fx.hub.state().Editor_File, fx.data("copy.tlx"));
    QVERIFY(fx.prompts.asked.last().startsWith("save|Text selection|" + fx.data("survey.tlx")));
    w.save_Click();
    QCOMPARE(bytesOf(fx.data("copy.sh")), QByteArray(crlf + "x\r\n").replace("\r\n", "\n"));

    // A cancel writes nothing; a failed save names the file and keeps it.
    fx.prompts.files = {std::nullopt};
    w.save_Click();
    QCOMPARE(fx.hub.state().Editor_File, fx.data("copy.sh"));
    QVERIFY(QDir().mkpath(fx.data("folder.txt")));
    fx.prompts.files = {fx.data("folder.txt")};
    w.save_Click();
    QVERIFY(fx.prompts.messages().last().contains(fx.data("folder.txt")));
    QVERIFY(QFileInfo(fx.data("folder.txt")).isDir());
}

void TstConvSutEditor::richTextFiles()
{
    Fixture fx;
    fx.hub.state().Editor_File = shippedHelp("TLX_History.rtf");
    editor w(fx.host);
    w.Form_Load();
    const QString text = w.plainText();
    QVERIFY(text.startsWith("Tellurix 5.1"));
    QVERIFY(w.RichTextBox1->document()->blockCount() > 5);
    QTextCursor c(w.RichTextBox1->document());
    c.setPosition(1);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
    const int plain = int(text.indexOf(QStringLiteral("opens text")));
    c.setPosition(plain + 1);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Normal));
    fx.prompts.files = {fx.data("history.txt")};
    w.save_Click();
    QCOMPARE(QString::fromUtf8(bytesOf(fx.data("history.txt"))),
             suite::rtfToPlainText(bytesOf(shippedHelp("TLX_History.rtf"))));
    // An HTML file is shown as its source.
    QVERIFY(writeBytes(fx.data("page.html"), "<html><b>bold</b></html>\n"));
    QVERIFY(w.load(fx.data("page.html")));
    QCOMPARE(w.plainText(), QStringLiteral("<html><b>bold</b></html>\n"));
}

void TstConvSutEditor::fontAndPrint()
{
    Fixture fx;
    editor w(fx.host);
    w.RichTextBox1->setPlainText(QStringLiteral("alpha SELECTED omega"));
    select(w.RichTextBox1, 6, 14);
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(14);
    chosen.setBold(true);
    chosen.setUnderline(true);
    fx.prompts.fonts = {chosen};
    w.Font_Click();
    QTextCursor c(w.RichTextBox1->document());
    c.setPosition(8);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(c.charFormat().fontUnderline());
    QCOMPARE(c.charFormat().fontPointSize(), 14.0);
    c.setPosition(2);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Normal));

    // No printer: said so.
    w.makePrinter = [] { return std::unique_ptr<QPrinter>(); };
    w.Print_Click();
    QVERIFY(fx.prompts.messages().last().contains("No printer"));

    // The selection printed to PDF holds it alone.
    const QString pdf = fx.data("selection.pdf");
    w.makePrinter = [&] {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    };
    fx.prompts.printers = {true};
    w.Print_Click();
    QVERIFY(bytesOf(pdf).startsWith("%PDF-"));
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext is not installed");
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    QVERIFY(p.waitForFinished(10000));
    const QString printed = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    QCOMPARE(printed, QStringLiteral("SELECTED"));
}

void TstConvSutEditor::pressel3Flavour()
{
    Fixture fx;
    editor w(std::make_shared<Pressel3ToolHost>(fx.prompts));
    w.Form_Load();
    QCOMPARE(w.windowTitle(), QStringLiteral("Harrowmere editor: "));
    QVERIFY(!w.Label3);
    QVERIFY(!w.isVisible());
    QVERIFY(w.minimumWidth() >= 466 && w.minimumHeight() >= 266);
    const QString batch = fx.data("plot.sh");
    QVERIFY(writeBytes(batch, "suximage <a.su\n"));
    QVERIFY(w.load(batch));   // the page layout's text load, window not shown
    QCOMPARE(w.plainText(), QStringLiteral("suximage <a.su\n"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Harrowmere editor: "));
    fx.prompts.inputs = {QStringLiteral("a.su"), QStringLiteral("b.su")};
    w.Replacement_Click();
    QCOMPARE(w.plainText(), QStringLiteral("suximage <b.su\n"));
    QVERIFY(fx.prompts.asked.contains(QStringLiteral("input|Pressel3|Enter text to be replaced|")));
    fx.prompts.files = {fx.data("saved.txt")};
    w.save_Click();
    QCOMPARE(fx.prompts.asked.last(), QStringLiteral("save|Text selection|"));
    QCOMPARE(bytesOf(fx.data("saved.txt")), QByteArray("suximage <b.su\n"));
    fx.prompts.files = {batch};
    w.Toolbar1_ButtonClick(QStringLiteral("open"));
    QCOMPARE(fx.prompts.asked.last(), QStringLiteral("open|Text selection|"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Harrowmere editor: "));
}

void TstConvSutEditor::explorerEditFile()
{
    Fixture fx;
    conv::registerSuTools(fx.hub.registry());
    const QString a = fx.data("a.txt"), b = fx.data("b.txt");
    QVERIFY(writeBytes(a, "first\n"));
    QVERIFY(writeBytes(b, "second\n"));
    fx.hub.state().Current_File = a;
    auto* explorer = static_cast<pick*>(fx.hub.registry().show(conv::target::pick));
    QVERIFY(explorer->Command4->isEnabled());
    explorer->Command4_Click();
    auto* ed = static_cast<editor*>(fx.hub.registry().window(conv::target::editor));
    QVERIFY(ed && ed->isVisible());
    QCOMPARE(ed->plainText(), QStringLiteral("first\n"));
    // An open editor comes forward with its own text; the next Save proposes the new file.
    explorer->Text1->setText(b);
    explorer->Command4_Click();
    QCOMPARE(fx.hub.registry().window(conv::target::editor), ed);
    QCOMPARE(ed->plainText(), QStringLiteral("first\n"));
    QCOMPARE(fx.hub.state().Editor_File, b);
    fx.prompts.files = {std::nullopt};
    ed->save_Click();
    QVERIFY(fx.prompts.asked.last().startsWith("save|Text selection|" + b));
    ed->Toolbar1_ButtonClick(QStringLiteral("stop"));
    QTRY_VERIFY(!fx.hub.registry().window(conv::target::editor));
    fx.hub.registry().closeAll();
}

QTEST_MAIN(TstConvSutEditor)
#include "tst_conv_sut_editor.moc"
