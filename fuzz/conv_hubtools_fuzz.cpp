// The main window's SU tools on any bytes taken as an SU (or SU2) file: the
// compression and decompression, the channel count, the pick lists, the pick
// editing, the Rayfract table, the text exports and the SEG-Y extraction.
// Everything works in a temporary folder; every tool must either finish or
// refuse with a message, never read or write out of bounds.
#include "conversion/hub/GlobalState.h"
#include "conversion/hub/tools/PickEdit.h"
#include "conversion/hub/tools/PickList.h"
#include "conversion/hub/tools/RayfractTable.h"
#include "conversion/hub/tools/SegyExtract.h"
#include "conversion/hub/tools/SuCompression.h"
#include "conversion/hub/tools/TextExports.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "conv_hubtools_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    static QTemporaryDir dir;

    const QString path = dir.filePath(QStringLiteral("in.SU"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    conv::Global_State g;
    QString error;
    using namespace conv;

    for (const int bytes : {4, 2}) {
        if (const auto s = su2::readSampling(path, bytes, error)) {
            if (bytes == 4) {
                if (const auto peak = su2::scanPeak(path, *s, error))
                    su2::compress(g, path, dir.filePath(QStringLiteral("out.SU2")), *s, su2::proposedFactor(*peak));
            } else {
                su2::decompress(g, path, dir.filePath(QStringLiteral("out2.SU")), *s);
            }
        }
    }
    const auto count = text::countChannels(path, error);
    if (count && count->traces <= 4096) {
        picklist::writeLists(g, path, count->traces, count->channels, size % 2 == 0);
        rayfract::Options o;
        o.channels = count->channels > 0 ? count->channels : 3;
        o.step = 1 + qint64(size % 3);
        o.shiftMs = qint16(size % 7);
        rayfract::writeTable(g, path, dir.filePath(QStringLiteral("t.ASC")), o);
        const text::Range range = text::correctRange(1, count->traces, count->traces);
        if (count->ns <= 4096) {
            text::writeXyz(g, path, dir.filePath(QStringLiteral("x.txt")), range);
            text::writeColumns(g, path, dir.filePath(QStringLiteral("c.txt")), range);
        }
        fbp::editPicks(g, path, fbp::Choice(1 + size % 3), 0.5);
    }
    segyx::extract(path, dir.filePath(QStringLiteral("head.sgy")), 3, 10);
    // the per-trace files and the lists are many: clear them for the next input
    for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(f));
    return 0;
}
