#include "pressel3/section/AmplitudeColors.h"

#include "common/IniFile.h"
#include "common/NumberText.h"
#include "pressel3/logic/PrintSettings.h"

#include <cmath>

namespace p3 {

const ClassColors& drawingDefaultColors()
{
    static const ClassColors c = {69782,    71646,    2177022,  5662718,  10463743, 14278143,
                                  16514047, 16775929, 16764095, 16689042, 16677722, 16662544,
                                  14691841, 12592897, 11346689, 11084545};
    return c;
}

const ClassColors& editorDefaultColors()
{
    static const ClassColors c = {69782,    71646,    2177022,  5662718,  10463743, 14278143,
                                  16514047, 16775929, 16764095, 16689042, 16677722, 16662544,
                                  16662544, 16662544, 16662544, 16662544};
    return c;
}

const ClassColors& builtInColors()
{
    static const ClassColors c = {7604737,  6882062,  15402782, 16328766, 16408431, 16549779,
                                  16626618, 16776187, 16776187, 16776187, 11581155, 7107555,
                                  4475867,  2634197,  2634197,  1975449};
    return c;
}

void readClassColors(const QString& suiteIniPath, const ClassColors& defaults, ClassColors& colors)
{
    const suite::IniFile ini(suiteIniPath);
    for (int n = 1; n <= 16; ++n) {
        const QString text = ini.readString(kSuiteSection, QStringLiteral("Amplitude%1").arg(n),
                                            QString::number(defaults[size_t(n - 1)]));
        if (const auto v = suite::roundToInt32(suite::readNumber(text)))
            colors[size_t(n - 1)] = *v;
    }
}

void writeClassColors(const QString& suiteIniPath, const ClassColors& colors)
{
    suite::IniFile ini(suiteIniPath);
    for (int n = 1; n <= 16; ++n) {
        const qint32 v = colors[size_t(n - 1)];
        const QString text = (v < 0 ? QString() : QStringLiteral(" ")) + QString::number(v);
        ini.writeString(kSuiteSection, QStringLiteral("Amplitude%1").arg(n), text);
    }
}

int amplitudeClass(double a, float maxAmplitude)
{
    const double m = std::fabs(a);
    if (a <= 0 && m == 0)
        return 9;
    int band = 7;                                  // m >= b7
    for (int k = 1; k <= 7; ++k) {
        const float b = maxAmplitude * float(k) / 8.0f;
        if (m < double(b)) {
            band = k - 1;
            break;
        }
    }
    // band 0: m < b1 ... band 7: m >= b7
    return a > 0 ? 9 + band : 8 - band;
}

qint32 Recherche_couleur(double& amplitude, float maxAmplitude, bool colorKeyword, ClassColors& colors)
{
    const double a = 10 * amplitude;
    if (colors[5] < 1000)
        colors = builtInColors();
    const int cls = amplitudeClass(a, maxAmplitude);
    amplitude = a > 0 ? a : std::fabs(a);
    if (colorKeyword)
        return colors[size_t(cls - 1)];
    // grey: zero &H7F7F7F; negative classes 8..1 lighter, positive 10..16 darker
    int level;
    if (a > 0)
        level = 0x7F - 0x10 * (cls - 9);
    else if (cls == 9)
        level = 0x7F;
    else
        level = 0x8F + 0x10 * (8 - cls);
    level = std::clamp(level, 0, 0xFF);
    return qint32(level | (level << 8) | (level << 16));
}

qint32 composeColor(const Rgb& c)
{
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    return clamp(c.r) + 256 * clamp(c.g) + 65536 * clamp(c.b);
}

Rgb components(qint32 color)
{
    const quint32 v = quint32(color);
    return {int(v % 256), int((v / 256) % 256), int(v / 65536)};
}

ClassColors gradientColors(const Rgb& top, const Rgb& middle, const Rgb& bottom)
{
    auto mix = [](int a, int b, int k) {
        return int(suite::roundHalfEven(a + (b - a) * double(k) / 7.0));
    };
    ClassColors out{};
    out[0] = composeColor(top);
    for (int k = 1; k <= 6; ++k)
        out[size_t(k)] = composeColor({mix(top.r, middle.r, k), mix(top.g, middle.g, k), mix(top.b, middle.b, k)});
    out[7] = out[8] = composeColor(middle);
    for (int k = 1; k <= 6; ++k)
        out[size_t(8 + k)] =
            composeColor({mix(middle.r, bottom.r, k), mix(middle.g, bottom.g, k), mix(middle.b, bottom.b, k)});
    out[15] = composeColor(bottom);
    return out;
}

} // namespace p3
