// The record-screen painter (P and S screens) on arbitrary samples, NaN and
// infinities included, with any view: trace and sample windows, gain, clip,
// equalisation, polarity, wiggle or variable area, time lines.
#include "fuzz/FuzzSupport.h"

#include "tellurix/screens/RecordPainter.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    tlx::RecordView v;
    v.firstTrace = in.range(-5, 40);
    v.lastTrace = v.firstTrace + in.range(-1, 24);
    v.ns = in.range(1, 1500);
    v.firstSample = in.range(-20, v.ns);
    v.lastSample = v.firstSample + in.range(-1, 2 * v.ns);
    v.dt = in.i16();
    v.wiggleOnly = in.flag();
    v.clip = in.flag();
    v.equalise = in.flag();
    v.reversePolarity = in.flag();
    v.gain = in.flag() ? in.f64() : in.range(0, 100) / 10.0;
    v.timeLineSpacing = in.i16();
    const int width = in.range(1, 256), height = in.range(1, 256);
    const bool argb = in.flag();
    const double probe = in.f64();

    // The traces: ns samples each from the rest of the input (at least one
    // trace), each in an allocation of its own size, so that a read past a
    // trace's end is seen.
    std::vector<float> all;
    while (in.left() >= 4)
        all.push_back(in.f32());
    const std::size_t count = std::max<std::size_t>(1, all.size() / std::size_t(v.ns));
    all.resize(count * std::size_t(v.ns), 0.0f);
    std::vector<std::vector<float>> traces;
    for (std::size_t k = 0; k < count; ++k)
        traces.emplace_back(all.begin() + std::ptrdiff_t(k * std::size_t(v.ns)),
                            all.begin() + std::ptrdiff_t((k + 1) * std::size_t(v.ns)));

    QImage image(width, height, argb ? QImage::Format_ARGB32 : QImage::Format_Indexed8);
    tlx::RecordPainter painter(image, v);
    (void)painter.pixelRow(probe);
    (void)painter.pixelColumn(probe);
    if (!painter.valid())
        return 0;
    painter.clear();
    painter.drawTimeLines();
    for (int i = v.firstTrace; i <= v.lastTrace; ++i) {
        const std::size_t k = std::size_t(i - v.firstTrace) % count;
        painter.drawTrace(i, traces[k].data(), v.ns, int(k) * 37 - 10);
    }
    return 0;
}
