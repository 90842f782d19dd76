#include "IntervalGaps.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "WideVectors.h"

namespace {

// Eight codes in the low half of a vector.
PARLANTO_WIDE_TARGET inline __m128i EightCodes(const uint8_t* codes)
{
    int64_t packed;
    std::memcpy(&packed, codes, sizeof packed);
    return _mm_cvtsi64_si128(packed);
}

// The multiples of the step at the low ends of eight codes' intervals (code - 1, 0 for 0) and at the high ends
// (code + 1, 0 for 0).
PARLANTO_WIDE_TARGET inline __m256 EightMultiplesBelow(__m128i codes)
{
    const __m256i low = _mm256_cvtepu8_epi32(codes);
    return _mm256_cvtepi32_ps(_mm256_max_epi32(_mm256_sub_epi32(low, _mm256_set1_epi32(1)), _mm256_setzero_si256()));
}

PARLANTO_WIDE_TARGET inline __m256 EightMultiplesAbove(__m128i codes)
{
    const __m256i high = _mm256_cvtepu8_epi32(codes);
    return _mm256_cvtepi32_ps(_mm256_add_epi32(high, _mm256_min_epi32(high, _mm256_set1_epi32(1))));
}

// The envelope's ends, values first..width-1 one by one; inlined, so that inside the AVX2 function no call
// leaves its vectors' upper halves in use for plain code (so are the other plain helpers below).
PARLANTO_LANES_INLINE void NarrowDecodeEnvelope(const uint8_t* lowCodes, const uint8_t* highCodes,
                                                const float* stepDown, const float* stepUp, size_t first,
                                                size_t width, float* low, float* high)
{
    for (size_t k = first; k < width; ++k) {
        low[k] = stepDown[k] * static_cast<float>(lowCodes[k] > 0 ? lowCodes[k] - 1 : 0);
        high[k] = stepUp[k] * static_cast<float>(highCodes[k] > 0 ? highCodes[k] + 1 : 0);
    }
}

PARLANTO_WIDE_TARGET void WideDecodeEnvelope(const uint8_t* lowCodes, const uint8_t* highCodes, const float* stepDown,
                                             const float* stepUp, size_t width, float* low, float* high)
{
    size_t k = 0;
    for (; k + 8 <= width; k += 8) {
        const __m256 below = EightMultiplesBelow(EightCodes(lowCodes + k));
        const __m256 above = EightMultiplesAbove(EightCodes(highCodes + k));
        _mm256_storeu_ps(low + k, _mm256_mul_ps(_mm256_loadu_ps(stepDown + k), below));
        _mm256_storeu_ps(high + k, _mm256_mul_ps(_mm256_loadu_ps(stepUp + k), above));
    }
    NarrowDecodeEnvelope(lowCodes, highCodes, stepDown, stepUp, k, width, low, high);
}

void AllNarrowDecodeEnvelope(const uint8_t* lowCodes, const uint8_t* highCodes, const float* stepDown,
                             const float* stepUp, size_t width, float* low, float* high)
{
    NarrowDecodeEnvelope(lowCodes, highCodes, stepDown, stepUp, 0, width, low, high);
}

// Grid ends of values first..width-1 one by one (inlined, as above). A product at or past the top (an infinity
// included) is held at the top.
PARLANTO_LANES_INLINE void NarrowGridEnds(const float* low, const float* high, size_t first, size_t width,
                                          float unitsPerValue, uint16_t* gridLow, uint16_t* gridHigh)
{
    const float top = kGridTop;
    for (size_t k = first; k < width; ++k) {
        gridLow[k] = static_cast<uint16_t>(std::min(std::floor(low[k] * unitsPerValue), top));
        gridHigh[k] = static_cast<uint16_t>(std::min(std::ceil(high[k] * unitsPerValue), top));
    }
}

// Eight grid ends: the products rounded down (or up), held at the top, as 16-bit whole numbers.
PARLANTO_WIDE_TARGET inline void EightGridEnds(__m256 products, bool up, uint16_t* ends)
{
    const __m256 whole = up ? _mm256_ceil_ps(products) : _mm256_floor_ps(products);
    const __m256i held = _mm256_cvttps_epi32(_mm256_min_ps(whole, _mm256_set1_ps(kGridTop)));
    const __m128i packed = _mm_packus_epi32(_mm256_castsi256_si128(held), _mm256_extracti128_si256(held, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ends), packed);
}

PARLANTO_WIDE_TARGET void WideGridEnds(const float* low, const float* high, size_t width, float unitsPerValue,
                                       uint16_t* gridLow, uint16_t* gridHigh)
{
    const __m256 scale = _mm256_set1_ps(unitsPerValue);
    size_t k = 0;
    for (; k + 8 <= width; k += 8) {
        EightGridEnds(_mm256_mul_ps(_mm256_loadu_ps(low + k), scale), false, gridLow + k);
        EightGridEnds(_mm256_mul_ps(_mm256_loadu_ps(high + k), scale), true, gridHigh + k);
    }
    NarrowGridEnds(low, high, k, width, unitsPerValue, gridLow, gridHigh);
}

void AllNarrowGridEnds(const float* low, const float* high, size_t width, float unitsPerValue, uint16_t* gridLow,
                       uint16_t* gridHigh)
{
    NarrowGridEnds(low, high, 0, width, unitsPerValue, gridLow, gridHigh);
}

// One frame's squared grid gaps, values first..width-1 one by one (inlined, as above).
PARLANTO_LANES_INLINE uint64_t NarrowFrameGapSquares(const uint16_t* xLow, const uint16_t* xHigh,
                                                     const uint16_t* low, const uint16_t* high, size_t first,
                                                     size_t width)
{
    uint64_t sum = 0;
    for (size_t k = first; k < width; ++k) {
        const uint32_t above = low[k] > xHigh[k] ? low[k] - xHigh[k] : 0;
        const uint32_t below = xLow[k] > high[k] ? xLow[k] - high[k] : 0;
        const uint32_t gap = std::max(above, below);
        sum += gap * gap;
    }
    return sum;
}

// A sum of squared grid gaps is a whole number below 2^53, exact as a double; its root is rounded once.
void NarrowGridGapRoots(const uint16_t* xLow, const uint16_t* xHigh, const uint16_t* low, const uint16_t* high,
                        size_t width, size_t first, size_t last, double* roots)
{
    for (size_t j = first; j <= last; ++j) {
        const uint64_t sum = NarrowFrameGapSquares(xLow, xHigh, low + j * width, high + j * width, 0, width);
        roots[j] = std::sqrt(static_cast<double>(sum));
    }
}

PARLANTO_WIDE_TARGET inline __m256i SixteenEnds(const uint16_t* ends)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ends));
}

// Sixteen values' squared gaps, added in pairs into eight 32-bit lanes: each pair below 2^25 (kGridTop).
PARLANTO_WIDE_TARGET inline __m256i SixteenGapSquarePairs(const uint16_t* xLow, const uint16_t* xHigh,
                                                          const uint16_t* low, const uint16_t* high, size_t k)
{
    const __m256i above = _mm256_subs_epu16(SixteenEnds(low + k), SixteenEnds(xHigh + k));
    const __m256i below = _mm256_subs_epu16(SixteenEnds(xLow + k), SixteenEnds(high + k));
    const __m256i gap = _mm256_max_epu16(above, below);
    return _mm256_madd_epi16(gap, gap);
}

// Four frames' sums, frames j..j+3 of low..high, for 128 values at a time: the four share the loads of x, and their
// lanes are summed across by three horizontal additions (each frame's sum of 128 squares is below 2^31). The
// values past the last sixteen one by one.
PARLANTO_WIDE_TARGET inline __m256i FourFramesGapSquares(const uint16_t* xLow, const uint16_t* xHigh,
                                                         const uint16_t* low, const uint16_t* high, size_t width)
{
    constexpr size_t kValuesPerRound = 128;
    __m256i sums = _mm256_setzero_si256();   // four 64-bit sums
    size_t k = 0;
    while (k + 16 <= width) {
        const size_t end = std::min(width, k + kValuesPerRound);
        __m256i pairs[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(),
                            _mm256_setzero_si256()};
        for (; k + 16 <= end; k += 16) {
            for (size_t f = 0; f < 4; ++f) {
                pairs[f] = _mm256_add_epi32(
                    pairs[f], SixteenGapSquarePairs(xLow, xHigh, low + f * width, high + f * width, k));
            }
        }
        const __m256i across = _mm256_hadd_epi32(_mm256_hadd_epi32(pairs[0], pairs[1]),
                                                 _mm256_hadd_epi32(pairs[2], pairs[3]));
        const __m128i four = _mm_add_epi32(_mm256_castsi256_si128(across), _mm256_extracti128_si256(across, 1));
        sums = _mm256_add_epi64(sums, _mm256_cvtepu32_epi64(four));
    }
    if (k == width)
        return sums;
    uint64_t tails[4];
    for (size_t f = 0; f < 4; ++f)
        tails[f] = NarrowFrameGapSquares(xLow, xHigh, low + f * width, high + f * width, k, width);
    return _mm256_add_epi64(sums, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tails)));
}

// Four whole numbers below 2^52 as doubles, exactly: each set into the mantissa of 2^52, which is then taken away.
PARLANTO_WIDE_TARGET inline __m256d FourExactDoubles(__m256i whole)
{
    const __m256d twoToThe52 = _mm256_set1_pd(0x1p52);
    return _mm256_sub_pd(_mm256_or_pd(_mm256_castsi256_pd(whole), twoToThe52), twoToThe52);
}

// The roots of frames j..j+3.
PARLANTO_WIDE_TARGET inline void FourGridGapRoots(const uint16_t* xLow, const uint16_t* xHigh, const uint16_t* low,
                                                  const uint16_t* high, size_t width, size_t j, double* roots)
{
    const __m256i sums = FourFramesGapSquares(xLow, xHigh, low + j * width, high + j * width, width);
    _mm256_storeu_pd(roots + j, _mm256_sqrt_pd(FourExactDoubles(sums)));
}

// Four frames at a time, their roots together. The last four frames end a range that is no multiple of four (the
// few counted twice get the same roots again); a range of fewer goes the plain way.
PARLANTO_WIDE_TARGET void WideGridGapRoots(const uint16_t* xLow, const uint16_t* xHigh, const uint16_t* low,
                                           const uint16_t* high, size_t width, size_t first, size_t last,
                                           double* roots)
{
    if (last + 1 < first + 4) {
        NarrowGridGapRoots(xLow, xHigh, low, high, width, first, last, roots);
        return;
    }
    size_t j = first;
    for (; j + 4 <= last + 1; j += 4)
        FourGridGapRoots(xLow, xHigh, low, high, width, j, roots);
    if (j <= last)
        FourGridGapRoots(xLow, xHigh, low, high, width, last - 3, roots);
}

}  // namespace

void DecodeIntervals(const uint8_t* codes, const float* stepDown, const float* stepUp, size_t width, float* low,
                     float* high)
{
    DecodeEnvelope(codes, codes, stepDown, stepUp, width, low, high);
}

void DecodeEnvelope(const uint8_t* lowCodes, const uint8_t* highCodes, const float* stepDown, const float* stepUp,
                    size_t width, float* low, float* high)
{
    ByVectorWidth(WideDecodeEnvelope, AllNarrowDecodeEnvelope, lowCodes, highCodes, stepDown, stepUp, width, low, high);
}

void GridEnds(const float* low, const float* high, size_t width, float unitsPerValue, uint16_t* gridLow,
              uint16_t* gridHigh)
{
    ByVectorWidth(WideGridEnds, AllNarrowGridEnds, low, high, width, unitsPerValue, gridLow, gridHigh);
}

void GridGapRoots(const uint16_t* xLow, const uint16_t* xHigh, const uint16_t* low, const uint16_t* high,
                  size_t width, size_t first, size_t last, double* roots)
{
    ByVectorWidth(WideGridGapRoots, NarrowGridGapRoots, xLow, xHigh, low, high, width, first, last, roots);
}
