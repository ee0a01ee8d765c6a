// The tools on first-break picks: pick editing, record pick lists, the
// Rayfract table, and the channel count they rely on.

#include "ToolsTestSupport.h"
#include "conversion/hub/tools/HubTools.h"
#include "conversion/hub/tools/PickEdit.h"
#include "conversion/hub/tools/PickList.h"
#include "conversion/hub/tools/RayfractTable.h"
#include "conversion/hub/tools/TextExports.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace toolstest;
using suite::Answer;
namespace fbp = conv::fbp;

namespace {

const QString kTitle = QStringLiteral("Dodaror Uvav ador Ezarava 1.0");
constexpr int kNs = 8;
constexpr qint64 kLength = 240 + 4 * kNs;

// An SU file whose trace k carries the first-break word words[k - 1].
QByteArray pickFile(const std::vector<qint16>& words)
{
    return suFile(qint64(words.size()), kNs, 1000, [&](qint64 k, TraceSpec& t) {
        t.i16(suite::su::FirstBreak, words[size_t(k - 1)]);
        t.samples.assign(kNs, float(k));
    });
}

std::vector<qint16> wordsOf(const QByteArray& file)
{
    std::vector<qint16> w;
    for (qint64 at = 0; at + kLength <= file.size(); at += kLength)
        w.push_back(suite::getInt16LE(file, at + suite::su::FirstBreak));
    return w;
}

// Runs the pick editing on `words` with the two answers; the words after it.
std::vector<qint16> edit(Fixture& fx, const std::vector<qint16>& words, const QString& choice, const QString& value)
{
    const QString path = fx.program("p.SU");
    writeBytes(path, pickFile(words));
    fx.prompts.files = {path};
    fx.prompts.inputs = {choice, value};
    conv::Command8_Click(fx.hub);
    return wordsOf(bytesOf(path));
}

} // namespace

TEST(PickEdit, WordRules)
{
    using fbp::Choice;
    const struct {
        Choice choice;
        double value;
        qint16 in;
        qint16 out;
    } cases[] = {
        {Choice::RemoveBelow, 5, 0, 0},      {Choice::RemoveBelow, 5, 49, 0},    {Choice::RemoveBelow, 5, 50, 50},
        {Choice::RemoveBelow, 5, -1, 0},     {Choice::Scale, 0.5, 125, 62},      {Choice::Scale, 0.5, 135, 68},
        {Choice::Scale, 0.5, 1, 0},          {Choice::Scale, -1, 300, 0},        {Choice::Scale, -1, -1, 1},
        {Choice::Scale, 1000, 100, 100},     {Choice::Scale, 1000, -1, 0},       {Choice::Scale, 1000, -100, 0},
        {Choice::Shift, 2.5, 100, 125},      {Choice::Shift, 2.5, 0, 25},        {Choice::Shift, -10, 50, 0},
        {Choice::Shift, 4000, 100, 100},     {Choice::Shift, 0.05, 0, 0},        {Choice::Shift, 0.15, 0, 2},
        {Choice::None, 3, 77, 77},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fbp::editWord(c.choice, c.value, c.in), c.out) << int(c.choice) << " " << c.value << " " << c.in;
    EXPECT_EQ(fbp::choiceFrom("1"), Choice::RemoveBelow);
    EXPECT_EQ(fbp::choiceFrom(" 1"), Choice::None);
    EXPECT_EQ(fbp::choiceFrom("01"), Choice::None);
    EXPECT_EQ(fbp::choiceFrom("3"), Choice::Shift);
}

TEST(PickEdit, ToolEditsOnlyTheWordsInPlace)
{
    Fixture fx;
    EXPECT_EQ(edit(fx, {0, 10, 49, 50, 120, -1}, "1", "5"), (std::vector<qint16>{0, 0, 0, 50, 120, 0}));
    EXPECT_EQ(fx.prompts.messages(), QStringList{"OK, done"});
    EXPECT_EQ(fx.prompts.icons.back(), suite::Icon::Warning);
    const QStringList asked = fx.prompts.asked;
    EXPECT_EQ(asked.value(0).section('|', 0, 1), "open|SU file selection");
    EXPECT_TRUE(asked.value(1).startsWith("input|" + kTitle + "|")) << asked.value(1).toStdString();
    EXPECT_TRUE(asked.value(1).contains("\r\n1 = ") && asked.value(1).contains("\r\n0 = exit|0"));
    EXPECT_EQ(asked.value(2), "input|" + kTitle + "| Enter the limit (ms), all smaller FBP will be removed |0");
    EXPECT_EQ(fx.hub.state().Input_File, fx.program("p.SU"));
    EXPECT_EQ(fx.hub.state().SU_ntr, 6);

    EXPECT_EQ(edit(fx, {125, 135, 1, -1}, "2", "0.5"), (std::vector<qint16>{62, 68, 0, 0}));
    EXPECT_EQ(fx.prompts.asked.value(fx.prompts.asked.size() - 2),
              "input|" + kTitle + "| Enter the scale factor to apply to all FBP values |0");
    EXPECT_EQ(edit(fx, {100, 0, 50, -1}, "3", "2.5"), (std::vector<qint16>{125, 25, 75, 24}));

    // only bytes 222-223 of each header change
    const QString path = fx.program("p.SU");
    const QByteArray before = pickFile({100, 200, 0});
    writeBytes(path, before);
    fx.prompts.files = {path};
    fx.prompts.inputs = {"3", "-1"};
    conv::Command8_Click(fx.hub);
    const QByteArray after = bytesOf(path);
    ASSERT_EQ(after.size(), before.size());
    qint64 differing = 0;
    for (qint64 i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) {
            EXPECT_TRUE(i % kLength == 222 || i % kLength == 223) << i;
            ++differing;
        }
    EXPECT_GT(differing, 0);
}

TEST(PickEdit, NothingChangesWithoutAValueOrAnOperation)
{
    Fixture fx;
    const QString path = fx.program("p.SU");
    writeBytes(path, pickFile({100, 200}));
    const QDateTime stamp = QFileInfo(path).lastModified();
    QThread::msleep(20);
    for (const auto& [choice, value] : {std::pair{"1", "0"}, std::pair{"2", ""}, std::pair{"3", "x"}}) {
        fx.prompts.files = {path};
        fx.prompts.inputs = {QString(choice), QString(value)};
        conv::Command8_Click(fx.hub);
    }
    fx.prompts.files = {path};
    fx.prompts.inputs = {"0"};
    conv::Command8_Click(fx.hub);
    EXPECT_TRUE(fx.prompts.messages().isEmpty());

    // choice 4, and Cancel in the choice box: the choice prompt again, then "OK, done"
    fx.prompts.files = {path};
    fx.prompts.inputs = {"4", "7"};
    conv::Command8_Click(fx.hub);
    fx.prompts.files = {path};
    fx.prompts.inputs = {std::nullopt, "7"};
    conv::Command8_Click(fx.hub);
    EXPECT_EQ(fx.prompts.messages(), (QStringList{"OK, done", "OK, done"}));
    EXPECT_EQ(fx.prompts.asked.value(fx.prompts.asked.size() - 2).section('|', 2, 2), fbp::choicePrompt());
    EXPECT_EQ(QFileInfo(path).lastModified(), stamp);
    EXPECT_EQ(wordsOf(bytesOf(path)), (std::vector<qint16>{100, 200}));

    // Cancel in the dialog ends at once
    const qsizetype asked = fx.prompts.asked.size();
    conv::Command8_Click(fx.hub);
    EXPECT_EQ(fx.prompts.asked.size(), asked + 1);
}

TEST(PickEdit, ImplausibleOrCutFilesAreRefused)
{
    Fixture fx;
    const QString path = fx.program("p.SU");
    QByteArray zeroDt = pickFile({100});
    suite::putInt16LE(zeroDt, 116, 0);
    writeBytes(path, zeroDt);
    fx.prompts.files = {path};
    fx.prompts.inputs = {"1", "50"};
    conv::Command8_Click(fx.hub);
    EXPECT_EQ(fx.prompts.messages().last(),
              path + ": not a plausible SU file: dt = 0 in the first trace header\r\nNo pick has been changed.");

    QByteArray cut = pickFile({100, 200});
    cut.chop(10);
    writeBytes(path, cut);
    fx.prompts.files = {path};
    fx.prompts.inputs = {"1", "50"};
    conv::Command8_Click(fx.hub);
    EXPECT_TRUE(fx.prompts.messages().last().contains("does not hold a whole number of traces"));
    EXPECT_EQ(bytesOf(path), cut);
}

TEST(CalculChannel, ChannelsStackedDataAndTheTraceLeft)
{
    Fixture fx;
    const QString path = fx.program("c.SU");
    const auto count = [&](const QByteArray& bytes) {
        writeBytes(path, bytes);
        qint32 traces = -1;
        qint16 channels = -1, type = -1;
        EXPECT_TRUE(conv::Calcul_Channel(fx.hub, path, traces, channels, type));
        return std::tuple{traces, channels, type};
    };
    EXPECT_EQ(count(suFile(48, 4, 250, [](qint64 k, TraceSpec& t) { recordWords(k, t, 24); })),
              (std::tuple<qint32, qint16, qint16>{48, 24, 0}));
    EXPECT_EQ(fx.hub.state().SU_Trace_Pos, 24 * (240 + 16));   // the trace where tracf fell
    EXPECT_EQ(fx.hub.state().SU_ns, 4);
    EXPECT_EQ(fx.hub.state().SU_dt, 250);
    EXPECT_EQ(count(suFile(10, 4, 250, [](qint64, TraceSpec& t) { t.i32(suite::su::Tracf, 1); })),
              (std::tuple<qint32, qint16, qint16>{10, 0, 0}));
    EXPECT_EQ(count(suFile(40, 4, 250, [](qint64 k, TraceSpec& t) {
                  recordWords(k, t, 24);
                  t.i16(suite::su::Nhs, k == 9 ? 4 : 1);
              })),
              (std::tuple<qint32, qint16, qint16>{40, 0, 2}));
    EXPECT_EQ(fx.hub.state().SU_Trace_Pos, 9 * (240 + 16));   // the quarter's last trace
    // nhs 4 only after the first quarter: not stacked
    EXPECT_EQ(std::get<2>(count(suFile(40, 4, 250, [](qint64 k, TraceSpec& t) {
                  recordWords(k, t, 24);
                  t.i16(suite::su::Nhs, k == 11 ? 4 : 1);
              }))),
              0);

    qint32 traces = 7;
    qint16 channels = 3, type = 3;
    EXPECT_FALSE(conv::Calcul_Channel(fx.hub, fx.program("none.SU"), traces, channels, type));
    EXPECT_EQ(fx.prompts.messages().last(), fx.program("none.SU") + ": no such file");
    EXPECT_EQ(traces, 7);
    EXPECT_EQ(channels, 0);
}

// --- record pick lists -----------------------------------------------------

namespace {

QByteArray recordFile(qint64 traces, int channels, const std::function<qint16(qint64)>& word)
{
    return suFile(traces, kNs, 1000, [&](qint64 k, TraceSpec& t) {
        recordWords(k, t, channels);
        t.i16(suite::su::FirstBreak, word(k));
    });
}

} // namespace

TEST(PickList, LinesAndUnits)
{
    using conv::picklist::listLine;
    EXPECT_EQ(listLine(1, 1234, true), " 1" + QString(12, ' ') + "0.1234\r\n");
    EXPECT_EQ(listLine(1, 1234, false), " 1" + QString(12, ' ') + "123.4\r\n");
    EXPECT_EQ(listLine(24, -1, true), " 24" + QString(11, ' ') + "0.0000\r\n");
    EXPECT_EQ(listLine(2, -1, false), " 2" + QString(12, ' ') + "0.0\r\n");
    EXPECT_EQ(listLine(3, 0, false), " 3" + QString(12, ' ') + "0.0\r\n");
    EXPECT_EQ(conv::picklist::listPath("/my data/x.SU", 3), "/my data/x3.FBP");
}

TEST(PickList, OneListPerRecord)
{
    Fixture fx;
    QTemporaryDir dir;
    const QString path = dir.path() + "/x.SU";
    writeBytes(path, recordFile(48, 24, [](qint64 k) { return qint16(k == 25 ? 1234 : 10 * k); }));
    fx.prompts.files = {path};
    fx.prompts.inputs = {"1"};
    conv::Commandp2_Click(fx.hub);
    EXPECT_EQ(fx.prompts.asked.value(0).section('|', 0, 1), "open|SU File selection");
    EXPECT_EQ(fx.prompts.asked.value(1),
              "input|" + kTitle + "|Input 1 for time in seconds, 2 for FBP time in milliseconds, 3 for exit|1");
    EXPECT_EQ(fx.prompts.messages(), QStringList{"FBP files are recorded"});
    EXPECT_EQ(fx.hub.state().Nb_Channels, 24);
    const QStringList one = crlfLines(dir.path() + "/x1.FBP");
    const QStringList two = crlfLines(dir.path() + "/x2.FBP");
    ASSERT_EQ(one.size(), 24);
    ASSERT_EQ(two.size(), 24);
    EXPECT_EQ(one[0], " 1" + QString(12, ' ') + "0.0010");
    EXPECT_EQ(two[0], " 1" + QString(12, ' ') + "0.1234");
    EXPECT_EQ(two[23], " 24" + QString(11, ' ') + "0.0480");
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/x3.FBP"));

    // 50 traces: a third list of 2; every answer but 1 gives milliseconds
    writeBytes(path, recordFile(50, 24, [](qint64 k) { return qint16(k); }));
    for (const std::optional<QString>& answer : {std::optional<QString>("2"), std::optional<QString>(""),
                                                 std::optional<QString>("x"), std::optional<QString>()}) {
        QFile::remove(dir.path() + "/x3.FBP");
        fx.prompts.files = {path};
        fx.prompts.inputs = {answer};
        conv::Commandp2_Click(fx.hub);
        EXPECT_EQ(crlfLines(dir.path() + "/x3.FBP"),
                  (QStringList{" 1" + QString(12, ' ') + "4.9", " 2" + QString(12, ' ') + "5.0"}));
    }

    // 3 ends; stacked data give one list of every trace
    fx.prompts.files = {path};
    fx.prompts.inputs = {"3"};
    const qsizetype messages = fx.prompts.messages().size();
    conv::Commandp2_Click(fx.hub);
    EXPECT_EQ(fx.prompts.messages().size(), messages);
    writeBytes(path, suFile(30, kNs, 1000, [](qint64 k, TraceSpec& t) {
        recordWords(k, t, 10);
        t.i16(suite::su::Nhs, 6);
    }));
    QFile::remove(dir.path() + "/x1.FBP");
    QFile::remove(dir.path() + "/x2.FBP");
    fx.prompts.files = {path};
    fx.prompts.inputs = {"1"};
    conv::Commandp2_Click(fx.hub);
    const QStringList all = crlfLines(dir.path() + "/x1.FBP");
    ASSERT_EQ(all.size(), 30);
    EXPECT_TRUE(all[29].startsWith(" 30 "));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/x2.FBP"));
}

TEST(PickList, CutFileWritesNoList)
{
    Fixture fx;
    QTemporaryDir dir;
    const QString path = dir.path() + "/x.SU";
    QByteArray bytes = recordFile(48, 24, [](qint64) { return qint16(5); });
    bytes.chop(kLength - 200);   // the last trace: 200 bytes, counted, but without its first-break word
    writeBytes(path, bytes);
    fx.prompts.files = {path};
    fx.prompts.inputs = {"1"};
    conv::Commandp2_Click(fx.hub);
    EXPECT_TRUE(fx.prompts.messages().last().startsWith(path + ": trace 48")) << fx.prompts.messages().last().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"x.SU"});
}

// --- Rayfract table ----------------------------------------------------------

TEST(Rayfract, FieldsOfALine)
{
    using conv::rayfract::tableLine;
    QByteArray h(240, '\0');
    const auto set = [&](int byte, qint32 v, bool sixteen = false) {
        sixteen ? suite::putInt16LE(h, byte, qint16(v)) : suite::putInt32LE(h, byte, v);
    };
    set(228, 12);
    set(232, 30);
    set(suite::su::FirstBreak, 1234, true);
    set(suite::su::Trid, 1, true);
    set(suite::su::Gelev, 12346);
    set(suite::su::Selev, -250);
    EXPECT_EQ(tableLine(3, h, 5, 100.0), "3;12.0;30.0;0.1284;123.5;-2.5\r\n");
    EXPECT_EQ(tableLine(3, h, 0, 1.0), "3;12.0;30.0;0.1234;12346.0;-250.0\r\n");
    EXPECT_EQ(tableLine(3, h, 0, std::nullopt), "3;12.0;30.0;0.1234;;\r\n");
    set(suite::su::Trid, 2, true);
    EXPECT_EQ(tableLine(3, h, 5, 1.0), "3;12.0;30.0;-1.0000;12346.0;-250.0\r\n");
    set(suite::su::Trid, 1, true);
    set(suite::su::FirstBreak, 0, true);
    EXPECT_EQ(tableLine(1001, h, 5, 1.0), "1001;12.0;30.0;-1.0000;12346.0;-250.0\r\n");
    set(232, 12);
    set(suite::su::FirstBreak, 1234, true);
    EXPECT_EQ(tableLine(1, h, 5, 1.0), "1;12.0;12.0;0.0000;12346.0;-250.0\r\n");

    using conv::rayfract::elevationDivisor;
    EXPECT_EQ(elevationDivisor(0), 1.0);
    EXPECT_EQ(elevationDivisor(-2), 100.0);
    EXPECT_EQ(elevationDivisor(-4), 10000.0);
    EXPECT_EQ(elevationDivisor(-5), std::nullopt);
    EXPECT_EQ(elevationDivisor(10), std::nullopt);
}

namespace {

// Records of `channels` traces, fldr 100 + record; stations: shot = record,
// receiver = channel; picks 10 k; trid 2 for `dead` traces.
QByteArray stationFile(qint64 traces, int channels, const QList<qint64>& dead = {}, qint16 scalel = -1)
{
    return suFile(traces, kNs, 1000, [&](qint64 k, TraceSpec& t) {
        recordWords(k, t, channels);
        t.i32(suite::su::Fldr, qint32(100 + (k - 1) / channels));
        t.i32(228, qint32(1 + (k - 1) / channels));
        t.i32(232, qint32(1 + (k - 1) % channels) + 100);
        t.i16(suite::su::FirstBreak, qint16(10 * k));
        t.i16(suite::su::Trid, dead.contains(k) ? 2 : 1);
        t.i16(suite::su::Scalel, scalel);
        t.i32(suite::su::Gelev, 5000);
    });
}

void scriptTable(Fixture& fx, const QString& path, const QString& step, bool renumber, const QString& channels)
{
    fx.prompts.files = {path};
    fx.prompts.inputs = {step, "0", channels};
    fx.prompts.answers = {renumber ? Answer::Yes : Answer::No};
}

} // namespace

TEST(Rayfract, TableAndTheDeadTraceMarks)
{
    Fixture fx;
    QTemporaryDir dir;
    const QString path = dir.path() + "/line.SU";
    writeBytes(path, stationFile(240, 24, {5}));
    scriptTable(fx, path, "2", true, " 24");
    conv::Commandp3_Click(fx.hub);
    const QString asc = dir.path() + "/line.ASC";
    EXPECT_EQ(fx.prompts.messages().last(), "ASC file for export to Rayfract have been written");
    EXPECT_EQ(fx.hub.state().Editor_File, asc);
    EXPECT_EQ(fx.hub.state().Nb_Channels, 24);
    const QStringList asked = fx.prompts.asked;
    EXPECT_EQ(asked.value(1), "input|" + kTitle + "|Enter 1 to use all shots, 2 every 2 shots, 3 every 3 shots..EXIT=99|1");
    EXPECT_EQ(asked.value(2), "input|" + kTitle + "|Enter optionaly a value (ms) to add to all FBP values |0");
    EXPECT_EQ(asked.value(3), "message|" + kTitle + "|YES=Renumber FIELD records, NO= Keep FLDR header word");
    EXPECT_EQ(asked.value(4), "input|" + kTitle + "|Enter the number of channel per shot| 24");

    const QStringList lines = crlfLines(asc);
    ASSERT_EQ(lines.size(), 1 + 5 * 24);   // records 1, 3, 5, 7, 9
    EXPECT_EQ(lines[0], conv::rayfract::heading());
    EXPECT_EQ(lines[1], "1;1.0;101.0;0.0010;500.0;0.0");
    EXPECT_EQ(lines[5], "1;1.0;105.0;-1.0000;500.0;0.0");   // the dead trace
    EXPECT_EQ(lines[25], "2;3.0;101.0;0.0490;500.0;0.0");   // trace 49, record 3
    EXPECT_EQ(lines[120], "5;9.0;124.0;0.2160;500.0;0.0");
    // trace 5 now carries -1 in the SU file; everything else as it was
    const QByteArray after = bytesOf(path);
    const QByteArray before = stationFile(240, 24, {5});
    EXPECT_EQ(suite::getInt16LE(after, 4 * kLength + 222), -1);
    EXPECT_EQ(after.left(4 * kLength + 222), before.left(4 * kLength + 222));
    EXPECT_EQ(after.mid(4 * kLength + 224), before.mid(4 * kLength + 224));

    // keeping fldr, and a second run: the table exists, Yes replaces it; the
    // SU file already carries its mark and is not touched
    const QDateTime stamp = QFileInfo(path).lastModified();
    QThread::msleep(20);
    fx.prompts.asked.clear();
    scriptTable(fx, path, "1", false, "24");
    fx.prompts.answers.push_front(Answer::Yes);
    conv::Commandp3_Click(fx.hub);
    EXPECT_EQ(fx.prompts.asked.value(1), "message|" + kTitle + "|" + asc + " already exists, overwrite ?");
    const QStringList all = crlfLines(asc);
    ASSERT_EQ(all.size(), 1 + 240);
    EXPECT_EQ(all[240], "109;10.0;124.0;0.2400;500.0;0.0");
    EXPECT_EQ(QFileInfo(path).lastModified(), stamp);
}

TEST(Rayfract, RecordCountStepsNamesAndEnds)
{
    Fixture fx;
    QTemporaryDir dir;
    const QString path = dir.path() + "/l.SU";
    writeBytes(path, stationFile(84, 24, {}, -5));   // 84 / 24 = 3.5 -> 4 records, the last one short
    scriptTable(fx, path, "1", true, "24");
    conv::Commandp3_Click(fx.hub);
    QStringList lines = crlfLines(dir.path() + "/l.ASC");
    ASSERT_EQ(lines.size(), 1 + 84);
    EXPECT_EQ(lines[84], "4;4.0;112.0;0.0840;;");   // scalar -5: no elevations

    writeBytes(path, stationFile(60, 24));   // 2.5 -> 2 records
    scriptTable(fx, path, "1", true, "24");
    fx.prompts.answers.push_front(Answer::Yes);
    conv::Commandp3_Click(fx.hub);
    EXPECT_EQ(crlfLines(dir.path() + "/l.ASC").size(), 1 + 48);

    // No: another name, proposed as l2.ASC
    scriptTable(fx, path, "1", true, "24");
    fx.prompts.answers.push_front(Answer::No);
    fx.prompts.inputs.push_front(dir.path() + "/other.ASC");
    conv::Commandp3_Click(fx.hub);
    EXPECT_TRUE(fx.prompts.asked.contains("input|" + kTitle + "|Enter the new ASC file name |" + dir.path() + "/l2.ASC"));
    EXPECT_EQ(crlfLines(dir.path() + "/other.ASC").size(), 1 + 48);

    // the SU file itself as the new name is refused
    const QByteArray su = bytesOf(path);
    fx.prompts.files = {path};
    fx.prompts.answers = {Answer::No};
    fx.prompts.inputs = {path};
    conv::Commandp3_Click(fx.hub);
    EXPECT_EQ(fx.prompts.messages().last(), path + " is the SU file itself; the table needs a name of its own.");
    EXPECT_EQ(bytesOf(path), su);

    // a step of 0 or below is asked again; 99 and Cancel end
    const qsizetype written = fx.prompts.messages().filter("have been written").size();
    for (const std::optional<QString>& last : {std::optional<QString>("99"), std::optional<QString>()}) {
        fx.prompts.files = {path};
        fx.prompts.answers = {Answer::Yes};
        fx.prompts.inputs = {"0", "-2", last};
        conv::Commandp3_Click(fx.hub);
    }
    EXPECT_EQ(fx.prompts.messages().filter("have been written").size(), written);
    EXPECT_GE(fx.prompts.asked.filter("EXIT=99").size(), 6);
}

TEST(Rayfract, MarksNeedAPlausibleFile)
{
    Fixture fx;
    QTemporaryDir dir;
    const QString path = dir.path() + "/z.SU";
    QByteArray bytes = stationFile(24, 24, {3});
    for (qint64 k = 0; k < 24; ++k)
        suite::putInt16LE(bytes, k * kLength + 116, 0);   // dt 0
    writeBytes(path, bytes);
    scriptTable(fx, path, "1", true, "24");
    conv::Commandp3_Click(fx.hub);
    EXPECT_TRUE(fx.prompts.messages().last().startsWith(path + ": not a plausible SU file: dt = 0"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/z.ASC"));
    EXPECT_EQ(bytesOf(path), bytes);

    // without dead traces the same file exports (nothing to write into it)
    bytes = stationFile(24, 24);
    for (qint64 k = 0; k < 24; ++k)
        suite::putInt16LE(bytes, k * kLength + 116, 0);
    writeBytes(path, bytes);
    scriptTable(fx, path, "1", true, "24");
    conv::Commandp3_Click(fx.hub);
    EXPECT_EQ(crlfLines(dir.path() + "/z.ASC").size(), 25);
}
