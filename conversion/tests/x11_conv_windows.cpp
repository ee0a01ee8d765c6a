// The conversion utility's tool windows on a real X server with openbox
// (tools/x11-test.sh): a tool window that asks several questions in a row
// keeps every box over itself and is the active, topmost window again when
// the last box has closed, in front of the larger main window. The user
// clicks and answers with real mouse clicks and key presses.

#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/tests/X11User.h"
#include "conversion/exchange/tests/ExchangeTestSupport.h"
#include "conversion/hub/Program.h"
#include "conversion/hub/Registry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An OYO McSEIS-170 record: the header texts and `channels` blocks of ns
// 32-bit samples from byte 6144.
QByteArray oyoRecord(int channels, int ns)
{
    QByteArray bytes(6144 + channels * 4 * ns, '\0');
    const auto text = [&](int at, const char* t) { bytes.replace(at, int(qstrlen(t)), t); };
    text(2816, "   1");
    text(2866, QByteArray::number(channels).rightJustified(4, ' ').constData());
    text(2870, QByteArray::number(ns).rightJustified(4, ' ').constData());
    text(2875, "0.250");
    return bytes;
}

} // namespace

class TestToolWindowsInFront : public QObject {
    Q_OBJECT

    QTemporaryDir programDir_;
    QTemporaryDir settingsDir_;
    QTemporaryDir work_;
    std::unique_ptr<suite::QtPrompts> prompts_;
    std::unique_ptr<conv::Program> program_;

    conv::Utility& main() { return program_->window(); }
    QString work(const QString& name) const { return work_.filePath(name); }

    // Opens a window as the main window's control does and waits until it is
    // in front.
    QWidget* open(const char* control, const QString& name)
    {
        auto* b = qobject_cast<QAbstractButton*>(main().control(QString::fromLatin1(control)));
        if (!b)
            return nullptr;
        b->click();
        QWidget* w = program_->hub().registry().window(name);
        if (w && !QTest::qWaitForWindowActive(w, 10000))
            return nullptr;
        return w;
    }

    // Clicks `button` of `window`, answers the dialogs with `script`, then
    // checks that every dialog belonged to the window and that the window is
    // in front.
    void run(QWidget* window, QWidget* button, std::deque<x11test::Answer> script, int dialogs)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(x11test::inFront(window), qPrintable(x11test::describe(window)), 10000);
        x11test::DialogUser user(std::move(script));
        x11test::click(button);
        QTRY_VERIFY_WITH_TIMEOUT(user.finished(), 120000);
        QVERIFY2(user.problems.isEmpty(), qPrintable(user.problems.join(QLatin1Char('\n'))));
        QCOMPARE(user.seen.size(), dialogs);
        QTRY_VERIFY2_WITH_TIMEOUT(x11test::inFront(window), qPrintable(x11test::describe(window)), 10000);
        // and it stays there
        QTest::qWait(500);
        QVERIFY2(x11test::inFront(window), qPrintable(x11test::describe(window)));
        for (int i = 0; i < user.owners.size(); ++i)
            QVERIFY2(user.owners[i] == window, qPrintable(QStringLiteral("\"%1\" belongs to %2")
                                                              .arg(user.seen[i],
                                                                   user.owners[i] ? user.owners[i]->objectName()
                                                                                  : QStringLiteral("no window"))));
    }

private slots:
    void initTestCase()
    {
        if (!x11test::onX11())
            QSKIP("needs an X server with a window manager: run through tools/x11-test.sh");
        suite::setProgramFolder(programDir_.path());
        qputenv("TELLURIX_CONFIG_DIR", settingsDir_.path().toUtf8());
        QVERIFY(exctest::linkModules(programDir_.path()));
        prompts_ = std::make_unique<suite::QtPrompts>();
        program_ = std::make_unique<conv::Program>(*prompts_, conv::registerParts);
        prompts_->setParent(&main());
        main().move(40, 40);
        QVERIFY(x11test::showActive(&main()));
        program_->hub().state().Work_Folder = work_.path() + QLatin1Char('/');
    }

    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &main() && w->isVisible())
                w->close();
        QTest::qWait(200);
    }

    void cleanupTestCase()
    {
        program_.reset();
        prompts_.reset();
        suite::setProgramFolder(QString());
    }

    // "Split or add files": a small piece size, "Yes", the closing message.
    void splitter()
    {
        main().SSTab1()->setCurrentIndex(0);
        QWidget* w = open("Commandp5", conv::target::spliter);
        QVERIFY(w);
        const QString source = work(QStringLiteral("split.dat"));
        QVERIFY(writeFile(source, QByteArray(100000, 'x')));
        w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(source);
        w->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("40000"));
        run(w, w->findChild<QPushButton*>(QStringLiteral("Command5")),
            {{QStringLiteral("so small files")}, {QStringLiteral("has been splitted into")}}, 2);
    }

    // "SEG-Y to Seismic Unix": a big-endian record with dt 0 in its trace
    // headers gives the dt warning, then "Bytes are swapped".
    void segyToSu()
    {
        main().SSTab1()->setCurrentIndex(1);
        QWidget* w = open("Option2", conv::target::SEGY);
        QVERIFY(w);
        const QString record = work(QStringLiteral("small.sgy"));
        QVERIFY(exctest::copyFile(exctest::segyio(QStringLiteral("small.sgy")), record));
        run(w, w->findChild<QPushButton*>(QStringLiteral("Command1")),
            {{QStringLiteral("SEG-Y file selection"), QString(), {record}},
             {QStringLiteral("sample interval 0")},
             {QStringLiteral("Bytes are swapped")}},
            3);
    }

    // "Quick SEGY Conversion": its note, the file dialog, the end message.
    void quickSegy()
    {
        main().SSTab1()->setCurrentIndex(1);
        QWidget* w = open("Option2", conv::target::SEGY);
        QVERIFY(w);
        const QString record = work(QStringLiteral("quick.sgy"));
        QVERIFY(exctest::copyFile(exctest::segyio(QStringLiteral("small.sgy")), record));
        run(w, w->findChild<QPushButton*>(QStringLiteral("Command3")),
            {{QStringLiteral("remove the SEGY File Header")},
             {QStringLiteral("File to be splitted"), QString(), {record}},
             {QStringLiteral("Conversion OK")}},
            3);
    }

    // Dolang's "Select ALL channel files": the channel files, then the info file.
    void dolang()
    {
        main().SSTab1()->setCurrentIndex(1);
        QWidget* w = open("Option6", conv::target::DOLANG);
        QVERIFY(w);
        QStringList channels;
        for (const char* name : {"shot1.a01", "shot1.a02"}) {
            channels << work(QString::fromLatin1(name));
            QVERIFY(writeFile(channels.back(), "1,2,3,4,5,6,7,8,9,10\r\n"));
        }
        const QString info = work(QStringLiteral("shot1.adt"));
        QVERIFY(writeFile(info, "1,2,3,4,2,1,7,100,10\r\n"));
        run(w, w->findChild<QPushButton*>(QStringLiteral("Command6")),
            {{QStringLiteral("DOLANG file selection"), QString(), channels},
             {QStringLiteral("DOLANG Info File selection"), QString(), {info}}},
            2);
    }

    // OYO: the record files, then "Enter the number of channels".
    void oyo()
    {
        main().SSTab1()->setCurrentIndex(1);
        QWidget* w = open("Option10", conv::target::oyo);
        QVERIFY(w);
        QStringList records;
        for (const char* name : {"r1.org", "r2.org"}) {
            records << work(QString::fromLatin1(name));
            QVERIFY(writeFile(records.back(), oyoRecord(12, 10)));
        }
        run(w, w->findChild<QPushButton*>(QStringLiteral("Command3")),
            {{QStringLiteral("OYO McSeis file selection"), QString(), records},
             {QStringLiteral("Enter the number of channels"), QStringLiteral("12")}},
            2);
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text3"))->text(), QStringLiteral("12"));
    }
};

QTEST_MAIN(TestToolWindowsInFront)
#include "x11_conv_windows.moc"
