// The label row, the topography line, the fold diagram, the time lines, and
// the statics and elevation diagrams of the section page.

#include "common/Prompts.h"
#include "common/SuFile.h"
#include "pressel3/page/PageDocument.h"
#include "pressel3/section/SectionDrawing.h"
#include "pressel3/section/SectionMath.h"
#include "pressel3/section/TraceSource.h"

namespace p3 {

namespace {

constexpr int kStaticsWord = 232;   // added to tstat in the statics diagram

// A title by language: the letters E, F, S, I and G, nothing for any other.
QString languageText(const QString& language, const char* e, const char* f, const char* s,
                     const char* i, const char* g)
{
    const char* t = language == QLatin1String("E") ? e
        : language == QLatin1String("F")           ? f
        : language == QLatin1String("S")           ? s
        : language == QLatin1String("I")           ? i
        : language == QLatin1String("G")           ? g
                                                   : nullptr;
    return t ? QString::fromUtf8(t) : QString();
}

} // namespace

void SectionDrawing::Affichage_Label()
{
    const double ML = marginLeft();
    st_.Section_Top = r16(number(b_->Text9) * kTwipsPerMm + marginTop(), st_.Section_Top);
    st_.Label_Spacing = number(b_->Text10);
    st_.First_Label = r32(suite::roundHalfEven(number(b_->Text22)));
    const double ST = st_.Section_Top;
    page_.setFontSize(9);
    const bool cdp = b_->CDP == 1;
    const bool station = b_->Station == 1;
    QString printed = cdp ? QStringLiteral("CDP") : QStringLiteral("Trace");
    print(ML - 800, ST - 300, printed);

    int stationWord = suite::su::Cdp;
    double divisor = 2;
    if (station) {
        print(ML - 800, ST - 500, QStringLiteral("Station n°"));
        const std::optional<QString> answer = prompts_.input(
            kTitle,
            QStringLiteral("Station number selection: enter SU keyword name (fldr,ep,cdp,sx,gx) else value = CDP / 2"),
            QStringLiteral("1"));
        const QString key = answer.value_or(QString()).toLower();
        const QList<QPair<QString, int>> words = {{"fldr", suite::su::Fldr}, {"ep", 16},
                                                  {"cdp", suite::su::Cdp},   {"sx", suite::su::Sx},
                                                  {"gx", suite::su::Gx}};
        for (const auto& [name, byte] : words)
            if (key == name) {
                stationWord = byte;
                divisor = 1;
            }
    }
    if (st_.Label_Spacing == 0)
        st_.Label_Spacing = 10;

    TraceSource source(st_.SU_File, st_.SU_ns);
    qint64 n = 0;
    qint16 expected = 0;
    QString stationText = printed;
    for (qint32 c = st_.First_Printed_Trace; c <= st_.Last_Printed_Trace; ++c) {
        const qint64 pos = position(c);
        qint32 label;
        if (cdp) {
            label = source.int32Of(pos, suite::su::Cdp);
        } else {
            label = source.int32Of(pos, suite::su::Tracl);
            if (label == 0)
                label = c;
        }
        double e;
        if (inverse()) {
            e = st_.First_Label - double(n) * st_.Label_Spacing;
        } else {
            if (n == 0 && st_.First_Label < label)
                n = 1;
            e = st_.First_Label + double(n) * st_.Label_Spacing;
        }
        expected = r16(e, expected);
        if (label != expected)
            continue;
        ++n;
        const double x = centre(c);
        print(x - 100, ST - 300, numberText(label));
        if (station) {
            const double value = source.int32Of(pos, stationWord) / divisor;
            if (const auto s = suite::roundToInt16(value))
                stationText = numberText(*s);
            print(x - 100, ST - 500, stationText);
        }
        page_.setPenWidth(20);
        page_.drawLine(x, ST, x, ST - 100);
        page_.setPenWidth(10);
    }
}

void SectionDrawing::Affichage_topo()
{
    st_.Section_Top = r16(number(b_->Text9) * kTwipsPerMm + marginTop(), st_.Section_Top);
    TraceSource source(st_.SU_File, st_.SU_ns);
    const double scale = (st_.SU_dt / 1000.0) * st_.SU_ns;
    std::vector<double> y;
    double previous = 0;
    for (qint32 c = st_.First_Printed_Trace; c <= st_.Last_Printed_Trace; ++c) {
        const double tstat = source.int16Of(position(c), 102);
        if (scale != 0)
            previous = r32(tstat * st_.Plot_Height / scale + st_.Section_Top);
        y.push_back(previous);
    }
    page_.setPenColor(st_.Topo_Color);
    page_.setPenWidth(st_.Topo_Line_Width);
    page_.drawPolyline(curve(y));
    page_.setPenColor(0);
    page_.setPenWidth(0);
}

void SectionDrawing::Affichage_Fold()
{
    const double ML = marginLeft(), W = st_.Plot_Width;
    st_.Fold_Top = r16(number(b_->Text18) * kTwipsPerMm + marginTop(), st_.Fold_Top);
    const double FT = st_.Fold_Top;
    TraceSource source(st_.SU_File, st_.SU_ns);
    std::vector<double> fold;
    qint32 maximum = 0;
    for (qint32 c = st_.First_Printed_Trace; c <= st_.Last_Printed_Trace; ++c) {
        const qint16 f = source.int16Of(position(c), 32);
        fold.push_back(f);
        maximum = std::max<qint32>(maximum, f == 0 ? 1 : f);
    }
    if (number(b_->Text15) != 0)
        maximum = r32(number(b_->Text15));
    std::vector<double> y;
    double previous = 0;
    for (double f : fold) {
        if (maximum != 0)
            previous = r32((FT + 800) - (780.0 / maximum) * f);
        y.push_back(previous);
    }
    QPolygonF points = curve(y);
    page_.setPenColor(st_.Fold_Line_Color);
    page_.setPenWidth(st_.Line_Width);
    page_.drawPolyline(points);
    page_.setBrushColor(st_.Fold_Fill_Color);
    page_.setBrushStyle(0);
    points << QPointF(ML + W, FT + 800) << QPointF(ML, FT + 800);
    page_.drawPolygon(points);
    page_.setBrushColor(0);
    page_.setBrushStyle(1);
    page_.setPenColor(0);
    page_.setPenWidth(0);

    if (maximum == 1) {
        prompts_.message(kTitle, QStringLiteral("Fold max=1 !"), suite::Icon::Critical);
        return;
    }
    page_.drawPolygon(QPolygonF(QList<QPointF>{{ML, FT}, {ML, FT + 800}, {ML + W, FT + 800}, {ML + W, FT}}));
    page_.drawLine(ML, FT + 400, ML + W, FT + 400);
    page_.setFontSize(8);
    print(ML - 650, FT + 800, QStringLiteral("Fold 1"));
    print(ML - 650, FT, QStringLiteral("Fold ") + numberText(maximum));
    const QString title = languageText(st_.Language, "Fold", "Couverture", "Fold", "Fold", "Fold");
    page_.setFontBold(true);
    print(ML, FT - 200, title);
    print(ML + W - 350, FT - 200, title);
    page_.setFontBold(false);
}

void SectionDrawing::Affichage_line_Temps()
{
    const double ML = marginLeft(), W = st_.Plot_Width;
    const qint32 datum = r32(number(b_->Text17));
    if (st_.SU_dt <= 0 || st_.Samples_To_Draw <= 0)
        return;
    const qint16 s = r16(1000 * st_.Time_Line / st_.SU_dt, 0);
    if (s <= 0)
        return;
    int n = 1;
    for (qint32 k = s; k <= st_.Samples_To_Draw; k += s, ++n) {
        const double y = st_.Section_Top + double(k) * st_.Plot_Height / st_.Samples_To_Draw;
        page_.drawLine(ML, y, ML + W, y);
        page_.setFontSize(8);
        const double value = suite::roundHalfEven(n * st_.Time_Line);
        print(ML - 750, y - 100,
              b_->time == 1 ? numberText(qint64(value)) + QStringLiteral(" ms")
                            : numberText(qint64(datum - value)) + QStringLiteral(" m"));
    }
}

void SectionDrawing::diagramFrame(qint16 top)
{
    const double ML = marginLeft(), W = st_.Plot_Width, T = top;
    page_.setPenColor(0);
    page_.drawPolygon(QPolygonF(QList<QPointF>{{ML, T}, {ML, T + 800}, {ML + W, T + 800}, {ML + W, T}}));
    for (int d = 0; d <= 800; d += 160)
        page_.drawLine(ML, T + d, ML + W, T + d);
}

namespace {

// The scale of a side diagram: both ends to whole tens (the top one ten
// higher), and the middle between them.
qint32 scaleOfTens(qint32& lowest, qint32& highest)
{
    lowest = qint32(suite::roundHalfEven(lowest / 10.0)) * 10;
    highest = qint32(suite::roundHalfEven(highest / 10.0)) * 10 + 10;
    return qint32(suite::roundHalfEven((highest + lowest) / 2.0));
}

} // namespace

void SectionDrawing::finishDiagram(double top, const std::vector<double>& y, qint32 color,
                                   const QString& unit, const qint32 scale[3], const QString& title,
                                   double titleInset)
{
    const double ML = marginLeft(), W = st_.Plot_Width;
    page_.setPenColor(color);
    page_.setPenWidth(st_.Line_Width);
    page_.drawPolyline(curve(y));
    page_.setPenColor(0);
    page_.setPenWidth(0);
    // lowest, middle and highest value of the scale
    page_.setFontSize(8);
    print(ML - 650, top + 700, numberText(scale[0]) + unit);
    print(ML - 650, top + 300, numberText(scale[1]) + unit);
    print(ML - 650, top - 100, numberText(scale[2]) + unit);
    page_.setFontBold(true);
    print(ML, top - 200, title);
    print(ML + W - titleInset, top - 200, title);
    page_.setFontBold(false);
}

void SectionDrawing::Affichage_static()
{
    st_.Statics_Top = r16(number(b_->Text20) * kTwipsPerMm + marginTop(), st_.Statics_Top);
    const double ST = st_.Statics_Top;
    diagramFrame(st_.Statics_Top);
    TraceSource source(st_.SU_File, st_.SU_ns);
    std::vector<double> s;
    qint32 lowest = 0, highest = 0;
    for (qint32 c = st_.First_Printed_Trace; c <= st_.Last_Printed_Trace; ++c) {
        source.read(position(c));
        const qint16 tstat = source.int16At(102);
        const qint32 sum = qint32(tstat) + source.int16At(kStaticsWord);
        s.push_back(sum >= -32768 && sum <= 32767 ? sum : 0);
        lowest = std::min<qint32>(lowest, tstat);
        highest = std::max<qint32>(highest, tstat);
    }
    const qint32 middle = scaleOfTens(lowest, highest);
    std::vector<double> y;
    for (double v : s)
        y.push_back(r32(800 - (780.0 / highest) * v + ST));
    const qint32 scale[3] = {lowest, middle, highest};
    finishDiagram(ST, y, st_.Static_Color, QStringLiteral(" ms"), scale,
                  languageText(st_.Language, "Total statics", "Statiques totales", "Total statics",
                               "Total statics", "Total statics"),
                  950);
}

void SectionDrawing::Affichage_Alti()
{
    st_.Elevation_Top = r16(number(b_->Text19) * kTwipsPerMm + marginTop(), st_.Elevation_Top);
    const double ET = st_.Elevation_Top;
    diagramFrame(st_.Elevation_Top);
    TraceSource source(st_.SU_File, st_.SU_ns);
    std::vector<qint32> e;
    qint32 lowest = 9999, highest = 0;
    for (qint32 c = st_.First_Printed_Trace; c <= st_.Last_Printed_Trace; ++c) {
        const qint32 v = r32(st_.Elevation_Scale * source.int32Of(position(c), 40));
        e.push_back(v);
        const bool fits = v >= -32768 && v <= 32767;
        if (fits && v < lowest)
            lowest = v;
        if (fits && v > highest)
            highest = v;
    }
    lowest -= 10;
    highest += 10;
    const qint32 middle = scaleOfTens(lowest, highest);
    std::vector<double> y;
    qint32 kept = 0;
    for (qint32 v : e) {
        if (v >= -32768 && v <= 32767)
            kept = v;                       // beyond 16 bits: the previous trace's
        y.push_back(r32(ET + 800 - (800.0 / (highest - lowest)) * (kept - lowest)));
    }
    const qint32 scale[3] = {lowest, middle, highest};
    finishDiagram(ET, y, st_.Topo_Color, QStringLiteral(" m"), scale,
                  languageText(st_.Language, "Elevation", "Altitude", "Altitud", "Altitudine", "Höhe"), 700);
}

} // namespace p3
