// The test display's wiggle points: pixel mapping, normalisation carried from
// trace to trace, lobes, the scale box and the read-out.

#include "conversion/exchange/Wiggle.h"

#include <gtest/gtest.h>

#include <limits>

using conv::WiggleCarry;
using conv::WiggleFrame;
using conv::wiggleTrace;

namespace {

// 24 traces of 101 samples on a 480 x 400 picture: 1 pixel per unit across,
// 4 pixels per sample down.
const WiggleFrame kFrame{480, 400, 24, 101};

} // namespace

TEST(Wiggle, PixelMapping)
{
    EXPECT_DOUBLE_EQ(kFrame.unitsPerPixelX(), 1.0);
    EXPECT_DOUBLE_EQ(kFrame.unitsPerPixelY(), 0.25);
    EXPECT_EQ(kFrame.pixel(10, 1), QPoint(10, 4));     // trace 1's zero line, first sample
    EXPECT_EQ(kFrame.pixel(470, 101), QPoint(470, 404));
    const WiggleFrame half{240, 50, 24, 101};
    EXPECT_EQ(half.pixel(30, 3), QPoint(15, 2));       // trace 2's zero line: middle of its column
}

TEST(Wiggle, LargestSampleReachesOneColumnWithScaleTwo)
{
    WiggleCarry carry;
    const std::vector<float> s = {0, 5, 10, 5, 0, -10, 0};
    const auto t = wiggleTrace(s, 1, kFrame, 2, carry);
    ASSERT_EQ(t.line.size(), 7);
    EXPECT_EQ(t.line[2], QPoint(30, 12));   // 10 + 20 units
    EXPECT_EQ(t.line[5], QPoint(-10, 24));  // negatives left of the zero line
    ASSERT_EQ(t.lobes.size(), 1u);
    EXPECT_EQ(t.lobes[0], QPolygon({QPoint(10, 8), QPoint(20, 8), QPoint(30, 12), QPoint(20, 16), QPoint(10, 20)}));
    EXPECT_DOUBLE_EQ(carry.normalisation, 1.0);
}

TEST(Wiggle, NonPositiveTraceKeepsThePreviousNormalisation)
{
    WiggleCarry carry;
    const std::vector<float> flat = {0, -3, -1, 0};
    // First trace: no factor yet, a straight line on its zero line.
    const auto first = wiggleTrace(flat, 1, kFrame, 2, carry);
    for (const QPoint& p : first.line)
        EXPECT_EQ(p.x(), 10);
    EXPECT_TRUE(first.lobes.empty());
    wiggleTrace({0, 4, 0}, 2, kFrame, 2, carry);   // factor 10 / 4
    const auto third = wiggleTrace(flat, 3, kFrame, 2, carry);
    EXPECT_EQ(third.line[1].x(), 50 - 15);        // -3 x 2.5 x 2
    EXPECT_DOUBLE_EQ(carry.normalisation, 2.5);
}

TEST(Wiggle, AConstantPositiveTraceIsNeverFilled)
{
    WiggleCarry carry;
    const auto t = wiggleTrace(std::vector<float>(50, 3.0f), 4, kFrame, 2, carry);
    EXPECT_TRUE(t.lobes.empty());
    for (const QPoint& p : t.line)
        EXPECT_EQ(p.x(), 70 + 20);                // one column right of the zero line
    EXPECT_TRUE(carry.lobeOpen);
    // The open lobe carries over: the next trace closes it at its first non-positive sample.
    const auto next = wiggleTrace({2, 0}, 5, kFrame, 2, carry);
    ASSERT_EQ(next.lobes.size(), 1u);
    EXPECT_EQ(next.lobes[0].front(), QPoint(90, 4));
}

TEST(Wiggle, ScaleZeroDrawsEveryTraceFlat)
{
    WiggleCarry carry;
    const auto t = wiggleTrace({1, 9, -4, 2}, 2, kFrame, 0, carry);
    for (const QPoint& p : t.line)
        EXPECT_EQ(p.x(), 30);
    EXPECT_TRUE(t.lobes.empty());
}

TEST(Wiggle, LongTracesAndBadSamples)
{
    WiggleCarry carry;
    std::vector<float> s(12000);
    for (size_t k = 0; k < s.size(); ++k)
        s[k] = float(k % 7) - 3.0f;
    s[5] = std::numeric_limits<float>::quiet_NaN();
    const WiggleFrame frame{300, 300, 1, 12000};
    const auto t = wiggleTrace(s, 1, frame, 2, carry);
    EXPECT_EQ(t.line.size(), 12000);
    EXPECT_GT(t.lobes.size(), 1000u);
    EXPECT_EQ(t.line.back().y(), 300);
}

TEST(Wiggle, NonFiniteScaleDrawsFlatLikeABadNumber)
{
    // A scale box beyond the double range reads as infinity: times a trace
    // without a factor (0) that is NaN, which must not reach a pixel.
    for (double scale : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
        WiggleCarry carry;
        const auto first = wiggleTrace({0, -3, -1}, 2, kFrame, scale, carry);
        const auto second = wiggleTrace({0, 4, 0}, 3, kFrame, scale, carry);
        for (const QPoint& p : first.line)
            EXPECT_EQ(p.x(), 30) << scale;
        for (const QPoint& p : second.line)
            EXPECT_EQ(p.x(), 50) << scale;
        EXPECT_TRUE(second.lobes.empty()) << scale;
    }
    EXPECT_EQ(kFrame.pixel(std::numeric_limits<double>::quiet_NaN(), 1), QPoint(0, 4));
}

TEST(Wiggle, Readout)
{
    EXPECT_EQ(conv::wiggleReadout(45, 101, 4000), " 404 ms Trace= 2");
    EXPECT_EQ(conv::wiggleReadout(20, 1.5, 250), " .375 ms Trace= 1");
}
