// The field-record painter on arbitrary samples, NaN and infinities included,
// with any window (trace bands below 1, sample windows beyond the trace),
// gain and clip, on every drawing path: point by point, decimated spans in a
// 32-bit image and decimated polygons in other formats.
#include "fuzz/FuzzSupport.h"

#include "tellurix/project/FieldScreenPaint.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    tlx::FieldWindow w;
    w.firstTrace = in.range(-5, 30);
    w.lastTrace = w.firstTrace + in.range(-1, 24);
    const int ns = in.range(1, 3000);
    w.firstSample = in.range(-20, ns);
    w.lastSample = w.firstSample + in.range(-1, 2 * ns);
    w.gain = in.flag() ? in.f64() : in.range(0, 100) / 10.0;
    w.clip = in.flag();
    const int width = in.range(1, 256), height = in.range(1, 256);
    static const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                             QImage::Format_RGB888, QImage::Format_Grayscale8};
    const QImage::Format format = formats[in.byte() % 4];
    const uint8_t missing = in.byte();   // traces i with bit (i % 8) set cannot be read

    std::vector<float> samples;
    while (in.left() >= 4)
        samples.push_back(in.f32());
    const std::size_t traces = std::max<std::size_t>(1, samples.size() / std::size_t(ns));
    samples.resize(traces * std::size_t(ns), 0.0f);

    QImage image(width, height, format);
    (void)tlx::paintFieldRecord(image, w, [&](qint64 i, std::vector<float>& s, int& duse) {
        if (missing & (1u << (i % 8)))
            return false;
        const std::size_t k = std::size_t(i) % traces;
        // A trace may be shorter than ns (a cut record).
        const std::size_t n = std::size_t(ns) - (k % 3 == 2 ? std::size_t(ns) / 2 : 0);
        s.assign(samples.begin() + std::ptrdiff_t(k * std::size_t(ns)),
                 samples.begin() + std::ptrdiff_t(k * std::size_t(ns) + n));
        duse = int(i % 7) - 1;
        return true;
    });
    return 0;
}
