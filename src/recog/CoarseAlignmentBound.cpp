#include "CoarseAlignmentBound.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "AlignmentBand.h"
#include "BoundArithmetic.h"
#include "IntervalGaps.h"

namespace {

// Per block of frames, the envelope of the intervals the codes stand for (the smallest low end and the largest
// high end of every value) on the utterance's grid.
TGridFrames StoredBlocksOf(const TBoundFrames& utterance, const TCompactScores& stored, const TFloatSteps& steps,
                           size_t framesPerBlock)
{
    const size_t width = stored.Width;
    const size_t blocks = (stored.Count() + framesPerBlock - 1) / framesPerBlock;
    // The smallest codes of every block, then the largest.
    std::vector<uint8_t> codes(2 * blocks * width, 255);
    uint8_t* lowCodes = codes.data();
    uint8_t* highCodes = codes.data() + blocks * width;
    std::fill(highCodes, highCodes + blocks * width, 0);
    for (size_t j = 0; j < stored.Count(); ++j) {
        uint8_t* __restrict low = lowCodes + j / framesPerBlock * width;
        uint8_t* __restrict high = highCodes + j / framesPerBlock * width;
        const uint8_t* __restrict row = stored.Row(j);
        for (size_t k = 0; k < width; ++k) {
            low[k] = std::min(low[k], row[k]);
            high[k] = std::max(high[k], row[k]);
        }
    }
    std::vector<float> low(blocks * width), high(blocks * width);
    for (size_t at = 0; at < blocks * width; at += width)
        DecodeEnvelope(lowCodes + at, highCodes + at, steps.Down.data(), steps.Up.data(), width, &low[at], &high[at]);
    return OnGrid(utterance, low, high);
}

// The cheapest chains through one block row of `rows` rows, ending at each block of low..high: entry[J] is the
// cheapest chain before the row that may go on at block J, costs[J] the block cells' costs, framesPerBlock the
// frames of every block but the last. A run of L blocks holds at least `rows` cells and one in each block; one
// of three blocks and more crosses every block between its ends whole, a cell per frame. crossed is scratch of
// the row's size. Gives the cheapest of them.
double CheapestRuns(size_t rows, size_t framesPerBlock, size_t low, size_t high, const double* entry,
                    const double* costs, double* crossed, double* ending)
{
    const auto extra = [rows](size_t blocks) { return static_cast<double>(rows > blocks ? rows - blocks : 0); };
    const double allRows = static_cast<double>(rows);
    const double extraForTwo = extra(2);
    const double extraForThree = extra(3);
    const double whole = static_cast<double>(framesPerBlock);
    // crossed[J]: the cheapest runs begun before block J whose blocks after the first are crossed whole up to J.
    // A chain from block to block, so it goes first, alone; the rest is the same for every block.
    crossed[low] = kUnreachable;
    for (size_t J = low + 1; J <= high; ++J)
        crossed[J] = whole * costs[J] + std::min(crossed[J - 1], entry[J - 1] + costs[J - 1]);
    const auto oneOrTwo = [&](size_t J) {
        double cheapest = entry[J] + allRows * costs[J];
        if (J > low) {
            const double two = costs[J - 1] + costs[J];
            const double least = std::min(costs[J - 1], costs[J]);
            cheapest = std::min(cheapest, entry[J - 1] + (two + extraForTwo * least));
        }
        return cheapest;
    };
    ending[low] = oneOrTwo(low);
    if (high > low)
        ending[low + 1] = oneOrTwo(low + 1);
    for (size_t J = low + 2; J <= high; ++J) {
        const double two = costs[J - 1] + costs[J];
        const double least = std::min(costs[J - 1], costs[J]);
        double cheapest = std::min(entry[J] + allRows * costs[J], entry[J - 1] + (two + extraForTwo * least));
        const double byRows = costs[J - 2] + two + extraForThree * std::min(least, costs[J - 2]);
        const double byFrames = costs[J - 2] + whole * costs[J - 1] + costs[J];
        cheapest = std::min(cheapest, entry[J - 2] + std::max(byRows, byFrames));
        // Four blocks and more: begun at J - 3 or before, crossing J - 2 and J - 1 whole.
        ending[J] = std::min(cheapest, whole * costs[J - 1] + crossed[J - 2] + costs[J]);
    }
    double cheapest = kUnreachable;
    for (size_t J = low; J <= high; ++J)
        cheapest = std::min(cheapest, ending[J]);
    return cheapest;
}

}  // namespace

double CoarseAlignedDistanceAtLeast(const TBoundFrames& utterance, const TCompactScores& storedCodes,
                                    double bandShare, double giveUpAbove, size_t framesPerBlock)
{
    TFloatSteps steps;
    if (const std::optional<double> settled = SettledBeforeAligning(utterance, storedCodes, steps))
        return *settled;
    const size_t n = utterance.Frames.Count();
    const size_t m = storedCodes.Count();
    const TAlignmentBand band(n, m, bandShare);
    const TGridFrames stored = StoredBlocksOf(utterance, storedCodes, steps, framesPerBlock);
    const size_t rowsPerBlock = utterance.RowsPerBlock;
    const size_t columnBlocks = stored.Count();
    std::vector<double> previous(columnBlocks, kUnreachable), current(columnBlocks, kUnreachable);
    std::vector<double> entry(columnBlocks), costs(columnBlocks), crossed(columnBlocks);
    const size_t operations = 8 * (n + m);
    for (size_t first = 0, I = 0; first < n; first += rowsPerBlock, ++I) {
        const size_t last = std::min(n, first + rowsPerBlock) - 1;
        const size_t low = band.Low(first) / framesPerBlock;
        const size_t high = band.High(last) / framesPerBlock;
        GapCostsOfRange(utterance.Blocks.LowFrame(I), utterance.Blocks.HighFrame(I), stored, low, high,
                        costs.data());
        for (size_t J = low; J <= high; ++J) {
            if (first == 0)
                entry[J] = J == 0 ? 0.0 : kUnreachable;
            else
                entry[J] = std::min(previous[J], J > 0 ? previous[J - 1] : kUnreachable);
        }
        std::fill(current.begin(), current.end(), kUnreachable);
        const double cheapest = CheapestRuns(last - first + 1, framesPerBlock, low, high, entry.data(), costs.data(),
                                             crossed.data(), current.data());
        if (SafeDistance(cheapest, utterance, m, operations) > giveUpAbove)
            return kUnreachable;
        std::swap(previous, current);
    }
    return SafeDistance(previous[columnBlocks - 1], utterance, m, operations);
}
