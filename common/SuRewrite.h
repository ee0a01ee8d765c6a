#pragma once
// Whole-file rewrites of SU trace files, trace by trace, through a temporary
// file beside the target that replaces it only when everything succeeded
// (suite::ReplacementFile): on any failure the file keeps its old bytes.

#include <QByteArray>
#include <QString>

#include <functional>

namespace suite {

// Result of a rewrite of a whole SU file.
struct HeaderRewrite {
    bool ok = false;
    QString error;          // why nothing was changed (names the file)
    int ns = 0;
    qint64 traces = 0;      // whole traces rewritten
    qint64 tailBytes = 0;   // bytes after the last whole trace (kept as they were)
};

// Rewrites the trace headers of a plausible SU file (ns >= 1, dt > 0, at least
// one trace): `edit` gets the 240 header bytes of every whole trace. With
// `allowTail` a part trace after the last whole one keeps its length and its
// header bytes (fewer than 240 then) go through `edit` too, which must only
// touch words that lie inside the bytes it gets; without it such a file is
// refused.
HeaderRewrite rewriteHeaders(const QString& path, const std::function<void(QByteArray& header)>& edit,
                             bool allowTail);

// The same for whole traces: `edit` gets trace k (1-based) as 240 header bytes
// followed by 4 x ns sample bytes and may change any of them (not the length);
// false with a reason in `why` stops the rewrite, nothing changed. Files with a
// part trace at the end are refused.
HeaderRewrite rewriteTraces(const QString& path,
                            const std::function<bool(qint64 k, QByteArray& trace, QString& why)>& edit);

} // namespace suite
