/*
 * Runs a pick mode on travel-time chart 1 whose state is the Command39 caption. Starting clears
 * Program_State::Velocity_Limits, and each press while picking appends one depth limit converted
 * from its pixel. Ending lists the limits and, on OK, writes a layer number into column 2 of every
 * grid2 row, runs the Calcul_Grid2 callback, redraws all diagrams and shows the time-depth tab.
 */
#include "tellurix/layers/DiagramsLimits.h"

#include "common/NumberText.h"
#include "common/Prompts.h"
#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"
#include "tellurix/layers/Diagrams.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <cmath>

namespace tlx {

namespace {

// These captions double as the mode flag: picking() and Command39_Click compare the button text
// with these exact strings.
const QString kStart = QStringLiteral("Start picking velocity limits");
const QString kEnd = QStringLiteral("Ends picking limits");

} // namespace

// Limits {10, 20}: z 5 or 10 gives 1, 15 gives 2, 20 or 25 gives 3. Limits {10, 20, 30}: z 20
// matches no rule. With no limits both end tests compare with 0, so any number gives 1; NaN gives
// empty.
std::optional<int> layerForDepth(double z, const std::vector<double>& limits)
{
    const int count = int(limits.size());
    const double first = count > 0 ? limits.front() : 0.0;
    const double last = count > 0 ? limits.back() : 0.0;
    std::optional<int> layer;
    if (z <= first)
        layer = 1;
    for (int k = 1; k <= count - 1; ++k)
        if (limits[size_t(k - 1)] < z && z < limits[size_t(k)])
            layer = k + 1;
    if (z >= last)
        layer = count + 1;
    return layer;
}

bool limitFollows(double depth, double previous)
{
    // After a previous limit of 12.34, a pick at 12.9 floors to 12 and is refused, while 13.0
    // passes; a previous limit of 12 accepts 12.5.
    return !(std::floor(depth) < previous);
}

VelocityLimits::VelocityLimits(Program_State& state, Controls& controls, suite::Prompts& prompts,
                               Diagrams& diagrams, QObject* parent)
    : QObject(parent), state_(state), controls_(controls), prompts_(prompts), diagrams_(diagrams)
{
    if (controls.Command39)
        connect(controls.Command39, &QPushButton::clicked, this, &VelocityLimits::Command39_Click);
    // chart(1) never returns null, so the press handler is always connected, while the button is
    // connected only if it exists.
    connect(&diagrams_.chart(1), &DepthChart::mousePressed, this, &VelocityLimits::Chart2D1_PickDepthLimit);
}

VelocityLimits::~VelocityLimits() = default;

bool VelocityLimits::picking() const
{
    return controls_.Command39 && controls_.Command39->text() == kEnd;
}

void VelocityLimits::Command39_Click()
{
    if (!controls_.Command39)
        return;
    // A caption matching neither text makes the click do nothing.
    if (picking())
        endPicking();
    else if (controls_.Command39->text() == kStart)
        startPicking();
}

void VelocityLimits::startPicking()
{
    // Each picking starts from an empty list, so earlier limits are dropped here, not when picking
    // ends.
    state_.Velocity_Limits.clear();
    controls_.Command39->setText(kEnd);
    if (controls_.window)
        controls_.window->setCursor(Qt::CrossCursor);   // ending the picking leaves it so
}

void VelocityLimits::Chart2D1_PickDepthLimit(Qt::MouseButton, Qt::KeyboardModifiers, QPoint pixel)
{
    if (!picking())
        return;
    const auto at = diagrams_.chart(1).pixelToData(pixel);
    if (!at)
        return;
    const double dx = at->x(), dy = at->y();
    auto& limits = state_.Velocity_Limits;
    // Presses beyond the tenth limit are dropped without a message.
    if (int(limits.size()) >= kMaxVelocityLimits)
        return;
    const int k = int(limits.size()) + 1;
    // Each pick is checked only against the last stored limit.
    if (k > 1 && !limitFollows(dx, limits.back().depth)) {
        prompts_.message(state_.Program_Title, QStringLiteral(" Depth limits must be increasing"),
                         suite::Icon::Critical, suite::Buttons::Ok);
        return;
    }
    // The message cuts the depth to tenths, while the stored depth and time are cut to hundredths,
    // both rounding down: dx 12.347 shows 12.3 and stores 12.34.
    prompts_.message(state_.Program_Title,
                     QStringLiteral("Pick ") + suite::signedNumberText(k) + QStringLiteral("  =")
                         + suite::signedNumberText(std::floor(10.0 * dx) / 10.0) + QStringLiteral(" meter"),
                     suite::Icon::Information, suite::Buttons::Ok);
    VelocityLimit limit;
    limit.depth = std::floor(100.0 * dx) / 100.0;
    limit.time = std::floor(100.0 * dy) / 100.0;
    limits.push_back(limit);
}

void VelocityLimits::endPicking()
{
    // The caption is reset before the dialog, so picking is off whether or not the limits are
    // confirmed.
    controls_.Command39->setText(kStart);
    const auto& limits = state_.Velocity_Limits;

    QString text;
    for (int k = 1; k <= kMaxVelocityLimits; ++k) {
        // Slot 1 is always listed, even with nothing picked; later slots are listed only when they
        // hold a non-zero depth.
        const VelocityLimit l = k <= int(limits.size()) ? limits[size_t(k - 1)] : VelocityLimit{};
        if (k > 1 && l.depth == 0.0)
            continue;
        text += QStringLiteral("Depth=") + suite::signedNumberText(l.depth) + QStringLiteral("    Time=")
                + suite::signedNumberText(l.time) + state_.Line_Break;
    }
    // Any answer but OK returns here, leaving the grid, the stored limits and the cross cursor as
    // they are.
    if (prompts_.message(state_.Program_Title, text, suite::Icon::None, suite::Buttons::OkCancel)
        != suite::Answer::Ok)
        return;                        // the limits stay, the layers are untouched

    std::vector<double> depths;
    depths.reserve(limits.size());
    for (const VelocityLimit& l : limits)
        depths.push_back(l.depth);
    if (QTableWidget* g = controls_.grid2) {
        // Depth comes from column 1 (a missing item reads as empty text). Rows whose depth equals
        // an inner limit keep their layer, and a missing layer cell is created.
        for (int row = 1; row < g->rowCount(); ++row) {
            const QTableWidgetItem* depthCell = g->item(row, 1);
            const double z = suite::readNumber(depthCell ? depthCell->text() : QString());
            const auto layer = layerForDepth(z, depths);
            if (!layer)
                continue;
            const QString value = suite::plainNumberText(*layer);
            if (QTableWidgetItem* cell = g->item(row, 2))
                cell->setText(value);
            else
                g->setItem(row, 2, new QTableWidgetItem(value));
        }
    }
    // The recomputation runs before the redraw because display_diagram reads the grid that
    // Calcul_Grid2 fills.
    if (Calcul_Grid2)
        Calcul_Grid2();
    diagrams_.display_diagram();
    if (controls_.SSTab1)
        controls_.SSTab1->setCurrentIndex(TabTimeDepth);
}

} // namespace tlx
