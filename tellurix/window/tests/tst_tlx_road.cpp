// The whole road of a survey through the main program, offscreen, with
// scripted answers: a generated field record (layered model with a recording
// delay, no depths or types in its headers, shot from the well head), "Load a
// SU file" with the delay removal, the shot table typed and toggled, "Run
// Processing" through the real modules, first breaks picked by mouse clicks at
// the model's travel times, the layer table and the travel-time diagram that
// follow each pick, "Save a TLX file", and the same survey in a fresh program
// opened from the project. Last, the demo survey that the build makes opens
// from the File menu of a first start.

#include "common/PictureBox.h"
#include "common/ProgramStarter.h"
#include "common/SuFile.h"
#include "tellurix/Controls.h"
#include "tellurix/layers/Diagrams.h"
#include "tellurix/layers/LayerTable.h"
#include "tellurix/layers/LayerTableGrid.h"
#include "tellurix/project/ProjectFile.h"
#include "tellurix/project/SyntheticSurvey.h"
#include "tellurix/screens/Picking.h"
#include "tellurix/window/MainWindow.h"
#include "tellurix/window/SurveyDriver.h"
#include "tellurix/window/Tellurix.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "WindowTestSupport.h"

using namespace tlx;

namespace {

// The standard layers, shot at the well head: the travel time to a receiver
// is the vertical time, so that depth against time is a straight line of the
// layer's slowness inside each layer.
synth::Model roadModel()
{
    synth::Model m = synth::Model::standard();
    m.wellDistance = 0.0;
    return m;
}

// Receivers logged upwards, as a survey often runs; three rows fall inside
// each layer at least.
const std::vector<double> kDepths = {55, 50, 45, 40, 35, 30, 25, 20, 15, 10, 6, 2};

synth::Options roadOptions()
{
    synth::Options o;
    o.depths = kDepths;
    o.ns = 1000;
    o.dtMicro = 250;
    o.delrtMs = 20;
    o.duse = synth::DuseMode::AllP;   // as a seismograph converter leaves it
    o.writeDepth = false;
    return o;
}

// The first-break word a pick at the model time gives: the pick is cut to
// hundredths of a ms, then the P screen truncates to tenths and the S screen
// rounds to tenths (halves to even).
qint64 expectedWord(PickScreen screen, double ms)
{
    const qint64 h = qint64(std::floor(100.0 * ms));
    const qint64 q = h / 10, r = h % 10;
    if (screen == PickScreen::P)
        return q;
    return (r > 5 || (r == 5 && q % 2 != 0)) ? q + 1 : q;
}

QString cell(const QTableWidget* g, int r, int c)
{
    const QTableWidgetItem* item = g->item(r, c);
    return item ? item->text() : QString();
}

QList<QStringList> cells(const QTableWidget* g)
{
    QList<QStringList> rows;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < g->columnCount(); ++c)
            row << cell(g, r, c);
        rows << row;
    }
    return rows;
}

std::optional<double> number(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The (depth, time) points the travel-time chart shows for series s, as the Qt
// series holds them (value, depth).
std::map<double, double> shownTimes(Tellurix& program, int s)
{
    std::map<double, double> out;
    if (QLineSeries* line = program.diagrams().chart(1).lineSeries(s))
        for (const QPointF& p : line->points())
            out[p.y()] = p.x();
    return out;
}

qint64 darkPixels(const QImage& image)
{
    qint64 n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++n;
    return n;
}

// Least-squares velocity over the rows [first, last] (0-based) of depths and
// times, as the layer table documents it: Int(1000 |dz| / |dt_fit|).
double fittedVelocity(const std::vector<double>& z, const std::vector<double>& t, size_t first,
                      size_t last)
{
    double sz = 0, st = 0, szz = 0, szt = 0;
    const double m = double(last - first + 1);
    for (size_t i = first; i <= last; ++i) {
        sz += z[i];
        st += t[i];
        szz += z[i] * z[i];
        szt += z[i] * t[i];
    }
    const double b = (szt - sz * st / m) / (szz - sz * sz / m);
    return std::floor(1000.0 * std::abs(z[last] - z[first]) / std::abs(b * (z[last] - z[first])));
}

} // namespace

class TstTlxRoad : public QObject {
    Q_OBJECT

    QTemporaryDir config_;
    QTemporaryDir work_;
    QString moduleFolder_ = QStringLiteral(SUITE_BIN_DIR);

    QString path(const char* name) const { return work_.filePath(QString::fromLatin1(name)); }

    std::unique_ptr<SurveyDriver> newProgram() { return window_test::surveyDriver(work_.path()); }

private slots:
    void initTestCase()
    {
        QVERIFY(config_.isValid());
        QVERIFY(work_.isValid());
        qputenv("TELLURIX_CONFIG_DIR", config_.path().toUtf8());
        QVERIFY2(QFile::exists(moduleFolder_ + QStringLiteral("/suwind")), "modules not built");
    }

    void road()
    {
        const synth::Model model = roadModel();
        const synth::Options options = roadOptions();
        const QString field = path("road.su");
        std::string why;
        QVERIFY2(synth::writeSurvey(field.toStdString(), model, options, &why), why.c_str());
        const std::vector<synth::TraceInfo> traces = synth::layout(model, options);

        auto d = newProgram();
        Tellurix& program = d->program();
        Program_State& st = d->state();
        Controls& c = d->controls();

        // --- Load: the delay is removed, the shot table filled from the headers.
        QVERIFY2(d->loadFieldRecord(field, QStringLiteral("0"), QStringLiteral("0.25")),
                 qPrintable(d->error()));
        {
            suite::SuFile f;
            QVERIFY(f.open(field));
            QCOMPARE(f.readInt16(1, suite::su::Delrt).value_or(-1), qint16(0));
            QCOMPARE(f.ns(), 921);   // 20 ms of 250 ms cut off
            QCOMPARE(f.traceCount(), qint64(traces.size()));
        }
        QVERIFY(QFile::exists(path("road_delrt.SU")));
        QCOMPARE(c.grid->rowCount(), int(traces.size()) + 1);
        QCOMPARE(cell(c.grid, 1, 3), QStringLiteral("P"));

        // --- Shot table: depths typed, types toggled.
        std::vector<ShotEntry> shots;
        for (const synth::TraceInfo& t : traces)
            shots.push_back({t.depth, QString::fromLatin1(synth::typeText(t.type))});
        QVERIFY2(d->setShotTable(shots), qPrintable(d->error()));
        QCOMPARE(cell(c.grid, 2, 3), QStringLiteral("S11"));
        QCOMPARE(cell(c.grid, 5, 3), QStringLiteral("S22"));

        // --- Run Processing: the screens show the component files, the layer
        // table has one row per depth, shallowest first.
        QVERIFY2(d->runProcessing(), qPrintable(d->error()));
        QCOMPARE(c.Text9->text(), st.P_SU_File);
        QCOMPARE(c.Text6->text(), st.S_SU_File);
        QCOMPARE(st.P_SU_File, path("road_P.su"));
        QCOMPARE(st.S_SU_File, path("road_S.su"));
        QCOMPARE(c.SSTab1->currentIndex(), int(TabP));
        QVERIFY(darkPixels(c.EcranP->image()) > 1000);
        d->selectTab(TabS);
        QVERIFY(darkPixels(c.EcranS->image()) > 1000);
        std::vector<double> depths = kDepths;
        std::sort(depths.begin(), depths.end());
        const int n = int(depths.size());
        QCOMPARE(c.grid2->rowCount(), n + 1);
        for (int r = 1; r <= n; ++r)
            QCOMPARE(number(cell(c.grid2, r, ColDepth)), std::optional<double>(depths[size_t(r - 1)]));

        // --- Picks. S first: the travel-time chart shows a depth once both of
        // its times are picked.
        const std::vector<double> tS = d->modelTimes(PickScreen::S, model);
        const std::vector<double> tP = d->modelTimes(PickScreen::P, model);
        QCOMPARE(int(tS.size()), n);
        QCOMPARE(int(tP.size()), n);
        for (int k = 1; k <= n; ++k)
            QVERIFY2(d->pick(PickScreen::S, k, tS[size_t(k - 1)]), qPrintable(d->error()));
        QVERIFY(shownTimes(program, 1).empty());

        std::vector<double> pickP(static_cast<size_t>(n)), pickS(static_cast<size_t>(n));
        for (int k = 1; k <= n; ++k) {
            const double z = depths[size_t(k - 1)];
            pickP[size_t(k - 1)] = expectedWord(PickScreen::P, tP[size_t(k - 1)]) / 10.0;
            pickS[size_t(k - 1)] = expectedWord(PickScreen::S, tS[size_t(k - 1)]) / 10.0;
            const std::map<double, double> before = shownTimes(program, 1);
            QVERIFY(!before.count(z));
            QVERIFY2(d->pick(PickScreen::P, k, tP[size_t(k - 1)]), qPrintable(d->error()));
            // The pick alone redrew the chart: one more point, at this depth.
            std::map<double, double> after = shownTimes(program, 1);
            QCOMPARE(after.size(), before.size() + 1);
            QVERIFY(after.count(z));
            QCOMPARE(after[z], pickP[size_t(k - 1)]);
            QCOMPARE(shownTimes(program, 2)[z], pickS[size_t(k - 1)]);
            after.erase(z);
            QCOMPARE(after, before);
        }
        d->showWholeRecord();

        // The picks as stored: arrays, table, component files and field record.
        for (int k = 1; k <= n; ++k) {
            QCOMPARE(num(st.FBP_P[size_t(k)]), pickP[size_t(k - 1)]);
            QCOMPARE(num(st.FBP_S[size_t(k)]), pickS[size_t(k - 1)]);
            QCOMPARE(number(cell(c.grid2, k, ColTp)), std::optional<double>(pickP[size_t(k - 1)]));
            QCOMPARE(number(cell(c.grid2, k, ColTs)), std::optional<double>(pickS[size_t(k - 1)]));
        }
        {
            suite::SuFile f;
            QVERIFY(f.open(field));
            for (const synth::TraceInfo& t : traces) {
                const auto at = std::find(depths.begin(), depths.end(), t.depth) - depths.begin();
                const qint16 word = f.readInt16(t.index, suite::su::FirstBreak).value_or(-1);
                if (t.type == synth::P)
                    QCOMPARE(word, qint16(std::lround(pickP[size_t(at)] * 10)));
                else if (t.type == synth::S11)   // a pick on the S sum reaches its S11 trace
                    QCOMPARE(word, qint16(std::lround(pickS[size_t(at)] * 10)));
                else
                    QCOMPARE(word, qint16(0));
            }
        }

        // --- Velocities: one layer per row, each row fitted over itself and the
        // two rows below (the last two over the last three rows).
        for (int r = 1; r <= n; ++r) {
            const size_t first = size_t(std::min(r, n - 2) - 1), last = first + 2;
            const double vp = fittedVelocity(depths, pickP, first, last);
            const double vs = fittedVelocity(depths, pickS, first, last);
            const auto shownVp = number(cell(c.grid2, r, ColVp));
            const auto shownVs = number(cell(c.grid2, r, ColVs));
            QVERIFY2(shownVp && std::abs(*shownVp - vp) <= 1,
                     qPrintable(QStringLiteral("row %1: Vp %2, expected %3").arg(r).arg(cell(c.grid2, r, ColVp)).arg(vp)));
            QVERIFY2(shownVs && std::abs(*shownVs - vs) <= 1,
                     qPrintable(QStringLiteral("row %1: Vs %2, expected %3").arg(r).arg(cell(c.grid2, r, ColVs)).arg(vs)));

            // Rows whose three receivers lie in one layer show that layer's
            // velocities, within what picks in tenths of a ms allow: the P
            // errors lie in [0, 0.1) ms and the S errors in [-0.05, 0.05] ms,
            // so the fitted slope is off by at most 0.05 sum|z - mean| / sum (z - mean)^2.
            const int layer = model.layerAt(depths[first]);
            const bool inside = model.layerAt(depths[last]) == layer
                                || (size_t(layer + 1) < model.layers.size()
                                    && depths[last] == model.layers[size_t(layer + 1)].top);
            if (!inside)
                continue;
            double mean = 0;
            for (size_t i = first; i <= last; ++i)
                mean += depths[i] / 3;
            double sa = 0, s2 = 0;
            for (size_t i = first; i <= last; ++i) {
                sa += std::abs(depths[i] - mean);
                s2 += (depths[i] - mean) * (depths[i] - mean);
            }
            const double db = 0.05 * sa / s2;
            for (const auto& [shown, v] : {std::pair{*shownVp, model.layers[size_t(layer)].vp},
                                           std::pair{*shownVs, model.layers[size_t(layer)].vs}}) {
                const double b = 1000.0 / v;
                QVERIFY2(shown >= std::floor(1000.0 / (b + db)) && shown <= 1000.0 / (b - db),
                         qPrintable(QStringLiteral("row %1: %2 for a layer velocity of %3").arg(r).arg(shown).arg(v)));
            }
        }

        // --- Save, then a fresh program opens the project.
        QVERIFY2(d->saveProject(path("road.TLX"), path("road.CSV"), path("road_Data.CSV")),
                 qPrintable(d->error()));
        const auto records = readProjectRecords(path("road.TLX"));
        QVERIFY(records);
        QCOMPARE(records->field.value_or(QString()), field);
        QCOMPARE(records->p.value_or(QString()), path("road_P.su"));
        QCOMPARE(records->s.value_or(QString()), path("road_S.su"));
        QCOMPARE(records->shotGrid.value_or(QString()), path("road.CSV"));

        const QList<QStringList> shotCells = cells(c.grid);
        const QList<QStringList> layerCells = cells(c.grid2);
        const QImage screenP = c.EcranP->image();
        const QImage screenS = c.EcranS->image();

        auto e = newProgram();
        QVERIFY2(e->openProject(path("road.TLX")), qPrintable(e->error()));
        Controls& c2 = e->controls();
        QCOMPARE(cells(c2.grid), shotCells);
        QCOMPARE(cells(c2.grid2), layerCells);
        for (int k = 1; k <= n; ++k) {
            QCOMPARE(num(e->state().FBP_P[size_t(k)]), pickP[size_t(k - 1)]);
            QCOMPARE(num(e->state().FBP_S[size_t(k)]), pickS[size_t(k - 1)]);
        }
        QCOMPARE(c2.Text9->text(), st.P_SU_File);
        QCOMPARE(c2.Text6->text(), st.S_SU_File);
        e->selectTab(TabP);
        QCOMPARE(c2.EcranP->image(), screenP);
        e->selectTab(TabS);
        QCOMPARE(c2.EcranS->image(), screenS);
        QCOMPARE(shownTimes(e->program(), 1), shownTimes(program, 1));
    }

    // First start on an empty settings folder: File -> file1 opens the demo
    // survey the build made in the program folder.
    void demoFromFirstStart()
    {
        QTemporaryDir fresh;
        qputenv("TELLURIX_CONFIG_DIR", fresh.path().toUtf8());
        suite::setProgramFolder(moduleFolder_);
        const QString demo = moduleFolder_ + QStringLiteral("/data/demo1.tlx");
        QVERIFY2(QFile::exists(demo), "the build makes data/demo1.tlx");

        SurveyDriver d;
        const Controls& c = d.controls();
        QCOMPARE(c.file[0]->text(), demo);
        QVERIFY2(d.openRecent(1), qPrintable(d.error()));
        suite::setProgramFolder(QString());
        qputenv("TELLURIX_CONFIG_DIR", config_.path().toUtf8());

        const Program_State& st = d.state();
        QCOMPARE(st.Raw_SU_File, moduleFolder_ + QStringLiteral("/data/demo1.su"));
        QCOMPARE(c.Text9->text(), st.P_SU_File);
        d.selectTab(TabP);
        QVERIFY(darkPixels(c.EcranP->image()) > 1000);
        d.selectTab(TabS);
        QVERIFY(darkPixels(c.EcranS->image()) > 1000);
        const int n = c.grid2->rowCount() - 1;
        QVERIFY(n >= 10);
        QCOMPARE(c.grid->rowCount() - 1, 5 * n);
        for (int r = 1; r <= n; ++r) {
            QVERIFY(num(st.FBP_P[size_t(r)]) > 0);
            QVERIFY(num(st.FBP_S[size_t(r)]) > num(st.FBP_P[size_t(r)]));
            for (int col : {ColTp, ColTs, ColVp, ColVs, ColPoisson, ColShear, ColYoung, ColBulk})
                QVERIFY2(number(cell(c.grid2, r, col)).value_or(0) > 0,
                         qPrintable(QStringLiteral("row %1 column %2: \"%3\"").arg(r).arg(col).arg(cell(c.grid2, r, col))));
        }
        QCOMPARE(int(shownTimes(d.program(), 1).size()), n);

        // A resize on the S tab reaches the field screen only when its tab is
        // shown again: it is drawn then, at its new size.
        const QSize before = c.ecran1->size();
        d.program().window().resize(d.program().window().size() + QSize(120, 80));
        QApplication::processEvents();
        d.selectTab(TabField);
        QVERIFY(c.ecran1->size() != before);
        QCOMPARE(c.ecran1->image().size(), c.ecran1->size());
        QVERIFY(darkPixels(c.ecran1->image()) > 1000);
    }
};

QTEST_MAIN(TstTlxRoad)
#include "tst_tlx_road.moc"
