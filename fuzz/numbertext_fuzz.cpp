// The number reading rule and the number texts: the leading number of any
// text (as UTF-8 and as Latin-1), and the texts of any double, which must
// read back as the number they show.
#include "fuzz/FuzzSupport.h"

#include "common/NumberText.h"

#include <cmath>
#include <limits>

namespace {

void checkReadsBack(const QString& text, double v, double relative)
{
    const std::optional<double> r = suite::leadingNumber(text);
    FUZZ_CHECK(r.has_value());
    const double tolerance = std::max(std::fabs(v) * relative, 1e-300);
    // The largest doubles round up beyond the range at 15 digits.
    if (std::isinf(*r) && std::fabs(v) > 1.79769313486231e308 && std::signbit(*r) == std::signbit(v))
        return;
    if (!(std::fabs(*r - v) <= tolerance)) {
        fprintf(stderr, "\"%s\" reads %.17g, not %.17g\n", text.toUtf8().constData(), *r, v);
        FUZZ_CHECK(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const double v = in.f64();
    const int decimals = in.byte() % 24;
    const QByteArray text = in.rest();

    for (const QString& t : {QString::fromUtf8(text), QString::fromLatin1(text)}) {
        const std::optional<double> n = suite::leadingNumber(t);
        FUZZ_CHECK(suite::readNumber(t) == n.value_or(0.0) || (n && std::isnan(*n)));
        if (n) {
            (void)suite::roundToInt16(*n);
            (void)suite::roundToInt32(*n);
        }
    }

    (void)suite::roundToInt16(v);
    (void)suite::roundToInt32(v);
    (void)suite::roundHalfEven(v);
    if (!std::isfinite(v)) {
        (void)suite::plainNumberText(v);
        (void)suite::signedNumberText(v);
        (void)suite::fixedText(v, decimals);
        return 0;
    }
    // 15 significant digits for doubles, 7 for singles.
    checkReadsBack(suite::plainNumberText(v), v, 1e-14);
    checkReadsBack(suite::signedNumberText(v), v, 1e-14);
    const float f = float(v);
    if (std::isfinite(f) && f != 0.0f && std::fabs(f) >= std::numeric_limits<float>::min())
        checkReadsBack(suite::plainNumberText(f, suite::Precision::Single), f, 1e-6);
    if (std::fabs(v) < 1e15) {
        const QString fixed = suite::fixedText(v, decimals);
        checkReadsBack(fixed, v, 1e-14 + 0.5 * std::pow(10.0, -decimals) / std::max(std::fabs(v), 1e-300));
    }
    return 0;
}
