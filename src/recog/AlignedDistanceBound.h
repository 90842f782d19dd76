#pragma once
// A lower bound of the aligned distance AlignedFrameDistance(a, b, bandShare) (FrameAlignment.h) when the
// stored frames b are known only in compact form (CompactScores.h): the alignment itself over gap costs, for the
// takes of a large vocabulary that the alignment over blocks (CoarseAlignmentBound.h, which shares what follows)
// leaves open.
//
// Why it is a bound. Each code stands for an interval that holds the exact value, and a's values lie
// between their floats (FloatFrames.h), so no cell's cost RMS(a_i - b_j) is below the root mean square gap
// between the intervals of a_i and b_j; nor below that gap counted on a grid of whole units, both intervals
// widened to it (IntervalGaps.h); nor below the gap from the envelope of a's intervals over any set of rows that
// holds i to the envelope of b's over any set of frames that holds j. The cheapest band path over the gap costs
// is no dearer than the cheapest band path over the cell costs, path by path; so is every row's cheapest partial
// path, which is how it gives up early.
//
// Rounding (u = 2^-53 in doubles). The exact distance is computed in doubles, each operation rounding once, the
// same on either arithmetic path: a cell's W squares, their sum, mean and root lose at most a factor
// (1 - u)^(W + 4), a path's sum of at most n + m cells and its division by n + m a factor (1 - u)^(n + m);
// values below 2^-1000 may err by an absolute amount instead, which lowers a cell by less than 2^-530. The grid
// gaps are whole numbers and their sums exact; the grid's unit is a power of two, so a value's product with it
// is exact wherever it reaches a whole unit, and below one unit its rounding cannot carry it past 0 or 1. A gap
// cost is the root of the sum in doubles, a path's cost its sum (n + m + 1 roundings at most), turned into
// values by a root, a product and a division: each rounds upwards by a factor (1 + u) at most. So a bound
// times 1 - 2^-50 (n + m + W + 16), less 2^-70, never exceeds the exact distance; that is what they give (never
// below 0). Where a
// value or a step is beyond what the floats hold safely (InRange), they give 0.
#include <cstdint>
#include <vector>

#include "CompactScores.h"
#include "FrameAlignment.h"

// Frames of value intervals on a grid of whole units (IntervalGaps.h).
struct TGridFrames {
    size_t Width = 0;
    std::vector<uint16_t> Low;
    std::vector<uint16_t> High;

    size_t Count() const { return Width == 0 ? 0 : Low.size() / Width; }
    const uint16_t* LowFrame(size_t index) const { return Low.data() + index * Width; }
    const uint16_t* HighFrame(size_t index) const { return High.data() + index * Width; }
};

// An utterance's frames readied for the bounds: their floats on a grid of 1024..2048 units across the largest
// value, and the envelope of every block of rowsPerBlock frames (the last one may be shorter) for the alignment
// over blocks. The stored side goes on the same grid.
struct TBoundFrames {
    TBoundFrames(const TFrameSeries& frames, size_t rowsPerBlock);
    TBoundFrames(const TBoundFrames&) = delete;
    TBoundFrames& operator=(const TBoundFrames&) = delete;

    bool InRange;          // as the floats' (FloatFrames.h)
    float UnitsPerValue;   // a power of two
    TGridFrames Frames;
    size_t RowsPerBlock;
    TGridFrames Blocks;    // Low the smallest of a block's Low values, High the largest of its High ones
};

// The alignment itself over the gap costs: about n × band × width work, less when it gives up. Infinity when
// either side has no frames or their widths differ, as for the alignment itself, and once it is sure that the
// exact distance exceeds giveUpAbove.
double AlignedDistanceAtLeast(const TBoundFrames& utterance, const TCompactScores& stored, double bandShare,
                              double giveUpAbove);
