// The demo survey that the build makes, as a new user meets it: opened twice
// in a row, re-picked, saved under a new name and opened again, and a field
// record refused while it is open. Every case works on a copy of the demo in
// a temporary folder whose project file names the copy; the demo itself is
// never written.

#include "common/PictureBox.h"
#include "common/SuFile.h"
#include "tellurix/Controls.h"
#include "tellurix/layers/LayerTable.h"
#include "tellurix/project/ProjectFile.h"
#include "tellurix/screens/Picking.h"
#include "tellurix/screens/RecordScreens.h"
#include "tellurix/window/MainWindow.h"
#include "tellurix/window/SurveyDriver.h"
#include "tellurix/window/Tellurix.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QMap>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "WindowTestSupport.h"

using namespace tlx;
using suite::Answer;
using window_test::readAll;
using window_test::snapshot;

namespace {

const QString kDemo = QStringLiteral(SUITE_BIN_DIR "/data/demo1.tlx");

QString cell(const QTableWidget* g, int r, int c)
{
    const QTableWidgetItem* item = g->item(r, c);
    return item ? item->text() : QString();
}

// The columns of the layer table from `first` to `last`, row by row.
QList<QStringList> columns(const QTableWidget* g, int first, int last)
{
    QList<QStringList> rows;
    for (int r = 1; r < g->rowCount(); ++r) {
        QStringList row;
        for (int c = first; c <= last; ++c)
            row << cell(g, r, c);
        rows << row;
    }
    return rows;
}

// The pointer moved over a record screen at the middle of trace `trace`.
void hoverTrace(suite::PictureBox* box, int trace, double sample)
{
    const QPointF at = box->toPixel(QPointF(400.0 * trace + 200.0, sample));
    QMouseEvent e(QEvent::MouseMove, at, box->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(box, &e);
}

} // namespace

class TstTlxDemoSurvey : public QObject {
    Q_OBJECT

    QTemporaryDir config_;
    QTemporaryDir work_;
    int copies_ = 0;

    // A copy of the demo survey; its project file names the copied files.
    QString copyDemo()
    {
        const QString dir = work_.filePath(QStringLiteral("demo%1").arg(++copies_));
        QDir().mkpath(dir);
        const QDir from = QFileInfo(kDemo).dir();
        for (const QString& name : from.entryList({QStringLiteral("demo1*")}, QDir::Files))
            if (name != QLatin1String("demo1.tlx"))
                QFile::copy(from.filePath(name), dir + QLatin1Char('/') + name);
        const auto rec = readProjectRecords(kDemo);
        auto here = [&](const std::optional<QString>& path) {
            return dir + QLatin1Char('/') + QFileInfo(path.value_or(QString())).fileName();
        };
        writeProjectRecords(dir + QStringLiteral("/demo1.tlx"),
                            projectLines(here(rec->field), here(rec->p), here(rec->s), here(rec->shotGrid),
                                         rec->distance.value_or(0.0)));
        return dir;
    }

    std::unique_ptr<SurveyDriver> newProgram() { return window_test::surveyDriver(work_.path()); }

private slots:
    void initTestCase()
    {
        QVERIFY(config_.isValid());
        QVERIFY(work_.isValid());
        qputenv("TELLURIX_CONFIG_DIR", config_.path().toUtf8());
        QVERIFY2(QFile::exists(kDemo), "the build makes data/demo1.tlx");
        const auto rec = readProjectRecords(kDemo);
        QVERIFY(rec && rec->distance);
        QCOMPARE(*rec->distance, 5.0);
    }

    // The demo's project file names its files without a folder: a copy of
    // the demo folder, project file as the build wrote it, opens and picks
    // on the copied files and leaves the build's own files as they were.
    void copiedDemoFolderUsesItsOwnFiles()
    {
        const QString dir = work_.filePath(QStringLiteral("moved/data"));
        QVERIFY(QDir().mkpath(dir));
        const QDir from = QFileInfo(kDemo).dir();
        for (const QString& name : from.entryList({QStringLiteral("demo1*")}, QDir::Files))
            QVERIFY(QFile::copy(from.filePath(name), dir + QLatin1Char('/') + name));
        const QMap<QString, QByteArray> build = snapshot(from.path());
        const QMap<QString, QByteArray> copied = snapshot(dir);

        auto d = newProgram();
        QVERIFY2(d->openProject(dir + QStringLiteral("/demo1.tlx")), qPrintable(d->error()));
        const Program_State& st = d->state();
        QCOMPARE(st.Raw_SU_File, dir + QStringLiteral("/demo1.su"));
        QCOMPARE(st.P_SU_File, dir + QStringLiteral("/demo1_P.su"));
        QCOMPARE(st.S_SU_File, dir + QStringLiteral("/demo1_S.su"));
        QCOMPARE(st.Shot_Grid_File, dir + QStringLiteral("/demo1.CSV"));
        const int trace = 12;
        const double ms = num(st.FBP_P[trace]) + 0.5;
        QVERIFY2(d->pick(PickScreen::P, trace, ms), qPrintable(d->error()));
        QVERIFY(snapshot(dir).value(QStringLiteral("demo1_P.su")) != copied.value(QStringLiteral("demo1_P.su")));
        QCOMPARE(snapshot(from.path()), build);
    }

    // The start depth of the read-out comes from the shot table of the survey
    // being opened: the first rows after the P block lie at 12.5 m.
    void openedTwiceGivesTheSameStartDepth()
    {
        const QString dir = copyDemo();
        auto d = newProgram();
        for (int round = 1; round <= 2; ++round) {
            QVERIFY2(d->openProject(dir + QStringLiteral("/demo1.tlx")), qPrintable(d->error()));
            QCOMPARE(num(d->state().Start_Depth), 12.5);
            // The read-out over trace 1 of the P screen, with a spacing of 2.5.
            d->selectTab(TabP);
            d->prompts().inputs = {QStringLiteral("2.5")};
            suite::PictureBox* screen = d->controls().EcranP;
            hoverTrace(screen, 1, 100);
            QVERIFY2(d->prompts().inputs.empty(), "the read-out asks for the spacing first");
            QVERIFY2(screen->toolTip().endsWith(QStringLiteral(" ms Depth: 12.5")),
                     qPrintable(screen->toolTip()));
        }
    }

    // The demo was computed with shots 5 m from the well: its depth column
    // holds shot-to-receiver distances. A pick that leaves its trace where it
    // was keeps every velocity and modulus.
    void repickKeepsTheVelocities()
    {
        const QString dir = copyDemo();
        auto d = newProgram();
        QVERIFY2(d->openProject(dir + QStringLiteral("/demo1.tlx")), qPrintable(d->error()));
        const QTableWidget* grid2 = d->controls().grid2;
        const QList<QStringList> saved = columns(grid2, ColDepth, ColBulk);
        QCOMPARE(cell(grid2, 1, ColDepth), QStringLiteral("5.59"));   // sqrt(5^2 + 2.5^2)
        for (const PickScreen screen : {PickScreen::P, PickScreen::S}) {
            const int trace = 12;
            const double ms = num((screen == PickScreen::P ? d->state().FBP_P : d->state().FBP_S)[trace]);
            QVERIFY(ms > 0);
            QVERIFY2(d->pick(screen, trace, ms), qPrintable(d->error()));
            QCOMPARE(columns(grid2, ColDepth, ColBulk), saved);
        }
    }

    // "Save a TLX file" under a new name proposes and writes the new survey's
    // own tables, asks before replacing a file of another survey, and leaves
    // every file of the demo as it was; the new project opens with them.
    void saveAsNewNameKeepsBothSurveys()
    {
        const QString dir = copyDemo();
        const QString tlx = dir + QStringLiteral("/mysurvey.TLX");
        const QString shots = dir + QStringLiteral("/mysurvey.CSV");
        const QString layers = dir + QStringLiteral("/mysurvey_Data.CSV");
        QList<QStringList> table;
        {
            auto d = newProgram();
            QVERIFY2(d->openProject(dir + QStringLiteral("/demo1.tlx")), qPrintable(d->error()));
            table = columns(d->controls().grid2, ColDepth, ColBulk);
            const QMap<QString, QByteArray> before = snapshot(dir);

            // A layer table of another survey under the new name: the save asks,
            // and Cancel writes nothing.
            QFile foreign(dir + QStringLiteral("/mysurvey_data.csv"));
            QVERIFY(foreign.open(QIODevice::WriteOnly));
            foreign.write("another survey\r\n");
            foreign.close();
            suite::ScriptedPrompts& p = d->prompts();
            p.files = {tlx, shots};
            p.answers = {Answer::Cancel};
            SurveyDriver::click(d->controls().Command14);
            QVERIFY(p.files.empty() && p.answers.empty());
            QVERIFY2(p.asked.last().contains(QStringLiteral("mysurvey_data.csv already exists, overwrite ?")),
                     qPrintable(p.asked.last()));
            QVERIFY(!QFile::exists(tlx));
            QCOMPARE(readAll(foreign.fileName()), QByteArray("another survey\r\n"));
            QVERIFY(foreign.remove());
            QCOMPARE(snapshot(dir), before);

            p.asked.clear();
            QVERIFY2(d->saveProject(tlx, shots, layers), qPrintable(d->error()));
            QVERIFY2(p.asked.contains(QStringLiteral("save|Select a Tellurix Grid file|") + shots),
                     qPrintable(p.asked.join(QLatin1Char('\n'))));
            QVERIFY2(p.asked.contains(QStringLiteral("save|Select a Data Grid (CSV file) |") + layers),
                     qPrintable(p.asked.join(QLatin1Char('\n'))));
            const QMap<QString, QByteArray> after = snapshot(dir);
            for (auto it = before.begin(); it != before.end(); ++it)
                QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" changed")));
            QVERIFY(QFile::exists(shots));
            QVERIFY(QFile::exists(layers));
        }
        // Quit, start again, open the new project.
        auto e = newProgram();
        QVERIFY2(e->openProject(tlx), qPrintable(e->error()));
        QCOMPARE(e->state().Grid2_File, layers);
        QCOMPARE(columns(e->controls().grid2, ColDepth, ColBulk), table);
    }

    // "Save a TLX file" on the open demo proposes the files it was opened
    // from, as they are spelled (demo1.tlx, not a second demo1.TLX beside
    // it): the save replaces them, the folder keeps one project and its two
    // tables, and the project opens again.
    void saveOverTheOpenDemoKeepsOneProject()
    {
        const QString dir = copyDemo();
        const QString tlx = dir + QStringLiteral("/demo1.tlx");
        const QString shots = dir + QStringLiteral("/demo1.CSV");
        const QString layers = dir + QStringLiteral("/demo1_Data.CSV");
        auto projectFiles = [&] {
            return QDir(dir).entryList({QStringLiteral("*.tlx"), QStringLiteral("*.TLX"), QStringLiteral("*.csv"),
                                        QStringLiteral("*.CSV")},
                                       QDir::Files, QDir::Name);
        };
        QList<QStringList> table;
        {
            auto d = newProgram();
            QVERIFY2(d->openProject(tlx), qPrintable(d->error()));
            table = columns(d->controls().grid2, ColDepth, ColBulk);
            // The safety copy that the opening keeps is the only other project file.
            const QStringList before = projectFiles();
            QCOMPARE(before, QStringList({QStringLiteral("demo1.CSV"), QStringLiteral("demo1.tlx"),
                                          QStringLiteral("demo1_Data.CSV"), QStringLiteral("demo1_back.tlx")}));
            suite::ScriptedPrompts& p = d->prompts();
            p.asked.clear();
            QVERIFY2(d->saveProject(tlx, shots, layers, true), qPrintable(d->error()));
            const QStringList proposed{QStringLiteral("save|Select a Tellurix file|") + tlx,
                                       QStringLiteral("save|Select a Tellurix Grid file|") + shots,
                                       QStringLiteral("save|Select a Data Grid (CSV file) |") + layers};
            for (const QString& dialog : proposed)
                QVERIFY2(p.asked.contains(dialog), qPrintable(p.asked.join(QLatin1Char('\n'))));
            QCOMPARE(projectFiles(), before);
            const auto rec = readProjectRecords(tlx);
            QVERIFY(rec);
            QCOMPARE(rec->shotGrid, std::optional<QString>(shots));
        }
        auto e = newProgram();
        QVERIFY2(e->openProject(tlx), qPrintable(e->error()));
        QCOMPARE(e->state().Shot_Grid_File, shots);
        QCOMPARE(e->state().Grid2_File, layers);
        QCOMPARE(columns(e->controls().grid2, ColDepth, ColBulk), table);
    }

    // "Load SU file" of the P or S tab takes a good file, and refuses the
    // real big-endian 329.su: the screen's name box and the survey keep the
    // good file, a save writes it into the project, and 329.su is unchanged.
    void refusedComponentFileIsNotTaken_data()
    {
        QTest::addColumn<bool>("pTab");
        QTest::newRow("P tab") << true;
        QTest::newRow("S tab") << false;
    }

    void refusedComponentFileIsNotTaken()
    {
        QFETCH(bool, pTab);
        const QString dir = copyDemo();
        const QString tlx = dir + QStringLiteral("/demo1.tlx");
        const QString good = dir + (pTab ? QStringLiteral("/other_P.su") : QStringLiteral("/other_S.su"));
        const QString bad = dir + QStringLiteral("/329.su");
        QVERIFY(QFile::copy(dir + (pTab ? QStringLiteral("/demo1_P.su") : QStringLiteral("/demo1_S.su")), good));
        QVERIFY(QFile::copy(QStringLiteral(SUITE_SOURCE_DIR "/testdata/JohnWStockwellJr__SeisUnix/src/Maketars/"
                                           "Third_Party/seg2segy/329.su"),
                            bad));
        const QByteArray badBytes = readAll(bad);

        auto d = newProgram();
        QVERIFY2(d->openProject(tlx), qPrintable(d->error()));
        d->selectTab(pTab ? TabP : TabS);
        RecordScreens& screens = d->program().screens();
        QPushButton* load = pTab ? screens.Command11 : screens.Command6;
        QLineEdit* box = pTab ? d->controls().Text9 : d->controls().Text6;
        const QString& file = pTab ? d->state().P_SU_File : d->state().S_SU_File;
        suite::ScriptedPrompts& p = d->prompts();
        p.files = {good};
        SurveyDriver::click(load);
        QCOMPARE(file, good);
        QCOMPARE(box->text(), good);

        const qsizetype told = p.messages().size();
        p.files = {bad};
        SurveyDriver::click(load);
        QCOMPARE(p.unscripted, 0);
        const QStringList now = p.messages().mid(told);
        QCOMPARE(now.size(), 1);
        QVERIFY2(now.first().contains(bad + QStringLiteral(": not a plausible SU file"))
                     && now.first().contains(QStringLiteral("the file looks big-endian"))
                     && now.first().contains(QStringLiteral("which keeps ") + good),
                 qPrintable(now.first()));
        QCOMPARE(file, good);
        QCOMPARE(box->text(), good);

        QVERIFY2(d->saveProject(tlx, dir + QStringLiteral("/demo1.CSV"), dir + QStringLiteral("/demo1_Data.CSV"), true),
                 qPrintable(d->error()));
        const auto rec = readProjectRecords(tlx);
        QVERIFY(rec);
        QCOMPARE(pTab ? rec->p : rec->s, std::optional<QString>(good));
        QCOMPARE(readAll(bad), badBytes);
    }

    // With the demo open, at the smallest window and at the size it opens
    // with: every control of every tab lies inside its tab, every caption and
    // label shows its whole text, and the shot table shows its four columns
    // without scrolling.
    void everyControlFitsItsTab_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("minimum") << QSize(1, 1);
        QTest::newRow("default") << QSize();
        QTest::newRow("wide") << QSize(1300, 800);
    }

    void everyControlFitsItsTab()
    {
        QFETCH(QSize, size);
        const QString dir = copyDemo();
        auto d = newProgram();
        QVERIFY2(d->openProject(dir + QStringLiteral("/demo1.tlx")), qPrintable(d->error()));
        MainWindow& w = d->program().window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (size.isValid())
            w.resize(size);
        QApplication::processEvents();
        QTabWidget* tabs = d->controls().SSTab1;
        QStringList faults;
        for (int t = 0; t < tabs->count(); ++t) {
            d->selectTab(t);
            QApplication::processEvents();
            QWidget* page = tabs->widget(t);
            for (QWidget* c : page->findChildren<QWidget*>()) {
                const QString name = c->objectName();
                if (name.isEmpty() || c->isHidden() || !c->parentWidget()->isVisible())
                    continue;
                const QRect inParent = c->geometry();
                if (!c->parentWidget()->rect().contains(inParent))
                    faults << QStringLiteral("%1 on \"%2\": %3,%4 %5x%6 outside %7x%8")
                                  .arg(name, tabs->tabText(t))
                                  .arg(inParent.x()).arg(inParent.y()).arg(inParent.width()).arg(inParent.height())
                                  .arg(c->parentWidget()->width()).arg(c->parentWidget()->height());
                auto* label = qobject_cast<QLabel*>(c);
                auto* button = qobject_cast<QPushButton*>(c);
                if (!qobject_cast<QAbstractButton*>(c) && !(label && label->pixmap().isNull()))
                    continue;
                // A push button needs its text and a little room (the style's
                // preferred width of 80 px is no more than a wish); check
                // boxes and labels their size hint.
                const int needed = button ? button->fontMetrics().horizontalAdvance(button->text()) + 8
                                          : c->sizeHint().width();
                const bool cut = label && label->wordWrap() ? label->heightForWidth(c->width()) > c->height()
                                                            : needed > c->width() + 1;
                if (cut)
                    faults << QStringLiteral("%1 on \"%2\": its text needs %3 px, it has %4")
                                  .arg(name, tabs->tabText(t))
                                  .arg(needed)
                                  .arg(c->width());
            }
        }
        const QTableWidget* grid = d->controls().grid;
        d->selectTab(TabField);
        QApplication::processEvents();
        QCOMPARE(grid->columnCount(), 4);
        if (grid->horizontalScrollBar()->maximum() != 0)
            faults << QStringLiteral("the shot table scrolls sideways (%1 px)").arg(grid->horizontalScrollBar()->maximum());
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1x%2:\n").arg(w.width()).arg(w.height())
                                              + faults.join(QLatin1Char('\n'))));
    }

    // A field record refused by "Load a SU file", or a cancelled file dialog,
    // leaves the open survey as it was and asks nothing more.
    void refusedFieldRecordKeepsTheSurvey_data()
    {
        QTest::addColumn<QString>("source");   // a record of testdata/, or empty: cancel
        QTest::addColumn<QString>("told");
        QTest::newRow("big-endian File010690.su")
            << QStringLiteral("JohnWStockwellJr__SeisUnix/src/Maketars/Third_Party/seg2segy/File010690.su")
            << QStringLiteral("looks big-endian");
        QTest::newRow("big-endian small.su")
            << QStringLiteral("equinor__segyio/test-data/small.su") << QStringLiteral("looks big-endian");
        QTest::newRow("cancelled dialog") << QString() << QString();
    }

    void refusedFieldRecordKeepsTheSurvey()
    {
        QFETCH(QString, source);
        QFETCH(QString, told);
        const QString dir = copyDemo();
        auto d = newProgram();
        QVERIFY2(d->openProject(dir + QStringLiteral("/demo1.tlx")), qPrintable(d->error()));
        const Program_State before = d->state();
        const QString distance = d->controls().Text18->text();
        d->selectTab(TabP);
        const QImage screen = d->controls().EcranP->image();

        suite::ScriptedPrompts& p = d->prompts();
        const qsizetype asked = p.asked.size();
        if (source.isEmpty()) {
            p.files = {std::nullopt};
        } else {
            const QString copy = dir + QStringLiteral("/record.su");
            QVERIFY(QFile::copy(QStringLiteral(SUITE_SOURCE_DIR "/testdata/") + source, copy));
            p.files = {copy};
        }
        d->selectTab(TabField);
        SurveyDriver::click(d->controls().Command15);
        QCOMPARE(p.unscripted, 0);
        const QStringList now = p.asked.mid(asked);
        QCOMPARE(now.size(), source.isEmpty() ? 1 : 2);   // the dialog, and the refusal
        if (!told.isEmpty())
            QVERIFY2(now.last().contains(told), qPrintable(now.last()));

        const Program_State& st = d->state();
        QCOMPARE(st.Raw_SU_File, before.Raw_SU_File);
        QCOMPARE(st.P_SU_File, before.P_SU_File);
        QCOMPARE(st.S_SU_File, before.S_SU_File);
        QCOMPARE(st.Shot_Grid_File, before.Shot_Grid_File);
        QCOMPARE(st.Data_Folder, before.Data_Folder);
        QCOMPARE(num(st.Well_Distance), num(before.Well_Distance));
        QCOMPARE(st.Processed_Flag, before.Processed_Flag);
        QCOMPARE(d->controls().Text18->text(), distance);
        d->selectTab(TabP);
        QCOMPARE(d->controls().EcranP->image(), screen);
    }
};

QTEST_MAIN(TstTlxDemoSurvey)
#include "tst_tlx_demo_survey.moc"
