#pragma once
// How far a frame of value intervals lies from a frame of coded values: per value, the gap between the two
// intervals (0 where they meet), counted in whole units of a grid. Any two frames whose values lie in those
// intervals differ by at least the gaps, value by value.
//
// A code c of a value whose step is s stands for the interval from (c - 1) s to (c + 1) s, never below 0, and
// code 0 for 0 itself; an interval of codes lowCode..highCode for the union of theirs. The ends are computed as
// stepDown × multiple and stepUp × multiple, each product rounded once: with stepDown and stepUp rounded
// outwards by more than that, every end lies outside the exact one.
//
// On the grid, an interval's low end is rounded down to a whole unit and its high end up, both held at most
// kGridTop: the grid interval holds the value interval's (clamped), so no gap between grid intervals exceeds the
// gap between the value intervals (clamping both sides to kGridTop never widens a gap). The gaps are whole
// numbers, their squares and sums exact.
#include <cstddef>
#include <cstdint>

// Large enough that a grid of 1024..2048 units across the largest value leaves rounding to a unit small beside
// the codes' steps; small enough that 128 squares fit in 31 bits (128 × 4095² < 2^31).
constexpr uint16_t kGridTop = 4095;

// The ends of the intervals a frame of codes stands for, each one product rounded once: a frame met by many
// others is decoded once.
void DecodeIntervals(const uint8_t* codes, const float* stepDown, const float* stepUp, size_t width, float* low,
                     float* high);
// The same products for the envelope of the intervals of codes lowCodes..highCodes, value by value: the ends
// only grow with the code, so the envelope's are those of the extreme codes.
void DecodeEnvelope(const uint8_t* lowCodes, const uint8_t* highCodes, const float* stepDown, const float* stepUp,
                    size_t width, float* low, float* high);
// Intervals low..high (at least 0) on the grid of unitsPerValue units to a value, a power of two: each product
// is then exact where it is 1 or more, and below 1 its rounding cannot carry it across a whole unit.
void GridEnds(const float* low, const float* high, size_t width, float unitsPerValue, uint16_t* gridLow,
              uint16_t* gridHigh);
// The roots of the sums of the squared gaps between one frame of grid intervals (xLow..xHigh) and each of the
// frames first..last of low..high (width values a frame, below 2^28), into roots[first..last]: each sum exact,
// its root rounded once (the same at either vector width).
void GridGapRoots(const uint16_t* xLow, const uint16_t* xHigh, const uint16_t* low, const uint16_t* high,
                  size_t width, size_t first, size_t last, double* roots);
