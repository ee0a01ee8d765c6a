// The SEG-Y window's test display on any SU file: every trace's wiggle
// points and lobes from the file's samples, drawn on a small picture, with a
// scale and picture size taken from the front of the input.
//
//   bytes 0-7   the scale (a double, any bits: NaN and infinities too)
//   bytes 8-13  picture width and height (1 to 400), channel count (1 to 64)
//   the rest    the SU file
#include "common/SuFile.h"
#include "conversion/exchange/Wiggle.h"
#include "fuzz/FuzzSupport.h"

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const double scale = in.f64();
    const int width = in.range(1, 400), height = in.range(1, 400), channels = in.range(1, 64);
    suite::SuFile f;
    if (!f.open(fuzz::scratchFile(in.rest(), QStringLiteral("wiggle.su"))) || f.ns() < 1 || f.ns() > 8192)
        return 0;
    const int nch = int(qMin<qint64>(channels, f.traceCount()));
    const conv::WiggleFrame frame{width, height, nch, f.ns()};
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    conv::WiggleCarry carry;
    std::vector<float> samples;
    for (int i = 1; i <= nch; ++i) {
        if (!f.readSamples(i, samples))
            break;
        const conv::WiggleTrace t = conv::wiggleTrace(samples, i, frame, scale, carry);
        FUZZ_CHECK(t.line.size() == qsizetype(samples.size()));
        conv::paintWiggle(painter, t);
    }
    return 0;
}
