// NaN and infinite samples, and a gain text beyond the double range, in both
// record painters: each such sample is drawn as 0 and such a gain as 0, pixel
// for pixel, on every drawing path (point by point, decimated by columns and
// by rows, variable area and wiggle). Under the sanitizer build this also
// shows that no non-finite value reaches an integer conversion.

#include "common/NumberText.h"
#include "tellurix/project/FieldScreenPaint.h"
#include "tellurix/screens/RecordPainter.h"

#include <QImage>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace tlx;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Three traces of a damped wave; `bad` goes into trace 2 at the given samples
// (first, inside a positive lobe, last) and, for a whole bad trace, everywhere.
std::vector<std::vector<float>> record(int ns, float bad, bool wholeTrace)
{
    std::vector<std::vector<float>> r(3, std::vector<float>(std::size_t(ns)));
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < ns; ++k)
            r[std::size_t(i)][std::size_t(k)] =
                float((i + 1) * std::sin(0.2 * k) * std::exp(-0.004 * k));
    std::vector<float>& t = r[1];
    if (wholeTrace)
        std::fill(t.begin(), t.end(), bad);
    else
        for (int k : {0, 8, ns / 2, ns - 1})
            t[std::size_t(k)] = bad;
    return r;
}

// Pixels in which two drawings differ (all of them when the sizes differ).
int differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

std::vector<std::vector<float>> zeroed(std::vector<std::vector<float>> r)
{
    for (auto& t : r)
        for (float& v : t)
            if (!std::isfinite(v))
                v = 0.0f;
    return r;
}

QImage drawField(const std::vector<std::vector<float>>& r, double gain, bool clip, QSize size,
                 QImage::Format format)
{
    QImage img(size, format);
    FieldWindow w;
    w.firstTrace = 1;
    w.lastTrace = 3;
    w.firstSample = 1;
    w.lastSample = int(r[0].size());
    w.gain = gain;
    w.clip = clip;
    paintFieldRecord(img, w, [&](qint64 i, std::vector<float>& s, int& duse) {
        s = r[std::size_t(i - 1)];
        duse = int(i);
        return true;
    });
    return img;
}

QImage drawScreen(const std::vector<std::vector<float>>& r, double gain, bool wiggle, bool equalise,
                  QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    RecordView v;
    v.firstTrace = 1;
    v.lastTrace = 3;
    v.firstSample = 1;
    v.lastSample = int(r[0].size());
    v.dt = 1000;
    v.ns = int(r[0].size());
    v.gain = gain;
    v.wiggleOnly = wiggle;
    v.equalise = equalise;
    RecordPainter p(img, v);
    EXPECT_TRUE(p.valid());
    p.clear();
    for (int i = 1; i <= 3; ++i)
        p.drawTrace(i, r[std::size_t(i - 1)].data(), v.ns, i == 2 ? 100 : 0);
    return img;
}

struct Samples {
    const char* name;
    float bad;
    bool wholeTrace;
};
const Samples kSamples[] = {
    {"NaN samples", kNaN, false},
    {"+Inf samples", kInf, false},
    {"-Inf samples", -kInf, false},
    {"a NaN trace", kNaN, true},
    {"an +Inf trace", kInf, true},
};

// Every drawing path of both painters, as a function of the record and the gain.
struct Drawing {
    std::string name;
    std::function<QImage(const std::vector<std::vector<float>>&, double gain)> draw;
};

std::vector<Drawing> drawings()
{
    struct FieldPath {
        const char* name;
        QSize size;
        QImage::Format format;
        bool clip;
    };
    const FieldPath fieldPaths[] = {
        {"point by point", {600, 150}, QImage::Format_RGB32, false},
        {"point by point, clipped", {600, 150}, QImage::Format_RGB32, true},
        {"column spans", {120, 150}, QImage::Format_RGB32, false},
        {"column spans, clipped", {120, 150}, QImage::Format_RGB32, true},
        {"decimated polygons", {120, 150}, QImage::Format_RGB888, false},
    };
    struct ScreenPath {
        const char* name;
        QSize size;
        bool wiggle, equalise;
    };
    const ScreenPath screenPaths[] = {
        {"variable area", {600, 400}, false, true},
        {"wiggle", {600, 400}, true, true},
        {"rows decimated", {600, 90}, false, true},
        {"shared scale", {600, 400}, false, false},
    };
    std::vector<Drawing> out;
    for (const FieldPath& p : fieldPaths)
        out.push_back({std::string("field record, ") + p.name, [p](const auto& r, double gain) {
                           return drawField(r, gain, p.clip, p.size, p.format);
                       }});
    for (const ScreenPath& p : screenPaths)
        out.push_back({std::string("record screen, ") + p.name, [p](const auto& r, double gain) {
                           return drawScreen(r, gain, p.wiggle, p.equalise, p.size);
                       }});
    return out;
}

} // namespace

TEST(PaintersNonFinite, BadSamplesAreDrawnAsZero)
{
    for (const Samples& s : kSamples) {
        const auto bad = record(300, s.bad, s.wholeTrace);
        for (const Drawing& d : drawings())
            EXPECT_EQ(differing(d.draw(bad, 1.0), d.draw(zeroed(bad), 1.0)), 0) << s.name << ", " << d.name;
    }
}

TEST(PaintersNonFinite, GainBeyondTheDoubleRangeDrawsLikeGainZero)
{
    const double huge = suite::readNumber(QStringLiteral("1e999"));
    ASSERT_TRUE(std::isinf(huge));
    const auto r = record(300, 0.0f, false);
    for (double g : {huge, -huge, double(kNaN)})
        for (const Drawing& d : drawings())
            EXPECT_EQ(differing(d.draw(r, g), d.draw(r, 0.0)), 0) << g << ", " << d.name;

    // A finite gain whose scale overflows (a trace of tiny samples): the
    // overflowing amplitudes are drawn as 0, as on the record screens.
    std::vector<std::vector<float>> tiny(3, std::vector<float>(300, 0.0f));
    tiny[1][10] = 1e-38f;
    tiny[1][11] = -1e-38f;
    const std::vector<std::vector<float>> flat(3, std::vector<float>(300, 0.0f));
    for (const Drawing& d : drawings())
        EXPECT_EQ(differing(d.draw(tiny, 1e300), d.draw(flat, 1.0)), 0) << d.name;
}
