#pragma once
// The options the six depth diagrams share and their outputs: the units,
// plot-limit items of the Configuration menu ("m/s", "f/s", "Maximum plot
// velocity", "Minimum plot depth", "Maximum plot depth"), the symbol-size
// boxes Text1, Text15, Text16 and the plot title Text10, the print buttons
// (Command7, Command9, Command30), the metafile buttons (Command8, Command10,
// Command31) and the double-click copy of Chart2D1 to Chart2D5.
//
// The drawings themselves belong to Diagrams; this class changes the state
// they read and asks them to redraw.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QPagedPaintDevice;

namespace suite { class Prompts; }

namespace tlx {

struct Program_State;
struct Controls;
class Diagrams;

class DiagramOptions : public QObject {
    Q_OBJECT
public:
    DiagramOptions(Program_State& state, Controls& controls, suite::Prompts& prompts,
                   Diagrams& diagrams, QObject* parent = nullptr);
    ~DiagramOptions() override;

    // Opens a print job on the system's default printer; null when there is
    // none. The program sets it; unset means no printer. Every chart printed
    // gets a job of its own.
    std::function<std::unique_ptr<QPagedPaintDevice>()> openPrinter;

    // The menu items; the constructor finds them in controls.menuBar by their
    // names (ms, fs, V_max, mpd, Plot_max) when they exist by then.
    void setMenuItems(QAction* ms, QAction* fs, QAction* V_max, QAction* mpd, QAction* Plot_max);

    // --- Units and plot limits (Configuration menu)
    void ms_Click();
    void fs_Click();
    void V_max_Click();
    void mpd_Click();
    void Plot_max_Click();

    // --- Symbol sizes and plot title
    int Text1_KeyPress(int key);       // the key to keep, 0 to drop it
    int Text16_KeyPress(int key);
    void Text1_Change();
    void Text15_Change();
    void Text16_Change();
    void Text10_LostFocus();

    // --- Printing and metafiles, per diagram tab
    void Command7_Click();             // "Time depth": travel time, interval velocity
    void Command9_Click();             // "Young Poisson": Young, Poisson
    void Command30_Click();            // "Shear Bulk": shear, bulk
    void Command8_Click();
    void Command10_Click();
    void Command31_Click();

    // --- Double-click copies (Chart2D6 has none)
    void Chart2D1_CopyChart();
    void Chart2D2_CopyChart();
    void Chart2D3_CopyChart();
    void Chart2D4_CopyChart();
    void Chart2D5_CopyChart();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Picture {                   // one diagram of an export
        int chart;
        const char* suffix;
        const char* title;
    };
    void redrawAllTwice();
    void printPair(int first, const QString& firstQuestion, int second, const QString& secondQuestion);
    void printOne(int chart);
    void exportPair(bool askBackground, const Picture& first, const Picture& second);
    void exportOne(const Picture& picture);
    void copyChart(int chart);
    std::optional<QString> askLimit(const QString& prompt, const QString& proposed);

    Program_State& state_;
    Controls& controls_;
    suite::Prompts& prompts_;
    Diagrams& diagrams_;
    QAction* ms_ = nullptr;
    QAction* fs_ = nullptr;
    QAction* V_max_ = nullptr;
    QAction* mpd_ = nullptr;
    QAction* Plot_max_ = nullptr;
};

} // namespace tlx
