// The RTF reader building a formatted document: runs, paragraphs, alignment,
// fonts and colours, the shipped help files, and damaged input.

#include "common/RtfText.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

// The format of the character at a position of the document's plain text.
QTextCharFormat formatAt(QTextDocument& doc, int position)
{
    // The cursor's format is that of the character before it, hence `position + 1`.
    QTextCursor c(&doc);
    c.setPosition(position + 1);
    return c.charFormat();
}

QByteArray shipped(const char* name)
{
    // Reads from the source tree's help folder. A missing file gives empty bytes, so the checks
    // that follow fail instead of crashing.
    QFile f(QStringLiteral(SUITE_SOURCE_DIR "/tellurix/help/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstCommonRtfDocument : public QObject {
    Q_OBJECT
private slots:
    void formats()
    {
        // Covers a font table, a colour table, an ignorable `\*` destination, a centred
        // 32-half-point bold title, italic, underline and strike groups, a switch of font and
        // colour, a `\plain` reset, `\line` and `\tab`.
        const QByteArray rtf =
            "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}"
            "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Hidden;}"
            "\\pard\\qc\\fs32 {\\b Title}\\par\\pard plain {\\i it}{\\ul ul}{\\strike st} \\f1\\cf1 red\\plain  back\\line x\\tab y\\par}";
        QTextDocument doc;
        suite::rtfToDocument(rtf, doc);
        // `\line` is expected as U+2028, which `toPlainText` turns into '\n'. The last `\par`
        // opens an empty third block, hence the closing newline and the block count of 3.
        QCOMPARE(doc.toPlainText(), QString::fromUtf8("Title\nplain itulst red back\u2028x\ty\n").replace(QChar(0x2028), QLatin1Char('\n')));
        QCOMPARE(doc.blockCount(), 3);
        QCOMPARE(doc.firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
        QCOMPARE(doc.firstBlock().next().blockFormat().alignment(), Qt::AlignLeft);
        const QString text = doc.toPlainText();
        QCOMPARE(formatAt(doc, 0).fontWeight(), int(QFont::Bold));
        // Sizes given by `\fs` are in half-points: `\fs32` is 16 pt.
        QCOMPARE(formatAt(doc, 0).fontPointSize(), 16.0);
        QCOMPARE(formatAt(doc, int(text.indexOf("plain"))).fontWeight(), int(QFont::Normal));
        QVERIFY(formatAt(doc, int(text.indexOf("itul"))).fontItalic());
        QVERIFY(formatAt(doc, int(text.indexOf("ulst"))).fontUnderline());
        QVERIFY(formatAt(doc, int(text.indexOf("st red"))).fontStrikeOut());
        const QTextCharFormat red = formatAt(doc, int(text.indexOf("red")));
        QCOMPARE(red.foreground().color(), QColor(255, 0, 0));
        QCOMPARE(red.fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
        // After `\plain` the colour must be either unset or anything but red.
        QVERIFY(!formatAt(doc, int(text.indexOf("back"))).foreground().color().isValid()
                || formatAt(doc, int(text.indexOf("back"))).foreground().color() != QColor(255, 0, 0));
        QCOMPARE(suite::rtfToPlainText(rtf), QStringLiteral("Title\nplain itulst red back\nx\ty\n"));
    }

    void shippedHelpFiles()
    {
        for (const char* name : {"how_to_zoom.rtf", "TLX_History.rtf"}) {
            const QByteArray rtf = shipped(name);
            QVERIFY2(suite::looksLikeRtf(rtf), name);
            QTextDocument doc;
            suite::rtfToDocument(rtf, doc);
            QVERIFY(doc.blockCount() > 5);
            QCOMPARE(formatAt(doc, 0).fontWeight(), int(QFont::Bold));   // the bold title
            // No control word may leak into the text, and no font-table name either.
            QVERIFY(!doc.toPlainText().contains('\\'));
            QVERIFY(!doc.toPlainText().contains("Arial"));   // the font table is no text
            QCOMPARE(doc.toPlainText(), suite::rtfToPlainText(rtf));
        }
    }

    void damagedInput()
    {
        // Every prefix of a shipped file, from empty to whole, must parse without crashing; the
        // resulting text is not checked.
        const QByteArray rtf = shipped("TLX_History.rtf");
        for (qsizetype cut = 0; cut <= rtf.size(); ++cut) {
            QTextDocument doc;
            suite::rtfToDocument(rtf.left(cut), doc);
        }
        QTextDocument deep;
        // 100000 nested groups around the run must still give just its text.
        suite::rtfToDocument("{\\rtf1 " + QByteArray(100000, '{') + "\\b x" + QByteArray(100000, '}') + "}", deep);
        QCOMPARE(deep.toPlainText(), QStringLiteral("x"));
        QTextDocument tables;
        // Colour values out of range, empty colour entries, references to colour 9 and font 77
        // that do not exist, and font sizes of 0 and 999999999 must neither drop text nor stop the
        // parse.
        suite::rtfToDocument("{\\rtf1{\\colortbl;\\red300\\green-4;;}\\cf9\\cf1\\f77 a\\fs0 b\\fs999999999 c}", tables);
        QCOMPARE(tables.toPlainText(), QStringLiteral("abc"));
    }
};

QTEST_MAIN(TstCommonRtfDocument)
#include "tst_common_rtfdocument.moc"
