#pragma once
// Layer limits picked with the mouse on the travel-time chart (Chart2D1).
// Command39 toggles the picking; its caption is the mode ("Ends picking
// limits" while picking is on). Each press on the chart stores one depth
// limit (at most ten, in increasing depth); ending the picking shows the
// limits and, once confirmed, numbers the layers of every row of the layer
// table from them and recomputes the table.

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace suite { class Prompts; }

namespace tlx {

struct Program_State;
struct Controls;
class Diagrams;

// The most limits a picking keeps.
inline constexpr int kMaxVelocityLimits = 10;

// The layer of a row at depth z between the limits d1 < ... < dc (in picking
// order), the rules applied in this order, each replacing the one before:
// z <= d1 gives 1; dk < z < dk+1 gives k + 1; z >= dc gives c + 1 (with no
// limit, d1 and dc read 0). Empty when no rule holds (z equal to a limit
// other than the first and the last): the row keeps its layer.
std::optional<int> layerForDepth(double z, const std::vector<double>& limits);

// Whether a pick at `depth` may follow the limit `previous`: its whole part
// (towards minus infinity) must not be below the previous limit.
bool limitFollows(double depth, double previous);

class VelocityLimits : public QObject {
    Q_OBJECT
public:
    VelocityLimits(Program_State& state, Controls& controls, suite::Prompts& prompts,
                   Diagrams& diagrams, QObject* parent = nullptr);
    ~VelocityLimits() override;

    // Recomputation of the layer table after the layers are numbered (the
    // program sets it to the layer table's Calcul_Grid2).
    std::function<void()> Calcul_Grid2;

    bool picking() const;

    void Command39_Click();
    // Mouse press on the travel-time chart, at a pixel of its viewport.
    void Chart2D1_PickDepthLimit(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel);

private:
    void startPicking();
    void endPicking();

    Program_State& state_;
    Controls& controls_;
    suite::Prompts& prompts_;
    Diagrams& diagrams_;
};

} // namespace tlx
