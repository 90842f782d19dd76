#pragma once
// What the bounds of the aligned distance (AlignedDistanceBound.h, CoarseAlignmentBound.h) share: the answers
// they settle before aligning anything, the stored side on the utterance's grid, a cell's gap cost from its sum of
// squared gaps (for a row of cells at once), and a path's cost turned into a distance that rounding cannot have
// lifted above the exact one.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "AlignedDistanceBound.h"
#include "CompactScores.h"
#include "FloatFrames.h"
#include "IntervalGaps.h"

constexpr double kUnreachable = std::numeric_limits<double>::infinity();

// Infinity when either side has no frames or their widths differ (as for the alignment itself), 0 where a value
// or a step is beyond what the floats hold safely; otherwise nothing, and steps holds the stored side's steps.
inline std::optional<double> SettledBeforeAligning(const TBoundFrames& utterance, const TCompactScores& stored,
                                                   TFloatSteps& steps)
{
    if (utterance.Frames.Count() == 0 || stored.Count() == 0 || utterance.Frames.Width != stored.Width)
        return kUnreachable;
    steps = FloatStepsOf(stored);
    if (!utterance.InRange || !steps.InRange)
        return 0.0;
    return std::nullopt;
}

// Decoded ends (count values) on the utterance's grid.
inline TGridFrames OnGrid(const TBoundFrames& utterance, const std::vector<float>& low, const std::vector<float>& high)
{
    TGridFrames grid{utterance.Frames.Width, std::vector<uint16_t>(low.size()), std::vector<uint16_t>(high.size())};
    GridEnds(low.data(), high.data(), low.size(), utterance.UnitsPerValue, grid.Low.data(), grid.High.data());
    return grid;
}

// The gap costs of one frame of grid intervals (xLow..xHigh) against frames first..last of others, into
// costs[first..last], in grid units and unscaled by the width (SafeDistance does both for a whole path).
inline void GapCostsOfRange(const uint16_t* xLow, const uint16_t* xHigh, const TGridFrames& others, size_t first,
                            size_t last, double* costs)
{
    GridGapRoots(xLow, xHigh, others.Low.data(), others.High.data(), others.Width, first, last, costs);
}

// A path's bound cost (in grid units, unscaled) as a distance, lowered by more than what rounding may have put
// on it: pathOperations counts the additions and multiplications in doubles that may have led to pathCost (n + m
// for a sum along a path of at most n + m cells).
inline double SafeDistance(double pathCost, const TBoundFrames& utterance, size_t m, size_t pathOperations)
{
    const size_t n = utterance.Frames.Count();
    const size_t width = utterance.Frames.Width;
    const double margin = 1.0 - 0x1p-50 * static_cast<double>(pathOperations + width + 16);
    const double scale = static_cast<double>(utterance.UnitsPerValue) * std::sqrt(static_cast<double>(width)) *
                         static_cast<double>(n + m);
    return std::max(0.0, pathCost / scale * margin - 0x1p-70);
}
