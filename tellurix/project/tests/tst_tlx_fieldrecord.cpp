// "Load a SU file" driven through the button, with generated field records,
// scripted answers and the real sushw/suwind modules run by the batch runner.
#include "FieldTestRig.h"

#include "common/IniFile.h"

#include <QDir>
#include <QFileInfo>

using suite::Answer;
namespace sy = tlx::synth;

// Each slot builds its own FieldTestRig with a temporary folder and scripted prompts. files feeds
// the open dialog, answers feeds the yes/no messages in order, and inputs feeds the input boxes in
// order. asked records each prompt as "kind|title|text", with the proposed value added as a fourth
// field for input boxes.
class TstTlxFieldRecord : public QObject {
    Q_OBJECT

    static sy::Options small() {
        // With the default types, three depths give 15 traces; 400 samples at 250 µs make 100 ms
        // per trace.
        sy::Options o;
        o.depths = {10, 20, 30};
        o.ns = 400;
        o.dtMicro = 250;
        return o;
    }

private slots:
    void renumbersRecordWithoutRecordNumbers();
    void firstRecordNumberFiveIsKept();
    void delayRemovalRunsTheModules();
    void failingModuleLeavesRecordUntouched();
    void badRecordingTimeMovesNothing();
    void existingDelayCopyIsNotReplaced();
    void cancelledDialogChangesNothing();
    void blanksInPath();
    void backupCopy();
    void implausibleFileIsRefused();
};

void TstTlxFieldRecord::renumbersRecordWithoutRecordNumbers() {
    FieldTestRig rig;
    sy::Options o = small();
    // 24 depths with P only gives 24 traces, and firstRecord 0 leaves the records unnumbered.
    o.depths = sy::Options::depthRange(1, 1, 24);
    o.types = {sy::P};
    o.firstRecord = 0;
    const QString F = rig.make("rec.su", o);
    // Set to 1 beforehand so that the reset to 0 by a fresh load can be seen.
    rig.st.Processed_Flag = 1;
    rig.prompts.files = {F};
    // In prompt order: No to the copy, Yes to correcting the missing record, Yes to the FLDR/TRACF
    // message, Yes to filling the grid. The four inputs are channels, record count, first record
    // and distance.
    rig.prompts.answers = {Answer::No, Answer::Yes, Answer::Yes, Answer::Yes};
    rig.prompts.inputs = {QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("1000"),
                          QStringLiteral("50")};
    QTest::mouseClick(rig.c.Command15, Qt::LeftButton);

    const QString t = rig.st.Program_Title;
    const QStringList want{
        "open|Seismic Unix File selection|",
        "message|" + t + "|Do you want to record a copy of " + F,
        "message|" + t + "|Field record is missing, correct now?",
        "input|" + t + "|Enter the number of channels per shot|12",
        "input|" + t + "|Confirm the number of records|2",
        "input|" + t + "|Enter the number of the 1st Field Record|1000",
        "message|" + t + "|Now correct FLDR and TRACF in header of " + F,
        "message|" + t + "|Fill the grid with SU header values ?",
        "input|" + t + "|Enter the average distance from shot points P and S to well axis|1"};
    // The last input box proposed 1 but was answered with 50, as Text18 and Well_Distance show
    // below.
    QCOMPARE(rig.prompts.asked, want);
    QCOMPARE(rig.prompts.unscripted, 0);
    for (int k = 1; k <= 24; ++k) {
        // With 12 channels and first record 1000, traces 1..12 get fldr 1000 and traces 13..24 get
        // 1001. tracf counts 1..12 within each shot; for example, trace 13 gives (12 mod 12) + 1 =
        // 1.
        QCOMPARE(word32(F, k, suite::su::Fldr), k <= 12 ? 1000 : 1001);
        QCOMPARE(word32(F, k, suite::su::Tracf), (k - 1) % 12 + 1);
    }
    // The table came from the repaired headers; the state of a fresh load.
    QCOMPARE(rig.c.grid->rowCount(), 25);
    // 25 rows for 24 traces; row 13 shows trace 13 as shot 1001, channel 1.
    QCOMPARE(rig.c.grid->item(13, 1)->text(), QStringLiteral("S1001G1"));
    QCOMPARE(rig.st.Raw_SU_File, F);
    QCOMPARE(rig.st.Processed_Flag, qint16(0));
    QCOMPARE(rig.c.Text4->text(), F);
    QCOMPARE(rig.box("Text9")->text(), F);
    QCOMPARE(rig.c.Text10->text(), F);
    // The distance is shown with a leading blank.
    QCOMPARE(rig.c.Text18->text(), QStringLiteral(" 50"));
    QCOMPARE(tlx::num(rig.st.Well_Distance), 50.0);
    QVERIFY(rig.c.Command3->isEnabled());
    QVERIFY(rig.c.Command14->isEnabled());
    QVERIFY(rig.c.Accueil->isHidden());
    // The data folder becomes the record's folder with a trailing slash and is also stored in
    // Tellurix.INI under tellurix/data.
    const QString folder = rig.dir.path() + "/";
    QCOMPARE(rig.st.Data_Folder, folder);
    suite::IniFile ini(suite::settingsFile("Tellurix.INI"));
    QCOMPARE(ini.readString("tellurix", "data"), folder);
    // Drawn: the screen is no longer blank.
    QVERIFY(countNotWhite(rig.c.ecran1->image()) > 1000);
}

void TstTlxFieldRecord::firstRecordNumberFiveIsKept() {
    FieldTestRig rig;
    sy::Options o = small();
    o.firstRecord = 5;
    const QString F = rig.make("five.su", o);
    {
        suite::SuFile f;
        QVERIFY(f.open(F, suite::SuFile::ReadWrite));
        // Trace 1 still holds 5, so no repair is offered and the zero in trace 3 is kept as it is.
        QVERIFY(f.writeInt32(3, suite::su::Fldr, 0));
    }
    rig.prompts.files = {F};
    // No to the copy, Yes to filling the grid; the single input is the distance, 2.5.
    rig.prompts.answers = {Answer::No, Answer::Yes};
    rig.prompts.inputs = {QStringLiteral("2.5")};
    rig.record->Command15_Click();
    for (const QString& q : rig.prompts.asked)
        QVERIFY2(!q.contains("Field record is missing") && !q.contains("total number"), qPrintable(q));
    QCOMPARE(word32(F, 1, suite::su::Fldr), 5);
    QCOMPARE(word32(F, 3, suite::su::Fldr), 0);
    // The row label is built from the header as read, so trace 3 shows shot 0.
    QCOMPARE(rig.c.grid->item(3, 1)->text(), QStringLiteral("S0G3"));
    QCOMPARE(rig.c.Text18->text(), QStringLiteral(" 2.5"));
}

void TstTlxFieldRecord::delayRemovalRunsTheModules() {
    FieldTestRig rig;
    sy::Options o = small();
    // 1000 samples at 250 µs record 0.25 s, and the 12 ms delay is 48 samples.
    o.ns = 1000;
    o.delrtMs = 12;
    const QString F = rig.make("delay.su", o);
    const QByteArray original = fileBytes(F);
    rig.prompts.files = {F};
    // No to the copy, Yes to removing the delay, No at the last message. The inputs are the
    // recording time 0.25 s and the distance 1.
    rig.prompts.answers = {Answer::No, Answer::Yes, Answer::No};
    rig.prompts.inputs = {QStringLiteral("0.25"), QStringLiteral("1")};
    rig.record->Command15_Click();

    const QString t = rig.st.Program_Title;
    QVERIFY(rig.prompts.asked.contains(
        "message|" + t + "|Do you want to remove the time lag between Shot and recording:  12 ms"));
    // The real length of the record is proposed.
    QVERIFY(rig.prompts.asked.contains("input|" + t + "|Do you want to reduce recording time (s) ?|0.25"));
    QVERIFY2(rig.prompts.messages().contains(F + " has been recorded"),
             qPrintable(rig.prompts.asked.join('\n')));
    QVERIFY(QFileInfo::exists(rig.dir.filePath("batch.sh")));
    QVERIFY(!rig.st.Busy);

    // C keeps the untouched record, F the window from 12 ms (sample 48) to .25 s.
    const QString C = rig.dir.filePath("delay_delrt.SU");
    QCOMPARE(fileBytes(C), original);
    suite::SuFile f, c;
    QVERIFY(f.open(F));
    QVERIFY(c.open(C));
    QCOMPARE(f.ns(), 953);
    QCOMPARE(f.traceCount(), c.traceCount());
    for (qint64 k = 1; k <= f.traceCount(); ++k) {
        const auto a = *f.readSamples(k);
        const auto b = *c.readSamples(k);
        for (int j = 0; j < 952; ++j) QCOMPARE(a[j], b[j + 48]);
        QCOMPARE(a[952], 0.0f);
        // delrt is cleared on every trace, while fldr is copied unchanged from the kept record.
        QCOMPARE(*f.readInt16(k, suite::su::Delrt), qint16(0));
        QCOMPARE(*f.readInt32(k, suite::su::Fldr), *c.readInt32(k, suite::su::Fldr));
    }
    QCOMPARE(rig.st.Raw_SU_File, F);
    // Nothing left behind beside the record but F and C.
    QDir d(rig.dir.path());
    // The Hidden flag makes leftover dot-files count too; only the record and its _delrt copy may
    // match.
    QCOMPARE(d.entryList({"*delay*"}, QDir::Files | QDir::Hidden).size(), 2);
}

void TstTlxFieldRecord::failingModuleLeavesRecordUntouched() {
    FieldTestRig rig;
    // A module folder whose sushw fails: the batch runs and ends with an error.
    const QString broken = rig.dir.filePath("broken");
    QVERIFY(QDir().mkpath(broken));
    {
        QFile m(broken + "/sushw");
        QVERIFY(m.open(QIODevice::WriteOnly));
        m.write("#!/bin/sh\necho 'sushw: simulated failure' >&2\nexit 3\n");
        m.close();
        m.setPermissions(m.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }
    // The real suwind is linked in, so sushw is the only module that fails.
    QFile::link(QStringLiteral(SUITE_BIN_DIR "/suwind"), broken + "/suwind");
    rig.record->setModuleFolder(broken);

    sy::Options o = small();
    o.delrtMs = 12;
    const QString F = rig.make("fail.su", o);
    const QByteArray original = fileBytes(F);
    rig.prompts.files = {F};
    rig.prompts.answers = {Answer::No, Answer::Yes, Answer::No};
    rig.prompts.inputs = {QStringLiteral("0.1"), QStringLiteral("1")};
    rig.record->Command15_Click();

    // After the failure, the record is byte for byte as before, no _delrt copy exists and no
    // hidden ".fail.su.*" file is left.
    QCOMPARE(fileBytes(F), original);
    QVERIFY(!QFileInfo::exists(rig.dir.filePath("fail_delrt.SU")));
    QCOMPARE(QDir(rig.dir.path()).entryList({".fail.su.*"}, QDir::Files | QDir::Hidden).size(), 0);
    QString failure;
    for (const QString& m : rig.prompts.messages())
        if (m.startsWith("The delay has not been removed")) failure = m;
    QVERIFY2(!failure.isEmpty(), qPrintable(rig.prompts.asked.join('\n')));
    qInfo("%s", qPrintable(failure));
    // The failure message must name batch.sh and carry the module's stderr text.
    QVERIFY2(failure.contains("batch.sh") && failure.contains("simulated failure"), qPrintable(failure));
    QVERIFY(failure.contains(F + " has not been changed."));
    QVERIFY(!rig.prompts.messages().contains(F + " has been recorded"));
    QVERIFY(!rig.st.Busy);
    // The load goes on with the record as it was.
    QCOMPARE(rig.st.Raw_SU_File, F);
    // The delay is still in the header, which confirms the load went on with the original record.
    QCOMPARE(word16(F, 1, suite::su::Delrt), qint16(12));
}

void TstTlxFieldRecord::badRecordingTimeMovesNothing() {
    FieldTestRig rig;
    sy::Options o = small();
    o.delrtMs = 20;
    const QString F = rig.make("bad.su", o);
    const QByteArray original = fileBytes(F);
    // Both answers draw the same refusal: "abc" is not a number, and 0.015 s is 15 ms, below the
    // record's 20 ms delay.
    for (const char* answer : {"abc", "0.015"}) {
        // Cleared on each pass, so each check only sees that pass's prompts.
        rig.prompts.asked.clear();
        rig.prompts.files = {F};
        rig.prompts.answers = {Answer::No, Answer::Yes, Answer::No};
        rig.prompts.inputs = {QString::fromLatin1(answer), QStringLiteral("1")};
        rig.record->Command15_Click();
        QVERIFY(hasMessageStarting(rig.prompts, "The recording time must be a number"));
        QCOMPARE(fileBytes(F), original);
        QVERIFY(!QFileInfo::exists(rig.dir.filePath("bad_delrt.SU")));
        // No batch.sh exists, so the refusal comes before any batch is written.
        QVERIFY(!QFileInfo::exists(rig.dir.filePath("batch.sh")));
    }
}

void TstTlxFieldRecord::existingDelayCopyIsNotReplaced() {
    FieldTestRig rig;
    sy::Options o = small();
    o.delrtMs = 8;
    const QString F = rig.make("keep.su", o);
    const QString C = rig.dir.filePath("keep_delrt.SU");
    {
        QFile f(C);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An existing _delrt.SU copy must be neither overwritten nor removed; the load reports it
        // and leaves the record alone.
        f.write("older copy");
    }
    const QByteArray original = fileBytes(F);
    rig.prompts.files = {F};
    rig.prompts.answers = {Answer::No, Answer::Yes, Answer::No};
    rig.prompts.inputs = {QStringLiteral("0.1"), QStringLiteral("1")};
    rig.record->Command15_Click();
    QCOMPARE(fileBytes(C), QByteArray("older copy"));
    QCOMPARE(fileBytes(F), original);
    QVERIFY(rig.prompts.messages().join('\n').contains(C + " already exists"));
}

// A cancelled dialog ends the load before the survey is reset: nothing
// changes and no distance is asked.
void TstTlxFieldRecord::cancelledDialogChangesNothing() {
    FieldTestRig rig;
    rig.st.Raw_SU_File = "/somewhere/old.su";
    rig.st.Well_Distance = 7.0;
    rig.st.Processed_Flag = 1;
    // Each of these values is compared after the cancel to show the load left them untouched.
    rig.c.Text18->setText(QStringLiteral("7"));
    const QImage before = rig.c.ecran1->image();
    rig.record->Command15_Click();
    QCOMPARE(rig.prompts.asked.size(), 1);
    QVERIFY(rig.prompts.asked[0].startsWith("open|"));
    QCOMPARE(rig.prompts.unscripted, 1);   // the dialog, answered with Cancel
    QCOMPARE(rig.st.Raw_SU_File, QStringLiteral("/somewhere/old.su"));
    QCOMPARE(rig.c.ecran1->image(), before);
    QCOMPARE(rig.c.Text18->text(), QStringLiteral("7"));
    QCOMPARE(tlx::num(rig.st.Well_Distance), 7.0);
    QCOMPARE(rig.st.Processed_Flag, int16_t(1));
}

void TstTlxFieldRecord::blanksInPath() {
    FieldTestRig rig;
    const QString F = rig.make("my rec.su", small());
    rig.prompts.files = {F};
    rig.prompts.answers = {Answer::No, Answer::Yes, Answer::No};
    rig.prompts.inputs = {QStringLiteral("1")};
    rig.record->Command15_Click();
    const QString t = rig.st.Program_Title;
    // The message text is compared literally, spacing and question mark included.
    QVERIFY(rig.prompts.asked.contains("message|" + t + "|" + F +
                                       " file name contains a space, You MUST correct it ? "));
    // The copy drops the blank from the file name and lies beside the record; the load then
    // carries on with the copy.
    const QString copy = rig.dir.filePath("myrec.su");
    QCOMPARE(rig.st.Raw_SU_File, copy);
    QCOMPARE(fileBytes(copy), fileBytes(F));

    // The blank-free name is taken: it is not overwritten, the record keeps its own name.
    {
        QFile f(copy);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("someone else's file");
    }
    rig.prompts.asked.clear();
    rig.prompts.files = {F};
    rig.prompts.answers = {Answer::No, Answer::Yes, Answer::No};
    rig.prompts.inputs = {QStringLiteral("1")};
    rig.record->Command15_Click();
    QCOMPARE(fileBytes(copy), QByteArray("someone else's file"));
    // When the blank-free name is already taken, the load goes on with the original name.
    QCOMPARE(rig.st.Raw_SU_File, F);
    QVERIFY(rig.prompts.messages().join('\n').contains(copy + " already exists"));
    QCOMPARE(rig.c.Text4->text(), F);

    // Blanks in a folder: only the file name loses its blanks, the copy stays beside the record.
    QVERIFY(QDir(rig.dir.path()).mkdir("survey 7"));
    const QString G = rig.make("survey 7/line 1.su", small());
    rig.prompts.files = {G};
    rig.prompts.answers = {Answer::No, Answer::Yes, Answer::No};
    rig.prompts.inputs = {QStringLiteral("1")};
    rig.record->Command15_Click();
    const QString gCopy = rig.dir.filePath("survey 7/line1.su");
    QCOMPARE(rig.st.Raw_SU_File, gCopy);
    QCOMPARE(fileBytes(gCopy), fileBytes(G));
}

void TstTlxFieldRecord::backupCopy() {
    FieldTestRig rig;
    const QString F = rig.make("rec1.su", small());
    rig.prompts.files = {F};
    // Yes to the backup copy, No at the last message; the single input is the distance.
    rig.prompts.answers = {Answer::Yes, Answer::No};
    rig.prompts.inputs = {QStringLiteral("1")};
    rig.record->Command15_Click();
    // The backup name is the base name plus _BAK.SU, written in capitals.
    const QString bak = rig.dir.filePath("rec1_BAK.SU");
    QVERIFY(rig.prompts.messages().contains("Your original SU file has a copy: " + bak));
    QCOMPARE(fileBytes(bak), fileBytes(F));

    // A second load keeps the first backup.
    {
        suite::SuFile f;
        QVERIFY(f.open(F, suite::SuFile::ReadWrite));
        // Changing trace 1 makes any replacement of the backup visible as a byte difference.
        QVERIFY(f.writeInt16(1, suite::su::Duse, 3));
    }
    const QByteArray firstBackup = fileBytes(bak);
    rig.prompts.files = {F};
    rig.prompts.answers = {Answer::Yes, Answer::No};
    rig.prompts.inputs = {QStringLiteral("1")};
    rig.record->Command15_Click();
    QCOMPARE(fileBytes(bak), firstBackup);
    QVERIFY(hasMessageStarting(rig.prompts, bak + " already exists"));
}

void TstTlxFieldRecord::implausibleFileIsRefused() {
    FieldTestRig rig;
    const QString F = rig.dir.filePath("junk.su");
    QByteArray junk(4000, '\x01');
    // Bytes 114..115 of the first header are set to 0; every other byte stays 0x01.
    junk[114] = 0;   // ns = 0
    junk[115] = 0;
    {
        QFile f(F);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    rig.prompts.files = {F};
    const QImage before = rig.c.ecran1->image();
    rig.record->Command15_Click();
    QCOMPARE(fileBytes(F), junk);
    // Raw_SU_File stays empty because the refused file is never taken as the record.
    QVERIFY(rig.st.Raw_SU_File.isEmpty());
    QVERIFY(rig.prompts.messages().first().contains("not a plausible SU file"));
    QVERIFY(rig.prompts.messages().first().contains("The file is not loaded and has not been changed."));
    QCOMPARE(rig.c.ecran1->image(), before);
    // The refusal ends the load: no distance question.
    QCOMPARE(rig.prompts.asked.size(), 2);
    QCOMPARE(rig.prompts.unscripted, 0);
    // Drawing it directly is refused the same way.
    rig.prompts.asked.clear();
    // Display_Origine refuses the file on its own as well and leaves it unchanged.
    rig.screen->Display_Origine(F);
    QCOMPARE(fileBytes(F), junk);
    QVERIFY(rig.prompts.messages().join('\n').contains("The record is not drawn."));
}

QTEST_MAIN(TstTlxFieldRecord)
#include "tst_tlx_fieldrecord.moc"
