// The sample-table and radar converter windows offscreen with scripted
// prompts: the real EKKO, GSSI and RAMAC sample files converted and read back
// sample by sample, the selections, prompts and messages, and the edge cases.

#include "RadarFixtures.h"
#include "common/ProgramStarter.h"
#include "common/SuFile.h"
#include "conversion/hub/Registry.h"
#include "conversion/hub/tests/ConvHubTestSupport.h"
#include "conversion/recorders/RadarWindows.h"
#include "conversion/recorders/RecorderWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>

using namespace radartest;
using convtest::bytesOf;
using convtest::writeBytes;
using suite::Answer;
namespace su = suite::su;

namespace {

// Drives each radar and table converter window through a Bench that owns a hub fixture with
// scripted prompts, a temporary data folder and the window built on that hub. Each slot queues
// file lists, answers and inputs on the prompts before a click, then reads back the boxes, the
// logged prompt strings and the SU file written. Every trace header word and sample is compared
// with the input bytes, found by computing their offsets. Overwrite questions are answered by
// queuing Yes or No before the next conversion, and most slots end by checking how many prompts
// went unscripted. The dialog titles in kTitle and kAppTitle are matched verbatim inside those
// logged prompt strings.
const QString kTitle = QStringLiteral("Dodaror Uvav ador Ezarava 1.0");
const QString kAppTitle = QStringLiteral("Varnel");

// Member order matters: w is declared last, so it is destroyed first, before the fixture whose hub
// it was built on and before the temporary folder its files live in.
template <class W>
struct Bench {
    convtest::Fixture fx;
    QTemporaryDir data;
    std::unique_ptr<W> w;

    Bench()
    {
        // CRLF is put in the hub state before the window is built on that hub; the ASCII table
        // tests also write their rows with CRLF.
        fx.hub.state().Line_Break = QStringLiteral("\r\n");
        w = std::make_unique<W>(fx.hub);
        w->show();
    }
    suite::ScriptedPrompts& prompts() { return fx.prompts; }
    conv::Global_State& state() { return fx.hub.state(); }
    QString path(const QString& name) const { return data.filePath(name); }
    // Aborts the whole run when the write fails, since every later check in the slot would read a
    // missing or partial file.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        if (!writeBytes(path(name), bytes))
            qFatal("cannot write %s", qPrintable(name));
        return path(name);
    }
    // QFile::copy refuses to overwrite, hence the remove first; owner read and write are then
    // granted because a copy can keep a read-only sample's permissions, and the RAMAC test reopens
    // its copy for writing to set its time.
    QString copy(const char* relative, const QString& name) const
    {
        QFile::remove(path(name));
        if (!QFile::copy(sample(relative), path(name)))
            qFatal("cannot copy %s", relative);
        QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
        return path(name);
    }
    // Looks the control up by object name among the window's children; a missing name aborts the
    // run instead of returning null, so callers dereference the result directly.
    template <class T = QLineEdit>
    T* get(const char* name)
    {
        T* c = w->template findChild<T*>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QString text(const char* box) { return get(box)->text(); }
    void set(const char* box, const QString& text) { get(box)->setText(text); }
    void click(const char* button) { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }
    // QList::value with index -1 returns an empty string, so these two return "" when nothing has
    // been logged yet instead of failing.
    QString lastMessage() { return prompts().messages().value(prompts().messages().size() - 1); }
    QString lastAsked() { return prompts().asked.value(prompts().asked.size() - 1); }
};

// The SU file, checked to be whole.
std::unique_ptr<suite::SuFile> openSu(const QString& path)
{
    // Null when the file cannot be opened or fails SuFile's plausibility check, so one QVERIFY on
    // the result covers both.
    auto f = std::make_unique<suite::SuFile>();
    if (!f->open(path) || !f->plausible())
        return nullptr;
    return f;
}

} // namespace

class TestRadarWindows : public QObject {
    Q_OBJECT

private slots:
    // With a German default locale a locale-following number would print a decimal comma; the
    // dotted values expected throughout show the windows format numbers independently of it.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // ------------------------------------------------------------ EKKO DT1

    void dt1RealFileFromItsHeader()
    {
        Bench<conv::Dt1> b;
        const QString dt1 = sample(kDt1);
        // One list is queued for the multi-file dialog; the prompt log records each dialog as
        // kind, title and start path joined by bars.
        b.prompts().fileLists.push_back(QStringList{dt1});
        b.click("Command1");
        QCOMPARE(b.lastAsked(), QStringLiteral("openFiles|DT1 file selection|"));
        QCOMPARE(b.text("Text1"), dt1);
        // The proposed output keeps the input's folder and base name with a .SU extension; the
        // test then points Text2 into the temporary folder so nothing is written beside the
        // sample.
        QCOMPARE(b.text("Text2"), sample("NSGeophysics__GPRPy/gprpy/exampledata/SnS/WARR/XLINE00.SU"));
        QCOMPARE(b.text("Text6"), "1900");
        QCOMPARE(b.text("Text3"), "34.07");
        QCOMPARE(b.text("Text8"), "164");
        QCOMPARE(b.text("Text7"), "760");
        QCOMPARE(b.text("Text5"), "0.4");
        QCOMPARE(b.text("Text4"), "0.1");
        QVERIFY(b.get<QPlainTextEdit>("RichTextBox1")->toPlainText().contains("NUMBER OF TRACES   = 164 \nNUMBER"));
        QCOMPARE(b.prompts().beeps, 0);

        const QByteArray in = fileBytes(dt1);
        const QString out = b.path("xline.SU");
        b.set("Text2", out);
        b.click("Command3");
        QCOMPARE(b.prompts().asked.last(), "message|" + kAppTitle + "|OK, Conversion done");
        QVERIFY(!b.state().SU_Folder.isEmpty());
        // 164 traces, each a 240-byte header plus 1866 four-byte floats: 164 × 7704 = 1263456
        // bytes. The 1866 is 1900 samples minus the 34 before time zero 34.07, and 0.4 ns becomes
        // dt 400.
        QCOMPARE(QFileInfo(out).size(), 1263456);
        auto su = openSu(out);
        QVERIFY(su);
        QCOMPARE(su->traceCount(), 164);
        QCOMPARE(su->ns(), 1866);
        QCOMPARE(su->dt(), 400);
        for (qint64 i = 1; i <= 164; ++i) {
            // Traces 1 to 6 expect 0 and trace 7 expects 1; the rest are 0.1 per trace from a
            // start of 0, rounded by lrint, so trace 164 gives 16.3, which rounds to 16.
            QCOMPARE(*su->readInt32(i, su::Sx), i <= 6 ? 0 : i == 7 ? 1 : qint32(std::lrint(0.1 * (i - 1))));
            QCOMPARE(*su->readInt16(i, su::Nhs), 95);
            QCOMPARE(*su->readInt32(i, su::Tracl), qint32(i));
            // Each DT1 trace is a 128-byte header followed by 1900 16-bit samples (3800 bytes), so
            // output sample k of trace i is read at 128·i + 3800·(i−1) + 2·(k+34); trace 1, sample
            // 0 is byte 196.
            const auto s = su->readSamples(i);
            for (qint64 k = 0; k < 1866; ++k)
                QCOMPARE(s->at(size_t(k)), float(i16At(in, 128 * i + 3800 * (i - 1) + 2 * (k + 34))));
        }
        QCOMPARE(*su->readInt32(164, su::Sx), 16);

        // r 0: the file's samples exactly (after the question on the old output)
        su.reset();
        b.set("Text3", "0");
        // The Yes answers the overwrite question that the existing xline.SU now raises.
        b.prompts().answers.push_back(Answer::Yes);
        b.click("Command3");
        QVERIFY(b.prompts().asked.contains("message|" + kTitle + "|Output file name already exists, kill this file ?"));
        su = openSu(out);
        QVERIFY(su);
        // With time zero 0 no samples are dropped: ns is the full 1900, and offsets start right
        // after each trace header.
        QCOMPARE(su->ns(), 1900);
        for (qint64 i = 1; i <= 164; ++i) {
            const auto s = su->readSamples(i);
            for (qint64 k = 0; k < 1900; ++k)
                QCOMPARE(s->at(size_t(k)), float(i16At(in, 128 * i + 3800 * (i - 1) + 2 * k)));
        }
        QCOMPARE(b.prompts().unscripted, 0);
    }

    void dt1RefusesWhatHasNoSoundResult()
    {
        Bench<conv::Dt1> b;
        // Cancel: nothing changes (no "*.dt1" path)
        b.prompts().fileLists.push_back(std::nullopt);
        b.click("Command1");
        // Cancel leaves the path box at its initial single space.
        QCOMPARE(b.text("Text1"), " ");
        // a profile without its header: the boxes keep their text
        const QString data = b.write("p.DT1", dt1File(5, 40));
        b.prompts().fileLists.push_back(QStringList{data});
        b.click("Command1");
        QCOMPARE(b.get<QPlainTextEdit>("RichTextBox1")->toPlainText(),
                 " No RAD file available for " + data + "\n");
        QCOMPARE(b.text("Text6"), " 480");
        // a header missing a key: a beep, and the box shows 0
        b.write("p.hd", "NUMBER OF TRACES   = 5\r\nNUMBER OF PTS/TRC  = 40\r\nTOTAL TIME WINDOW  = 32\r\n");
        b.prompts().fileLists.push_back(QStringList{data});
        b.click("Command1");
        QCOMPARE(b.text("Text6"), "40");
        QCOMPARE(b.text("Text8"), "5");
        QCOMPARE(b.text("Text5"), "0.8");
        QCOMPARE(b.text("Text3"), "0");
        QCOMPARE(b.text("Text4"), "0");
        QCOMPARE(b.prompts().beeps, 3);   // time zero, starting and final position

        // The output is proposed from the data name; each refused case below must leave this path
        // unwritten.
        const QString out = b.text("Text2");
        QCOMPARE(out, b.path("p.SU"));
        // Sets one box to a bad value, converts, expects the message and no output file, then
        // restores the box, so each case changes exactly one parameter.
        const auto refused = [&](const char* box, const QString& value, const QString& message) {
            const QString old = b.text(box);
            b.set(box, value);
            b.click("Command3");
            QVERIFY2(b.lastMessage().contains(message), qPrintable(b.lastMessage()));
            QVERIFY(!QFileInfo::exists(out));
            b.set(box, old);
        };
        refused("Text6", "-480", "Verify your parameters...");
        refused("Text3", "40", "Verify your parameters...");
        refused("Text3", "-1", "Verify your parameters...");
        refused("Text8", "0", "Verify your parameters...");
        // Intervals above 32.767 ns are refused with a message naming that limit; 32.768 is the
        // first value past it.
        refused("Text5", "40", "32.767 ns");
        refused("Text5", "32.768", "32.767 ns");
        refused("Text8", "6", "File conversion error N°  62");   // more traces than the file holds

        // Every box now holds its loaded or restored value again, so this run writes p.SU with dt
        // 800 and five traces.
        b.set("Text5", "0.8");
        b.click("Command3");
        auto su = openSu(out);
        QVERIFY(su);
        QCOMPARE(su->dt(), 800);
        QCOMPARE(su->traceCount(), 5);
        su.reset();
        // No to the old output: the file is untouched
        const QByteArray old = bytesOf(out);
        b.set("Text3", "3");
        b.prompts().answers.push_back(Answer::No);
        b.click("Command3");
        QCOMPARE(bytesOf(out), old);
        // an empty output box ends at once
        const qsizetype asked = b.prompts().asked.size();
        b.set("Text2", "");
        b.click("Command3");
        QCOMPARE(b.prompts().asked.size(), asked);
        QCOMPARE(b.prompts().unscripted, 0);
    }

    // ------------------------------------------------------------ RAMAC

    void ramacRealFileProposalsAndConversion()
    {
        Bench<conv::RadarF> b;
        // The data box starts at "XXX" before any file is chosen.
        QCOMPARE(b.text("Text1"), "XXX");
        // the data file alone: the proposals from its length
        const QString rd3 = b.copy(kRamac, "DAT_1251_A1.rd3");
        b.prompts().files.push_back(rd3);
        b.click("Command3");
        QCOMPARE(b.lastAsked(), QStringLiteral("open|File selection|"));
        QCOMPARE(b.text("Text1"), rd3);
        QCOMPARE(b.text("Text5"), b.path("DAT_1251_A1.SU"));
        // Without a header the proposed trace count is the file length over 1024 bytes (512
        // two-byte samples): 2156·568·2 = 2449216 bytes gives 2391.8125, formatted with a leading
        // space.
        QCOMPARE(b.text("Text2"), " 2391.8125");
        QCOMPARE(b.text("Text6"), "512");
        // The work folder becomes the data file's folder, with a trailing slash.
        QCOMPARE(b.state().Work_Folder, b.data.path() + "/");

        // with its header
        b.copy(kRamacHeader, "DAT_1251_A1.rad");
        // Choosing the same file again with the .rad beside it replaces the length-based proposals
        // with the header's values, without beeps.
        b.prompts().files.push_back(rd3);
        b.click("Command3");
        QCOMPARE(b.text("Text2"), "2156");
        QCOMPARE(b.text("Text6"), "568");
        QCOMPARE(b.text("Text4"), "0.192885873239437");
        QCOMPARE(b.text("Text7"), "109.559176");
        QCOMPARE(b.text("Text3"), "0.049449");
        QCOMPARE(b.prompts().beeps, 0);

        // the date words come from the file time itself, whatever the locale
        {
            QFile f(rd3);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // 2024 gives the year word 24, and 15 March of a leap year gives day 75 (31 + 29 +
            // 15); hour 10 and minute 42 follow in the short words at bytes 156 to 162.
            QVERIFY(f.setFileTime(QDateTime(QDate(2024, 3, 15), QTime(10, 42, 5)), QFileDevice::FileModificationTime));
        }
        const QString out = b.text("Text5");
        b.click("Command1");
        // The trailing number is the output size: 2156 × (240 + 568·4) = 5415872 bytes.
        QCOMPARE(b.prompts().asked.last(), "message|" + kAppTitle + "|OK Conversion done " + out + "   5415872");
        const QByteArray in = fileBytes(rd3);
        auto su = openSu(out);
        QVERIFY(su);
        QCOMPARE(su->traceCount(), 2156);
        QCOMPARE(su->ns(), 568);
        // dt is the 0.192885873 ns interval times 1000, rounded to 193.
        QCOMPARE(su->dt(), 193);
        for (qint64 i = 1; i <= 2156; ++i) {
            // Positions are 0.049449 per trace, rounded with nearbyint; trace 12 is the first to
            // reach 1 (11 × 0.049449 = 0.544), which the check after the loop confirms.
            const qint32 e = i <= 11 ? 0 : qint32(std::nearbyint(0.049449 * (i - 1)));
            QCOMPARE(*su->readInt32(i, 16), e);
            QCOMPARE(*su->readInt32(i, su::Gx), e);
            QCOMPARE(*su->readFloat(i, 180), 0.049449f);
            QCOMPARE(*su->readInt16(i, 156), 24);
            QCOMPARE(*su->readInt16(i, 158), 75);
            QCOMPARE(*su->readInt16(i, 160), 10);
            QCOMPARE(*su->readInt16(i, 162), 42);
            const auto s = su->readSamples(i);
            // RD3 has no trace headers: trace i starts at byte 1136·(i−1) and holds 568 two-byte
            // samples.
            for (qint64 k = 0; k < 568; ++k)
                QCOMPARE(s->at(size_t(k)), float(i16At(in, 1136 * (i - 1) + 2 * k)));
        }
        QCOMPARE(*su->readInt32(12, 16), 1);
        QCOMPARE(b.prompts().unscripted, 0);
    }

    void ramacPromptsScaleBeforeRounding()
    {
        Bench<conv::RadarF> b;
        const QString data = b.write("r.rd3", ramacFile(4, 10));
        b.prompts().files.push_back(data);
        b.click("Command3");
        // The proposal .078125 is 80 bytes over 1024, shown without a leading zero.
        QCOMPARE(b.text("Text2"), " .078125");
        b.set("Text2", "4");
        b.set("Text6", "10");
        b.set("Text3", "5");
        const QString out = b.text("Text5");
        // 0.4 ns is dt 400
        b.set("Text4", "0");
        b.prompts().inputs.push_back(QStringLiteral("0.4"));
        b.click("Command1");
        QCOMPARE(b.prompts().asked.value(b.prompts().asked.size() - 2),
                 "input|" + kTitle + "| Enter the sampling rate (nanoS)|0");
        QCOMPARE(b.text("Text4"), "0.4");
        auto su = openSu(out);
        QVERIFY(su);
        QCOMPARE(su->dt(), 400);
        // With a step of 5, trace 3 sits at 5·(3−1) = 10, and the step itself is stored as a float
        // at byte 188.
        QCOMPARE(*su->readInt32(3, su::Sx), 10);
        QCOMPARE(*su->readFloat(3, 188), 5.0f);
        su.reset();
        const QByteArray old = bytesOf(out);
        // 40 ns is refused, not dt 40; Cancel ends; an old output stays
        for (const std::optional<QString>& answer : {std::optional<QString>(QStringLiteral("40")),
                                                    std::optional<QString>()}) {
            b.set("Text4", "0");
            b.prompts().answers.push_back(Answer::Yes);
            b.prompts().inputs.push_back(answer);
            b.click("Command1");
            QCOMPARE(bytesOf(out), old);
        }
        QCOMPARE(b.prompts().messages().filter("32.767 ns").size(), 1);
        // the time zero keeps samples r to ns
        b.set("Text4", "0.1");
        b.set("Text8", "3");
        b.prompts().answers.push_back(Answer::Yes);
        b.click("Command1");
        su = openSu(out);
        QVERIFY(su);
        QCOMPARE(su->ns(), 7);
        QCOMPARE((*su->readSamples(4))[0], float(pattern(4, 3)));
        QCOMPARE(b.prompts().unscripted, 0);
    }

    // ------------------------------------------------------------ GSSI DZT

    void dztRealFileDirect()
    {
        Bench<conv::Dzt> b;
        // The bit-depth combo starts with nothing selected and 16 shown as its placeholder, while
        // the window already counts two bytes per sample.
        auto* combo = b.get<QComboBox>("Combo1");
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(2), "32");
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->placeholderText(), "16");
        QCOMPARE(b.w->sampleBytes(), 2);

        const QString dzt = sample(kDzt);
        b.prompts().files.push_back(dzt);
        b.click("Command1");
        QCOMPARE(b.lastAsked(), QStringLiteral("open|DZT file selection|"));
        // From the DZT header: 512 samples, the 16-bit entry at index 1, 1040 scans, one channel,
        // a 93.75 range and 1024 as the divisor in Text9.
        QCOMPARE(b.text("Text3"), "512");
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(b.text("Text5"), "1040");
        QCOMPARE(b.text("Text8"), "1");
        QCOMPARE(b.text("Text6"), "2");
        QCOMPARE(b.text("Text4"), "93.75");
        QCOMPARE(b.text("Text7"), "48");
        QCOMPARE(b.text("Text9"), "1024");
        QVERIFY(b.prompts().messages().isEmpty());   // no partial trace

        // Each scan follows the 1024-byte header as 512 unsigned 16-bit words, 1024 bytes per
        // scan.
        const QByteArray in = fileBytes(dzt);
        const QString out = b.path("dzt.SU");
        b.set("Text2", out);
        // Divisor 1 keeps the raw word minus 32767; 1024 divides that difference, so a raw 33791
        // reads 1 in the second pass.
        for (const int divisor : {1, 1024}) {
            b.set("Text9", QString::number(divisor));
            // The second pass finds the first pass's output and must answer the overwrite
            // question.
            if (QFileInfo::exists(out))
                b.prompts().answers.push_back(Answer::Yes);
            b.click("Command3");
            QCOMPARE(b.lastMessage(), "Conversion OK! " + out + " has been recorded");
            auto su = openSu(out);
            QVERIFY(su);
            QCOMPARE(su->traceCount(), 1040);
            QCOMPARE(su->ns(), 512);
            // dt 94 is the header's 93.75, rounded.
            QCOMPARE(su->dt(), 94);
            for (qint64 t = 1; t <= 1040; ++t) {
                QCOMPARE(*su->readFloat(t, 180), 2.0f);
                QCOMPARE(*su->readFloat(t, 188), 2.0f);
                QCOMPARE(*su->readInt32(t, 24), qint32(t));
                const auto s = su->readSamples(t);
                for (qint64 k = 0; k < 512; ++k) {
                    const quint16 raw = u16At(in, 1024 + 1024 * (t - 1) + 2 * k);
                    if (divisor == 1)
                        QCOMPARE(double(s->at(size_t(k))) + 32767, double(raw));
                    else
                        QCOMPARE(s->at(size_t(k)), float((double(raw) - 32767) / 1024));
                }
            }
            // the direct converter keeps the scan's first two words as read
            QCOMPARE(double((*su->readSamples(1))[1]) * divisor + 32767, double(u16At(in, 1026)));
        }
        QCOMPARE(b.prompts().unscripted, 0);
    }

    void dztChannelsWindowAndBadHeaders()
    {
        Bench<conv::Dzt> b;
        DztFields f;
        f.samples = 512;
        f.channels = 2;
        f.window = 0;
        // 100 scans of 512 words in two channels, then three stray bytes; the generator gives word
        // k the value 32767 + k, so after the offset each sample equals its index within the scan.
        const QString two = b.write("two.DZT", dztFile(f, 100, [](int, int k) { return 32767 + k; }) + "xyz");
        b.prompts().files.push_back(two);
        b.click("Command1");
        QCOMPARE(b.text("Text3"), "256");   // halved
        QCOMPARE(b.text("Text5"), "200");   // doubled
        QCOMPARE(b.text("Text4"), "0");     // a window of 0 keeps the box
        QVERIFY(b.lastMessage().contains("the last 3 bytes are no whole trace"));
        // a user's edit of Text8 rescales as written
        b.set("Text8", "4");
        QCOMPARE(b.text("Text3"), "64");
        QCOMPARE(b.text("Text5"), "800");
        b.set("Text8", "2");
        b.set("Text3", "256");
        b.set("Text5", "200");
        b.set("Text2", b.path("two.SU"));
        // Text4 is still 0 from the zero window, so the rate is asked for, and the answer 20 gives
        // dt 20.
        b.prompts().inputs.push_back(QStringLiteral("20"));
        b.click("Command3");
        QCOMPARE(b.prompts().asked.value(b.prompts().asked.size() - 2),
                 "input|" + kTitle + "| Enter the sampling rate (nanoS)|0");
        auto su = openSu(b.path("two.SU"));
        QVERIFY(su);
        QCOMPARE(su->traceCount(), 200);
        QCOMPARE(su->dt(), 20);
        // Trace 2 is the second channel of scan 1, made of words 256 to 511; its sample 3 is word
        // 259, minus 32767, over the default divisor 1024.
        QCOMPARE((*su->readSamples(2))[3], float(256 + 3) / 1024);
        su.reset();

        // bits per sample other than 8, 16, 32 and random bytes: named, nothing changes
        f.bits = 12;
        // A header declaring 12 bits with 2048 zero bytes of data, random bytes, and 600 zero
        // bytes, too short for the 1024-byte header; each is refused with a message that starts
        // with its path.
        const QString odd = b.write("odd.DZT", dztFile(f, 0, nullptr) + QByteArray(2048, '\0'));
        const QString junk = b.write("junk.DZT", garbage());
        const QString cut = b.write("cut.DZT", QByteArray(600, '\0'));
        for (const QString& bad : {odd, junk, cut}) {
            b.set("Text3", "77");
            b.prompts().files.push_back(bad);
            b.click("Command1");
            QVERIFY2(b.lastMessage().startsWith(bad + ": "), qPrintable(b.lastMessage()));
            QCOMPARE(b.text("Text3"), "77");
        }
        // the boxes of the good file on a cut copy of it: a message naming it, the old output kept
        const QByteArray old = bytesOf(b.path("two.SU"));
        // One byte short of 200 traces of 256 two-byte samples after the header, so the last trace
        // is incomplete.
        b.write("two.DZT", fileBytes(two).left(1024 + 200 * 256 * 2 - 1));
        b.set("Text3", "256");
        // Text1 is set by hand so the boxes keep the good file's values instead of being reloaded
        // from the cut copy.
        b.set("Text1", two);
        b.prompts().answers.push_back(Answer::Yes);
        b.click("Command3");
        QVERIFY(b.lastMessage().contains(two));
        QVERIFY(b.lastMessage().startsWith("File conversion error N°  62"));
        QCOMPARE(bytesOf(b.path("two.SU")), old);
        QCOMPARE(b.prompts().unscripted, 0);
    }

    void dzt2StartsSembricAndShowsTheTableWindow()
    {
        convtest::Fixture fx;
        // Registers the recorder windows on a fresh hub and opens the DZT2 entry through its
        // registry.
        conv::registerRecorders(fx.hub.registry());
        auto* w = qobject_cast<conv::Dzt2*>(fx.hub.registry().show(QStringLiteral("DZT2")));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), "GSSI DZT file conversion");
        auto* picture = w->findChild<QLabel*>("Picture1");
        QVERIFY(picture && !picture->pixmap().isNull());
        QCOMPARE(picture->toolTip(), "Use the same values for DZT to ASCII conversion");
        // The exported settings image has a light grey corner (224, 224, 224); over 500 pixels
        // darker than grey 100 stand for the text drawn on it.
        const QImage image = conv::Dzt2::exportSettingsImage();
        QCOMPARE(image.pixel(2, 2), QColor(224, 224, 224).rgb());
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        QVERIFY(dark > 500);   // the settings are written on it

        suite::RecordingLauncher launcher;
        {
            // Start requests go to the recording launcher only while the scoped object lives, so
            // this click is recorded and not run.
            suite::ScopedLauncher scoped(launcher);
            QTest::mouseClick(w->findChild<QPushButton*>("Command3"), Qt::LeftButton);
        }
        QCOMPARE(launcher.starts.size(), size_t(0));   // not shipped: nothing to start
        QCOMPARE(fx.prompts.asked.last(), "message|" + kAppTitle + "|Unable to shell application:" +
                                              fx.program("sembric"));
        // Command1 shows the ASCII2SU window through the same registry, which returns it by name.
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QWidget* table = fx.hub.registry().window(QStringLiteral("ASCII2SU"));
        QVERIFY(table && table->isVisible());
        QCOMPARE(table->windowTitle(), "ASCII to SU");
    }

    // ------------------------------------------------------------ ASCII tables

    void asciiTableFromTheRealDztExport()
    {
        Bench<conv::Ascii2Su> b;
        // the table sembric would write: one column per scan, raw values
        const QByteArray dzt = fileBytes(sample(kDzt));
        // 512 rows by 8 columns: row k holds word k of each of the first eight scans, as
        // comma-separated raw values.
        constexpr int kScans = 8;
        QByteArray table;
        for (int k = 0; k < 512; ++k) {
            QByteArrayList row;
            for (int t = 0; t < kScans; ++t)
                row << QByteArray::number(u16At(dzt, 1024 + 1024 * t + 2 * k));
            table += row.join(",") + "\r\n";
        }
        const QString txt = b.write("FILE____032.TXT", table);
        b.copy(kDzt, "file____032.dzt");   // beside it, in another letter case
        // With Check1 set, a DZT is looked for under the table's base name; file____032.dzt is
        // found despite its lower case, and its header gives ns and the rate, while the 8 traces
        // follow the table's columns.
        b.get<QCheckBox>("Check1")->setChecked(true);
        b.prompts().fileLists.push_back(QStringList{txt});
        b.click("Command1");
        QCOMPARE(b.lastAsked(), QStringLiteral("openFiles|ASCII file selection|"));
        QCOMPARE(b.text("Text1"), txt);
        QCOMPARE(b.text("Text2"), b.path("FILE____032.SU"));
        QCOMPARE(b.text("Text3"), "512");
        QCOMPARE(b.text("Text4"), "93.75");
        QCOMPARE(b.text("Text5"), QString::number(kScans));
        QCOMPARE(b.prompts().asked.size(), 1);   // no prompt: the header gave everything

        b.click("Command3");
        QCOMPARE(b.lastMessage(), "Conversion OK! " + b.path("FILE____032.SU") + " has been recorded");
        auto su = openSu(b.path("FILE____032.SU"));
        QVERIFY(su);
        QCOMPARE(su->traceCount(), kScans);
        QCOMPARE(su->dt(), 94);
        for (int t = 1; t <= kScans; ++t) {
            QCOMPARE(*su->readInt16(t, su::Nhs), 95);
            const auto s = su->readSamples(t);
            QCOMPARE(s->at(0), 0.f);   // the scan counter and mark words are zeroed
            QCOMPARE(s->at(1), 0.f);
            // Past the two zeroed words each sample is the raw word minus 32767, with no divisor
            // applied.
            for (int k = 2; k < 512; ++k)
                QCOMPARE(double(s->at(size_t(k))), double(u16At(dzt, 1024 + 1024 * (t - 1) + 2 * k)) - 32767);
        }
        QCOMPARE(b.prompts().unscripted, 0);
    }

    void asciiTablePromptsAndRefusals()
    {
        Bench<conv::Ascii2Su> b;
        QByteArray table;
        // Each row holds i, a quoted 2i and 5, except row 7, whose third value is x.
        for (int i = 0; i < 512; ++i)
            table += QByteArray::number(i) + ",\"" + QByteArray::number(i * 2) + "\"," + (i == 7 ? "x" : "5") + "\r\n";
        const QString txt = b.write("t.TXT", table);
        b.prompts().fileLists.push_back(QStringList{txt});
        // Answers in order: 512 samples, then 0 for the rate, which is refused and asked again,
        // then 100.
        b.prompts().inputs = {QStringLiteral("512"), QStringLiteral("0"), QStringLiteral("100")};
        b.click("Command1");
        QCOMPARE(b.prompts().asked.mid(1),
                 (QStringList{"input|" + kTitle + "|Enter the number of samples / trace|512",
                              "input|" + kTitle + "|Enter the sampling rate (ns)|100",
                              "input|" + kTitle + "|Enter the sampling rate (ns)|100"}));
        QCOMPARE(b.text("Text5"), "3");   // 1535 / 512, rounded
        QCOMPARE(b.text("Text4"), "100");
        b.click("Command3");
        QCOMPARE(b.lastMessage(),
                 "Conversion OK! " + b.path("t.SU") + " has been recorded\r\n1 value was no number and read 0");
        auto su = openSu(b.path("t.SU"));
        QVERIFY(su);
        QCOMPARE(su->traceCount(), 3);
        QCOMPARE(su->dt(), 100);
        // Without the DZT option the Nhs word is 1 rather than the 95 of the DZT and DT1 outputs;
        // Cdp carries the trace number.
        QCOMPARE(*su->readInt16(3, su::Nhs), 1);
        QCOMPARE(*su->readInt32(3, su::Cdp), 3);
        // Trace 2 is the second column, 2·i, so its sample 100 is 200; trace 3 is the third
        // column, where the x of row 7 reads as 0.
        QCOMPARE((*su->readSamples(2))[100], 200.f);
        QCOMPARE((*su->readSamples(3))[7], 0.f);
        su.reset();

        // more traces than the table holds: named, the old output kept; a missing input
        const QByteArray old = bytesOf(b.path("t.SU"));
        b.set("Text5", "4");
        b.prompts().answers.push_back(Answer::Yes);
        b.click("Command3");
        QVERIFY(b.lastMessage().startsWith("File conversion error N°  62"));
        QVERIFY(b.lastMessage().contains(txt));
        QCOMPARE(bytesOf(b.path("t.SU")), old);
        // A missing input file is refused before the output is touched.
        b.set("Text1", b.path("none.TXT"));
        b.click("Command3");
        QCOMPARE(b.lastMessage(), "Input file does not exists!");
        // a prompt cancelled ends the conversion
        b.set("Text3", "0");
        b.prompts().inputs.push_back(std::nullopt);
        b.click("Command3");
        QCOMPARE(bytesOf(b.path("t.SU")), old);
        // the DZT box without a DZT beside the table: the dialog again; Cancel ends
        b.get<QCheckBox>("Check1")->setChecked(true);
        // The first list picks the table, which has no DZT beside it, so the dialog reopens on the
        // table's path; the second entry, a Cancel, ends the step with Text3 still 0.
        b.prompts().fileLists = {QStringList{txt}, std::nullopt};
        b.click("Command1");
        QCOMPARE(b.lastAsked(), "openFiles|ASCII file selection|" + txt);   // the dialog again, on the table
        QCOMPARE(b.text("Text3"), "0");
        QCOMPARE(b.prompts().unscripted, 0);
    }

    void columnFilesPickPromptsAndConversion()
    {
        Bench<conv::XAscii2Su> b;
        // The Command2 button is disabled in a freshly shown window.
        QVERIFY(!b.get<QPushButton>("Command2")->isEnabled());
        QStringList many;
        // 120 four-line files: the file's number, then 2 (or abc in file 2), then 3,4, then 9.
        for (int k = 1; k <= 120; ++k)
            many << b.write(QStringLiteral("c%1.txt").arg(k, 3, 10, QLatin1Char('0')),
                            QByteArray::number(k) + "\r\n" + (k == 2 ? "abc" : "2") + "\r\n3,4\r\n9\r\n");
        b.prompts().fileLists.push_back(many);
        // Answers: 4 samples instead of the proposed 5, 3 traces instead of 99, then a refused 0
        // rate before 250.
        b.prompts().inputs = {QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("250")};
        b.click("Command1");
        // Only the first 99 picked files are listed.
        QCOMPARE(b.prompts().messages().value(0), "Maximum 99 records");
        auto* list = b.get<QListWidget>("List1");
        QCOMPARE(list->count(), 99);
        QCOMPARE(b.text("Text2"), b.path("c001.SU"));
        QCOMPARE(b.prompts().asked.mid(2),
                 (QStringList{"input|" + kTitle + "|Enter the number of samples / trace|5",
                              "input|" + kTitle + "|Enter the number of  traces|99",
                              "input|" + kTitle + "|Enter the sampling rate (ns)|100",
                              "input|" + kTitle + "|Enter the sampling rate (ns)|100"}));
        QCOMPARE(b.text("Text3"), "4");
        QCOMPARE(b.text("Text5"), "3");
        QCOMPARE(b.text("Text4"), "250");
        // a second pick appends; the output name still comes from the first entry
        b.prompts().fileLists.push_back(QStringList{many[119]});
        b.click("Command1");   // the prompts are cancelled: the step ends
        QCOMPARE(list->count(), 100);
        // The trace count follows the list, now 100 entries long.
        QCOMPARE(b.text("Text5"), "100");
        QCOMPARE(b.text("Text2"), b.path("c001.SU"));

        b.set("Text5", "3");
        // With Check1 set the traces carry Nhs 95, and Tracf numbers them from 1.
        b.get<QCheckBox>("Check1")->setChecked(true);
        b.click("Command3");
        QCOMPARE(b.lastMessage(),
                 "Conversion OK! " + b.path("c001.SU") + " has been recorded\r\n1 value was no number and read 0");
        auto su = openSu(b.path("c001.SU"));
        QVERIFY(su);
        QCOMPARE(su->traceCount(), 3);
        QCOMPARE(su->dt(), 250);
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(*su->readInt32(i, su::Tracf), i);
            QCOMPARE(*su->readInt16(i, su::Nhs), 95);
            // One sample per line: the 3,4 line yields only 3, and abc reads 0, so trace 2 is {2,
            // 0, 3, 9}.
            QCOMPARE(*su->readSamples(i), (std::vector<float>{float(i), i == 2 ? 0.f : 2.f, 3.f, 9.f}));
        }
        su.reset();

        // more traces than listed is refused; a listed file that is gone is named
        const QByteArray old = bytesOf(b.path("c001.SU"));
        // 101 traces against 100 listed files is refused with error 9.
        b.set("Text5", "101");
        b.prompts().answers.push_back(Answer::Yes);
        b.click("Command3");
        QVERIFY(b.lastMessage().startsWith("File conversion error N°  9"));
        // many[1] is c002.txt, the file read for trace 2.
        QFile::remove(many[1]);
        b.set("Text5", "3");
        b.prompts().answers.push_back(Answer::Yes);
        b.click("Command3");
        QVERIFY(b.lastMessage().startsWith("File conversion error N°  53"));
        QVERIFY(b.lastMessage().contains(many[1]));
        // a file shorter than ns lines is short, not padded
        b.set("Text3", "5");
        b.prompts().answers.push_back(Answer::Yes);
        b.click("Command3");
        QVERIFY(b.lastMessage().startsWith("File conversion error N°  62"));
        // None of the three refusals changed the earlier output.
        QCOMPARE(bytesOf(b.path("c001.SU")), old);
        QCOMPARE(b.prompts().unscripted, 1);   // the second pick's samples prompt, unanswered
    }
};

// QTEST_MAIN creates the application the widgets need and runs each private slot in declaration
// order.
QTEST_MAIN(TestRadarWindows)
#include "tst_conv_radar_windows.moc"
