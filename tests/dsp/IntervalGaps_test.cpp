// The gaps between intervals and coded values: what a code stands for, decoded ends of codes and of envelopes of
// codes, intervals on the grid, and the grid gaps' roots at both widths against plain sums.
#include "IntervalGaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "VectorWidth.h"

namespace {

// The root of the sum of squared gaps, value by value, in whole numbers.
double PlainGridRoot(const std::vector<uint16_t>& xLow, const std::vector<uint16_t>& xHigh, const uint16_t* low,
                     const uint16_t* high)
{
    uint64_t sum = 0;
    for (size_t k = 0; k < xLow.size(); ++k) {
        const int64_t gap = std::max<int64_t>({int64_t{low[k]} - xHigh[k], int64_t{xLow[k]} - high[k], 0});
        sum += static_cast<uint64_t>(gap * gap);
    }
    return std::sqrt(static_cast<double>(sum));
}

// The grid gap of one value interval against one code (step 1, exact ends), two units to a value.
double OneGap(float low, float high, uint8_t code)
{
    const float step = 1.0f;
    float codeLow = 0.0f, codeHigh = 0.0f;
    DecodeIntervals(&code, &step, &step, 1, &codeLow, &codeHigh);
    uint16_t x[2], c[2];
    GridEnds(&low, &high, 1, 2.0f, &x[0], &x[1]);
    GridEnds(&codeLow, &codeHigh, 1, 2.0f, &c[0], &c[1]);
    double root = 0.0;
    GridGapRoots(&x[0], &x[1], &c[0], &c[1], 1, 0, 0, &root);
    return root / 2.0;
}

TEST(IntervalGaps, ACodeStandsForAStepEitherSideAndZeroForZero)
{
    struct Case {
        float low, high;
        uint8_t code;
        double gap;
    };
    const Case cases[] = {
        {5.0f, 5.0f, 3, 1.0},   // 3 stands for 2..4
        {1.0f, 1.0f, 3, 1.0},
        {2.0f, 4.0f, 3, 0.0},
        {0.0f, 6.0f, 9, 2.0},   // 9 stands for 8..10
        {0.5f, 0.5f, 0, 0.5},   // 0 is 0 itself
        {0.0f, 0.0f, 1, 0.0},   // 1 stands for 0..2
        {0.0f, 0.0f, 255, 254.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OneGap(c.low, c.high, c.code), c.gap) << c.low << ".." << c.high << " against " << int(c.code);
}

TEST(IntervalGaps, DecodedEndsAreTheProductsForTheExtremeCodes)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(0.0f, 3.0f);
    std::uniform_int_distribution<int> code(0, 255);
    for (const size_t width : {1, 7, 8, 9, 16, 61, 64}) {
        std::vector<float> down(width), up(width);
        std::vector<uint8_t> lowCodes(width), highCodes(width);
        for (size_t k = 0; k < width; ++k) {
            lowCodes[k] = static_cast<uint8_t>(code(random) / 2);
            highCodes[k] = static_cast<uint8_t>(lowCodes[k] + code(random) / 4);
            down[k] = 0.01f * value(random);
            up[k] = down[k] * 1.0001f;
        }
        for (const bool wide : {true, false}) {
            const TVectorWidth lanes(wide);
            std::vector<float> envelopeLow(width), envelopeHigh(width);
            DecodeEnvelope(lowCodes.data(), highCodes.data(), down.data(), up.data(), width, envelopeLow.data(),
                           envelopeHigh.data());
            for (size_t k = 0; k < width; ++k) {
                EXPECT_EQ(envelopeLow[k], down[k] * static_cast<float>(lowCodes[k] > 0 ? lowCodes[k] - 1 : 0)) << k;
                EXPECT_EQ(envelopeHigh[k], up[k] * static_cast<float>(highCodes[k] > 0 ? highCodes[k] + 1 : 0))
                    << k;
            }
            // One frame's codes: the envelope of a code with itself.
            std::vector<float> ownLow(width), ownHigh(width), sameLow(width), sameHigh(width);
            DecodeIntervals(lowCodes.data(), down.data(), up.data(), width, ownLow.data(), ownHigh.data());
            DecodeEnvelope(lowCodes.data(), lowCodes.data(), down.data(), up.data(), width, sameLow.data(),
                           sameHigh.data());
            EXPECT_EQ(ownLow, sameLow) << width;
            EXPECT_EQ(ownHigh, sameHigh) << width;
        }
    }
}

TEST(IntervalGaps, GridEndsHoldTheIntervalsAndStopAtTheTop)
{
    // Products below one unit, whole, between units, at and past the top (an infinity too), at both widths
    // (the tail of nine values goes the plain way).
    const float infinity = std::numeric_limits<float>::infinity();
    const std::vector<float> low = {0.0f, 0x1p-140f, 0.3f, 1.0f, 2.5f, 4095.0f, 4095.5f, 1e9f, infinity};
    const std::vector<float> high = {0.0f, 0x1p-140f, 0.3f, 1.0f, 2.5f, 4095.0f, 4095.5f, 1e9f, infinity};
    const std::vector<uint16_t> down = {0, 0, 0, 1, 2, 4095, 4095, 4095, 4095};
    const std::vector<uint16_t> up = {0, 1, 1, 1, 3, 4095, 4095, 4095, 4095};
    for (const bool wide : {true, false}) {
        const TVectorWidth lanes(wide);
        for (const size_t copies : {1, 2}) {   // 9 and 18 values
            std::vector<float> lows, highs;
            std::vector<uint16_t> downs, ups;
            for (size_t c = 0; c < copies; ++c) {
                lows.insert(lows.end(), low.begin(), low.end());
                highs.insert(highs.end(), high.begin(), high.end());
                downs.insert(downs.end(), down.begin(), down.end());
                ups.insert(ups.end(), up.begin(), up.end());
            }
            std::vector<uint16_t> gridLow(lows.size()), gridHigh(lows.size());
            GridEnds(lows.data(), highs.data(), lows.size(), 1.0f, gridLow.data(), gridHigh.data());
            EXPECT_EQ(gridLow, downs) << (wide ? "wide" : "narrow");
            EXPECT_EQ(gridHigh, ups) << (wide ? "wide" : "narrow");
        }
    }
}

TEST(IntervalGaps, GridGapsNeverExceedTheValueGaps)
{
    // Random intervals, some past the top, on grids of several units a value: the grid gaps' root, back in
    // values, never above the exact gaps' root.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(0.0f, 3.0f);
    for (const float unitsPerValue : {0x1p-3f, 1.0f, 0x1p10f, 0x1p12f}) {
        for (int trial = 0; trial < 200; ++trial) {
            const size_t width = 1 + static_cast<size_t>(trial % 70);
            std::vector<float> xLow(width), xHigh(width), yLow(width), yHigh(width);
            double exact = 0.0;
            for (size_t k = 0; k < width; ++k) {
                xLow[k] = value(random);
                xHigh[k] = xLow[k] + 0.1f * value(random);
                yLow[k] = value(random);
                yHigh[k] = yLow[k] + 0.1f * value(random);
                const double gap = std::max({double{yLow[k]} - xHigh[k], double{xLow[k]} - yHigh[k], 0.0});
                exact += gap * gap;
            }
            std::vector<uint16_t> gxLow(width), gxHigh(width), gyLow(width), gyHigh(width);
            GridEnds(xLow.data(), xHigh.data(), width, unitsPerValue, gxLow.data(), gxHigh.data());
            GridEnds(yLow.data(), yHigh.data(), width, unitsPerValue, gyLow.data(), gyHigh.data());
            double root = 0.0;
            GridGapRoots(gxLow.data(), gxHigh.data(), gyLow.data(), gyHigh.data(), width, 0, 0, &root);
            EXPECT_LE(root / unitsPerValue, std::sqrt(exact)) << unitsPerValue << " width " << width;
        }
    }
}

TEST(IntervalGaps, GridGapRootsAreThoseOfPlainSumsAtBothWidths)
{
    // Widths around the sixteen lanes and past the 128 values summed in 32 bits, gaps up to the largest; ranges of
    // frames four at a time, with three left over (the last four taken again), and fewer than four. Each root in
    // the range against the plain sum's, to the bit; none outside it touched.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> end(0, kGridTop);
    for (const size_t width : {1, 15, 16, 17, 61, 64, 127, 128, 129, 600, 1100}) {
        for (const bool extremes : {false, true}) {
            const size_t frames = 9;
            std::vector<uint16_t> xLow(width), xHigh(width), low(frames * width), high(frames * width);
            for (size_t k = 0; k < width; ++k) {
                xLow[k] = extremes ? kGridTop : static_cast<uint16_t>(end(random));
                xHigh[k] = extremes ? kGridTop
                                    : static_cast<uint16_t>(std::min<int>(kGridTop, xLow[k] + end(random) / 8));
            }
            for (size_t at = 0; at < frames * width; ++at) {
                low[at] = extremes ? 0 : static_cast<uint16_t>(end(random));
                high[at] = extremes ? 0 : static_cast<uint16_t>(std::min<int>(kGridTop, low[at] + end(random) / 8));
            }
            struct Range { size_t first, last; };
            for (const Range range : {Range{1, 7}, Range{1, 4}, Range{0, 8}, Range{2, 4}, Range{3, 3}}) {
                for (const bool wide : {true, false}) {
                    const TVectorWidth lanes(wide);
                    std::vector<double> roots(frames, -1.0);
                    GridGapRoots(xLow.data(), xHigh.data(), low.data(), high.data(), width, range.first, range.last,
                                 roots.data());
                    for (size_t j = 0; j < frames; ++j) {
                        const bool inside = j >= range.first && j <= range.last;
                        EXPECT_EQ(roots[j], inside ? PlainGridRoot(xLow, xHigh, low.data() + j * width,
                                                                   high.data() + j * width)
                                                   : -1.0)
                            << width << (wide ? " wide" : " narrow") << " frames " << range.first << ".."
                            << range.last << ", frame " << j;
                    }
                }
            }
        }
    }
}

}  // namespace
