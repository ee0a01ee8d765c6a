#include "conversion/sutools/SizeCalculator.h"

#include "common/NumberText.h"

#include <cmath>

namespace sutools {

SizeTexts computeFileSize(const SizeInputs& in)
{
    SizeTexts t;
    const double header = in.segy ? 3600.0 : 0.0;
    t.total = suite::plainNumberText(in.tracesPerShot * in.shots * (in.bytesPerSample * in.samples + 240.0) + header);
    t.recording = QStringLiteral("Recording time= ") + suite::signedNumberText(in.samples * in.rateMs / 1000.0)
                  + QStringLiteral(" s");
    const double nyquist = 1.0 / (in.rateMs * 2.0) * 1000.0;
    t.nyquist = QStringLiteral("Nyquist frequency=") + (std::isfinite(nyquist) ? suite::signedNumberText(nyquist) : QString())
                + QStringLiteral(" Hz");
    return t;
}

} // namespace sutools
