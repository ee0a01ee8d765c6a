// Damaged inputs through the whole program, offscreen, with scripted answers:
// field records that are empty, cut, mis-sampled, big-endian or not SU at all;
// project files and CSV tables that are empty, binary, short, ragged or name
// the wrong things; a processing run on an empty or non-numeric shot table or
// on a field record cut after it was loaded; picks on component files deleted
// or cut after they were drawn.
//
// Every case checks that the program asked only what the case scripted (no
// modal left unanswered), that the user was told (the key text of a message,
// question or dialog), and that no file of the survey folder changed, except
// those the step is meant to rewrite.

#include "common/PictureBox.h"
#include "common/SuFile.h"
#include "tellurix/Controls.h"
#include "tellurix/layers/LayerTableGrid.h"
#include "tellurix/project/ProjectFile.h"
#include "tellurix/project/SyntheticSurvey.h"
#include "tellurix/screens/RecordScreens.h"
#include "tellurix/window/SurveyDriver.h"
#include "tellurix/window/Tellurix.h"

#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

#include "WindowTestSupport.h"

using namespace tlx;
using window_test::readAll;
using window_test::snapshot;
using suite::Answer;

namespace {

const QString kSampleData = QStringLiteral(SUITE_SOURCE_DIR "/testdata/");
const QString kSample329 =
    kSampleData + QStringLiteral("JohnWStockwellJr__SeisUnix/src/Maketars/Third_Party/seg2segy/329.su");

// The cell texts of a table, row by row.
QList<QStringList> cellsOf(const QTableWidget* g)
{
    QList<QStringList> rows;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < g->columnCount(); ++c)
            row << (g->item(r, c) ? g->item(r, c)->text() : QString());
        rows << row;
    }
    return rows;
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

bool truncateTo(const QString& path, qint64 size)
{
    return QFile::resize(path, size);
}

// An SU record of `traces` traces of `ns` samples; the first header may carry
// other ns and dt words than the layout it was built with.
QByteArray suRecord(int traces, int ns, int dt, int nsWord, int dtWord)
{
    QByteArray out;
    for (int k = 1; k <= traces; ++k) {
        QByteArray h(suite::su::HeaderBytes, '\0');
        suite::putInt32LE(h, suite::su::Tracl, k);
        suite::putInt32LE(h, suite::su::Tracr, k);
        suite::putInt32LE(h, suite::su::Fldr, 1);
        suite::putInt32LE(h, suite::su::Tracf, k);
        suite::putInt16LE(h, suite::su::Duse, 1);
        suite::putInt16LE(h, suite::su::Ns, qint16(k == 1 ? nsWord : ns));
        suite::putInt16LE(h, suite::su::Dt, qint16(k == 1 ? dtWord : dt));
        out += h;
        QByteArray s(4 * ns, '\0');
        for (int j = 0; j < ns; ++j)
            suite::putFloatLE(s, 4 * j, float(std::sin(0.3 * j + k)));
        out += s;
    }
    return out;
}

QByteArray suRecord(int traces, int ns, int dt) { return suRecord(traces, ns, dt, ns, dt); }

// Pixels of a picture that are not white.
int inked(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

// Answers written as text in the tables: "Yes", "No", "Ok", "Cancel".
std::deque<Answer> answersOf(const QStringList& words)
{
    std::deque<Answer> out;
    for (const QString& w : words) {
        if (w == QLatin1String("Yes"))
            out.push_back(Answer::Yes);
        else if (w == QLatin1String("No"))
            out.push_back(Answer::No);
        else if (w == QLatin1String("Ok"))
            out.push_back(Answer::Ok);
        else
            out.push_back(Answer::Cancel);
    }
    return out;
}

// Texts of input boxes and file dialogs; "~" cancels.
std::deque<std::optional<QString>> textsOf(const QStringList& words, const QString& dir = QString())
{
    std::deque<std::optional<QString>> out;
    for (QString w : words) {
        if (w == QLatin1String("~")) {
            out.push_back(std::nullopt);
            continue;
        }
        w.replace(QLatin1String("$D"), dir);
        out.push_back(w);
    }
    return out;
}

const QStringList kSurveyFiles = {QStringLiteral("rec.su"),     QStringLiteral("rec_P.su"),
                                  QStringLiteral("rec_S.su"),   QStringLiteral("rec_S1.su"),
                                  QStringLiteral("rec_S2.su"),  QStringLiteral("rec_S11.su"),
                                  QStringLiteral("rec_S12.su"), QStringLiteral("rec_S21.su"),
                                  QStringLiteral("rec_S22.su"), QStringLiteral("rec_Sorted.su"),
                                  QStringLiteral("rec.CSV"),    QStringLiteral("rec_Data.CSV")};

} // namespace

class TstTlxBadFiles : public QObject {
    Q_OBJECT

    QTemporaryDir config_;
    QTemporaryDir work_;
    QString master_;    // a whole processed and saved survey
    QString scripts_;   // batch files
    int cases_ = 0;

    std::unique_ptr<SurveyDriver> newProgram() { return window_test::surveyDriver(scripts_); }

    QString newCaseFolder()
    {
        const QString dir = work_.filePath(QStringLiteral("case%1").arg(++cases_));
        QDir().mkpath(dir);
        return dir;
    }

    // A copy of the master survey whose project file names the copy.
    QString copySurvey()
    {
        const QString dir = newCaseFolder();
        for (const QString& name : kSurveyFiles)
            QFile::copy(master_ + QLatin1Char('/') + name, dir + QLatin1Char('/') + name);
        const QStringList lines = projectLines(dir + QStringLiteral("/rec.su"), dir + QStringLiteral("/rec_P.su"),
                                               dir + QStringLiteral("/rec_S.su"), dir + QStringLiteral("/rec.CSV"),
                                               5.0);
        writeProjectRecords(dir + QStringLiteral("/rec.TLX"), lines);
        return dir;
    }

    // The checks every case ends with.
    static void verifyOutcome(SurveyDriver& d, const QString& dir, const QMap<QString, QByteArray>& before,
                              const QString& told, const QStringList& mayChange)
    {
        const suite::ScriptedPrompts& p = d.prompts();
        const QString asked = p.asked.join(QLatin1Char('\n'));
        QVERIFY2(p.unscripted == 0, qPrintable(QStringLiteral("unscripted question:\n") + asked));
        QVERIFY2(asked.contains(told),
                 qPrintable(QStringLiteral("expected \"%1\" among:\n%2").arg(told, asked)));
        const QMap<QString, QByteArray> after = snapshot(dir);
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (mayChange.contains(it.key()))
                continue;
            QVERIFY2(after.contains(it.key()), qPrintable(it.key() + QStringLiteral(" was removed")));
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" was changed")));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(config_.isValid());
        QVERIFY(work_.isValid());
        qputenv("TELLURIX_CONFIG_DIR", config_.path().toUtf8());
        QVERIFY2(QFile::exists(QStringLiteral(SUITE_BIN_DIR "/suwind")), "modules not built");
        scripts_ = work_.filePath(QStringLiteral("scripts"));
        master_ = work_.filePath(QStringLiteral("master"));
        QVERIFY(QDir().mkpath(scripts_));
        QVERIFY(QDir().mkpath(master_));

        // Three depths, all five trace types, depths and types in the headers.
        synth::Options o;
        o.depths = {10, 20, 30};
        o.ns = 200;
        o.dtMicro = 250;
        const QString field = master_ + QStringLiteral("/rec.su");
        std::string why;
        QVERIFY2(synth::writeSurvey(field.toStdString(), synth::Model::standard(), o, &why), why.c_str());

        auto d = newProgram();
        QVERIFY2(d->loadFieldRecord(field, QStringLiteral("5")), qPrintable(d->error()));
        QVERIFY2(d->runProcessing(), qPrintable(d->error()));
        QVERIFY2(d->saveProject(master_ + QStringLiteral("/rec.TLX"), master_ + QStringLiteral("/rec.CSV"),
                                master_ + QStringLiteral("/rec_Data.CSV")),
                 qPrintable(d->error()));
        for (const QString& name : kSurveyFiles)
            QVERIFY2(QFile::exists(master_ + QLatin1Char('/') + name), qPrintable(name));
        // Opened once, as a user goes on with a survey: the screens number the
        // traces of the component files they draw, so that a copy opened later
        // is drawn without a write.
        auto e = newProgram();
        QVERIFY2(e->openProject(master_ + QStringLiteral("/rec.TLX")), qPrintable(e->error()));
    }

    // ------------------------------------------------------------ Load a SU file

    void loadSuFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");       // the record, or empty with `source`
        QTest::addColumn<QString>("source");         // a sample file to copy
        QTest::addColumn<QStringList>("answers");    // after the file dialog
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("loads");

        const QStringList none;
        // A refused record ends the load: no distance question follows.
        auto refused = [&](const char* name, const QByteArray& bytes, const QString& why) {
            QTest::newRow(name) << bytes << QString() << none << none << why << false;
        };
        refused("zero-length file", QByteArray(), QStringLiteral("0 bytes, too short"));
        refused("shorter than one header", suRecord(1, 50, 1000).left(100),
                QStringLiteral("100 bytes, too short"));
        refused("header only, cut before dt", suRecord(1, 50, 1000).left(117),
                QStringLiteral("117 bytes, too short"));
        refused("ns = 0", suRecord(3, 50, 1000, 0, 1000), QStringLiteral("ns = 0"));
        refused("ns negative", suRecord(3, 50, 1000, -5, 1000), QStringLiteral("ns = -5"));
        refused("ns = 32767 in a short file", suRecord(3, 50, 1000, 32767, 1000),
                QStringLiteral("shorter than one trace"));
        refused("dt = 0", suRecord(3, 50, 1000, 50, 0), QStringLiteral("dt = 0"));
        refused("dt negative", suRecord(3, 50, 1000, 50, -1000), QStringLiteral("dt = -1000"));
        refused("header only", suRecord(1, 50, 1000).left(240), QStringLiteral("shorter than one trace"));
        QByteArray text;
        for (int i = 0; text.size() < 4000; ++i)
            text += "depth,type,comment " + QByteArray::number(i) + "\r\n";
        refused("text file renamed .su", text, QStringLiteral("not a plausible SU file"));
        QTest::newRow("big-endian small.su")
            << QByteArray() << QStringLiteral("equinor__segyio/test-data/small.su") << none << none
            << QStringLiteral("the file looks big-endian") << false;
        QTest::newRow("small-lsb.su, dt 0 in its headers")
            << QByteArray() << QStringLiteral("equinor__segyio/test-data/small-lsb.su") << none << none
            << QStringLiteral("dt = 0") << false;

        // Records that load: no backup, no record-number repair, the grid filled,
        // its record-number questions cancelled, distance 1.
        QTest::newRow("tutorial data.su, fldr 0")
            << QByteArray() << QStringLiteral("JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su")
            << QStringList{"No", "No", "Yes"} << QStringList{"~", "1"}
            << QStringLiteral("Field record is missing, correct now?") << true;
        QTest::newRow("ns = 32767, one whole trace")
            << suRecord(1, 32767, 1000) << QString() << QStringList{"No", "Yes"} << QStringList{"1"}
            << QStringLiteral("only 7000 Samples allowed") << true;
        QTest::newRow("not a whole number of traces")
            << QByteArray(suRecord(4, 300, 1000) + QByteArray(500, '\x01')) << QString()
            << QStringList{"No", "Yes"} << QStringList{"1"}
            << QStringLiteral("not a whole number of traces of 1440 bytes (ns = 300): the file has been "
                              "cut or damaged; its last trace, trace 5, is cut.") << true;
    }

    void loadSuFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, source);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, inputs);
        QFETCH(QString, told);
        QFETCH(bool, loads);

        const QString dir = newCaseFolder();
        const QString path = dir + QStringLiteral("/field.su");
        if (source.isEmpty()) {
            QVERIFY(writeAll(path, bytes));
        } else {
            // Sample files are read-only where they lie: the copy is made writable.
            QVERIFY(writeAll(path, readAll(kSampleData + source)));
            QVERIFY(QFileInfo(path).size() > 0);
        }
        const QMap<QString, QByteArray> before = snapshot(dir);

        auto d = newProgram();
        suite::ScriptedPrompts& p = d->prompts();
        p.files = {path};
        p.answers = answersOf(answers);
        p.inputs = textsOf(inputs);
        SurveyDriver::click(d->controls().Command15);

        verifyOutcome(*d, dir, before, told, {});
        QCOMPARE(d->state().Raw_SU_File, loads ? path : QString());
        if (!loads) {
            // The refusal names the file and tells that nothing was changed.
            QVERIFY(p.messages().join(QLatin1Char('\n')).contains(path));
            QVERIFY(p.messages().join(QLatin1Char('\n')).contains(QStringLiteral("has not been changed")));
        }
    }

    // ------------------------------------------------------------ Open a project

    void openProject_data()
    {
        QTest::addColumn<QString>("target");        // file of the survey copy replaced
        QTest::addColumn<QByteArray>("bytes");      // its content; $D = the copy's folder
        QTest::addColumn<QStringList>("dialogs");   // open dialogs after the project's
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("mayChange");
        QTest::addColumn<bool>("opens");

        const QString tlx = QStringLiteral("rec.TLX");
        const QString csv = QStringLiteral("rec.CSV");
        const QString data = QStringLiteral("rec_Data.CSV");
        const QStringList cancelAll{"~", "~", "~", "~"};
        const QStringList none;
        const QString safety = QStringLiteral("has been recorded for safety !");
        const QByteArray good = "$D/rec.su\r\n$D/rec_P.su\r\n$D/rec_S.su\r\n$D/rec.CSV\r\n";

        QByteArray garbage;
        for (int i = 0; i < 3000; ++i)
            garbage += char((i * 7919 + i / 13) & 0xFF);

        QTest::newRow("empty project file")
            << tlx << QByteArray() << none << QStringLiteral("holds no project records") << none << false;
        QTest::newRow("binary garbage project file")
            << tlx << garbage << none << QStringLiteral("is not a Tellurix project file") << none << false;
        QTest::newRow("two records")
            << tlx << QByteArray("$D/rec.su\r\n$D/rec_P.su\r\n") << QStringList{"~", "~"}
            << QStringLiteral("open|Select a SU file (S waves)") << none << true;
        QTest::newRow("records naming folders")
            << tlx << QByteArray("$D\r\n$D\r\n$D\r\n$D\r\n 5 \r\n") << cancelAll
            << QStringLiteral("open|Select a SU raw data file") << none << true;
        QTest::newRow("shot table record names the field record")
            << tlx << QByteArray("$D/rec.su\r\n$D/rec_P.su\r\n$D/rec_S.su\r\n$D/rec.su\r\n 5 \r\n") << none
            << QStringLiteral("cannot be read as a table") << none << true;
        QTest::newRow("distance is not a number")
            << tlx << QByteArray(good + " five metres \r\n") << none
            << QStringLiteral("is not a number") << none << true;

        QTest::newRow("shot table with ragged rows")
            << csv << QByteArray("Channel,Rec./Trace,Depth,Channel\r\n1,S1000G1\r\n2,S1000G2, 10 ,S11,x,y,z\r\n3\r\n")
            << none << safety << none << true;
        QTest::newRow("shot table with quotes")
            << csv
            << QByteArray("\"Channel\",\"Rec./Trace\",\"Depth\",\"Channel\"\r\n\"1\",\"S1000G1\",\" 10 \",\"P\"\r\n"
                          "2,\"S1000,G2\",\"1\"\"0\",ab\"c\r\n3,\"unclosed, 10 ,P\r\n")
            << none << safety << none << true;
        QTest::newRow("shot table with semicolons")
            << csv << QByteArray("Channel;Rec./Trace;Depth;Channel\r\n1;S1000G1; 10 ;P\r\n2;S1000G1; 10 ;S11\r\n")
            << none << safety << QStringList{csv} << true;
        QTest::newRow("empty shot table file")
            << csv << QByteArray() << none << QStringLiteral("cannot be read as a table") << none << true;
        QTest::newRow("binary shot table file")
            << csv << garbage << none << QStringLiteral("cannot be read as a table") << none << true;

        QTest::newRow("layer table with words in number cells")
            << data
            << QByteArray("Layer,Depth,Slant,Tp,Ts,Vp,Vs,Poisson,Shear,Young,Bulk,Density\r\n"
                          "1,abc,x,?,,-,1e999,nan,inf,#,%,2.2\r\n2,20,20,ten,20,Vp,Vs,0.3,1,2,3,z\r\n")
            << none << safety << none << true;
        QTest::newRow("layer table with 3 columns")
            << data << QByteArray("Layer,Depth,Slant\r\n1,10,10\r\n1,20,20\r\n1,30,30\r\n") << none << safety
            << none << true;
        QTest::newRow("layer table with 20 columns")
            << data
            << QByteArray("a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t\r\n"
                          "1,10,10,5,20,1,1,1,1,1,1,2,x,x,x,x,x,x,x,x\r\n1,20,20,9,40,1,1,1,1,1,1,2\r\n")
            << none << safety << none << true;
        // The real big-endian 329.su of the SeisUnix samples reads little-endian
        // as 164 traces of ns 16 and a cut one: it is named, the project opens
        // without it, and no file is written (no trace renumbering on display).
        QTest::newRow("big-endian 329.su as the P file")
            << QStringLiteral("rec_P.su") << readAll(kSample329) << none
            << QStringLiteral("the file looks big-endian") << none << true;
        // Cut files open with a warning naming the cut trace, are drawn, and
        // are not written into.
        const QByteArray p = readAll(master_ + QStringLiteral("/rec_P.su"));
        const QByteArray field = readAll(master_ + QStringLiteral("/rec.su"));
        // The first trace's numbering word is off, so that a display that
        // renumbered the traces would write into the file.
        QByteArray cutP = p.left(p.size() - 100);
        suite::putInt32LE(cutP, suite::su::Tracl, 99);
        QTest::newRow("P file cut inside its last trace")
            << QStringLiteral("rec_P.su") << cutP << none
            << QStringLiteral("rec_P.su: its last trace, trace 3, is cut") << none << true;
        QTest::newRow("field record cut inside its last trace")
            << QStringLiteral("rec.su") << field.left(field.size() - 7) << none
            << QStringLiteral("rec.su: its last trace, trace 15, is cut") << none << true;

        QTest::newRow("layer table with semicolons")
            << data << QByteArray("a;b;c\r\n1;10;10\r\n") << none << safety << QStringList{data} << true;
        QTest::newRow("binary layer table file")
            << data << garbage << none << QStringLiteral("cannot be read as a table") << none << true;
    }

    void openProject()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, dialogs);
        QFETCH(QString, told);
        QFETCH(QStringList, mayChange);
        QFETCH(bool, opens);

        const QString dir = copySurvey();
        QVERIFY(writeAll(dir + QLatin1Char('/') + target, QByteArray(bytes).replace("$D", dir.toUtf8())));
        const QString tlx = dir + QStringLiteral("/rec.TLX");
        const QMap<QString, QByteArray> before = snapshot(dir);

        auto d = newProgram();
        suite::ScriptedPrompts& p = d->prompts();
        p.files = textsOf(QStringList{tlx} + dialogs, dir);
        SurveyDriver::click(d->controls().Command2);

        verifyOutcome(*d, dir, before, told, mayChange);
        QCOMPARE(d->state().TLX_File == tlx, opens);
    }

    // A project whose P or S file is the big-endian 329.su opens without that
    // file: one message names it and why, its screen stays blank, and the
    // field record, the shot table, the other component and the layer table
    // load as they do from the intact survey. Nothing is written into any
    // file, also when the screens are drawn again; a save keeps the refused
    // file's name in the project. A 329.su chosen for a missing P file is not
    // taken: the project keeps its record.
    void refusedComponentFile_data()
    {
        QTest::addColumn<bool>("pFile");     // the P file refused, else the S file
        QTest::addColumn<bool>("chosen");    // 329.su chosen for a missing file
        QTest::newRow("P file is 329.su") << true << false;
        QTest::newRow("S file is 329.su") << false << false;
        QTest::newRow("329.su chosen for a missing P file") << true << true;
    }

    void refusedComponentFile()
    {
        QFETCH(bool, pFile);
        QFETCH(bool, chosen);

        // The survey as it opens intact.
        auto intact = newProgram();
        QVERIFY2(intact->openProject(copySurvey() + QStringLiteral("/rec.TLX")), qPrintable(intact->error()));

        const QString dir = copySurvey();
        const QString tlx = dir + QStringLiteral("/rec.TLX");
        const QString named = dir + (pFile ? QStringLiteral("/rec_P.su") : QStringLiteral("/rec_S.su"));
        const QString other = dir + (pFile ? QStringLiteral("/rec_S.su") : QStringLiteral("/rec_P.su"));
        const QString big = chosen ? dir + QStringLiteral("/big.su") : named;
        if (chosen)
            QVERIFY(QFile::remove(named));
        QVERIFY(writeAll(big, readAll(kSample329)));
        const QMap<QString, QByteArray> before = snapshot(dir);

        auto d = newProgram();
        suite::ScriptedPrompts& p = d->prompts();
        p.files = chosen ? textsOf({tlx, big}) : textsOf({tlx});
        SurveyDriver::click(d->controls().Command2);
        verifyOutcome(*d, dir, before, QStringLiteral("the file looks big-endian"), {});
        QVERIFY(p.files.empty());

        // One message names the refused file.
        auto naming = [&] {
            QStringList found;
            for (const QString& m : p.messages())
                if (m.contains(big))
                    found << m;
            return found;
        };
        QStringList told = naming();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(tlx + QStringLiteral(" is opened without")), qPrintable(told.first()));
        QVERIFY2(told.first().contains(chosen ? QStringLiteral("It is not taken; the project keeps ") + named
                                              : QStringLiteral("Its screen stays blank")),
                 qPrintable(told.first()));

        // The rest of the survey is there.
        const Program_State& st = d->state();
        const Controls& c = d->controls();
        QCOMPARE(st.TLX_File, tlx);
        QCOMPARE(st.Raw_SU_File, dir + QStringLiteral("/rec.su"));
        QCOMPARE(pFile ? st.P_SU_File : st.S_SU_File, named);
        QCOMPARE(pFile ? st.S_SU_File : st.P_SU_File, other);
        QCOMPARE(cellsOf(c.grid), cellsOf(intact->controls().grid));
        QCOMPARE(cellsOf(c.grid2), cellsOf(intact->controls().grid2));
        QVERIFY(c.grid2->rowCount() > 1);
        QVERIFY(inked(c.ecran1->image()) > 0);
        QVERIFY(inked((pFile ? c.EcranS : c.EcranP)->image()) > 0);
        QCOMPARE((pFile ? c.Text6 : c.Text9)->text(), other);
        QCOMPARE(inked((pFile ? c.EcranP : c.EcranS)->image()), 0);
        if (!chosen)
            QCOMPARE((pFile ? c.Text9 : c.Text6)->text(), named);
        QVERIFY((pFile ? c.Text9 : c.Text6)->text() != big || !chosen);

        // Drawn again on its tab: still blank, not told again, not written.
        const qsizetype messages = p.messages().size();
        d->selectTab(TabP);
        d->selectTab(TabS);
        d->program().screens().Display_P(st.P_SU_File);
        d->program().screens().Display_S(st.S_SU_File);
        QCOMPARE(p.messages().size(), messages);
        QCOMPARE(inked((pFile ? c.EcranP : c.EcranS)->image()), 0);
        verifyOutcome(*d, dir, before, QStringLiteral("the file looks big-endian"), {});

        // On its tab, a pick on the blank screen says that it shows no file, and
        // choosing the refused file again says that the component stays without a
        // usable one; neither writes anything.
        const QString side = QLatin1String(pFile ? "P" : "S");
        d->selectTab(pFile ? TabP : TabS);
        suite::PictureBox* blank = pFile ? c.EcranP : c.EcranS;
        QTest::mousePress(blank, Qt::LeftButton, Qt::NoModifier, blank->rect().center());
        QTest::mouseRelease(blank, Qt::LeftButton, Qt::NoModifier, blank->rect().center());
        QCOMPARE(p.messages().mid(messages),
                 QStringList{QStringLiteral("The first break was not written: the %1 screen shows no file.").arg(side)});
        p.files = textsOf({big});
        SurveyDriver::click(pFile ? d->program().screens().Command11 : d->program().screens().Command6);
        QVERIFY(p.files.empty());
        const QStringList again = p.messages().mid(messages + 1);
        QCOMPARE(again.size(), 1);
        QVERIFY2(again.first().startsWith(big + QStringLiteral(": not a plausible SU file"))
                     && again.first().endsWith(QStringLiteral("It is not taken into the survey; the %1 component "
                                                              "stays without a usable file.")
                                                   .arg(side)),
                 qPrintable(again.first()));
        QCOMPARE(pFile ? st.P_SU_File : st.S_SU_File, named);
        QCOMPARE(inked(blank->image()), 0);
        verifyOutcome(*d, dir, before, QStringLiteral("the file looks big-endian"), {});
        // A rebuild of the layer table (as after a pick on the S screen) does
        // not read the depths of a refused P file.
        if (pFile) {
            d->program().layers().affiche_grille2();
            QCOMPARE(cellsOf(c.grid2), cellsOf(intact->controls().grid2));
        }

        // Saved: the project keeps its record of the file.
        QVERIFY2(d->saveProject(tlx, dir + QStringLiteral("/rec.CSV"), dir + QStringLiteral("/rec_Data.CSV"), true),
                 qPrintable(d->error()));
        const auto rec = readProjectRecords(tlx);
        QVERIFY(rec);
        QCOMPARE(pFile ? rec->p : rec->s, std::optional<QString>(named));
        QCOMPARE(readAll(big), readAll(kSample329));
    }

    // ------------------------------------------------------------ Run Processing

    void runProcessing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("mayChange");

        const QStringList none;
        QTest::newRow("empty shot table, stopped")
            << "empty table" << QStringList{"No"} << QStringLiteral("The shot table holds 0 rows") << none;
        // Going on writes type 0 into every trace: no component holds a trace.
        QTest::newRow("empty shot table, gone on")
            << "empty table" << QStringList{"Yes"} << QStringLiteral("No S11 traces")
            << kSurveyFiles;
        QTest::newRow("non-numeric depths, stopped")
            << "words as depths" << QStringList{"No"} << QStringLiteral("row 2: \"ten\", row 3: \"12,5\"") << none;
        QTest::newRow("field record cut after loading")
            << "cut field record" << none << QStringLiteral("does not hold a whole number of traces") << none;
        QTest::newRow("field record deleted after loading")
            << "deleted field record" << none << QStringLiteral("does not exists !") << none;
    }

    void runProcessing()
    {
        QFETCH(QString, damage);
        QFETCH(QStringList, answers);
        QFETCH(QString, told);
        QFETCH(QStringList, mayChange);

        const QString dir = copySurvey();
        const QString field = dir + QStringLiteral("/rec.su");
        const QString csv = dir + QStringLiteral("/rec.CSV");
        // Tables as a spreadsheet left them: the header row alone, or words in
        // two depth cells.
        if (damage == QLatin1String("empty table")) {
            QVERIFY(writeAll(csv, "Channel,Rec./Trace,Depth,Channel\r\n"));
        } else if (damage == QLatin1String("words as depths")) {
            QList<QByteArray> lines = readAll(csv).split('\n');
            for (int r : {2, 3}) {
                QList<QByteArray> cells = lines[r].split(',');
                cells[2] = r == 2 ? "ten" : "\"12,5\"";
                lines[r] = cells.join(',');
            }
            QVERIFY(writeAll(csv, lines.join('\n')));
        }
        auto d = newProgram();
        QVERIFY2(d->openProject(dir + QStringLiteral("/rec.TLX")), qPrintable(d->error()));
        QTableWidget* grid = d->controls().grid;
        if (damage == QLatin1String("empty table"))
            QCOMPARE(grid->rowCount(), 1);
        else
            QCOMPARE(grid->rowCount(), 16);
        if (damage == QLatin1String("cut field record"))
            QVERIFY(truncateTo(field, QFileInfo(field).size() - 100));
        else if (damage == QLatin1String("deleted field record"))
            QVERIFY(QFile::remove(field));
        const QMap<QString, QByteArray> before = snapshot(dir);

        // The record screens and their time scales, as the survey drew them.
        const Controls& c = d->controls();
        const suite::PictureBox* boxes[] = {c.EcranP, c.Echelle_P, c.EcranS, c.Echelle_S};
        for (const suite::PictureBox* box : boxes)
            QVERIFY2(inked(box->image()) > 0, qPrintable(box->objectName()));

        suite::ScriptedPrompts& p = d->prompts();
        p.asked.clear();
        p.answers = answersOf(answers);
        SurveyDriver::click(d->controls().Command3);

        verifyOutcome(*d, dir, before, told, mayChange);
        QVERIFY(!d->state().Busy);
        // A run that leaves the P file empty and no S sum file leaves nothing
        // of the earlier survey on the screens.
        if (!mayChange.isEmpty()) {
            QCOMPARE(QFileInfo(d->state().P_SU_File).size(), 0);
            QVERIFY(!QFile::exists(d->state().S_SU_File));
            for (const suite::PictureBox* box : boxes)
                QVERIFY2(inked(box->image()) == 0, qPrintable(box->objectName()));
            QCOMPARE(c.Text9->text(), d->state().P_SU_File);   // the name boxes name this run's files
            QCOMPARE(c.Text6->text(), d->state().S_SU_File);
        }
    }

    // ------------------------------------------------------------ Picking

    void pick_data()
    {
        QTest::addColumn<bool>("pScreen");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("told");

        QTest::newRow("P file deleted") << true << "deleted" << QStringLiteral("does not exist");
        QTest::newRow("P file cut to two traces") << true << "cut whole" << QStringLiteral("no longer");
        QTest::newRow("P file cut inside trace 3") << true << "cut inside" << QStringLiteral("whole number of traces");
        QTest::newRow("S file deleted") << false << "deleted" << QStringLiteral("does not exist");
        QTest::newRow("S file cut to two traces") << false << "cut whole" << QStringLiteral("no longer");
        QTest::newRow("S file cut inside trace 3") << false << "cut inside" << QStringLiteral("whole number of traces");
    }

    void pick()
    {
        QFETCH(bool, pScreen);
        QFETCH(QString, damage);
        QFETCH(QString, told);

        const QString dir = copySurvey();
        auto d = newProgram();
        QVERIFY2(d->openProject(dir + QStringLiteral("/rec.TLX")), qPrintable(d->error()));
        d->selectTab(pScreen ? TabP : TabS);
        const QString component = pScreen ? d->state().P_SU_File : d->state().S_SU_File;
        const qint64 traceBytes = suite::suTraceLength(200);
        QCOMPARE(QFileInfo(component).size(), 3 * traceBytes);

        if (damage == QLatin1String("deleted"))
            QVERIFY(QFile::remove(component));
        else if (damage == QLatin1String("cut whole"))
            QVERIFY(truncateTo(component, 2 * traceBytes));
        else
            QVERIFY(truncateTo(component, 2 * traceBytes + traceBytes * 4 / 5));
        const QMap<QString, QByteArray> before = snapshot(dir);

        // A left press on trace 3, 10 ms down.
        suite::PictureBox* box = pScreen ? d->controls().EcranP : d->controls().EcranS;
        const QPointF at = box->toPixel(QPointF(400.0 * 3 + 200.0, 40.0));
        QCOMPARE(d->program().screens().traceAt(box->toUser(at.toPoint()).x()), std::optional<qint64>(3));
        d->prompts().asked.clear();
        SurveyDriver::click(box, at.toPoint());

        verifyOutcome(*d, dir, before, told, {});
    }
};

QTEST_MAIN(TstTlxBadFiles)
#include "tst_tlx_badfiles.moc"

