// The traces of the section: one amplitude scale for the whole range, then
// each trace in its column in the chosen display type.

#include "common/IniFile.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "pressel3/logic/PrintSettings.h"
#include "pressel3/page/PageDocument.h"
#include "pressel3/section/SectionDrawing.h"
#include "pressel3/section/SectionMath.h"
#include "pressel3/section/TraceSource.h"

#include <QLocale>

namespace p3 {

namespace {

// A text that is wholly one number (blanks around it allowed).
std::optional<double> wholeNumber(const QString& text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

void SectionDrawing::Lecture_INI_Couleur()
{
    readClassColors(suite::settingsFile(kSuiteFile), drawingDefaultColors(), colors_);
}

void SectionDrawing::scanMaxAmplitude(TraceSource& source)
{
    const qint32 F = st_.First_Printed_Trace, N = st_.Last_Printed_Trace;
    float max = 0;
    for (qint64 i = F; i <= N; i += 3) {
        source.read(i);
        const std::vector<float>& s = source.samples();
        for (size_t j = 0; j < s.size(); j += 3)
            if (s[j] > max)
                max = s[j];
    }
    if (max == 0) {
        // Nothing positive in the scan: the largest magnitude of the range,
        // so that the traces stay in their columns.
        for (qint64 i = F; i <= N; ++i) {
            source.read(i);
            for (float v : source.samples())
                max = std::max(max, std::fabs(v));
        }
    }
    st_.Max_Amplitude = max;
}

void SectionDrawing::drawBars(double left, double right, int j0)
{
    const double T = st_.Section_Top;
    const double P = double(st_.Plot_Height) / st_.Samples_To_Draw;
    const double A = st_.Max_Deflection / (st_.Max_Amplitude + 0.000001) * st_.Enlarge;
    const bool color = st_.Display_Type == QLatin1String("color");
    const std::vector<float>& s = st_.Trace_Samples;
    page_.setPenWidth(P);
    for (int j = j0; j <= st_.Samples_To_Draw; ++j) {
        double deflection = A * (size_t(j - 1) < s.size() ? s[size_t(j - 1)] : 0.0f);
        page_.setPenColor(Recherche_couleur(deflection, st_.Max_Amplitude, color, colors_));
        const double y = T + P * j;
        page_.drawLine(left, y, right, y);
    }
    page_.setPenColor(0);
    page_.setPenWidth(0);
}

bool SectionDrawing::drawTraces()
{
    const qint32 F = st_.First_Printed_Trace, N = st_.Last_Printed_Trace;
    TraceSource source(st_.SU_File, st_.SU_ns);
    st_.Trace_Samples.assign(size_t(std::max(0, st_.SU_ns)), 0.0f);
    if (progressRange)
        progressRange(1, int(std::clamp<qint64>(qint64(N) - F + 1, 1, std::numeric_limits<int>::max())));
    if (st_.Display_Type == QLatin1String("color"))
        Lecture_INI_Couleur();
    page_.setBrushStyle(0);
    page_.setBrushColor(0);
    page_.setPenColor(0);
    if (st_.Display_Type.isEmpty())
        st_.Display_Type = QStringLiteral("normal");
    // Nothing to draw without samples, a sample interval or a trace.
    if (st_.Samples_To_Draw <= 0 || st_.SU_dt <= 0 || st_.SU_ns <= 0 || N < F || !source.isOpen())
        return true;

    // The reference amplitude.
    scanMaxAmplitude(source);
    if (displayType_ >= 3) {
        const double proposed = st_.Max_Amplitude > 1
            ? double(r32(st_.Max_Amplitude))
            : r16(double(st_.Max_Amplitude) * 1000, 0) / 1000.0;
        const std::optional<QString> answer =
            prompts_.input(kTitle, QStringLiteral("Maximale Amplitude"), suite::plainNumberText(proposed));
        const std::optional<double> typed = answer ? wholeNumber(*answer) : std::nullopt;
        st_.Max_Amplitude = float(typed && *typed != 0 ? *typed : proposed);
    }
    const double A = st_.Max_Deflection / (st_.Max_Amplitude + 0.000001) * st_.Enlarge;
    const double S = st_.Trace_Spacing, T = st_.Section_Top, L = marginLeft();
    const double W = st_.Plot_Width, H = st_.Plot_Height;
    const double P = H / st_.Samples_To_Draw;
    const int STD = st_.Samples_To_Draw;
    const bool topo = b_->topo == 1;
    const bool dead = b_->Dead == 1;
    const size_t traces = size_t(qint64(N) - F + 1);
    if (displayType_ >= 3)
        page_.reserve(traces * size_t(STD + 1) + (displayType_ == 5 ? 2 * traces : 0),
                      traces * size_t(STD + 1) * (displayType_ == 5 ? 4 : 2));
    else
        page_.reserve(traces * 8, traces * size_t(STD + 1) * (displayType_ == 1 ? 1 : 2));

    for (qint32 i = F; i <= N; ++i) {
        const qint64 c = qint64(i) - F;
        if (yield && !yield(int(std::min<qint64>(c + 1, std::numeric_limits<int>::max()))))
            return false;
        const double x0 = r32(S * c + S / 2 + L);
        // the bars of a column run from its left edge to the next column's,
        // both rounded from the same positions: neighbours share their edge
        const double barLeft = r32(S * c + L), barRight = r32(S * (c + 1) + L);
        const qint64 pos = inverse() ? qint64(N) + F - i : qint64(i);
        source.read(pos);
        const qint16 dt = source.int16At(suite::su::Dt);
        const qint16 tstat = source.int16At(102);
        qint16 trid = source.int16At(suite::su::Trid);
        if (dead)
            trid = 1;
        if (trid > 1 && dt > 0)
            continue;
        st_.Trace_Samples = source.samples();
        const std::vector<float>& smp = st_.Trace_Samples;
        auto s = [&smp](int j) { return size_t(j - 1) < smp.size() ? double(smp[size_t(j - 1)]) : 0.0; };

        // Static start and fade-in: the gain grows by 1/40 per sample from 0.
        int fadeSteps = 40;
        int j0 = 1;
        if (topo && tstat != 0) {
            j0 = r16(tstat / (st_.SU_dt / 1000.0), 32767);
            fadeSteps = 0;
            if (j0 < 1)
                j0 = 1;                         // a negative static starts at sample 1
        }
        st_.First_Drawn_Sample = qint16(j0);
        double g = fadeSteps / 40.0;
        auto fade = [&] {
            if (topo && fadeSteps < 40)
                ++fadeSteps;
            g = fadeSteps / 40.0;
        };
        auto y = [&](int j) { return T + P * j; };

        // Positive lobes closed on the zero line.
        QPolygonF lobe;
        bool inLobe = false;
        auto lobeStep = [&](int j, double x, double yy, bool beforeFill) {
            const double ym = r32((yy + r32(y(j - 1))) / 2);
            if (s(j) > 0) {
                if (!inLobe) {
                    lobe.clear();
                    lobe << (j == 1 ? QPointF(x, yy) : QPointF(x0, ym));
                    inLobe = true;
                }
                lobe << QPointF(x, yy);
            } else if (inLobe) {
                lobe << QPointF(x0, ym);
                if (beforeFill) {
                    page_.setBrushStyle(0);
                    page_.setBrushColor(0);
                }
                page_.drawPolygon(lobe);
                lobe.clear();
                inLobe = false;
            }
        };

        QPolygonF line;
        switch (displayType_) {
        case 0:
            page_.setPenWidth(0);
            page_.setPenColor(0);
            if (j0 != 1)
                page_.drawLine(x0, T, x0, std::min(T + P * j0, T + H));
            for (int j = j0; j <= STD - 1; ++j) {
                fade();
                const double yy = r32(y(j));
                double x = r32(g * A * s(j) + x0);
                if (!inverse() && c < 5 && x < L)
                    x = L;
                if (inverse() && qint64(N) - i < 5 && x > L + W)
                    x = L + W;
                line << QPointF(x, yy);
                lobeStep(j, x, yy, false);
            }
            page_.drawPolyline(line);
            break;
        case 1:
            page_.setPenWidth(0);
            for (int j = j0; j <= STD; ++j) {
                fade();
                line << QPointF(r32(g * A * s(j) + x0), r32(y(j)));
            }
            page_.drawPolyline(line);
            break;
        case 2:
            page_.setPenWidth(0);
            page_.setPenColor(0);
            for (int j = j0; j <= STD - 1; ++j) {
                fade();
                lobeStep(j, r32(g * A * s(j) + x0), r32(y(j)), true);
            }
            break;
        case 3:
        case 4:
            drawBars(barLeft, barRight, j0);
            break;
        default: {                              // 5: colour bars under a shadowed wiggle
            st_.Display_Type = QStringLiteral("color");
            drawBars(barLeft, barRight, j0);
            page_.setPenColor(0xFFFFFF);
            page_.setPenWidth(0);
            for (int j = j0; j <= STD; ++j) {
                fade();
                line << QPointF(r32(2 * g * A * s(j) + x0) + 15.0, r32(y(j)));
            }
            page_.drawPolyline(line);
            page_.setPenColor(0);
            line.clear();
            for (int j = j0; j <= STD; ++j) {
                fade();
                line << QPointF(r32(2 * g * A * s(j) + x0), r32(y(j)));
            }
            page_.drawPolyline(line);
            break;
        }
        }
    }
    return true;
}

} // namespace p3
