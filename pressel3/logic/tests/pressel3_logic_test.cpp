// pressel3's logic without windows: the settings file, the SU header and the
// first label on small generated files, and the small shared procedures.

#include "common/IniFile.h"
#include "common/Prompts.h"
#include "pressel3/logic/Helpers.h"
#include "pressel3/logic/PrintSettings.h"
#include "pressel3/logic/SuHeader.h"
#include "pressel3/logic/tests/P3TestSupport.h"
#include "pressel3/page/PageDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace p3;

namespace {

QString writeText(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

QString valueOf(const QVector<Setting>& v, const QString& key)
{
    for (const Setting& s : v)
        if (s.first == key)
            return s.second;
    return QStringLiteral("<missing>");
}

} // namespace

TEST(Pressel3Settings, MissingFileGivesEveryDefaultInReadingOrder)
{
    QTemporaryDir dir;
    const QVector<Setting> v = readDrawParameters(dir.filePath(QStringLiteral("PRESSEL3.ini")));
    ASSERT_EQ(v.size(), 33);
    EXPECT_EQ(v.first(), Setting("line1", "1"));
    EXPECT_EQ(v.last(), Setting("elevation", "0"));
    EXPECT_EQ(valueOf(v, "Large_plot"), "2000");
    EXPECT_EQ(valueOf(v, "Time_plot"), "");
    EXPECT_EQ(valueOf(v, "Type_Display"), "normal");
    EXPECT_EQ(valueOf(v, "Orient1"), "West");
    EXPECT_EQ(valueOf(v, "egal"), "1");
    EXPECT_EQ(valueOf(v, "couleur3"), "8388608");
}

TEST(Pressel3Settings, KeysWithoutCaseAndLongValuesWhole)
{
    QTemporaryDir dir;
    const QString prog = QStringLiteral("/opt/graphics/some/rather/long/folder/name/bin/drawing-tools");
    ASSERT_EQ(prog.size(), 60);
    const QString path = writeText(dir, "PRESSEL3.ini",
                                   "[draw_parameter]\r\nLINE1=7\r\nGRAPHICAL_PROG=" + prog.toUtf8()
                                       + "\r\ntype_display=fancy\r\n");
    const QVector<Setting> v = readDrawParameters(path);
    EXPECT_EQ(valueOf(v, "line1"), "7");
    EXPECT_EQ(valueOf(v, "Graphical_Prog"), prog);
    EXPECT_EQ(valueOf(v, "Type_Display"), "fancy");
}

TEST(Pressel3Settings, FreshSaveWritesTheKeysInWriteOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("PRESSEL3.ini");
    QVector<Setting> values;
    for (const QString& key : drawParameterWriteOrder())
        values.prepend(Setting(key, key == "Graphical_Prog" ? QString() : QStringLiteral("1")));
    writeDrawParameters(path, values);
    const suite::IniFile ini(path);
    EXPECT_EQ(ini.keys(kSettingsSection), drawParameterWriteOrder());
    EXPECT_EQ(drawParameterWriteOrder().mid(6, 4), QStringList({"Couleur1", "Couleur2", "Couleur3", "Couleur4"}));
    EXPECT_EQ(drawParameterWriteOrder().last(), "elevation");
}

TEST(Pressel3Settings, LanguageLetterAndCaptions)
{
    QTemporaryDir dir;
    EXPECT_EQ(readLanguage(dir.filePath("Visual_RASK.ini")), "E");
    const QString path = writeText(dir, "Visual_RASK.ini", "[visual_rask]\nlangue=F\n");
    EXPECT_EQ(readLanguage(path), "F");
    const QList<QPair<QString, QString>> cases = {{"E", "English"}, {"e", "English"}, {"F", "Français"},
                                                  {"I", "Italian"}, {"S", "Espanol"}, {"G", "Deutsch"},
                                                  {"D", "English"}, {"", "English"}};
    for (const auto& [letter, caption] : cases)
        EXPECT_EQ(languageCaption(letter), caption) << letter.toStdString();
}

TEST(Pressel3Helpers, FoldersNamesPaperAndRounding)
{
    const QList<QPair<QString, QString>> folders = {
        {"/data/line.su", "/data/"}, {"C:\\data\\line.SU", "C:\\data\\"}, {"line.su", "li"},
        {"", ""}, {"a/b\\c.su", "a/b\\"}};
    for (const auto& [path, folder] : folders)
        EXPECT_EQ(Folder_Of_Path(path), folder) << path.toStdString();
    EXPECT_EQ(fileNamePart("/data/line.su"), "line.su");
    EXPECT_EQ(fileNamePart("C:\\d\\x.SU"), "x.SU");
    EXPECT_EQ(paperSizeText(kA4Width, kA4Height), " 210 x  297");
    EXPECT_EQ(roundedNumberText("12.7"), "13");
    EXPECT_EQ(roundedNumberText("12.5"), "12");
    EXPECT_EQ(roundedNumberText("abc"), "0");
    EXPECT_EQ(displayTypeIndex("wa"), 5);
    EXPECT_EQ(displayTypeIndex("fancy"), -1);
}

TEST(Pressel3Helpers, DrawBoxIsAPolygonAndARule)
{
    PageDocument page;
    page.startDoc();
    Draw_Box(page, 100, 200, 800, 500);
    page.endDoc();
    ASSERT_EQ(page.items().size(), 2u);
    EXPECT_EQ(page.items()[0].kind(), ItemKind::Polygon);
    EXPECT_EQ(page.itemPoints(page.items()[0]),
              QPolygonF(QList<QPointF>{{100, 200}, {900, 200}, {900, 700}, {100, 700}}));
    EXPECT_EQ(page.items()[1].kind(), ItemKind::Line);
    EXPECT_EQ(page.itemPoints(page.items()[1]), QPolygonF(QList<QPointF>{{100, 400}, {900, 400}}));
}

// ---------------------------------------------------------------------------
// The SU header

namespace {

struct HeaderCase {
    const char* name;
    p3test::TraceEdit edit;
    int ntr, ns, dt;
    qint64 extra;
    std::deque<std::optional<QString>> inputs;
    qint32 ns_, datum, ntrOut;
    qint16 dtOut;
    double scale;
    QStringList asked;    // input prompts and messages, in order (prefix match)
};

} // namespace

TEST(Pressel3Header, ValuesOfTheFirstTrace)
{
    using suite::su::Scalel;
    auto words = [](qint16 scalel, qint32 gdel, qint32 sdel, float d1 = 0) {
        return [=](suite::SuTrace& t, int) {
            t.setInt16(Scalel, scalel);
            t.setInt32(52, gdel);
            t.setInt32(56, sdel);
            t.setFloat(180, d1);
        };
    };
    const QList<HeaderCase> cases = {
        {"dt 0 takes d1", words(0, 3, 3, 0.25f), 4, 10, 0, 0, {}, 10, 3, 4, 250, 1, {}},
        {"scalel -100 divides", words(-100, 0, 12345), 2, 8, 1000, 0, {}, 8, 123, 2, 1000, 0.01, {}},
        {"scalel 10 multiplies", words(10, 5, 5), 2, 8, 1000, 0, {}, 8, 50, 2, 1000, 10, {}},
        {"no datum asks", words(-10, 0, 0), 2, 8, 1000, 0, {QStringLiteral("75")}, 8, 8, 2, 1000, 0.1,
         {"input|Visual_RASK Printer 3.3|Datum elevation ?|0"}},
        {"no datum cancelled", words(0, 0, 0), 2, 8, 1000, 0, {std::nullopt}, 8, 0, 2, 1000, 1,
         {"input|Visual_RASK Printer 3.3|Datum elevation ?|0"}},
        {"dt 0 and d1 0: no interval, told", words(0, 3, 3, 0), 2, 10, 0, 0, {}, 10, 3, 2, 0, 1,
         {"message|Visual_RASK Printer 3.3|The file "}},
        {"dt negative: no interval, told", words(0, 3, 3, 0.25f), 2, 10, -250, 0, {}, 10, 3, 2, -250, 1,
         {"message|Visual_RASK Printer 3.3|The file "}},
        {"24.5 traces give 24", words(0, 1, 1), 25, 10, 1000, -140, {}, 10, 1, 24, 1000, 1,
         {"message|Visual_RASK Printer 3.3|The file "}},
        {"0.4 trace asks until not 0", words(0, 1, 1), 1, 1000, 1000, -2416,
         {QString(), QStringLiteral("0"), QStringLiteral("3")}, 1000, 1, 3, 1000, 1,
         {"message|Visual_RASK Printer 3.3|The file ", "input|Visual_RASK Printer 3.3|Traces number to print ?|1",
          "input|", "input|"}},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("h.su");
        ASSERT_TRUE(p3test::writeSu(path, c.ntr, c.ns, c.dt, c.edit, c.extra));
        suite::ScriptedPrompts prompts;
        prompts.inputs = c.inputs;
        const std::optional<SuHeaderValues> v = readSuHeaderValues(path, prompts);
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->ns, c.ns_);
        EXPECT_EQ(v->dt, c.dtOut);
        EXPECT_EQ(v->datum, c.datum);
        EXPECT_EQ(v->ntr, c.ntrOut);
        EXPECT_DOUBLE_EQ(v->elevationScale, c.scale);
        EXPECT_TRUE(v->countGiven);
        ASSERT_EQ(prompts.asked.size(), c.asked.size()) << prompts.asked.join("\n").toStdString();
        for (int i = 0; i < c.asked.size(); ++i)
            EXPECT_TRUE(prompts.asked[i].startsWith(c.asked[i])) << prompts.asked[i].toStdString();
        EXPECT_EQ(prompts.unscripted, 0);
        // Why nothing will be drawn, and the cut trace, are named.
        if (c.dtOut <= 0)
            EXPECT_TRUE(prompts.asked.join("").contains("gives no positive sample interval (dt = "
                                                        + QString::number(c.dt) + ", d1 = "));
        if (c.extra < 0 && c.ntrOut > 0)
            EXPECT_TRUE(prompts.asked.join("").contains(
                QStringLiteral("its last trace, trace %1, is cut").arg(c.ntr)));
    }
}

TEST(Pressel3Header, CountPromptCancelledAndRefusedFiles)
{
    QTemporaryDir dir;
    const QString small = dir.filePath("small.su");
    ASSERT_TRUE(p3test::writeSu(small, 1, 1000, 1000, [](suite::SuTrace& t, int) { t.setInt32(52, 1); }, -3000));
    suite::ScriptedPrompts prompts;
    prompts.inputs = {std::nullopt};
    std::optional<SuHeaderValues> v = readSuHeaderValues(small, prompts);
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->countGiven);
    EXPECT_EQ(v->ntr, 0);

    // under a header, ns <= 0, unreadable: a message, no values
    const QString cut = dir.filePath("cut.su");
    ASSERT_TRUE(p3test::writeSu(cut, 1, 10, 1000, {}, -60));
    const QString zero = dir.filePath("zero.su");
    ASSERT_TRUE(p3test::writeSu(zero, 2, 0, 1000));
    for (const QString& path : {cut, zero}) {
        suite::ScriptedPrompts p;
        EXPECT_FALSE(readSuHeaderValues(path, p));
        ASSERT_EQ(p.messages().size(), 1);
        EXPECT_TRUE(p.messages()[0].startsWith("The file " + path + " cannot be printed"));
        EXPECT_TRUE(p.messages()[0].contains("ns = ")) << p.messages()[0].toStdString();
    }
    suite::ScriptedPrompts p;
    EXPECT_FALSE(readSuHeaderValues(dir.path(), p));
    EXPECT_EQ(p.messages(), QStringList(" Visual_RASK cannot access to " + dir.path()));

    // Real big-endian files, named as such: one reads little-endian as 164
    // traces of ns 16 and a cut one, the other with a negative ns.
    const QString seg2 = QStringLiteral(SUITE_SOURCE_DIR "/testdata/JohnWStockwellJr__SeisUnix/src/Maketars/"
                                                         "Third_Party/seg2segy/");
    const struct {
        QString path;
        QString readings;
    } bigEndian[] = {
        {seg2 + "329.su", "ns = 4096 and 3 whole traces read the other way round, ns = 16 as it is"},
        {seg2 + "File010690.su", "ns = 2000 and 96 whole traces read the other way round, ns = -12281 as it is"},
    };
    for (const auto& c : bigEndian) {
        suite::ScriptedPrompts b;
        EXPECT_FALSE(readSuHeaderValues(c.path, b));
        EXPECT_EQ(b.messages(), QStringList("The file " + c.path + " cannot be printed: it seems to be big-endian (" +
                                            c.readings + "); SU files are read little-endian here and are not swapped."));
    }
}

TEST(Pressel3Header, FirstLabelOfTheFirstPrintedTrace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("l.su");
    ASSERT_TRUE(p3test::writeSu(path, 48, 20, 1000, [](suite::SuTrace& t, int k) {
        t.setInt32(suite::su::Cdp, 1000 + k);
    }));
    EXPECT_EQ(readFirstLabel(path, 20, 48, true), 1048);
    EXPECT_EQ(readFirstLabel(path, 20, 48, false), 48);
    EXPECT_EQ(readFirstLabel(path, 20, 1, true), 1001);
    EXPECT_EQ(readFirstLabel(path, 20, 49, true), 0);     // outside the file
    EXPECT_EQ(readFirstLabel(path, 20, 0, true), 0);
    EXPECT_FALSE(readFirstLabel(dir.filePath("none.su"), 20, 1, true));
    EXPECT_FALSE(readFirstLabel(path, 0, 1, true));        // no header read yet
}
