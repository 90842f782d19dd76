// The running check gives the same value however its bytes are cut into pieces (a cache's writer adds a take at
// a time, its reader a whole section at once), and one lane stays the plain chain a cache's name was always
// made with.
#include "ByteCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// The one-lane check as first defined: every whole word, then every byte left, into one chain.
uint64_t PlainCheck(const std::vector<uint8_t>& bytes)
{
    uint64_t value = 0xcbf29ce484222325ull;
    const auto mix = [&value](uint64_t word) {
        value = (value ^ word) * 0x100000001b3ull;
        value ^= value >> 29;
    };
    size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        mix(word);
    }
    for (; at < bytes.size(); ++at)
        mix(bytes[at]);
    return value;
}

template <size_t kLanes>
uint64_t CheckInPieces(const std::vector<uint8_t>& bytes, std::mt19937& rng)
{
    TByteCheck<kLanes> check;
    std::uniform_int_distribution<size_t> piece(0, 70);
    for (size_t at = 0; at < bytes.size();) {
        const size_t count = std::min(piece(rng), bytes.size() - at);
        check.Add(bytes.data() + at, count);
        at += count;
    }
    return check.Value();
}

template <size_t kLanes>
uint64_t CheckAtOnce(const std::vector<uint8_t>& bytes)
{
    TByteCheck<kLanes> check;
    check.Add(bytes.data(), bytes.size());
    return check.Value();
}

TEST(ByteCheck, AnyPiecesGiveTheCheckOfTheWholeAndOneLaneIsThePlainChain)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const size_t size : {0, 1, 7, 8, 31, 32, 33, 64, 1000, 4099}) {
        std::vector<uint8_t> bytes(size);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(byte(rng));
        EXPECT_EQ(CheckAtOnce<1>(bytes), PlainCheck(bytes)) << size;
        for (int cut = 0; cut < 5; ++cut) {
            EXPECT_EQ(CheckInPieces<1>(bytes, rng), CheckAtOnce<1>(bytes)) << size;
            EXPECT_EQ(CheckInPieces<4>(bytes, rng), CheckAtOnce<4>(bytes)) << size;
        }
        if (size > 0) {   // and a changed byte changes it
            std::vector<uint8_t> changed = bytes;
            changed[size / 2] ^= 1;
            EXPECT_NE(CheckAtOnce<4>(changed), CheckAtOnce<4>(bytes)) << size;
        }
    }
}

}  // namespace
