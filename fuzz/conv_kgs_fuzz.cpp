// The KGS codecs on any bytes: the input read as a KGS integer file, as a KGS
// floating file and as an SU file written to KGS floating.
#include "conversion/exchange/KgsFormat.h"

#include <QBuffer>

#include <functional>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace conv::kgs;
    QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray head = input.left(kHeaderBytes);
    QString error;
    auto run = [&](const std::function<bool(QIODevice&, QIODevice&)>& convert) {
        QBuffer in(&input);
        QByteArray output;
        QBuffer out(&output);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        if (!convert(in, out))
            output = QByteArray();
        return output;
    };
    if (const auto layout = integerLayout(head, input.size(), &error)) {
        const QByteArray su = run(
            [&](QIODevice& in, QIODevice& out) { return integerToSu(in, out, *layout, 7, nullptr, &error); });
        if (su.size() != layout->traceCount * (240 + 4 * qint64(layout->ns)))
            __builtin_trap();   // whole SU traces: an accepted file holds whole traces
    }
    if (const auto layout = floatLayout(head, input.size(), &error)) {
        const QByteArray su = run(
            [&](QIODevice& in, QIODevice& out) { return floatToSu(in, out, *layout, 7, nullptr, &error); });
        if (su.size() != layout->traceCount * layout->traceBytes)
            __builtin_trap();
        Answers answers;
        run([&](QIODevice& in, QIODevice& out) { return suToFloat(in, out, *layout, answers, 24, nullptr, &error); });
    }
    return 0;
}
