#pragma once
// The six depth diagrams of the main window, drawn from the layer table:
// travel times (Chart2D1) and interval velocities (Chart2D4) on "Time depth",
// Young's modulus (Chart2D2) and Poisson's ratio (Chart2D3) on "Young Poisson",
// shear (Chart2D5) and bulk (Chart2D6) moduli on "Shear Bulk".
//
// Every drawing reads the table afresh through the table source (by default
// the grid2 of the controls) and rewrites its chart; what a drawing does not
// set stays on the chart, as the axis ends imposed by the plot limits do.

#include "tellurix/layers/DepthChart.h"
#include "tellurix/layers/DiagramsData.h"

#include <QObject>

#include <array>
#include <functional>
#include <optional>
#include <memory>

class QAction;
class QLineEdit;

namespace suite { class Prompts; }

namespace tlx {

struct Program_State;
struct Controls;

class Diagrams : public QObject {
    Q_OBJECT
public:
    Diagrams(Program_State& state, Controls& controls, suite::Prompts& prompts,
             QObject* parent = nullptr);
    ~Diagrams() override;

    // Where the layer table comes from; the default reads controls.grid2.
    void setTableSource(std::function<DiagramTable()> source);

    // The menu items "White", "Grey" (Background color) and "Line plot",
    // "Surface plot" (Velocity plot model) of the Configuration menu; their
    // triggers are connected here. The constructor finds them in
    // controls.menuBar by object name (bk_white, Bk_Grey, LPlot, SPlot) when
    // they exist by then. Without them the choices are kept here, with
    // "Grey" and "Surface plot" on.
    void setMenuItems(QAction* bk_white, QAction* Bk_Grey, QAction* LPlot, QAction* SPlot);
    bool greyBackground() const;
    bool surfacePlot() const;

    // The chart of Chart2D<n>, n = 1..6 (never null; it may wrap no view).
    DepthChart& chart(int n);

    // --- Redrawing
    void display_diagram();            // all six, in their order
    void Diagram_Dromo();              // travel times as the selector says
    void Display_Dromo_P();
    void Display_Dromo_S();
    void Display_Dromo_PS();
    void Diagram_Tranche();            // interval velocities
    void Diagram_Young();
    void Diagram_Poisson();
    void Diagram_Shear();
    void Diagram_Bulk();

    // Shows the two charts of a diagram tab (4, 5 or 6), hides the other four
    // and redraws; any other tab hides all six. The window's tab procedure
    // calls it once its own guard has passed.
    void showDiagramTab(int tabIndex);

    // --- Handlers
    void Combo3_Click();
    void LPlot_Click();
    void SPlot_Click();
    void Bk_Grey_Click();
    void bk_white_Click();
    void Back_Color_Choice();
    void Command32_Click();            // "Re-display" on "Young Poisson"
    void Command29_Click();            // "Re-Display" on "Shear Bulk"
    void Chart2D1_ShowTip(QPoint pixel);
    void Chart2D4_ShowTip(QPoint pixel);

private:
    void drawTravelTimes(Curves curves);
    void drawModulus(Quantity q);
    void setBackground(bool grey);
    void setPlotModel(bool surface);
    void redrawTimeDepthFourTimes();
    QColor backgroundColor() const;
    DiagramTable table() const;

    Program_State& state_;
    Controls& controls_;
    suite::Prompts& prompts_;
    std::function<DiagramTable()> source_;
    std::optional<DiagramTable> readOnce_;   // the table while display_diagram runs
    std::array<std::unique_ptr<DepthChart>, 6> charts_;
    QAction* bk_white_ = nullptr;
    QAction* Bk_Grey_ = nullptr;
    QAction* LPlot_ = nullptr;
    QAction* SPlot_ = nullptr;
    bool grey_ = true;
    bool surface_ = true;
};

} // namespace tlx
