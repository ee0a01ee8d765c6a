#pragma once
// The section page of pressel3, drawn into the page document: DoDocument
// lays the page out (frame, title, end labels, axis caption, history text)
// and calls, in this order, the label row, the fold diagram, the topography
// line, the elevation and statics diagrams, the velocity panel, the time
// lines and the traces. Each step leaves the pen to the next as it is.
//
// It reads a snapshot of the Parameters boxes and Print_State, asks through
// suite::Prompts, and writes the page geometry into Print_State and the few
// boxes it changes back into the snapshot.

#include "pressel3/logic/PrintState.h"
#include "pressel3/section/AmplitudeColors.h"
#include "pressel3/section/ParameterBoxes.h"

#include <QPolygonF>

#include <functional>

namespace suite { class Prompts; }

namespace p3 {

class HistoryText;
class PageDocument;
class TraceSource;

class SectionDrawing {
public:
    enum class Outcome {
        NoFile,      // no SU file chosen: nothing happened
        Refused,     // a big-endian file, or no positive sample interval: a message, the old page stays
        Cancelled,   // a size prompt was cancelled: the old page stays
        TooWide,     // the plot is wider than the paper: the old page stays
        TooManyTraces, // more traces in the range than twips across the plot: the old page stays
        Drawn,
        Stopped,     // a stop request ended the trace loop (the page holds what was drawn)
    };

    SectionDrawing(Print_State& state, PageDocument& page, suite::Prompts& prompts,
                   HistoryText& history);

    // The progress bar: shown with its range before the traces, then once
    // per trace with its value; the latter lets pending window events run and
    // returns false to stop the drawing.
    std::function<void(int minimum, int maximum)> progressRange;
    std::function<bool(int value)> yield;

    Outcome DoDocument(ParameterBoxes& boxes);

    // The axis caption by language, time or depth section and datum.
    static QString axisCaption(const QString& language, bool timeSection, qint32 datum);

private:
    // Page annotations (labels, topography, fold, time lines).
    void Affichage_Label();
    void Affichage_topo();
    void Affichage_Fold();
    void Affichage_line_Temps();
    // Statics and elevation diagrams.
    void Affichage_static();
    void Affichage_Alti();
    void diagramFrame(qint16 top);
    // The curve, the scale (lowest, middle, highest) and the two titles of a side diagram.
    void finishDiagram(double top, const std::vector<double>& y, qint32 color, const QString& unit,
                       const qint32 scale[3], const QString& title, double titleInset);
    // Velocity panel.
    void Affichage_model_vitesse();
    void Conversion_NMO();
    // Traces.
    bool drawTraces();
    void Lecture_INI_Couleur();
    void scanMaxAmplitude(TraceSource& source);
    void drawBars(double left, double right, int j0);
    void drawHistory();

    // Helpers.
    double marginLeft() const;
    double marginTop() const;
    qint64 position(qint32 c) const;      // file position of counter c
    qint32 centre(qint32 c) const;        // x(c)
    bool inverse() const { return b_->Inverse_trace != 0; }
    void print(double x, double y, const QString& text);
    // Points (ML, y(First)), (x(c), y(c)) ..., (ML + W, y(Last)).
    QPolygonF curve(const std::vector<double>& y) const;

    Print_State& st_;
    PageDocument& page_;
    suite::Prompts& prompts_;
    HistoryText& history_;
    ParameterBoxes* b_ = nullptr;
    int displayType_ = 0;
    ClassColors& colors_;
};

} // namespace p3
