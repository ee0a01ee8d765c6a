#pragma once
// Small generated SU files for pressel3's tests: `ntr` traces of `ns`
// samples, every header word set by a callback, optionally cut or padded.

#include "common/SuFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

namespace p3test {

using TraceEdit = std::function<void(suite::SuTrace& trace, int k)>;   // k from 1

// Writes the file; `extraBytes` > 0 appends that many zero bytes, < 0 cuts
// that many from the end.
inline bool writeSu(const QString& path, int ntr, int ns, int dt, const TraceEdit& edit = {},
                    qint64 extraBytes = 0)
{
    QByteArray bytes;
    for (int k = 1; k <= ntr; ++k) {
        suite::SuTrace t;
        t.setInt32(suite::su::Tracl, k);
        t.setInt16(suite::su::Ns, qint16(ns));
        t.setInt16(suite::su::Dt, qint16(dt));
        t.samples.assign(size_t(ns), 0.0f);
        if (edit)
            edit(t, k);
        bytes += t.header;
        for (float s : t.samples) {
            QByteArray b(4, '\0');
            suite::putFloatLE(b, 0, s);
            bytes += b;
        }
    }
    if (extraBytes > 0)
        bytes += QByteArray(extraBytes, '\0');
    else if (extraBytes < 0)
        bytes.chop(-extraBytes);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(bytes) == bytes.size();
}

} // namespace p3test
