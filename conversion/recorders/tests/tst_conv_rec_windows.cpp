// The converter windows offscreen with scripted prompts: the record-file pick,
// each window's proposals, conversions and messages, the Bison-2 front end
// with a stand-in and with the real quellmar.

#include "RecordFixtures.h"
#include "common/ProgramStarter.h"
#include "conversion/hub/Registry.h"
#include "conversion/hub/tests/ConvHubTestSupport.h"
#include "WindowBench.h"
#include "conversion/recorders/RecorderWindows.h"
#include "conversion/recorders/decoders/SeismographDecoders.h"
#include "quellmar/tests/Bison2Writer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace rectest;
using convtest::bytesOf;
using convtest::writeBytes;
using convtest::writeScript;
using suite::Answer;
namespace su = suite::su;

namespace {

// Caption that the windows pass to their message and input prompts; the tests match it in the
// recorded prompt strings.
const QString kTitle = QStringLiteral("Dodaror Uvav ador Ezarava 1.0");

// The window bench; list() gives the record-file list.
template <class W>
struct Bench : convtest::WindowBench<W> {
    // Reads the entries of the window's List1 list widget, which holds the picked record files in
    // order.
    QStringList list() { return conv::listEntries(this->template get<QListWidget>("List1")); }
};

// Reduces each path to its file name, so a check can ignore the temporary folder the bench works
// in.
QStringList names(const QStringList& paths)
{
    QStringList out;
    for (const QString& p : paths)
        out << QFileInfo(p).fileName();
    return out;
}

} // namespace

class TestRecorderWindows : public QObject {
    Q_OBJECT

private slots:
    // Registers all recorder windows on a fresh registry. The registry must hold exactly these 16
    // names, and each must open under its object name with exactly this caption, including leading
    // and trailing blanks.
    void registeredWindowsOpenWithTheirCaptions()
    {
        convtest::Fixture fx;
        conv::Registry r(fx.hub);
        conv::registerRecorders(r);
        const QList<QPair<QString, QString>> windows = {
            {"abem", "ABEM mark 3 to SU "}, {"Ambrogeo", "Ambrogeo files"}, {"Bison", "Bison 5000"},
            {"Quellmar", "Bison2 conversion using Quellmar"}, {"pasi", "LCM-112"}, {"SEGB", "SEG_B to SU"},
            {"DOLANG", "Dolang to SU ver. 1.2"}, {"es1225", " SEG-1 / ES-1225 to SU (min=2 records)"},
            {"oyo", "OYO McSEIS 170 to SU conversion"}, {"sisforme", "Harrowmere Seismic file converter"},
            {"XASCII2SU", "ASCII to SU"}, {"ASCII2SU", "ASCII to SU"}, {"DT1", "Radar EKKO DT1 to SU"},
            {"Radar_F", "RAMAC  file conversion"}, {"DZT2", "GSSI DZT file conversion"},
            {"DZT", "GSSI Radar DZT to SU"}};
        QCOMPARE(r.windowNames().size(), windows.size());
        for (const auto& [name, caption] : windows) {
            QWidget* w = r.show(name);
            QVERIFY2(w, qPrintable(name));
            QCOMPARE(w->objectName(), name);
            QCOMPARE(w->windowTitle(), caption);
            w->close();
        }
    }

    // ------------------------------------------------------------ the pick

    void pickListsPathsAsChosenAndAppends()
    {
        // The pick button Command4 opens a file dialog in Work_Folder, appends the chosen paths to
        // List1 and shows the list total in Text6. It proposes an output name beside the first
        // entry and fills the layout boxes from one record's header.
        Bench<conv::Abem> b;
        QVERIFY(QDir().mkpath(b.path("line one")));
        const QString r1 = b.write("line one/REC 01.ABM", abemRecord(24, 100));
        const QString r2 = b.write("line one/REC02.ABM", abemRecord(12, 100, "5"));
        const QString r3 = b.write("line one/R3.ABM", abemRecord(6, 50, "2"));
        b.state().Work_Folder = b.path("line one");
        b.choose(QStringList{r1, r2});
        b.click("Command4");
        // The scripted prompts log each request as "kind|caption|start folder"; here the start
        // folder is Work_Folder, with no trailing slash.
        QCOMPARE(b.prompts().asked.first(), "openFiles|ABEM file selection|" + b.path("line one"));
        QCOMPARE(b.list(), (QStringList{r1, r2}));   // blanks and case as chosen
        QCOMPARE(b.text("Text6"), "2");
        // The output name is the first listed path with its extension replaced by .SU; the blank
        // in "REC 01" is kept.
        QCOMPARE(b.text("Text2"), b.path("line one/REC 01.SU"));
        // several files: the header is the list's second entry
        QCOMPARE(b.text("Text3"), "12");
        QCOMPARE(b.text("Text4"), "100");
        QCOMPARE(b.text("Text5"), "1000");
        QCOMPARE(b.state().Input_File, r2);
        QCOMPARE(int(b.state().Nb_Channels), 12);

        // one file: listed, read itself; the count box shows the list total
        b.choose(QStringList{r3});
        // A second pick appends r3 rather than replacing the list. With a single file chosen, the
        // header boxes come from that file: 6 channels and 50 samples.
        b.click("Command4");
        QCOMPARE(b.list(), (QStringList{r1, r2, r3}));
        QCOMPARE(b.text("Text6"), "3");
        QCOMPARE(b.text("Text3"), "6");
        QCOMPARE(b.text("Text5"), "100");
        QCOMPARE(b.text("Text2"), b.path("line one/R3.SU"));

        // Cancel changes nothing
        b.choose(std::nullopt);
        // A std::nullopt answer plays Cancel in the file dialog.
        b.click("Command4");
        QCOMPARE(b.list().size(), 3);
        QCOMPARE(b.text("Text6"), "3");

        // more than 99 names: 99 listed and "Maximum 99 records"
        QStringList many;
        for (int i = 0; i < 120; ++i)
            many << b.path(QStringLiteral("line one/N%1.ABM").arg(i));
        b.choose(many);
        b.prompts().asked.clear();
        // 120 names are chosen, but only the first 99 are appended to the 3 already listed, giving
        // 102. The last entry is many[98], the 99th name, and a warning is posted.
        b.click("Command4");
        QCOMPARE(b.list().size(), 102);
        QCOMPARE(b.list().last(), many[98]);
        QCOMPARE(b.text("Text6"), "102");
        QVERIFY(b.prompts().asked.contains("message|Varnel|Maximum 99 records"));
    }

    // ------------------------------------------------------------ ABEM

    void abemConvertsAndUnloads()
    {
        Bench<conv::Abem> b;
        // Two 24-channel records of 64 samples; the last fixture argument differs (1 and 2), and
        // the record numbers 1 and 2 are expected in the output.
        const QString r1 = b.write("REC01.ABM", abemRecord(24, 64, "3", 1));
        const QString r2 = b.write("REC02.ABM", abemRecord(24, 64, "3", 2));
        b.choose(QStringList{r1, r2});
        b.click("Command4");
        QCOMPARE(b.text("Text4"), "64");
        // A zero sample interval makes Command1 ask for one through an input box, which shows the
        // current "0" as its default.
        b.set("Text5", "0");   // asked for until a number comes
        // The first scripted answer, "0", is refused and the box asks again; "200" is accepted.
        // That makes two input prompts in total.
        b.prompts().inputs = {QStringLiteral("0"), QStringLiteral("200")};
        b.click("Command1");
        QCOMPARE(b.prompts().asked.filter("input|").size(), 2);
        QCOMPARE(b.prompts().asked.filter("input|").first(), "input|" + kTitle + "|Enter the samplerate in microS|0");
        QCOMPARE(b.lastMessage(), "OK, Conversion done");
        // After a successful conversion the Abem window closes itself.
        QVERIFY(!b.w->isVisible());   // unloaded
        suite::SuFile su;
        QVERIFY(su.open(b.path("REC01.SU")));
        // 2 records × 24 channels = 48 traces. Trace 25 is the first channel of the second record,
        // so it carries Fldr 2 and Tracf 1.
        QCOMPARE(su.traceCount(), 48);
        QCOMPARE(su.dt(), 200);
        QCOMPARE(*su.readInt32(25, su::Fldr), 2);
        QCOMPARE(*su.readInt32(25, su::Tracf), 1);
        // The interval typed at the prompt is also stored in the shared state as SU_dt.
        QCOMPARE(b.state().SU_dt, qint16(200));
    }

    // The layout comes from the second file of the list; a first record that
    // does not fit it is named and nothing is written.
    void abemRefusesARecordThatDoesNotFitTheLayout()
    {
        Bench<conv::Abem> b;
        // The full record is 2048 + 12 × 2 × 500 = 14048 bytes. The cut one keeps 2048 + 12 × 2 ×
        // 331 = 9992 bytes, so the layout read from it is 331 samples.
        const QString full = b.write("REC01.ABM", abemRecord(12, 500));
        const QString cut = b.write("REC02.ABM", abemRecord(12, 500).left(2048 + 12 * 2 * 331));
        b.choose(QStringList{full, cut});
        b.click("Command4");
        QCOMPARE(b.text("Text3"), "12");
        QCOMPARE(b.text("Text4"), "331");
        b.click("Command1");
        // The error names the first file, because its 500 samples per channel do not match the
        // 331-sample layout taken from the second file.
        QCOMPARE(b.lastMessage(), "File conversion error N°  62\r\n" + full
                                      + ": 14048 bytes hold 500 samples per channel for 12 channels (line 113), not "
                                        "the 331 samples of the layout: the record does not fit it");
        QVERIFY(b.w->isVisible());   // a failure leaves the window open
        QVERIFY(!QFileInfo::exists(b.path("REC01.SU")));
    }

    void abemRefusalsAndTheUnreadableCode()
    {
        Bench<conv::Abem> b;
        // The fixture's code "9" lies outside the accepted 0 to 7 range. The pick still fills the
        // channel count but leaves the interval box as it was.
        const QString r = b.write("R.ABM", abemRecord(4, 10, "9"));
        b.choose(QStringList{r});
        b.click("Command4");
        QCOMPARE(b.text("Text5"), "480");   // the code is named, the box stays
        QVERIFY(b.lastMessage().contains("sample-interval code 9 (line 11) is not one of 0 to 7"));
        QCOMPARE(b.text("Text3"), "4");

        b.set("Text5", "0");
        b.prompts().inputs = {std::nullopt};   // Cancel ends: nothing written, no endless box
        b.click("Command1");
        QVERIFY(!QFileInfo::exists(b.path("R.SU")));
        QVERIFY(b.w->isVisible());

        // With a valid interval, a sample count above 32767 is refused before any file is read.
        b.set("Text5", "200");
        b.set("Text4", "40000");
        b.click("Command1");
        QCOMPARE(b.lastMessage(), "File conversion error N°  6\r\nNumber of sample: 40000 does not fit (1 to 32767)");
        b.set("Text4", "11");   // more samples than the file holds
        b.click("Command1");
        // Eleven samples need more bytes than the 10-sample record holds, so the record is refused
        // with error 62 and no SU file appears.
        QVERIFY(b.lastMessage().startsWith("File conversion error N°  62\r\n" + r + ": "));
        QVERIFY(!QFileInfo::exists(b.path("R.SU")));

        b.prompts().files = {b.path("chosen.su")};
        // Command3 opens a save dialog for the output name, with an empty start folder.
        b.click("Command3");
        QCOMPARE(b.prompts().asked.last(), "save|SU File name selection|");
        QCOMPARE(b.text("Text2"), b.path("chosen.su"));
        b.prompts().files = {std::nullopt};
        b.click("Command3");
        QCOMPARE(b.text("Text2"), b.path("chosen.su"));   // Cancel keeps it
    }

    // ------------------------------------------------------------ Ambrogeo, Bison, PASI

    void ambrogeoReadsTheFirstEntryAndStampsEachRecord()
    {
        Bench<conv::Ambrogeo> b;
        // Both files have 12 channels of 20 samples; only the date and time texts differ. The
        // boxes come from the first entry, F1.
        const QString f1 = b.write("F1.DTA", ambrogeoRecord(12, 20, "10", " 15 03 04  ", " 14:35"));
        const QString f2 = b.write("F2.DTA", ambrogeoRecord(12, 20, "10", " 20 04 05  ", " 08:01"));
        b.choose(QStringList{f1, f2});
        b.click("Command5");
        QCOMPARE(b.text("Text1"), "12");
        QCOMPARE(b.text("Text3"), "20");
        QCOMPARE(b.text("Text4"), "500");
        QCOMPARE(b.text("Text6"), "2");
        QCOMPARE(b.text("Text2"), b.path("F1.SU"));
        b.click("Command1");
        QCOMPARE(b.lastMessage(), "OK, Conversion done");
        suite::SuFile su;
        QVERIFY(su.open(b.path("F1.SU")));
        // 2 files × 12 channels = 24 traces. Trace 13 is the first trace of F2, so it carries F2's
        // date.
        QCOMPARE(su.traceCount(), 24);
        // SU header bytes 156, 158 and 160 hold year, day of year and hour. The day is computed
        // with 30-day months.
        QCOMPARE(*su.readInt16(1, 158), qint16(75));     // (3 - 1) * 30 + 15
        QCOMPARE(*su.readInt16(13, 158), qint16(110));   // (4 - 1) * 30 + 20, not accumulated
        // The two-digit year "05" becomes 2005, and the hour of "08:01" is 8.
        QCOMPARE(*su.readInt16(13, 156), qint16(2005));
        QCOMPARE(*su.readInt16(13, 160), qint16(8));
        QVERIFY(b.w->isVisible());   // stays open

        // 48 channels would exceed the 24 the fixture record holds, so the conversion reports
        // error 5 against F1.
        b.set("Text1", "48");
        b.click("Command1");
        QCOMPARE(b.lastMessage(), "File conversion error N°  5\r\n" + f1 + ": 48 channels per record: a record holds at most 24");
    }

    void bisonPickScansTheHeaderAndEveryNsConverts()
    {
        Bench<conv::Bison> b;
        // An ns of 1003 tests that every sample count converts, not only round ones. W is the
        // decoder's word count per channel for that ns, and each channel block is built from W
        // words.
        const int ns = 1003;
        const qint64 W = rec::Bison5000Decoder::wordsPerChannel(ns);
        const QByteArray record = bisonRecord(bisonHeader(2, ns, "0,25"), {bisonWords(1, W), bisonWords(2, W)});
        const QString r = b.write("SHOT 1.dat", record);
        b.choose(QStringList{r});
        b.click("Command5");
        QCOMPARE(b.list(), QStringList{r});   // one chosen file is listed
        QCOMPARE(b.text("Text6"), "1");
        // Label8 shows the record's size in bytes. Text7 is expected to be the file size minus 4 ×
        // W, the size not taken by the two channel blocks.
        QCOMPARE(b.get<QLabel>("Label8")->text(), QStringLiteral(" %1 bytes").arg(record.size()));
        QCOMPARE(b.text("Text7"), QString::number(record.size() - 4 * W));
        QCOMPARE(b.text("Text3"), "2");
        QCOMPARE(b.text("Text4"), "1003");
        // The header's interval text "0,25", written with a decimal comma, is shown as 250.
        QCOMPARE(b.text("Text5"), "250");
        b.click("Command1");
        QCOMPARE(b.lastMessage(), "OK, Conversion done");
        suite::SuFile su;
        QVERIFY(su.open(b.path("SHOT 1.SU")));
        QCOMPARE(su.ns(), 1003);
        QCOMPARE(su.traceCount(), 2);
        // The last sample, index 1002, of channel 2 must match the fixture pattern, which proves
        // the final partial word is decoded.
        QCOMPARE((*su.readSamples(2))[1002], float(pattern(2, 1002)));
        QCOMPARE(*su.readInt16(2, su::Duse), qint16(1));

        // A file without the 03 03 marker pair makes the header scan fail with a message naming
        // that pair.
        const QString none = b.write("none.dat", QByteArray(64, 'a'));
        b.choose(QStringList{none});
        b.click("Command5");
        QVERIFY(b.lastMessage().contains("no 03 03 pair"));
        QCOMPARE(b.text("Text3"), "2");   // the boxes stay
    }

    void pasiCountsNonNumbersAndHasNoCap()
    {
        Bench<conv::Pasi> b;
        // File A has 2 channels of 4 samples, each value written as "s.5". Channel 2, sample 1 is
        // the text "n/a", which is read as 0.
        const QString a = b.write("A.ASC", pasiRecord(2, 4, 4, [](int c, int s) { return c == 2 && s == 1 ? QByteArray("n/a") : QByteArray::number(s) + ".5"; }));
        const QString c = b.write("C.ASC", pasiRecord(2, 4));
        b.choose(QStringList{a, c});
        b.click("Command5");
        // The Pasi window always proposes pasi.su in the data folder, whatever the input names.
        QCOMPARE(b.text("Text2"), b.path("pasi.su"));
        QCOMPARE(b.text("Text6"), "2");
        QCOMPARE(b.get<QLabel>("Label8")->text(), QStringLiteral(" %1 bytes").arg(QFileInfo(a).size()));
        QCOMPARE(b.text("Text5"), "500");
        b.set("Text3", "2");
        b.set("Text4", "4");
        b.click("Command1");
        // The success message counts the non-numeric values; here there is exactly one.
        QCOMPARE(b.lastMessage(), "Conversion, done !\r\n1 value was no number and read 0");
        QCOMPARE(b.prompts().icons.back(), suite::Icon::Information);
        suite::SuFile su;
        QVERIFY(su.open(b.path("pasi.su")));
        QCOMPARE(su.traceCount(), 4);
        // The values 0.5, 1.5, 2.5 and 3.5 are stored as 0, 2, 2 and 4, which matches rounding
        // halves to even. Trace 2 has 0 at index 1 from the "n/a" text.
        QCOMPARE(*su.readSamples(1), (std::vector<float>{0, 2, 2, 4}));
        QCOMPARE(*su.readSamples(2), (std::vector<float>{0, 0, 2, 4}));
    }

    // ------------------------------------------------------------ SEG-B, McSEIS-3

    void pickersOnly()
    {
        // The Segb files are never written; only their paths are chosen, since the pick lists
        // names and fills defaults without reading anything.
        Bench<conv::Segb> b;
        b.choose(QStringList{b.path("L1.SGB"), b.path("L2.SGB")});
        b.click("Command5");
        QCOMPARE(names(b.list()), (QStringList{"L1.SGB", "L2.SGB"}));
        QCOMPARE(b.text("Text6"), "2");
        // With no record read, the output defaults to my_profil.SU and the interval box to 500.
        QCOMPARE(b.text("Text2"), b.path("my_profil.SU"));
        QCOMPARE(b.text("Text5"), "500");
        b.click("Command1");
        QCOMPARE(b.prompts().asked.last(), "message|" + kTitle + "|Available on request");

        Bench<conv::HandyViewer> h;
        QByteArray mc(100, '\0');
        mc[40] = char(0xE8);
        mc[41] = char(0x03);
        // Bytes 40 and 41 of the HandyViewer fixture hold 1000 in little-endian order. The pick
        // must show that value in Text5 and store it as SU_dt.
        h.choose(QStringList{h.write("M1.dat", mc)});
        h.get<QPushButton>("Command5")->click();
        QCOMPARE(h.text("Text5"), "1000");
        QCOMPARE(h.state().SU_dt, qint16(1000));
        QCOMPARE(h.text("Text2"), h.path("M1.SU"));
    }

    // ------------------------------------------------------------ Dolang

    void dolangSelectionInfoFileConversionAndDate()
    {
        Bench<conv::Dolang> b;
        QStringList files;
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c)
                files << b.write(QStringLiteral("Shot%1.A0%2").arg(r).arg(c), dolangChannel(c, 20, r));
        const QString adt = b.write("Shot1.ADT", dolangInfo(3, 2, 10, 20));
        // The first channel file's modification time is set to this stamp; the converter takes the
        // record date from it.
        const QDateTime stamp(QDate(2003, 12, 25), QTime(14, 7, 30));
        QFile first(files.first());
        QVERIFY(first.open(QIODevice::ReadWrite));
        QVERIFY(first.setFileTime(stamp, QFileDevice::FileModificationTime));
        first.close();

        b.choose(QStringList(files) << adt);
        // Command6 asks for the record files and then, in a second dialog, for the info file; the
        // second scripted answer feeds that dialog.
        b.prompts().fileLists.push_back(QStringList{adt});   // the info file dialog
        b.click("Command6");
        QCOMPARE(b.list(), files);   // the .ADT drops out; case kept
        QCOMPARE(b.text("Text2"), "3");
        QCOMPARE(b.text("Text3"), "2");
        QCOMPARE(b.text("Text4"), "500");
        QCOMPARE(b.text("Text6"), "20");
        QCOMPARE(b.text("Text7"), "10");
        QCOMPARE(b.text("Text8"), adt);
        QCOMPARE(b.text("Text5"), b.path("Shot1.SU"));

        // A German default locale gives a day-first short date, which the date parsing must
        // handle. The default is restored right after the click so later tests are not affected.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));   // a day-first short date
        b.click("Command1");
        QLocale::setDefault(QLocale::c());
        QCOMPARE(b.lastMessage(), "OK Conversion done");
        // During the run the label names each file being converted; afterwards it still shows the
        // last one, and Command1 is enabled again.
        QCOMPARE(b.get<QLabel>("Label8")->text(), "Converting " + files.last());
        QVERIFY(b.get<QPushButton>("Command1")->isEnabled());
        suite::SuFile su;
        QVERIFY(su.open(b.path("Shot1.SU")));
        QCOMPARE(su.traceCount(), 6);
        for (int k : {1, 6}) {
            // The stamp 25 Dec 2003, 14:07 is expected as year 3, day (12 - 1) × 30 + 25 = 355,
            // hour 14 and minute 7 on every trace, from the first (1) to the last (6).
            QCOMPARE(*su.readInt16(k, 156), qint16(3));
            QCOMPARE(*su.readInt16(k, 158), qint16(355));
            QCOMPARE(*su.readInt16(k, 160), qint16(14));
            QCOMPARE(*su.readInt16(k, 162), qint16(7));
        }
        // Trace 4 is the first channel of record 2.
        QCOMPARE(*su.readInt32(4, su::Fldr), 2);
        QCOMPARE(*su.readInt32(4, su::Tracf), 1);
        QCOMPARE((*su.readSamples(6))[19], float(pattern(3, 19, 2)));

        // A blank sample-rate box stops the conversion with a request to read the info file first.
        b.set("Text4", " ");
        b.click("Command1");
        QCOMPARE(b.lastMessage(), "Sample rate missing, you must read the ADT file");

        // the SEG-Y maker no control calls: 3600 zero bytes and the SU file
        b.w->Make_SEGY();
        // Make_SEGY runs here without a button. It leaves Work_Folder ending in "/", writes a
        // shell script that uses cat and a 3600-byte header2.tmp, and makes Shot1.sgy from the
        // zero header followed by Shot1.SU.
        QCOMPARE(b.lastMessage(), "SGY conversion OK " + b.path("Shot1.sgy"));
        QCOMPARE(b.state().Work_Folder, b.data.path() + "/");
        QVERIFY(bytesOf(b.path("sgy.sh")).contains("cat"));
        QCOMPARE(bytesOf(b.path("Shot1.sgy")), QByteArray(3600, '\0') + bytesOf(b.path("Shot1.SU")));
        QCOMPARE(QFileInfo(b.path("header2.tmp")).size(), 3600);
    }

    // ------------------------------------------------------------ ES-1225

    void es1225KeysTypesAndFileLength()
    {
        Bench<conv::Es1225> b;
        // Combo1 offers 7 entries, and "250 ms" is preselected.
        QCOMPARE(b.get<QComboBox>("Combo1")->count(), 7);
        QCOMPARE(b.get<QComboBox>("Combo1")->currentText(), "250 ms");
        QLineEdit* files = b.get("Text3");
        files->setFocus();
        // Text3 accepts digits only. The 'a' and the '-' are each dropped with one beep, leaving
        // "12".
        QTest::keyClicks(files, "1a-2");
        QCOMPARE(files->text(), "12");
        QCOMPARE(b.prompts().beeps, 2);

        const QString good = b.write("r1.dat", es1225Record(2, 20, 60));
        // The second file is a 224-byte zero block that is too short for the expected record
        // length. The length check fails on it before any output is written.
        const QString shortOne = b.write("r2.dat", QByteArray(2 * 88 + 48, '\0'));
        b.choose(QStringList{good, shortOne});
        b.click("Command3");
        QCOMPARE(b.text("Text3"), "2");
        QCOMPARE(b.text("Text2"), b.path("es1225.su"));
        b.set("Text4", "20");
        b.set("Text5", "2");
        b.click("Command1");
        QVERIFY(b.lastMessage().startsWith("Wrong file length\r\n" + shortOne + ": "));
        QCOMPARE(b.prompts().icons.back(), suite::Icon::Critical);
        QVERIFY(!QFileInfo::exists(b.path("es1225.su")));

        for (const char* box : {"Check1", "Check2", "Check3"})
            b.get<QCheckBox>(box)->setChecked(false);
        // The count of 1 means only r1.dat is converted, so the short second file is no longer
        // read once the check passes.
        b.set("Text3", "1");
        b.click("Command1");
        QCOMPARE(b.lastMessage(), "File conversion error N°  5 Check if all files are in the folder !\r\n"
                                  "no input data type is ticked");
        b.get<QCheckBox>("Check1")->setChecked(true);
        // Deleting r1.dat produces error 53, which names the missing path.
        QFile::remove(good);
        b.click("Command1");
        QCOMPARE(b.lastMessage(), "File conversion error N°  53 Check if all files are in the folder !\r\n" + good +
                                      ": no such file");
        b.write("r1.dat", es1225Record(2, 20, 60));
        b.click("Command1");
        QCOMPARE(b.lastMessage(), "Conversion done");
        // Success closes the Es1225 window. The output holds the 2 channels of the single record.
        QVERIFY(!b.w->isVisible());
        QCOMPARE(suite::readSuSampling(b.path("es1225.su"))->traceCount, 2);
    }

    // ------------------------------------------------------------ OYO

    void oyoPickAsksChannelsAndTheOverwriteQuestion()
    {
        Bench<conv::Oyo> b;
        // Before any pick, the window's default of 200 ms scales to 200000, which is above 32767,
        // so Command1 refuses to run.
        b.click("Command1");   // the shipped 200 ms does not fit dt
        QCOMPARE(b.lastMessage(),
                 "File conversion error N°  6\r\nSample rate (x 1000 microseconds): 200000 does not fit (0 to 32767)");

        const QString f1 = b.write("F1.org", oyoRecord(3, 40, false));
        const QString f2 = b.write("F2.org", oyoRecord(3, 40, false));
        b.choose(QStringList{f1, f2});
        // The channel prompt defaults to 24. "0" and "three" are both refused before "3" is
        // accepted, which makes three prompts.
        b.prompts().inputs = {QStringLiteral("0"), QStringLiteral("three"), QStringLiteral("3")};
        b.click("Command3");
        QCOMPARE(b.prompts().asked.filter("input|").size(), 3);
        QCOMPARE(b.prompts().asked.filter("input|").first(), "input|" + kTitle + "|Enter the number of channels|24");
        QCOMPARE(b.text("Text3"), "3");
        QCOMPARE(b.text("Text5"), "2");
        QCOMPARE(b.text("Text2"), b.path("oyo.su"));
        QCOMPARE(b.text("Text4"), "40");   // the header's texts
        // The header text gives 0.25 in Text6 and 10 in Text1. The converted traces then show dt
        // 250.
        QCOMPARE(b.text("Text6"), "0.25");
        QCOMPARE(b.text("Text1"), "10");

        QVERIFY(writeBytes(b.path("oyo.su"), "old output"));
        const QString question = b.path("oyo.su") + " file name already exists, this will will remplaced !";
        // An existing oyo.su triggers a question. Cancel leaves the old bytes untouched, and Ok
        // lets the conversion overwrite them.
        b.prompts().answers = {Answer::Cancel};
        b.click("Command1");
        QCOMPARE(b.prompts().asked.last(), "message|" + kTitle + "|" + question);
        QCOMPARE(bytesOf(b.path("oyo.su")), "old output");
        b.prompts().answers = {Answer::Ok};
        b.click("Command1");
        QCOMPARE(b.lastMessage(), "Conversion done");
        suite::SuFile su;
        QVERIFY(su.open(b.path("oyo.su")));
        // 2 files × 3 channels = 6 traces. The samples are the fixture pattern scaled by 1000.
        QCOMPARE(su.traceCount(), 6);
        QCOMPARE(su.dt(), 250);
        QCOMPARE(*su.readInt32(4, su::Fldr), 17);
        QCOMPARE((*su.readSamples(5))[3], float(pattern(2, 3) * 1000));
        QCOMPARE(b.state().Nb_Traces, 5);

        // Cancel in the channel box keeps the header's count
        b.choose(QStringList{f1});
        b.prompts().inputs = {std::nullopt};
        b.click("Command3");
        QCOMPARE(b.text("Text3"), "24");
    }

    // ------------------------------------------------------------ raw binary

    void sisformeGridHeaderSizeAndParameters()
    {
        Bench<conv::Sisforme> b;
        // A 2048-byte header plus 24 channels × 1024 Int32 samples is 2048 + 98304 = 100352 bytes.
        const QString one = b.write("shot1.dat", rawRecord(2048, 0, 24, 1024, rec::SampleType::Int32));
        QCOMPARE(QFileInfo(one).size(), 100352);
        b.choose(QStringList{one});
        b.click("Command5");
        auto* grid = b.get<QTableWidget>("Grid1");
        QCOMPARE(grid->columnCount(), 2);
        // With one file, the grid has 2 columns: the folder with a trailing "/" and the file name.
        // With two files, it has 3 columns and the folder has no slash.
        QCOMPARE(grid->item(0, 0)->text(), b.data.path() + "/");
        QCOMPARE(grid->item(0, 1)->text(), "shot1.dat");
        QCOMPARE(b.text("Text2"), b.path("shot1.SU"));
        QCOMPARE(b.text("Text6"), "1");
        QCOMPARE(b.get<QLabel>("Label8")->text(), " 100352");

        b.set("Text7", "0");
        // With header 0, Command6 shows the expected size as 98304 and sets the header to 100352 -
        // 98304 = 2048. A second click then shows 2048 + 98304 = 100352.
        b.click("Command6");   // the size the old header gives, and the header that fits
        QCOMPARE(b.text("Text9"), "98304");
        QCOMPARE(b.text("Text7"), "2048");
        b.click("Command6");
        QCOMPARE(b.text("Text9"), "100352");

        const QString two = b.write("shot2.dat", rawRecord(2048, 0, 24, 1024, rec::SampleType::Int32));
        b.choose(QStringList{one, two});
        b.click("Command5");
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(grid->item(0, 0)->text(), b.data.path());
        QCOMPARE(b.text("Text6"), "2");
        // A negative header size is refused with a "Verify your parameters" message, and nothing
        // is written.
        b.set("Text7", "-5000");
        b.click("Command1");
        QCOMPARE(b.prompts().asked.last(), "message|" + kTitle + "|Verify your parameters...");
        QVERIFY(!QFileInfo::exists(b.path("shot1.SU")));

        b.set("Text7", "2048");
        // Asking for 3 records while only 2 files are listed gives error 9.
        b.set("Text6", "3");
        b.click("Command1");
        QCOMPARE(b.lastMessage(), "File conversion error N°  9\r\n3 records to convert, 2 files listed");
        b.set("Text6", "2");
        b.click("Command1");
        QCOMPARE(b.lastMessage(), "OK, Conversion done");
        suite::SuFile su;
        QVERIFY(su.open(b.path("shot1.SU")));
        QCOMPARE(su.traceCount(), 48);
        // Each trace has the 240-byte SU header plus 1024 × 4 = 4096 sample bytes. Trace 25, the
        // first of the second file, carries Fldr 2, Tracf 1 and Duse 1.
        QCOMPARE(su.traceLength(), 240 + 4096);
        QCOMPARE(*su.readInt32(25, su::Fldr), 2);
        QCOMPARE(*su.readInt32(25, su::Tracf), 1);
        QCOMPARE(*su.readInt16(25, su::Duse), qint16(1));
    }

    // ------------------------------------------------------------ Bison-2 front end

    void quellmarWithAStandIn()
    {
        Bench<conv::Quellmar> b;
        // the stand-in records its arguments and standard input and writes a fixed SU file
        const QByteArray fixed = [] {
            QByteArray t(240 + 4 * 3, '\0');
            suite::putInt16LE(t, su::Ns, 3);
            suite::putInt16LE(t, su::Dt, 500);
            return t + t;
        }();
        QVERIFY(writeBytes(b.fx.program("fixed.su"), fixed));
        // The script writes each argument in brackets to argv.txt, copies its standard input to
        // stdin.bin and prints fixed.su to standard output.
        QVERIFY(writeScript(b.fx.program("quellmar"),
                            "d=$(dirname \"$0\")\n"
                            "printf '[%s]' \"$@\" > \"$d/argv.txt\"\n"
                            "cat > \"$d/stdin.bin\"\n"
                            "cat \"$d/fixed.su\"\n"));
        QVERIFY(QDir().mkpath(b.path("field data")));
        const QString record = b.write("field data/SHOT 1.DAT", "bison-2 bytes");
        b.prompts().fileLists.push_back(QStringList{record});
        // Command1 asks for the Bison-2 record, puts its path in Text1 and proposes the same path
        // with the extension replaced by .SU.
        b.click("Command1");
        QCOMPARE(b.prompts().asked.last(), "openFiles|Bison file selection|");
        QCOMPARE(b.text("Text1"), record);
        QCOMPARE(b.text("Text2"), b.path("field data/SHOT 1.SU"));
        // Check1 adds the single argument "swap" to the run.
        b.get<QCheckBox>("Check1")->setChecked(true);
        b.click("Command3");
        QCOMPARE(b.lastMessage(), " Conversion OK");
        QCOMPARE(bytesOf(b.fx.program("argv.txt")), "[swap]");   // "swap" is one argument
        QCOMPARE(bytesOf(b.fx.program("stdin.bin")), "bison-2 bytes");
        QCOMPARE(bytesOf(b.path("field data/SHOT 1.SU")), fixed);
        // The generated convert.sh passes the record in single quotes, so a path containing a
        // blank reaches quellmar as one name.
        QVERIFY(bytesOf(b.fx.program("convert.sh")).contains(("swap <'" + record + "' >").toUtf8()));

        // an existing output: No ends with nothing run
        QFile::remove(b.fx.program("argv.txt"));
        // Because the output already exists, a question is asked first. Answering No returns
        // before quellmar runs, so argv.txt is not recreated.
        b.prompts().answers = {Answer::No};
        b.click("Command3");
        QCOMPARE(b.prompts().asked.last(), "message|" + kTitle + "|Outfile name already exists, kill this file ?");
        QVERIFY(!QFileInfo::exists(b.fx.program("argv.txt")));

        // a failing stand-in: the problem text with the runner's message, the old output kept
        QVERIFY(writeScript(b.fx.program("quellmar"), "echo 'record unreadable' >&2\nprintf partial\nexit 1\n"));
        b.get<QCheckBox>("Check1")->setChecked(false);
        b.prompts().answers = {Answer::Yes};
        b.click("Command3");
        QVERIFY(b.lastMessage().startsWith(" Conversion problem...verify parameters\r\n"));
        QVERIFY(b.lastMessage().contains("record unreadable"));
        QCOMPARE(bytesOf(b.path("field data/SHOT 1.SU")), fixed);
        // Only SHOT 1.DAT and SHOT 1.SU remain, so the partial output left no temporary file
        // behind.
        QCOMPARE(QDir(b.path("field data")).entryList(QDir::Files | QDir::Hidden).size(), 2);   // no leftover

        // exit 0 without whole SU traces is a problem too; a missing input is named first
        QVERIFY(writeScript(b.fx.program("quellmar"), "printf 'not su'\n"));
        QFile::remove(b.path("field data/SHOT 1.SU"));
        b.click("Command3");
        QVERIFY(b.lastMessage().endsWith("quellmar wrote no whole SU traces"));
        QVERIFY(!QFileInfo::exists(b.path("field data/SHOT 1.SU")));
        // A missing input path is reported as "no such file" before anything runs.
        b.set("Text1", b.path("missing.DAT"));
        b.click("Command3");
        QCOMPARE(b.lastMessage(), " Conversion problem...verify parameters\r\n" + b.path("missing.DAT") + ": no such file");
    }

    void quellmarForReal()
    {
        Bench<conv::Quellmar> b;
        b.state().SU_Folder = QStringLiteral(SUITE_BIN_DIR) + "/";
        quellmar::RecordDescription d;
        d.ns = 12;
        d.recordName = "REC7";
        // The record has 3 channels of 12 samples each, built from patternSample with tag 'W'.
        // Trace 3, sample 11 is checked against it.
        for (int k = 1; k <= 3; ++k) {
            quellmar::ChannelDescription c;
            for (int j = 0; j < d.ns; ++j)
                c.samples.push_back(quellmar::patternSample('W', k, j));
            d.channels.push_back(c);
        }
        const std::string bytes = quellmar::writeBison2(d);
        QVERIFY(QDir().mkpath(b.path("line 2")));
        const QString input = b.write("line 2/B2 REC.DAT", QByteArray::fromStdString(bytes));
        b.set("Text1", input);
        b.set("Text2", b.path("line 2/B2 REC.SU"));
        b.click("Command3");
        QCOMPARE(b.lastMessage(), " Conversion OK");
        suite::SuFile su;
        QVERIFY(su.open(b.path("line 2/B2 REC.SU")));
        QCOMPARE(su.traceCount(), 3);
        QCOMPARE(su.ns(), 12);
        QCOMPARE(su.dt(), 500);
        QCOMPARE((*su.readSamples(3))[11], float(quellmar::patternSample('W', 3, 11)));

        // a record cut inside its samples: quellmar exits 2, the output is not kept
        const QString cut = b.write("line 2/CUT.DAT", QByteArray::fromStdString(bytes).chopped(7));
        b.set("Text1", cut);
        b.set("Text2", b.path("line 2/CUT.SU"));
        b.click("Command3");
        QVERIFY(b.lastMessage().startsWith(" Conversion problem...verify parameters\r\n"));
        QVERIFY(b.lastMessage().contains("exit code 2"));
        QVERIFY(!QFileInfo::exists(b.path("line 2/CUT.SU")));
    }
};

QTEST_MAIN(TestRecorderWindows)
#include "tst_conv_rec_windows.moc"
