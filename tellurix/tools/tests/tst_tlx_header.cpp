// The header editor window offscreen: the file choice and grid layout, the
// first-trace rule, typing and saving a cell (exact bytes), copy and paste,
// cancelled dialogs, a cut file, and the main window's toolbar showing it once.

#include "common/Prompts.h"
#include "tellurix/ProgramState.h"
#include "tellurix/tools/Header.h"
#include "tellurix/window/Tellurix.h"

#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using tlx::Header;

namespace {

// n traces of ns samples: tracl = t, word 86 (first breaks) = 0, the other
// header bytes a pattern.
QByteArray suBytes(int n, int ns)
{
    const int len = 240 + 4 * ns;
    QByteArray b(qsizetype(n) * len, '\0');
    for (int t = 0; t < n; ++t) {
        char* h = b.data() + qsizetype(t) * len;
        for (int i = 0; i < 240; ++i)
            h[i] = char((t * 13 + i * 5 + 3) & 0x7F);
        qToLittleEndian<qint32>(t + 1, h + 0);
        qToLittleEndian<qint32>(100 + t, h + 4);
        qToLittleEndian<qint16>(qint16(ns), h + 114);
        qToLittleEndian<qint16>(250, h + 116);
        qToLittleEndian<qint16>(0, h + 222);
    }
    return b;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString cell(QTableWidget* g, int r, int c)
{
    QTableWidgetItem* item = g->item(r, c);
    return item ? item->text() : QStringLiteral("<none>");
}

} // namespace

class TestHeader : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    tlx::Program_State st_;

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }

    // A window that has chosen `path`.
    std::unique_ptr<Header> open(suite::ScriptedPrompts& p, const QString& path)
    {
        auto w = std::make_unique<Header>(st_, p);
        w->show();
        p.files.push_back(path);
        w->Form_Load();
        return w;
    }

    static void typeFirst(Header& w, const QString& text)
    {
        w.Text2->clear();
        QTest::keyClicks(w.Text2, text);
    }

    static void dblClick(Header& w, int r, int c)
    {
        QTableWidget* g = w.Flexarray;
        g->scrollToItem(g->item(r, c));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(r, c)).center());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        qputenv("TELLURIX_CONFIG_DIR", dir_.path().toUtf8());
    }

    void firstTraceRule_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("shownFirst");
        QTest::addColumn<int>("shownLast");
        QTest::newRow("50 traces") << 50 << "7" << "1" << "50" << 1 << 50;
        QTest::newRow("500 from 100") << 500 << "100" << "100" << "220" << 100 << 219;
        QTest::newRow("500 from 450") << 500 << "450" << "380" << "500" << 380 << 499;
        QTest::newRow("exactly 120") << 120 << "5" << "0" << "120" << 1 << 120;
    }

    void firstTraceRule()
    {
        QFETCH(int, n);
        QFETCH(QString, typed);
        suite::ScriptedPrompts p;
        auto w = open(p, file(QStringLiteral("n.su"), suBytes(n, 4)));
        QTableWidget* g = w->Flexarray;
        const int c = std::min(n, 120);
        QCOMPARE(g->columnCount(), c + 2);
        QCOMPARE(g->rowCount(), 87);
        QCOMPARE(cell(g, 0, 1), QStringLiteral("Trace Nb"));
        QCOMPARE(cell(g, 31, 1), QStringLiteral(" sstat"));
        QCOMPARE(cell(g, 86, 0), QStringLiteral("86"));
        QCOMPARE(st_.SU_ntr, n);

        typeFirst(*w, typed);
        QTEST(w->Text2->text(), "first");
        QTEST(w->Text3->text(), "last");
        w->Command1->click();
        QFETCH(int, shownFirst);
        QFETCH(int, shownLast);
        QCOMPARE(cell(g, 0, 2), QString::number(shownFirst));
        QCOMPARE(cell(g, 0, c + 1), QString::number(shownLast));
        QCOMPARE(cell(g, 1, 2), QString::number(shownFirst));       // tracl
        QCOMPARE(cell(g, 2, c + 1), QString::number(99 + shownLast)); // tracr
        QVERIFY(p.messages().isEmpty());
    }

    // Captions ("sdepth", "gwdep"), large values (fldr -1000000) and typed
    // values are shown whole: every column is at least as wide as its texts
    // need, and the labels of the two trace boxes are not cut.
    void textsFitTheirColumns()
    {
        suite::ScriptedPrompts p;
        QByteArray bytes = suBytes(12, 8);
        for (int t = 0; t < 12; ++t)
            qToLittleEndian<qint32>(-1000000 - t, bytes.data() + t * 272 + 8);
        auto w = open(p, file(QStringLiteral("wide.su"), bytes));
        QTableWidget* g = w->Flexarray;
        QCOMPARE(cell(g, 3, 2), QStringLiteral("-1000000"));
        auto check = [g] {
            QStyleOptionViewItem option;
            option.initFrom(g);
            option.font = g->font();
            for (int c = 0; c < g->columnCount(); ++c)
                for (int r = 0; r < g->rowCount(); ++r) {
                    const int need = g->itemDelegate()->sizeHint(option, g->model()->index(r, c)).width() + 1;
                    QVERIFY2(g->columnWidth(c) >= need,
                             qPrintable(QStringLiteral("\"%1\" (row %2, column %3) needs %4 pixels, has %5")
                                            .arg(cell(g, r, c)).arg(r).arg(c).arg(need).arg(g->columnWidth(c))));
                }
        };
        check();
        g->setCurrentCell(20, 5);
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(g, Qt::Key_7);
        check();
        for (QLabel* label : {w->Label1, w->Label2})
            QVERIFY(label->width() >= label->sizeHint().width());
        QVERIFY(w->Label1->geometry().right() < w->Text2->x());
        QVERIFY(w->Label2->geometry().right() < w->Text3->x());
    }

    void typingAndSaving()
    {
        suite::ScriptedPrompts p;
        const QString path = file(QStringLiteral("e.su"), suBytes(10, 8));
        const QByteArray before = readAll(path);
        auto w = open(p, path);
        QTableWidget* g = w->Flexarray;
        const int col = 8;   // trace 7
        QCOMPARE(cell(g, 0, col), QStringLiteral("7"));
        QCOMPARE(cell(g, 86, col), QStringLiteral("0"));
        g->setCurrentCell(86, col);
        for (int key : {Qt::Key_1, Qt::Key_2, Qt::Key_Period, Qt::Key_5})
            QTest::keyClick(g, Qt::Key(key));
        QCOMPARE(cell(g, 86, col), QStringLiteral("012.5"));
        QCOMPARE(g->item(86, col)->background().color(), QColor(255, 255, 0));
        QCOMPARE(g->item(86, col)->foreground().color(), QColor(255, 0, 0));
        QCOMPARE(readAll(path), before);   // typing writes nothing

        dblClick(*w, 86, col);
        QCOMPARE(cell(g, 86, col), QStringLiteral("12.5"));
        QCOMPARE(g->item(86, col)->background().color(), QColor(224, 224, 224));
        QByteArray expected = before;
        expected.replace(6 * 272 + 222, 2, QByteArray("\x0C\x00", 2));
        QCOMPARE(readAll(path), expected);

        // Backspace to empty, one more does nothing; saving the empty text writes 0
        g->setCurrentCell(86, 3);
        QTest::keyClicks(g, QStringLiteral("123"));
        dblClick(*w, 86, 3);
        QCOMPARE(readAll(path).mid(272 + 222, 2), QByteArray("\x7B\x00", 2));
        for (const char* left : {"12", "1", "", ""}) {
            QTest::keyClick(g, Qt::Key_Backspace);
            QCOMPARE(cell(g, 86, 3), QString::fromLatin1(left));
        }
        dblClick(*w, 86, 3);
        QCOMPARE(readAll(path), expected);

        // a letter colours the cell, keeps its text and draws the key filter's message
        g->setCurrentCell(5, 4);
        const QString old = cell(g, 5, 4);
        QTest::keyClick(g, Qt::Key_A);
        QCOMPARE(cell(g, 5, 4), old);
        QCOMPARE(g->item(5, 4)->background().color(), QColor(255, 255, 0));
        QCOMPARE(p.asked.last(), QStringLiteral("message|Tellurix 5.1|Only integer value..."));
        QCOMPARE(p.beeps, 1);

        // Enter in the grid presses "Display": the grid is filled again, as read
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(g->item(5, 4)->background().color(), QColor(Qt::white));
        QCOMPARE(cell(g, 86, col), QStringLiteral("12"));

        // a fixed cell never changes
        g->setCurrentCell(5, 1);
        QTest::keyClick(g, Qt::Key_1);
        QCOMPARE(cell(g, 5, 1), QStringLiteral("ep"));
        QCOMPARE(readAll(path), expected);
    }

    void clipboardCopyPaste()
    {
        suite::ScriptedPrompts p;
        const QString path = file(QStringLiteral("c.su"), suBytes(5, 4));
        const QByteArray before = readAll(path);
        auto w = open(p, path);
        QTableWidget* g = w->Flexarray;
        g->clearSelection();
        g->setCurrentCell(1, 2, QItemSelectionModel::NoUpdate);
        g->setRangeSelected(QTableWidgetSelectionRange(1, 2, 2, 4), true);
        QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\t2\t3\r100\t101\t102"));

        g->clearSelection();
        g->setCurrentCell(40, 3, QItemSelectionModel::NoUpdate);
        g->setRangeSelected(QTableWidgetSelectionRange(40, 3, 41, 5), true);
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(g, 40, 3), QStringLiteral("1"));
        QCOMPARE(cell(g, 40, 5), QStringLiteral("3"));
        QCOMPARE(cell(g, 41, 4), QStringLiteral("101"));
        QCOMPARE(g->item(40, 3)->background().color(), QColor(Qt::white));
        QCOMPARE(readAll(path), before);  // pasting saves nothing

        // a block larger than the selection fills the selection only; fixed cells stay
        QGuiApplication::clipboard()->setText(QStringLiteral("7\t8\t9\r\n4\t5\t6\r\n"));
        g->clearSelection();
        g->setCurrentCell(10, 1, QItemSelectionModel::NoUpdate);
        QTest::keyClick(g, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(cell(g, 10, 1), QStringLiteral("nhs"));
        QCOMPARE(cell(g, 10, 2), QStringLiteral("8"));
        QCOMPARE(cell(g, 11, 3), QStringLiteral("6"));
        QCOMPARE(readAll(path), before);
    }

    void cancelAndBadFiles()
    {
        suite::ScriptedPrompts p;
        Header w(st_, p);
        p.files.push_back(std::nullopt);
        w.Form_Load();
        QCOMPARE(w.Flexarray->columnCount(), 0);
        QCOMPARE(w.Text1->text(), QStringLiteral(" "));
        w.Command1->click();
        QCOMPARE(p.asked.last(), QStringLiteral("message|Tellurix 5|No file selected "));
        // the first-trace box takes digits only
        w.Text2->setText(QStringLiteral("1"));
        QTest::keyClick(w.Text2, Qt::Key_X);
        QCOMPARE(w.Text2->text(), QStringLiteral("1"));
        QCOMPARE(p.asked.last(), QStringLiteral("message|Tellurix 5.1|Only integer value..."));
        QVERIFY(p.asked.contains(QStringLiteral("open|Seismic Unix File selection|") + st_.Data_Folder));

        // a file of 50 traces while the box shows 380: numbers over empty cells
        const QString fifty = file(QStringLiteral("f.su"), suBytes(50, 4));
        w.Text2->setText(QStringLiteral("380"));
        w.Text3->setText(QStringLiteral("500"));
        p.files.push_back(fifty);
        w.Command2_Click();
        QCOMPARE(cell(w.Flexarray, 0, 2), QStringLiteral("380"));
        QCOMPARE(cell(w.Flexarray, 1, 2), QString());
        // and saving there is refused: the trace lies past the file
        const QByteArray before = readAll(fifty);
        w.Flexarray->setCurrentCell(86, 2);
        QTest::keyClick(w.Flexarray, Qt::Key_4);
        w.Flexarray_DblClick();
        QCOMPARE(readAll(fifty), before);
        QVERIFY(p.messages().last().contains(QStringLiteral("trace 380")));

        // Cancel on "Load SU": file, boxes and grid stay
        p.files.push_back(std::nullopt);
        w.Command2_Click();
        QCOMPARE(w.Text1->text(), fifty);
        QCOMPARE(w.Flexarray->columnCount(), 52);
        QCOMPARE(w.Text2->text(), QStringLiteral("380"));

        // a file too short for ns keeps the previous file
        p.files.push_back(file(QStringLiteral("tiny.su"), QByteArray(50, '\0')));
        w.Command2_Click();
        QCOMPARE(w.Text1->text(), fifty);
        QCOMPARE(w.fileTraceCount(), qint64(50));

        // a cut file: a message, the missing words empty, the rest shown
        const QString cut = file(QStringLiteral("cut.su"), suBytes(3, 10).left(2 * 280 + 200));
        w.Text2->setText(QStringLiteral("1"));
        w.Text3->setText(QStringLiteral("120"));
        const int before2 = p.messages().size();
        p.files.push_back(cut);
        w.Command2_Click();
        QCOMPARE(w.Flexarray->columnCount(), 5);
        QCOMPARE(p.messages().size(), before2 + 1);
        QVERIFY(p.messages().last().contains(QStringLiteral("trace 3")));
        QCOMPARE(cell(w.Flexarray, 1, 4), QStringLiteral("3"));
        QCOMPARE(cell(w.Flexarray, 86, 4), QString());
        QCOMPARE(cell(w.Flexarray, 86, 3), QStringLiteral("0"));
    }

    void mainWindowShowsOneEditor()
    {
        suite::ScriptedPrompts p;
        tlx::Tellurix program(p);
        const QString path = file(QStringLiteral("m.su"), suBytes(4, 4));
        p.files.push_back(path);
        program.window().Toolbar1_ButtonClick(QStringLiteral("header"));
        program.window().Toolbar1_ButtonClick(QStringLiteral("header"));
        const QList<Header*> editors = program.window().findChildren<Header*>(QStringLiteral("Header"));
        QCOMPARE(editors.size(), 1);
        QVERIFY(editors.first()->isVisible());
        QCOMPARE(editors.first()->windowTitle(), QStringLiteral("Header editor"));
        QCOMPARE(editors.first()->Text1->text(), path);
        QCOMPARE(p.unscripted, 0);

        // the main window moving its own file does not move where the editor writes
        program.state().SU_ns_Long = 999;
        program.state().SU_ntr = 1;
        Header* w = editors.first();
        w->Flexarray->setCurrentCell(86, 5);
        QTest::keyClick(w->Flexarray, Qt::Key_9);
        w->Flexarray_DblClick();
        QCOMPARE(readAll(path).mid(3 * 256 + 222, 2), QByteArray("\x09\x00", 2));
    }
};

QTEST_MAIN(TestHeader)
#include "tst_tlx_header.moc"
