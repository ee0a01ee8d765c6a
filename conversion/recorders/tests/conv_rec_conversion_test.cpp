// RecordConversion on files: records into one SU file, the record cap, the
// list check, the failure numbers and texts, and every decoder on damaged
// files (nothing written, an old output kept).

#include "RecordFixtures.h"
#include "common/Prompts.h"
#include "conversion/hub/tests/ConvHubTestSupport.h"
#include "conversion/recorders/RecordConversion.h"
#include "conversion/recorders/decoders/SeismographDecoders.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace rectest;
using convtest::bytesOf;
using convtest::writeBytes;
namespace su = suite::su;

namespace {

struct Folder {
    QTemporaryDir dir;
    suite::ScriptedPrompts prompts;
    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        EXPECT_TRUE(writeBytes(path(name), bytes));
        return path(name);
    }
    // Files of the folder but the ones named.
    QStringList others(const QStringList& known) const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& k : known)
            names.removeAll(QFileInfo(k).fileName());
        return names;
    }
};

conv::RecordJob job(const rec::RecordDecoder& d, const QStringList& entries, int records, const rec::DecodeParams& p,
                    const QString& output)
{
    conv::RecordJob j;
    j.decoder = &d;
    j.entries = entries;
    j.records = records;
    j.params = p;
    j.output = output;
    return j;
}


} // namespace

TEST(ConvRecConversion, TwoAbemRecordsOf24Channels)
{
    Folder f;
    const QStringList records = {f.write("REC 01.ABM", abemRecord(24, 64, "3", 1)),
                                 f.write("REC02.ABM", abemRecord(24, 64, "3", 2))};
    QList<conv::ConversionProgress> seen;
    const rec::AbemDecoder d;
    conv::RecordJob j = job(d, records, 2, params(24, 64, 200), f.path("out line.su"));
    j.progress = [&](const conv::ConversionProgress& p) { seen << p; };
    const conv::ConversionOutcome out = conv::runRecordConversion(j, f.prompts);
    ASSERT_TRUE(out.ok) << out.detail.toStdString();
    EXPECT_EQ(out.traces, 48);
    EXPECT_EQ(out.records, 2);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1].entry, 2);
    EXPECT_EQ(seen[1].path, records[1]);

    suite::SuFile su;
    ASSERT_TRUE(su.open(f.path("out line.su")));
    EXPECT_EQ(su.traceCount(), 48);
    EXPECT_EQ(su.dt(), 200);
    EXPECT_EQ(su.fileSize(), 48 * (240 + 4 * 64));
    EXPECT_EQ(*su.readInt32(25, su::Fldr), 2);
    EXPECT_EQ(*su.readInt32(25, su::Tracf), 1);
    EXPECT_EQ(*su.readInt32(24, su::Tracf), 24);
    for (int k : {1, 25, 48})
        for (int b : {su::Tracl, su::Tracr, su::Cdp, 24})
            EXPECT_EQ(*su.readInt32(k, b), 0);
    EXPECT_EQ(*su.readInt16(48, su::Duse), 0);
    EXPECT_EQ((*su.readSamples(48))[63], float(pattern(24, 63, 2)));
    EXPECT_TRUE(f.prompts.asked.isEmpty());
}

TEST(ConvRecConversion, RecordCapListCheckAndChannelEntries)
{
    Folder f;
    QStringList entries;
    for (int r = 1; r <= 120; ++r)
        entries << f.write(QStringLiteral("r%1.asc").arg(r), pasiRecord(1, 4));
    const rec::PasiDecoder pasi;
    const QString out = f.path("out.su");

    // R > 99: 99 records and "Maximum 99 records"; without the cap all 120
    conv::RecordJob capped = job(pasi, entries, 120, params(1, 4), out);
    conv::ConversionOutcome o = conv::runRecordConversion(capped, f.prompts);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.records, 99);
    EXPECT_EQ(suite::readSuSampling(out)->traceCount, 99);
    EXPECT_EQ(f.prompts.messages(), QStringList{"Maximum 99 records"});
    EXPECT_EQ(f.prompts.asked.first(), "message|Varnel|Maximum 99 records");
    capped.maximum99 = false;
    ASSERT_TRUE(conv::runRecordConversion(capped, f.prompts).ok);
    EXPECT_EQ(suite::readSuSampling(out)->traceCount, 120);

    // more records than listed fail before anything is written
    ASSERT_TRUE(writeBytes(out, "old output"));
    o = conv::runRecordConversion(job(pasi, entries.mid(0, 3), 5, params(1, 4), out), f.prompts);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.number, 9);
    EXPECT_EQ(o.detail, "5 records to convert, 3 files listed");
    EXPECT_EQ(bytesOf(out), "old output");

    // one channel file per trace: records x channels entries
    const rec::DolangDecoder dolang;
    QStringList channels;
    for (int c = 1; c <= 4; ++c)
        channels << f.write(QStringLiteral("shot.a0%1").arg(c), dolangChannel(c, 10, (c + 1) / 2));
    o = conv::runRecordConversion(job(dolang, channels, 3, params(2, 10), out), f.prompts);
    EXPECT_EQ(o.number, 9);
    EXPECT_EQ(o.detail, "6 channel files needed (3 records of 2 channels), 4 listed");
    o = conv::runRecordConversion(job(dolang, channels, 2, params(2, 10), out), f.prompts);
    ASSERT_TRUE(o.ok);
    suite::SuFile su;
    ASSERT_TRUE(su.open(out));
    EXPECT_EQ(*su.readInt32(3, su::Fldr), 2);
    EXPECT_EQ(*su.readInt32(3, su::Tracf), 1);
    EXPECT_EQ((*su.readSamples(4))[9], float(pattern(4, 9, 2)));
}

TEST(ConvRecConversion, FailureAndEndTexts)
{
    EXPECT_EQ(conv::failureText(62, "a.abm: 10 bytes", "\r\n"), "File conversion error N°  62\r\na.abm: 10 bytes");
    EXPECT_EQ(conv::failureText(53, "x", "\n", " Check if all files are in the folder !"),
              "File conversion error N°  53 Check if all files are in the folder !\nx");
    conv::ConversionOutcome o;
    EXPECT_EQ(conv::endText("OK, Conversion done", o, "\r\n"), "OK, Conversion done");
    o.nonNumbers = 2;
    EXPECT_EQ(conv::endText("OK, Conversion done", o, "\r\n"), "OK, Conversion done\r\n2 values were no number and read 0");
    EXPECT_EQ(conv::boxFailure("Number of sample", 40000, 1, 32767).detail, "Number of sample: 40000 does not fit (1 to 32767)");

    Folder f;
    const rec::AbemDecoder d;
    const QString missing = f.path("gone.abm");
    conv::ConversionOutcome m = conv::runRecordConversion(job(d, {missing}, 1, params(1, 4), f.path("o.su")), f.prompts);
    EXPECT_EQ(m.number, 53);
    EXPECT_EQ(m.detail, missing + ": no such file");
    const QString rec1 = f.write("a.abm", abemRecord(1, 4));
    m = conv::runRecordConversion(job(d, {rec1}, 1, params(1, 4), f.path("no folder/o.su")), f.prompts);
    EXPECT_EQ(m.number, 75);
    EXPECT_TRUE(m.detail.contains("no folder/o.su"));
    m = conv::runRecordConversion(job(d, {rec1}, 1, params(1, 40000), f.path("o.su")), f.prompts);
    EXPECT_EQ(m.number, 6);
    EXPECT_FALSE(QFileInfo::exists(f.path("o.su")));
}

namespace {

// Every decoder with a record that converts with `p`, where its data start,
// and a record of the same format longer than that layout (more samples or
// values; none where the format takes the first values of a longer file).
struct Format {
    const char* name;
    std::shared_ptr<rec::RecordDecoder> decoder;
    QByteArray valid;       // converts with `p`
    rec::DecodeParams p;
    qsizetype header;       // where the data start
    QByteArray longer;      // does not fit `p`
};

QList<Format> everyFormat()
{
    const QByteArray bison = bisonRecord(bisonHeader(4, 1000, "0.5"),
                                         {bisonWords(1, 1250), bisonWords(2, 1250), bisonWords(3, 1250), bisonWords(4, 1250)});
    const qsizetype bisonH = bison.size() - 4 * 2 * 1250;
    QByteArray ambrogeo = ambrogeoRecord(4, 200, "100", " 15 03 04  ", " 14:35", [](int s, int k) {
        return s == 199 && k == 24 ? QByteArray("7") : QByteArray::number(pattern(k, s));
    });
    ambrogeo.chop(2);   // ends with its one-digit last item
    const qsizetype ambrogeoH = ambrogeo.indexOf("\r\n", ambrogeo.indexOf("info 37")) + 2;
    QByteArray pasi = pasiRecord(4, 1000, 10, [](int c, int s) { return c == 4 && s == 999 ? QByteArray("7") : QByteArray::number(s); });
    pasi.chop(2);
    QByteArray dolang = dolangChannel(1, 999) + "7";
    return {
        {"ABEM", std::make_shared<rec::AbemDecoder>(), abemRecord(4, 1000), params(4, 1000), 2048, abemRecord(4, 1200)},
        {"Ambrogeo", std::make_shared<rec::AmbrogeoDecoder>(), ambrogeo, params(4, 200), ambrogeoH,
         ambrogeoRecord(4, 250, "100", " 15 03 04  ", " 14:35")},
        {"Bison", std::make_shared<rec::Bison5000Decoder>(), bison, params(4, 1000, 500, rec::SampleType::Int16, bisonH),
         bisonH,
         bisonRecord(bisonHeader(4, 1200, "0.5"),
                     {bisonWords(1, 1500), bisonWords(2, 1500), bisonWords(3, 1500), bisonWords(4, 1500)})},
        {"PASI", std::make_shared<rec::PasiDecoder>(), pasi, params(4, 1000), 0, pasiRecord(4, 1200)},
        // a channel file's first ns items are its trace, further items are no part of it
        {"Dolang", std::make_shared<rec::DolangDecoder>(), dolang, params(1, 1000), 0, QByteArray()},
        {"ES-1225", std::make_shared<rec::Es1225Decoder>(), es1225Record(4, 1000, 49), params(4, 1000), 49,
         es1225Record(4, 1200, 49)},
        {"OYO", std::make_shared<rec::OyoDecoder>(), oyoRecord(4, 300, false), params(4, 300, 250, rec::SampleType::Int32),
         6144, oyoRecord(4, 400, false)},
        {"raw", std::make_shared<rec::RawDecoder>(), rawRecord(100, 16, 4, 1000, rec::SampleType::Int16),
         params(4, 1000, 480, rec::SampleType::Int16, 100, 16), 100,
         rawRecord(100, 16, 4, 1200, rec::SampleType::Int16)},
    };
}

} // namespace

// Every decoder on its fixture cut at 0 bytes, inside the header, at the data
// start and one byte (text: one item) short, and on 4 KB of random bytes: a
// failure naming the file, no output, an old output untouched.
TEST(ConvRecConversion, DamagedFilesOfEveryDecoder)
{
    const QList<Format> formats = everyFormat();
    QByteArray random(4096, Qt::Uninitialized);
    QRandomGenerator gen(20);
    gen.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);

    Folder f;
    for (const Format& fmt : formats) {
        const QString name = QString::fromLatin1(fmt.name);
        const QString out = f.path(name + " out.su");
        const QString good = f.write(name + " good.rec", fmt.valid);
        conv::ConversionOutcome o = conv::runRecordConversion(job(*fmt.decoder, {good}, 1, fmt.p, out), f.prompts);
        ASSERT_TRUE(o.ok) << fmt.name << ": " << o.detail.toStdString();

        const QList<QPair<const char*, QByteArray>> damaged = {
            {"empty", QByteArray()},
            {"in the header", fmt.valid.left(fmt.header / 2 + 1)},
            {"at the data start", fmt.valid.left(fmt.header)},
            {"one short", fmt.valid.chopped(1)},
            {"random", random},
        };
        for (const auto& [what, bytes] : damaged) {
            const QString bad = f.write(name + " bad.rec", bytes);
            for (bool oldOutput : {true, false}) {
                if (oldOutput)
                    ASSERT_TRUE(writeBytes(out, "old output"));
                else
                    QFile::remove(out);
                o = conv::runRecordConversion(job(*fmt.decoder, {good, bad}, 2, fmt.p, out), f.prompts);
                EXPECT_FALSE(o.ok) << fmt.name << " " << what;
                EXPECT_TRUE(o.number == 62 || o.number == 6) << fmt.name << " " << what << " " << o.number;
                EXPECT_TRUE(o.detail.startsWith(bad + ": ")) << fmt.name << " " << what << ": " << o.detail.toStdString();
                if (oldOutput)
                    EXPECT_EQ(bytesOf(out), "old output") << fmt.name << " " << what;
                else
                    EXPECT_FALSE(QFileInfo::exists(out)) << fmt.name << " " << what;
            }
        }
        // no temporary file is left beside the output
        EXPECT_EQ(f.others({good, f.path(name + " bad.rec"), out}).filter(name), QStringList()) << fmt.name;
    }
}

// A record longer than the layout it is converted with (more samples per
// channel, more values), first in the list or after a good one: failure 62
// naming it, nothing written, an old output untouched.
TEST(ConvRecConversion, ARecordLongerThanTheLayoutIsRefused)
{
    Folder f;
    for (const Format& fmt : everyFormat()) {
        if (fmt.longer.isNull())
            continue;
        SCOPED_TRACE(fmt.name);
        const QString name = QString::fromLatin1(fmt.name);
        const QString out = f.path(name + " out.su");
        const QString good = f.write(name + " good.rec", fmt.valid);
        const QString longer = f.write(name + " longer.rec", fmt.longer);
        for (const QStringList& list : {QStringList{longer, good}, QStringList{good, longer}}) {
            for (bool oldOutput : {true, false}) {
                if (oldOutput)
                    ASSERT_TRUE(writeBytes(out, "old output"));
                else
                    QFile::remove(out);
                const conv::ConversionOutcome o =
                    conv::runRecordConversion(job(*fmt.decoder, list, 2, fmt.p, out), f.prompts);
                EXPECT_FALSE(o.ok);
                EXPECT_EQ(o.number, 62);
                EXPECT_TRUE(o.detail.contains("does not fit")) << o.detail.toStdString();
                // ES-1225 tells the records apart by their header sizes only: it
                // names the second record and the first
                EXPECT_TRUE(o.detail.startsWith(fmt.decoder->frame(fmt.valid, fmt.p) ? list[1] + ": " : longer + ": "))
                    << o.detail.toStdString();
                EXPECT_TRUE(o.detail.contains(longer)) << o.detail.toStdString();
                if (oldOutput)
                    EXPECT_EQ(bytesOf(out), "old output");
                else
                    EXPECT_FALSE(QFileInfo::exists(out));
            }
        }
        EXPECT_EQ(f.others({good, longer, out}).filter(name), QStringList());
    }
}

// The reported case: a 12-channel record of 500 samples, then a cut one from
// which the pick reads its layout (ABEM takes the second file of the list):
// 331 samples, and the first record does not fit them.
TEST(ConvRecConversion, AbemLayoutOfTheSecondFileRefusesTheFirst)
{
    Folder f;
    const rec::AbemDecoder d;
    const QString full = f.write("REC01.ABM", abemRecord(12, 500));
    const QString cut = f.write("REC02.ABM", abemRecord(12, 500).left(2048 + 12 * 2 * 331));
    const rec::Proposal p = d.probe(bytesOf(cut));
    ASSERT_EQ(p.channels, 12);
    ASSERT_EQ(p.samples, 331);
    const QString out = f.path("REC01.SU");
    const conv::ConversionOutcome o = conv::runRecordConversion(job(d, {full, cut}, 2, params(12, 331), out), f.prompts);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.number, 62);
    EXPECT_EQ(o.detail, full + ": 14048 bytes hold 500 samples per channel for 12 channels (line 113), not the 331 "
                               "samples of the layout: the record does not fit it");
    EXPECT_FALSE(QFileInfo::exists(out));

    // the first channels of a record with more channels (line 113) fit
    const QString wide = f.write("WIDE.ABM", abemRecord(24, 500));
    EXPECT_TRUE(conv::runRecordConversion(job(d, {wide, full}, 2, params(12, 500), out), f.prompts).ok);
}
