// Paging, the factor box, the mouse tools and the AGC and filter steps (run
// through stand-in module scripts in a program folder of the test's own).
#include "common/Prompts.h"
#include "common/tests/ReplacementTestKit.h"
#include "glissor/tests/GlissorFixtures.h"
#include "glissor/viewer/ModuleSteps.h"
#include "glissor/viewer/MouseTools.h"
#include "glissor/viewer/Paging.h"
#include "glissor/viewer/SuOpening.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace gls;
using namespace gls_test;
using suite::ScriptedPrompts;

TEST(GlissorPaging, RecordsAndPages)
{
    struct Case {
        const char* what;
        PageBoxes in;
        int move;   // -1 left, +1 right, 0 page typed
        QString first, last;
    };
    const std::vector<Case> cases = {
        {"next", {"1", "24", "24", ""}, +1, "25", "48"},
        {"next at the end", {"97", "24", "100", ""}, +1, "77", "100"},
        {"previous at the start", {"1", "24", "24", ""}, -1, "1", "24"},
        {"previous", {"49", "24", "72", ""}, -1, "25", "48"},
        {"page beyond the last", {"1", "24", "24", "9"}, 0, "76", "100"},
        {"page 2", {"1", "24", "24", "2"}, 0, "25", "48"},
    };
    for (const Case& c : cases) {
        PageBoxes b = c.in;
        if (c.move > 0)
            EXPECT_TRUE(Move_Right(b, 100));
        else if (c.move < 0)
            EXPECT_TRUE(Move_Left(b, 100));
        else
            Text7_Change(b, 100);
        EXPECT_EQ(b.Text1, c.first) << c.what;
        EXPECT_EQ(b.Text3, c.last) << c.what;
    }
    PageBoxes none{"5", "0", "9", "3"};   // an increment below 1 does nothing
    EXPECT_FALSE(Move_Right(none, 100));
    EXPECT_FALSE(Move_Left(none, 100));
    Text7_Change(none, 100);
    EXPECT_EQ(none.Text1, QStringLiteral("5"));
    EXPECT_EQ(none.Text3, QStringLiteral("9"));
}

TEST(GlissorPaging, FactorBoxAndKeys)
{
    QString t = QStringLiteral(" 1");
    QStringList seen;
    for (int i = 0; i < 3; ++i)
        seen << (t = factorMinus(t));
    EXPECT_EQ(seen, QStringList({" .75", " .56", " .42"}));
    EXPECT_EQ(factorPlus(QStringLiteral(" .56")), QStringLiteral(" 1.1"));
    EXPECT_EQ(factorMinus(QStringLiteral("0")), QStringLiteral(" .00"));   // 0.0001 cut to four characters
    EXPECT_DOUBLE_EQ(factorAfterKey(factorAfterKey(1, 109), 77), 0.5625);
    EXPECT_DOUBLE_EQ(factorAfterKey(1, 80), 2);
    EXPECT_DOUBLE_EQ(factorAfterKey(0, 39), 0.0001);
}

TEST(GlissorMouse, TimeWindowScrollReadOutAndVelocity)
{
    Viewer_State st;
    st.Samples_Per_Trace = 1000;
    st.Sample_Interval = 250;
    st.Window_First_Trace = 1;
    st.Window_Last_Trace = 24;
    ScriptedPrompts p;
    MouseTools m(st, p);

    EXPECT_FALSE(m.VScroll1_Change(500));   // no window dragged yet
    m.Ecran_MouseDown(30000, 400);
    m.Ecran_MouseUp(30000, 400);   // a click is no line: no question
    EXPECT_TRUE(p.asked.isEmpty());
    m.echelle_MouseDown(300.4);
    EXPECT_TRUE(m.echelle_MouseMove(200).has_value());
    m.echelle_MouseUp(99.6);
    EXPECT_EQ(st.First_Sample, 100);
    EXPECT_EQ(st.Last_Sample, 300);
    EXPECT_EQ(st.Time_Window_Length, 200);
    EXPECT_FALSE(m.echelle_MouseMove(200).has_value());
    m.echelle_MouseDown(900);
    m.echelle_MouseUp(1300);   // below the record's end
    EXPECT_EQ(st.Last_Sample, 1000);

    st.Time_Window_Length = 200;
    EXPECT_TRUE(m.VScroll1_Change(950));
    EXPECT_EQ(st.First_Sample, 800);
    EXPECT_EQ(st.Last_Sample, 1000);

    EXPECT_EQ(m.readOut(2000 * 7 + 10, 401), QStringLiteral(" 100.2 ms ,  Trace:  7"));

    // spacing 5 m, 20000 units, 100 samples at 250 µs: 55 m in 0.025 s
    p.inputs = {QStringLiteral("5")};
    m.Ecran_MouseDown(30000, 400);
    EXPECT_TRUE(m.Ecran_MouseMove(40000, 450).has_value());
    m.Ecran_MouseUp(50000, 500);
    EXPECT_EQ(p.asked, QStringList({QStringLiteral("input|Harrowmere SU_Viewer|Enter geophone spacing |1"),
                                    QStringLiteral("message|Visual_RASK Trace Shift| 2200 m/s")}));
    EXPECT_FALSE(m.Ecran_MouseMove(1, 1).has_value());
    // no time extent: no box; no start: no line
    m.Ecran_MouseDown(30000, 400);
    m.Ecran_MouseUp(50000, 400);
    m.Ecran_MouseUp(50000, 500);
    EXPECT_EQ(p.asked.size(), 2);
}

namespace {

// A program folder with stand-in modules: `sugain` and `sufilter` scripts.
struct Folder {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    void module(const QString& name, const QByteArray& body)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray read(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST(GlissorSteps, NamesAndTypedValues)
{
    EXPECT_EQ(moduleOutputName(QStringLiteral("/d/data.sub/LINE1.SU"), QStringLiteral("_agc")),
              QStringLiteral("/d/data.sub/LINE1_agc.su"));
    EXPECT_EQ(moduleOutputName(QStringLiteral("/d/LINE1_agc.su"), QStringLiteral("_fil")),
              QStringLiteral("/d/LINE1_agc_fil.su"));
    EXPECT_EQ(moduleOutputName(QStringLiteral("/d/x.sgy"), QStringLiteral("_fil")), QString());
    EXPECT_EQ(agcWindow(QStringLiteral(" 0.5 ")), 0.5);
    for (const char* bad : {"0", "", "abc", "0.5; rm -rf /", "1e999"})
        EXPECT_FALSE(agcWindow(QLatin1String(bad))) << bad;
    EXPECT_TRUE(filterCorners(QStringLiteral("5,15,50,60")));
    EXPECT_TRUE(filterCorners(QStringLiteral("0, 0, 10,10")));
    for (const char* bad : {"5,15,50", "5,15,50,60,70", "5,15,10,60", "-5,15,50,60", "5,15,50,60 `x`", ""})
        EXPECT_FALSE(filterCorners(QLatin1String(bad))) << bad;
}

TEST(GlissorSteps, AgcAndFilterRunTheModulesAndSwitchTheDisplay)
{
    int argc = 1;
    char name[] = "glissor_tools_test";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);

    Folder bin;
    bin.module(QStringLiteral("sugain"), "cat\n");
    bin.module(QStringLiteral("sufilter"), "cat\n");
    QTemporaryDir data;
    QDir(data.path()).mkdir(QStringLiteral("it's a line"));
    const QString input = data.filePath(QStringLiteral("it's a line/LINE1.SU"));
    ASSERT_TRUE(writeBytes(input, suBytes(records(2, 12, 100), 1000)));

    Viewer_State st;
    ScriptedPrompts p;
    ModuleSteps steps(st, p, bin.dir.path());
    EXPECT_FALSE(steps.Apply_AGC());   // no file open: nothing
    EXPECT_TRUE(p.asked.isEmpty());
    ASSERT_TRUE(SuOpening(st, p).openPath(input));
    p.asked.clear();

    // Cancel ends the step; 0 and empty ask again
    p.inputs = {QStringLiteral("0"), QStringLiteral(""), std::nullopt};
    EXPECT_FALSE(steps.Apply_AGC());
    EXPECT_EQ(p.asked.size(), 3);
    EXPECT_FALSE(QFileInfo::exists(bin.path(QStringLiteral("agc.sh"))));

    p.asked.clear();
    p.inputs = {QStringLiteral("0.5")};
    ASSERT_TRUE(steps.Apply_AGC());
    const QString agc = data.filePath(QStringLiteral("it's a line/LINE1_agc.su"));
    EXPECT_EQ(st.SU_Path, agc);
    EXPECT_EQ(p.messages().last(), QStringLiteral("Now, you can display the new SU file"));
    const QByteArray script = bin.read(QStringLiteral("agc.sh"));
    EXPECT_TRUE(script.contains("/sugain' panel=1 agc=1 wagc=0.5 <")) << script.constData();
    EXPECT_TRUE(script.contains("'" + input.toUtf8().replace("'", "'\\''") + "'")) << script.constData();
    EXPECT_EQ(QFileInfo(agc).size(), QFileInfo(input).size());
    EXPECT_EQ(QDir(data.filePath(QStringLiteral("it's a line"))).entryList(QDir::Files).size(), 2);   // no temporary left

    // the default corners, on the AGC output: both endings
    p.asked.clear();
    p.inputs = {QStringLiteral("5,15,50,60")};
    ASSERT_TRUE(steps.Apply_Filter());
    EXPECT_TRUE(bin.read(QStringLiteral("filter.sh")).contains("/sufilter' f=5,15,50,60 <"));
    EXPECT_EQ(st.SU_Path, data.filePath(QStringLiteral("it's a line/LINE1_agc_fil.su")));

    // a bad frequency list runs nothing
    const int before = int(p.messages().size());
    p.inputs = {QStringLiteral("5,15,50")};
    EXPECT_FALSE(steps.Apply_Filter());
    EXPECT_EQ(p.messages().size(), before + 1);
}

TEST(GlissorSteps, FailuresKeepTheDisplayAndEarlierOutputs)
{
    int argc = 1;
    char name[] = "glissor_tools_test";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);

    QTemporaryDir data;
    const QString input = data.filePath(QStringLiteral("LINE1.su"));
    ASSERT_TRUE(writeBytes(input, suBytes(records(1, 12, 100), 1000)));
    const QString earlier = data.filePath(QStringLiteral("LINE1_agc.su"));
    ASSERT_TRUE(writeBytes(earlier, "earlier"));
    struct Case {
        const char* what;
        QByteArray body;
        const char* message;   // part of the message shown
    };
    const std::vector<Case> cases = {
        {"module error", "echo 'sugain: wagc must be positive' >&2; exit 3\n", "wagc must be positive"},
        {"cut output", "head -c 1000\n", "wrote a cut file"},
        {"fewer traces", "head -c 3200\n", "wrote 5 traces, the input has 12"},
        {"no output", "cat > /dev/null\n", "wrote no SU traces"},
    };
    for (const Case& c : cases) {
        Folder bin;
        bin.module(QStringLiteral("sugain"), c.body);
        Viewer_State st;
        ScriptedPrompts p;
        ASSERT_TRUE(SuOpening(st, p).openPath(input));
        ModuleSteps steps(st, p, bin.dir.path());
        p.inputs = {QStringLiteral("0.5")};
        EXPECT_FALSE(steps.Apply_AGC()) << c.what;
        EXPECT_EQ(st.SU_Path, input) << c.what;
        ASSERT_EQ(p.messages().size(), 1) << c.what;
        EXPECT_TRUE(p.messages().first().contains(QLatin1String(c.message)))
            << c.what << ": " << p.messages().first().toStdString();
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("earlier")) << c.what;
        EXPECT_EQ(QDir(data.path()).entryList(QDir::Files).size(), 2) << c.what;   // temporary removed
    }
}

// The AGC output as the user's other files: the umask's permissions when new,
// its own when replaced; a link at the output stays and the file it names is
// replaced; a FIFO gets the traces once they were checked.
TEST(GlissorSteps, OutputsThroughLinksPipesAndPermissions)
{
    using namespace replacement_test;
    int argc = 1;
    char name[] = "glissor_tools_test";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);

    Folder bin;
    bin.module(QStringLiteral("sugain"), "cat\n");
    QTemporaryDir data;
    const QString input = data.filePath(QStringLiteral("LINE1.su"));
    const QByteArray bytes = suBytes(records(1, 4, 100), 1000);
    ASSERT_TRUE(writeBytes(input, bytes));
    const QString agc = data.filePath(QStringLiteral("LINE1_agc.su"));
    auto applyAgc = [&] {
        Viewer_State st;
        ScriptedPrompts p;
        if (!SuOpening(st, p).openPath(input))
            return QString("not opened");
        ModuleSteps steps(st, p, bin.dir.path());
        p.inputs = {QStringLiteral("0.5")};
        const bool ok = steps.Apply_AGC();
        return ok ? st.SU_Path : p.messages().value(0);
    };

    {
        const UmaskScope mask(022);
        EXPECT_EQ(applyAgc(), agc);
        EXPECT_EQ(modeOf(agc), 0644);
        ASSERT_TRUE(QFile::setPermissions(agc, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        EXPECT_EQ(applyAgc(), agc);
        EXPECT_EQ(modeOf(agc), 0640);
    }

    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath(QStringLiteral("kept.su"));
    ASSERT_TRUE(QFile::rename(agc, real));
    ASSERT_TRUE(QFile::link(real, agc));
    EXPECT_EQ(applyAgc(), agc);
    EXPECT_EQ(kindOf(agc), 'l');
    QFile kept(real);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
    EXPECT_EQ(modeOf(real), 0640);

    ASSERT_TRUE(QFile::remove(agc));
    Fifo fifo(agc);
    ASSERT_TRUE(fifo.ok());
    EXPECT_EQ(applyAgc(), input);   // the display stays on the input: a pipe holds nothing to show
    EXPECT_EQ(fifo.readAll(), bytes);
    EXPECT_EQ(kindOf(agc), 'p');
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}
