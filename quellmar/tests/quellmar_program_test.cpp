// The quellmar program as a process: records from the generator on standard
// input, the SU traces read back with the suite's SU reader, the arguments,
// and standard streams that are a terminal, a full disk or a closed pipe.
#include "common/SuFile.h"
#include "quellmar/tests/Bison2Writer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <pty.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace quellmar;

namespace {

const QString kProgram = QStringLiteral(SUITE_BIN_DIR "/quellmar");

void ensureApp() {
    static int argc = 1;
    static char name[] = "quellmar_program_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

struct Result {
    int status = -1;
    QByteArray out;
    QString err;
};

class QuellmarProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApp();
        ASSERT_TRUE(tmp.isValid());
    }

    QString file(const QString& name, const std::string& bytes) {
        const QString path = tmp.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    // Runs quellmar with `input` as standard input and `output` as standard output
    // (a file of the temporary folder when empty).
    Result run(const QString& input, const QStringList& args = {}, QString output = {}) {
        const bool own = output.isEmpty();
        if (own) output = tmp.filePath("out.su");
        QProcess p;
        p.setStandardInputFile(input);
        p.setStandardOutputFile(output, QIODevice::Truncate);
        p.start(kProgram, args);
        EXPECT_TRUE(p.waitForFinished(20000)) << kProgram.toStdString();
        Result r;
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1000;
        r.err = QString::fromUtf8(p.readAllStandardError());
        if (own) {
            QFile f(output);
            if (f.open(QIODevice::ReadOnly)) r.out = f.readAll();
        }
        return r;
    }

    QTemporaryDir tmp;
};

RecordDescription record(char format, int channels, int ns, bool bigEndian) {
    RecordDescription r;
    r.format = format;
    r.ns = ns;
    r.bigEndian = bigEndian;
    r.recordName = "REC0815";
    r.rate = "0.25";
    r.delay = 12;
    r.offset = -40;
    for (int k = 1; k <= channels; ++k) {
        ChannelDescription c;
        c.stacked = std::to_string(k);
        for (int j = 0; j < ns; ++j) c.samples.push_back(patternSample(format, k, j));
        r.channels.push_back(c);
    }
    return r;
}

// The traces of an SU stream, read with the suite's reader.
std::vector<suite::SuTrace> readTraces(const QByteArray& bytes) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    suite::SuTraceReader reader(buffer, QStringLiteral("output"));
    std::vector<suite::SuTrace> traces;
    while (auto t = reader.next()) traces.push_back(*t);
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return traces;
}

std::vector<float> floats(const std::vector<std::int64_t>& values) {
    std::vector<float> out;
    for (std::int64_t v : values) out.push_back(static_cast<float>(v));
    return out;
}

}  // namespace

// Generator -> quellmar -> SU reader: every sample back exactly, in both byte
// orders, with the header words of the record.
TEST_F(QuellmarProgram, RoundTripsInBothByteOrders) {
    for (char format : {'W', 'S', 'F'}) {
        for (bool big : {false, true}) {
            const std::string what = std::string(1, format) + (big ? " big-endian" : " little-endian");
            const RecordDescription r = record(format, 4, 37, big);
            const Result res = run(file("rec.dat", writeBison2(r)), big ? QStringList{"swap"} : QStringList{});
            ASSERT_EQ(res.status, 0) << what << res.err.toStdString();
            const std::vector<suite::SuTrace> traces = readTraces(res.out);
            ASSERT_EQ(traces.size(), 4u) << what;
            for (int k = 1; k <= 4; ++k) {
                const suite::SuTrace& t = traces[k - 1];
                EXPECT_EQ(t.samples, floats(r.channels[k - 1].samples)) << what << " trace " << k;
                EXPECT_EQ(t.int32At(suite::su::Tracl), 1);
                EXPECT_EQ(t.int32At(suite::su::Tracr), k);
                EXPECT_EQ(t.int32At(suite::su::Tracf), k);
                EXPECT_EQ(t.int32At(suite::su::Fldr), 815);
                EXPECT_EQ(t.int16At(suite::su::Nhs), 1);
                EXPECT_EQ(t.int16At(suite::su::Duse), 4);
                EXPECT_EQ(t.int32At(suite::su::Offset), -40);
                EXPECT_EQ(t.int16At(104), 12);  // laga
                EXPECT_EQ(t.ns(), 37);
                EXPECT_EQ(t.dt(), 250);
            }
            EXPECT_EQ(res.err.startsWith("bytes are swapped !\nJob number :JOB1\n"), big) << what;
        }
    }
    // S beyond 2^24 rounds to the nearest float.
    RecordDescription r = record('S', 1, 4, false);
    r.channels[0].samples = {16777217, -16777219, 2147483647, -2147483647 - 1};
    const Result res = run(file("rec.dat", writeBison2(r)));
    ASSERT_EQ(res.status, 0) << res.err.toStdString();
    const std::vector<suite::SuTrace> traces = readTraces(res.out);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].samples,
              (std::vector<float>{16777216.0f, -16777220.0f, 2147483648.0f, -2147483648.0f}));
}

// Only a first argument that is exactly "swap" reads big-endian.
TEST_F(QuellmarProgram, OnlyAFirstArgumentSwapSwaps) {
    const RecordDescription r = record('W', 2, 8, true);
    const QString in = file("big.dat", writeBison2(r));
    const struct {
        QStringList args;
        bool swapped;
    } cases[] = {
        {{"swap"}, true},         {{"swap", "x"}, true},   {{"SWAP"}, false},
        {{"x", "swap"}, false},   {{"swapx"}, false},      {{" swap"}, false},
        {{}, false},              {{""}, false},
    };
    for (const auto& c : cases) {
        const std::string what = "args \"" + c.args.join("\" \"").toStdString() + "\"";
        const Result res = run(in, c.args);
        ASSERT_EQ(res.status, 0) << what << res.err.toStdString();
        EXPECT_EQ(res.err.contains("bytes are swapped !\n"), c.swapped) << what;
        const std::vector<suite::SuTrace> traces = readTraces(res.out);
        ASSERT_EQ(traces.size(), 2u) << what;
        EXPECT_EQ(traces[1].samples == floats(r.channels[1].samples), c.swapped) << what;
    }
}

// Refused and cut records through the program: status and streams as the front
// end sees them.
TEST_F(QuellmarProgram, StatusesAndStreams) {
    RecordDescription ok = record('F', 3, 10, false);
    const std::string whole = writeBison2(ok);
    RecordDescription none = ok;
    none.channels.clear();
    RecordDescription tooLong = ok;
    tooLong.nsText = "9000";
    const struct {
        const char* what;
        std::string record;
        int status;
        std::size_t outBytes;
        const char* message;
    } cases[] = {
        {"whole", whole, 0, 3 * 280, "Number of stacked traces :3\n"},
        {"no channels", writeBison2(none), 1, 0, "quellmar: the record has no channels"},
        {"ns 9000", writeBison2(tooLong), 1, 0, "quellmar: 9000 samples per channel"},
        {"cut in channel 2", whole.substr(0, whole.size() - 45), 2, 3 * 280,
         "quellmar: the record is cut inside the samples of channel 2 at sample 5 of 10"},
        {"empty", "", 1, 0, "quellmar: no input: standard input is empty"},
    };
    for (const auto& c : cases) {
        const Result res = run(file("rec.dat", c.record));
        EXPECT_EQ(res.status, c.status) << c.what;
        EXPECT_EQ(static_cast<std::size_t>(res.out.size()), c.outBytes) << c.what;
        EXPECT_TRUE(res.err.contains(c.message)) << c.what << ":\n" << res.err.toStdString();
    }
}

// A terminal on standard input gets the usage text, status 1.
TEST_F(QuellmarProgram, TerminalInputGivesTheUsage) {
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    const Result res = run(QString::fromLocal8Bit(name), {"swap"});
    ::close(slave);
    ::close(master);
    EXPECT_EQ(res.status, 1);
    EXPECT_TRUE(res.err.startsWith("quellmar - one Bison-2 seismograph record to SU traces\n"))
        << res.err.toStdString();
    EXPECT_TRUE(res.out.isEmpty());
}

// A write that fails (full disk, closed pipe): a message and status 1.
TEST_F(QuellmarProgram, FailedWritesAreReported) {
    const QString in = file("rec.dat", writeBison2(record('W', 2, 100, false)));
    const Result full = run(in, {}, QStringLiteral("/dev/full"));
    EXPECT_EQ(full.status, 1);
    EXPECT_TRUE(full.err.contains("quellmar: cannot write standard output: No space left on device"))
        << full.err.toStdString();

    // More than a pipe holds, into a pipe whose reader is gone.
    const QString big = file("big.dat", writeBison2(record('W', 64, 8192, false)));
    QProcess sh;
    sh.start("/bin/sh", {"-c", "{ \"$0\" <\"$1\" 2>\"$2\"; echo $? >\"$3\"; } | :", kProgram, big,
                         tmp.filePath("pipe.err"), tmp.filePath("pipe.status")});
    ASSERT_TRUE(sh.waitForFinished(20000));
    QFile status(tmp.filePath("pipe.status")), err(tmp.filePath("pipe.err"));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    EXPECT_EQ(status.readAll(), "1\n");
    EXPECT_TRUE(err.readAll().contains("quellmar: cannot write standard output: Broken pipe"));
}
