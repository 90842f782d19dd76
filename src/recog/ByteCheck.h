#pragma once
// A running check of bytes, to tell a file as written from one damaged since: not a guard against tampering.
// Bytes added in any pieces give the check of the same bytes added at once. With more than one lane, words go
// that many at a time into as many lanes, whose multiplications then do not wait for one another (tens of
// megabytes are checked at a program's start); with one, every word goes into the one lane.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

template <size_t kLanes>
class TByteCheck {
public:
    TByteCheck()
    {
        for (size_t lane = 0; lane < kLanes; ++lane)
            lanes_[lane] = kBasis + lane * kLaneApart;
    }

    void Add(const void* data, size_t count)
    {
        if (count == 0)
            return;   // data may be null then (an empty vector's), which no copy may be given
        const auto* bytes = static_cast<const uint8_t*>(data);
        if (pending_ > 0) {
            const size_t taken = std::min(count, kRound - pending_);
            std::memcpy(round_ + pending_, bytes, taken);
            pending_ += taken;
            bytes += taken;
            count -= taken;
            if (pending_ < kRound)
                return;
            MixRound(lanes_, round_);
            pending_ = 0;
        }
        for (; count >= kRound; bytes += kRound, count -= kRound)
            MixRound(lanes_, bytes);
        std::memcpy(round_, bytes, count);
        pending_ = count;
    }

    // The check of everything added so far: the last bytes short of a round go word by word, then byte by byte,
    // into the first lane, and the lanes into one another.
    uint64_t Value() const
    {
        uint64_t value = lanes_[0];
        size_t at = 0;
        for (; at + sizeof(uint64_t) <= pending_; at += sizeof(uint64_t))
            Mix(value, WordAt(round_ + at));
        for (; at < pending_; ++at)
            Mix(value, round_[at]);
        for (size_t lane = 1; lane < kLanes; ++lane)
            Mix(value, lanes_[lane]);
        return value;
    }

private:
    static constexpr size_t kRound = kLanes * sizeof(uint64_t);
    static constexpr uint64_t kBasis = 0xcbf29ce484222325ull;
    static constexpr uint64_t kLaneApart = 0x9e3779b97f4a7c15ull;
    static constexpr uint64_t kPrime = 0x100000001b3ull;

    static uint64_t WordAt(const uint8_t* bytes)
    {
        uint64_t word = 0;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }
    static void Mix(uint64_t& lane, uint64_t word)
    {
        lane = (lane ^ word) * kPrime;
        lane ^= lane >> 29;
    }
    static void MixRound(uint64_t* lanes, const uint8_t* bytes)
    {
        for (size_t lane = 0; lane < kLanes; ++lane)
            Mix(lanes[lane], WordAt(bytes + lane * sizeof(uint64_t)));
    }

    uint64_t lanes_[kLanes];
    uint8_t round_[kRound] = {};
    size_t pending_ = 0;
};
