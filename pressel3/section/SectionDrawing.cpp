// DoDocument: the page of one section, step by step; the history text.

#include "pressel3/section/SectionDrawing.h"

#include "common/FileHelpers.h"
#include "common/GridCsv.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/TextFile.h"
#include "pressel3/logic/Helpers.h"
#include "pressel3/logic/SuHeader.h"
#include "pressel3/page/PageDocument.h"
#include "pressel3/section/HistoryText.h"
#include "pressel3/section/SectionMath.h"

#include <cmath>

namespace p3 {

SectionDrawing::SectionDrawing(Print_State& state, PageDocument& page, suite::Prompts& prompts,
                               HistoryText& history)
    : st_(state), page_(page), prompts_(prompts), history_(history), colors_(state.Amplitude_Colors)
{
}

double SectionDrawing::marginLeft() const
{
    return page_.marginLeft();
}

double SectionDrawing::marginTop() const
{
    return page_.marginTop();
}

qint64 SectionDrawing::position(qint32 c) const
{
    return inverse() ? qint64(st_.Last_Printed_Trace) + st_.First_Printed_Trace - c : qint64(c);
}

qint32 SectionDrawing::centre(qint32 c) const
{
    return r32(marginLeft() + st_.Trace_Spacing * (double(c) - st_.First_Printed_Trace)
               + st_.Trace_Spacing / 2);
}

void SectionDrawing::print(double x, double y, const QString& text)
{
    page_.setTextX(x);
    page_.setTextY(y);
    page_.printText(text);
}

QPolygonF SectionDrawing::curve(const std::vector<double>& y) const
{
    QPolygonF points;
    const double ml = marginLeft();
    points << QPointF(ml, y.empty() ? 0 : y.front());
    for (size_t i = 0; i < y.size(); ++i)
        points << QPointF(centre(st_.First_Printed_Trace + qint32(i)), y[i]);
    points << QPointF(ml + st_.Plot_Width, y.empty() ? 0 : y.back());
    return points;
}

QString SectionDrawing::axisCaption(const QString& language, bool timeSection, qint32 datum)
{
    struct Row {
        const char* letter;
        const char* time;
        const char* elevation;
        const char* depth;
    };
    static const Row rows[] = {
        {"E", "Time x 2 (ms)", "Elevation (m)", "Depth (m)"},
        {"F", "Temps double (ms)", "Altitude (m)", "Profondeur (m)"},
        {"S", "Tiempo x 2 (ms)", "Altitud (m)", "Profundidad (m)"},
        {"I", "Tempo x 2 (ms)", "Altitudine (m)", "Profondità (m)"},
        {"G", "Zeit x 2 (ms)", "Höhe (m)", "Tiefe (m)"},
    };
    for (const Row& r : rows)
        if (language == QLatin1String(r.letter))
            return QString::fromUtf8(timeSection ? r.time : datum != 0 ? r.elevation : r.depth);
    return QString();
}

SectionDrawing::Outcome SectionDrawing::DoDocument(ParameterBoxes& boxes)
{
    b_ = &boxes;
    // 1. A display type is always chosen.
    if (boxes.combo1 < 0) {
        boxes.combo1 = 0;
        st_.Display_Type = displayTypeKeywords()[0];
    }
    displayType_ = std::clamp(boxes.combo1, 0, 5);
    // 2.
    page_.setPenColor(0);
    page_.setBrushStyle(0);
    page_.setBrushColor(0xFFFFFF);
    // 3.
    if (st_.SU_File.isEmpty())
        return Outcome::NoFile;
    // A file that cannot be read as it is (chosen after the last one that
    // could), or one without a sample interval, where no sample has a time:
    // say so rather than draw garbage or an empty section.
    if (const std::optional<QString> why = refusedSuFile(st_.SU_File)) {
        prompts_.message(kTitle, *why, suite::Icon::Critical);
        return Outcome::Refused;
    }
    if (st_.SU_dt <= 0) {
        prompts_.message(kTitle,
                         QStringLiteral("The section of %1 cannot be drawn: its sample interval (dt, or d1 x "
                                        "1000 when dt is 0) is %2 microseconds.")
                             .arg(st_.SU_File)
                             .arg(st_.SU_dt),
                         suite::Icon::Critical);
        return Outcome::Refused;
    }
    // 4.
    st_.Enlarge = number(boxes.Text12);
    if (st_.Enlarge == 0)
        st_.Enlarge = 1;
    const double paperWidthMm = r16(page_.paperWidth() / kTwipsPerMm, 0);
    // 5. Sizes asked for until they are not 0; Cancel ends the run.
    auto ask = [this](QString& box, const QString& prompt, const QString& proposal) {
        double v = number(box);
        while (v == 0) {
            const std::optional<QString> answer = prompts_.input(kTitle, prompt, proposal);
            if (!answer)
                return false;
            v = number(*answer);
            box = suite::plainNumberText(v);
        }
        return true;
    };
    if (!ask(boxes.Text4, QStringLiteral("Enter a plot width  value (mm)"), QStringLiteral("200"))
        || !ask(boxes.Text5, QStringLiteral("Enter a plot height  value (mm)"), QStringLiteral("100")))
        return Outcome::Cancelled;
    const double widthMm = number(boxes.Text4);
    const double heightMm = number(boxes.Text5);
    // 6. The geometry of the run.
    st_.Plot_Width = r32(kTwipsPerMm * widthMm);
    st_.Plot_Height = r32(kTwipsPerMm * heightMm);
    st_.Section_Top = r16(number(boxes.Text9) * kTwipsPerMm + marginTop(), st_.Section_Top);
    st_.Time_Plot = number(boxes.Text6);
    st_.Time_Line = number(boxes.Text7);
    st_.Label_Spacing = number(boxes.Text10);
    st_.Last_Printed_Trace = r32(number(boxes.Text3));
    st_.First_Printed_Trace = r32(number(boxes.Text2));
    st_.Samples_To_Draw = samplesToDraw(st_.Time_Plot, st_.SU_dt, st_.SU_ns);
    const double count = double(st_.Last_Printed_Trace) - st_.First_Printed_Trace + 1;
    st_.Trace_Spacing = count > 0 ? st_.Plot_Width / count : 0;
    st_.Max_Deflection = float(st_.Trace_Spacing / 1.6);
    // 7.
    if (widthMm + 20 > paperWidthMm) {
        prompts_.message(kTitle, QStringLiteral(" Your plot width is too large, correct size page or profile width"),
                         suite::Icon::Critical);
        return Outcome::TooWide;
    }
    // A range of more traces than the plot has twips draws nothing a printer
    // can show, and a range of millions would label and lay out each of them.
    if (count > std::max(1, st_.Plot_Width)) {
        prompts_.message(kTitle,
                         QStringLiteral(" Too many traces for this plot width, correct the trace range"),
                         suite::Icon::Critical);
        return Outcome::TooManyTraces;
    }
    // 8.
    page_.startDoc();
    page_.setBrushStyle(1);
    // 9. The frame.
    const double L = marginLeft(), T = st_.Section_Top, W = st_.Plot_Width, H = st_.Plot_Height;
    page_.setPenWidth(0);
    page_.drawPolygon(QPolygonF(QList<QPointF>{{L, T}, {L + W, T}, {L + W, T + H}, {L, T + H}}));
    // 10.
    Affichage_Label();
    // 11. The title, 15 mm below the paper's top edge.
    page_.setFontSize(14);
    print(L, 850.5, boxes.Text1);
    // 12. End labels.
    st_.Orient_Left = boxes.Text13;
    st_.Orient_Right = boxes.Text14;
    if (!st_.Orient_Left.isEmpty() || !st_.Orient_Right.isEmpty()) {
        const double y = r16(T - (boxes.velocity == 1 ? 2100 : 800), 0);
        print(L, y, st_.Orient_Left);
        print(L + W - 1000, y, st_.Orient_Right);
    }
    // 13. Side diagrams.
    if (boxes.fold == 1)
        Affichage_Fold();
    if (boxes.topo == 1)
        Affichage_topo();
    if (boxes.Alti == 1)
        Affichage_Alti();
    if (boxes.Statik == 1)
        Affichage_static();
    if (boxes.velocity == 1)
        Affichage_model_vitesse();
    // 14. Axis caption.
    page_.setFontSize(12);
    print(L, T + H + 100, axisCaption(st_.Language, boxes.time == 1, r32(number(boxes.Text17))));
    // 15, 16.
    Affichage_line_Temps();
    const bool complete = drawTraces();
    // 17.
    if (complete && boxes.prn == 1)
        drawHistory();
    // 18.
    page_.endDoc();
    b_ = nullptr;
    return complete ? Outcome::Drawn : Outcome::Stopped;
}

void SectionDrawing::drawHistory()
{
    const double y = r16(number(b_->Text23) * kTwipsPerMm + marginTop(), 0);
    const QString su = st_.SU_File;
    const QString path = suite::findFileAnyCase(su.left(std::max<qsizetype>(0, su.size() - 2)) + QStringLiteral("txt"));
    QString text;
    if (suite::FileExists(path) == 1) {
        const std::optional<QStringList> lines = suite::readTextLines(path);
        if (lines && !lines->isEmpty()) {
            const QStringList cells = suite::csvSplit(lines->first());
            text = cells.isEmpty() ? QString() : cells.first().trimmed();
        }
    } else {
        const std::optional<QString> chosen = prompts_.openFile(
            QStringLiteral("Visual_RASK Batch file"), st_.SU_File_Folder,
            QStringLiteral("Seismic Unix batch (*.bat *.BAT *.sh);;All files (*)"));
        if (chosen)
            history_.load(*chosen);
        text = history_.plainText().toLower();
    }
    page_.setFontSize(8);
    print(marginLeft(), y, text);
}

} // namespace p3
