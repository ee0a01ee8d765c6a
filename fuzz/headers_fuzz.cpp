// Header rewrites of SU files on arbitrary bytes: first-break clearing,
// record-number reversal and renumbering, the elevation-scalar repair, the
// shot-table header update, single header-word writes, picks and polarity
// inversion. None may change the file's length, and all but the inversion
// touch header bytes only; a refused rewrite changes nothing.
#include "fuzz/FuzzSupport.h"

#include "common/SuFile.h"
#include "tellurix/project/FieldRecordHeaders.h"
#include "tellurix/project/Separation.h"
#include "tellurix/project/ShotTable.h"
#include "tellurix/screens/Picking.h"
#include "tellurix/tools/HeaderTable.h"
#include "tellurix/tools/PickRemoval.h"
#include "tellurix/tools/RecordReversal.h"

namespace {

// Only bytes inside trace headers differ (ns of the first header; a part
// trace at the end counts as a trace). With ns below 0 there are no trace
// positions: only the first header may change.
bool onlyHeadersDiffer(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    if (a == b)
        return true;
    if (a.size() < suite::su::Ns + 2)
        return false;
    const qint64 ns = suite::getInt16LE(a, suite::su::Ns);
    const qint64 length = ns < 0 ? a.size() : suite::suTraceLength(ns);
    for (qint64 i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && i % length >= suite::su::HeaderBytes)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const int step = in.byte() % 9;
    const qint64 trace = in.range(-1, 40);
    const int word = in.range(0, 90);
    const qint16 word16 = in.i16();
    const double v = double(word16) * (in.flag() ? 1.0 : 1e6);
    const qint32 firstRecord = qint32(in.u32());
    const int rows = in.byte() % 8;
    std::vector<tlx::ShotRow> table;
    for (int i = 0; i < rows; ++i)
        table.push_back({QString::number(in.range(-50, 5000) / 10.0), tlx::shotTypeText(in.byte() % 8)});
    const QByteArray bytes = in.rest();
    const QString path = fuzz::scratchFile(bytes, QStringLiteral("rec.su"));

    bool headersOnly = true;
    switch (step) {
    case 0: (void)tlx::clearFirstBreaks(path); break;
    case 1: (void)tlx::negateRecordNumbers(path); break;
    case 2: (void)tlx::renumberRecords(path, word % 30, firstRecord); break;
    case 3: (void)tlx::clearElevationScalar(path); break;
    case 4: (void)tlx::updateFieldHeaders(path, table); break;
    case 5: {
        const qint64 ns = bytes.size() >= 116 ? suite::getInt16LE(bytes, suite::su::Ns) : 0;
        (void)tlx::writeHeaderWord(path, trace, ns, 40, word, v);
        break;
    }
    case 6: {
        suite::SuFile f;
        if (f.open(path)) {
            tlx::HeaderTraceWords out;
            (void)tlx::readHeaderTrace(f, trace, f.ns(), out);
            for (int w = 1; w <= tlx::Header_Word_Count; ++w)
                (void)tlx::headerValueText(out[std::size_t(w)]);
        }
        break;
    }
    case 7: {
        const QString field = fuzz::scratchFile(bytes, QStringLiteral("field.su"));
        tlx::PickRequest r{path, trace, word16, field, path};
        (void)tlx::writeFirstBreak(r);
        FUZZ_CHECK(onlyHeadersDiffer(bytes, fuzz::readAll(field)));
        break;
    }
    case 8:
        (void)tlx::invertTracePolarity(path, trace);
        headersOnly = false;
        break;
    }
    const QByteArray after = fuzz::readAll(path);
    FUZZ_CHECK(after.size() == bytes.size());
    if (headersOnly)
        FUZZ_CHECK(onlyHeadersDiffer(bytes, after));
    return 0;
}
