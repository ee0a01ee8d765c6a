// Layer numbering from picked velocity limits and the increasing-depth rule.

#include "tellurix/layers/DiagramsLimits.h"

#include <gtest/gtest.h>

using namespace tlx;

namespace {

// One scenario: the limits in increasing order, the depths to place, and the layer expected for
// each depth; 0 stands for a std::nullopt from layerForDepth, read through value_or(0).
struct Case {
    const char* what;
    std::vector<double> limits;
    std::vector<double> depths;
    std::vector<int> layers;            // 0: the row keeps its layer
};

} // namespace

// In "two limits" {20, 50}, depth 20 on the first limit still gets layer 1 and depth 50 on the
// last limit gets 3. A depth on an intermediate limit (35) gets no layer, and a band holding no
// depth leaves its number unused.
TEST(VelocityLimitLayers, RulesInTheirOrder)
{
    const Case cases[] = {
        {"two limits", {20, 50}, {10, 20, 30, 50, 60}, {1, 1, 2, 3, 3}},
        {"row at an intermediate limit keeps its layer", {20, 35, 50}, {10, 30, 35, 40, 55}, {1, 2, 0, 3, 4}},
        {"single limit: the last rule wins", {20}, {10, 20, 30}, {1, 2, 2}},
        {"no limit: all layer 1", {}, {0, 5, 100}, {1, 1, 1}},
        {"empty band makes the numbers jump", {20, 25, 50}, {10, 30, 60}, {1, 3, 4}},
        {"fractional limits", {30.6, 31}, {30.5, 30.6, 30.8, 31, 40}, {1, 1, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t i = 0; i < c.depths.size(); ++i) {
            const auto layer = layerForDepth(c.depths[i], c.limits);
            EXPECT_EQ(layer.value_or(0), c.layers[i]) << "depth " << c.depths[i];
        }
    }
}

TEST(VelocityLimitLayers, WholePartOfANewLimitMustNotFallBelowThePrevious)
{
    // The rule compares the floored new limit with the previous limit as it is: floor(30.9) = 30
    // lies below 30.6, so 30.9 is refused, while floor(31.2) = 31 and floor(30.5) = 30 pass.
    EXPECT_FALSE(limitFollows(30.9, 30.6));
    EXPECT_FALSE(limitFollows(30.4, 30.6));
    EXPECT_TRUE(limitFollows(31.2, 30.6));
    EXPECT_TRUE(limitFollows(30.5, 30.0));
    EXPECT_TRUE(limitFollows(30.0, 30.0));
    EXPECT_FALSE(limitFollows(-0.5, 0.0));  // whole part towards minus infinity
}
