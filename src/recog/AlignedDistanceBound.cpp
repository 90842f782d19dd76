#include "AlignedDistanceBound.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "AlignmentBand.h"
#include "BoundArithmetic.h"
#include "FloatFrames.h"
#include "IntervalGaps.h"

namespace {

// 1024..2048 units across the largest value (1 for frames of zeros): a power of two, exact in floats for any
// value InRange allows.
float UnitsPerValue(const TFloatFrames& floats)
{
    const float largest = floats.Up.empty() ? 0.0f : *std::max_element(floats.Up.begin(), floats.Up.end());
    if (largest <= 0.0f)
        return 1.0f;
    int exponent = 0;
    std::frexp(largest, &exponent);   // largest < 2^exponent
    return std::ldexp(1.0f, 11 - exponent);
}

}  // namespace

TBoundFrames::TBoundFrames(const TFrameSeries& frames, size_t rowsPerBlock) : RowsPerBlock(rowsPerBlock)
{
    const TFloatFrames floats = FloatFramesOf(frames);
    InRange = floats.InRange;
    UnitsPerValue = InRange ? ::UnitsPerValue(floats) : 1.0f;
    const size_t width = floats.Width;
    Frames = TGridFrames{width, std::vector<uint16_t>(floats.Down.size()), std::vector<uint16_t>(floats.Up.size())};
    GridEnds(floats.Down.data(), floats.Up.data(), floats.Down.size(), UnitsPerValue, Frames.Low.data(),
             Frames.High.data());
    Blocks.Width = width;
    for (size_t first = 0; first < Frames.Count(); first += rowsPerBlock) {
        const size_t end = std::min(Frames.Count(), first + rowsPerBlock);
        Blocks.Low.insert(Blocks.Low.end(), Frames.LowFrame(first), Frames.LowFrame(first) + width);
        Blocks.High.insert(Blocks.High.end(), Frames.HighFrame(first), Frames.HighFrame(first) + width);
        uint16_t* low = Blocks.Low.data() + Blocks.Low.size() - width;
        uint16_t* high = Blocks.High.data() + Blocks.High.size() - width;
        for (size_t i = first + 1; i < end; ++i) {
            for (size_t k = 0; k < width; ++k) {
                low[k] = std::min(low[k], Frames.LowFrame(i)[k]);
                high[k] = std::max(high[k], Frames.HighFrame(i)[k]);
            }
        }
    }
}

double AlignedDistanceAtLeast(const TBoundFrames& utterance, const TCompactScores& stored, double bandShare,
                              double giveUpAbove)
{
    TFloatSteps steps;
    if (const std::optional<double> settled = SettledBeforeAligning(utterance, stored, steps))
        return *settled;
    const size_t n = utterance.Frames.Count();
    const size_t m = stored.Count();
    const size_t width = utterance.Frames.Width;
    // Every stored frame meets a band of rows: its intervals are decoded once.
    std::vector<float> lowEnds(m * width), highEnds(m * width);
    for (size_t j = 0; j < m; ++j) {
        DecodeIntervals(stored.Row(j), steps.Down.data(), steps.Up.data(), width, lowEnds.data() + j * width,
                        highEnds.data() + j * width);
    }
    const TGridFrames storedFrames = OnGrid(utterance, lowEnds, highEnds);
    const auto rowCosts = [&](size_t i, size_t low, size_t high, double* costs) {
        GapCostsOfRange(utterance.Frames.LowFrame(i), utterance.Frames.HighFrame(i), storedFrames, low, high,
                        costs);
    };
    // Every path crosses each row, and the rest of it only adds.
    const auto givesUp = [&](double cheapest) { return SafeDistance(cheapest, utterance, m, n + m) > giveUpAbove; };
    return SafeDistance(CheapestBandPath(TAlignmentBand(n, m, bandShare), n, m, rowCosts, givesUp), utterance, m,
                        n + m);
}
