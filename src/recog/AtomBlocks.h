#pragma once
// The atoms of an utterance as they are made, kept in blocks that never move. A growing array moves all it
// holds whenever it grows, and while it moves holds it twice: for a long utterance that doubles the peak
// memory. The kept stretch is handed over at the end in the very blocks it was made in (TAtomSpan), read in
// place rather than copied: an atom is about 6 KB, and one more copy of every atom cost about 3 % of the whole
// recognition. Blocks that come back are kept, a few of them, for the next utterance, so that a short one writes
// into memory the process already has rather than into fresh pages the system must fault in and clear.
#include <cstddef>
#include <vector>

#include "SovoTypes.h"

constexpr size_t kAtomsPerBlock = 64;   // about 400 KB

// Atoms handed over by TAtomBlocks: a stretch of its blocks, from an offset into the first one.
class TAtomSpan {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const TAtom& operator[](size_t index) const { return At(index); }
    TAtom& operator[](size_t index) { return const_cast<TAtom&>(At(index)); }
    // The atoms copied into one array, for what keeps them past the next utterance.
    TArrayAtoms Copy() const;

private:
    friend class TAtomBlocks;
    const TAtom& At(size_t index) const
    {
        const size_t at = offset_ + index;
        return blocks_[at / kAtomsPerBlock][at % kAtomsPerBlock];
    }

    std::vector<std::vector<TAtom>> blocks_;
    size_t offset_ = 0;
    size_t size_ = 0;
};

class TAtomBlocks {
public:
    void Append(const TAtom& atom);
    size_t Size() const { return size_; }
    const TAtom& operator[](size_t index) const { return blocks_[index / kAtomsPerBlock][index % kAtomsPerBlock]; }
    // Hands atoms first..end-1 over to span in their blocks (span's own come back first) and empties the blocks.
    void HandOver(size_t first, size_t end, TAtomSpan& span);
    // Takes back the blocks of a span handed over earlier, which is left empty.
    void Reclaim(TAtomSpan& span);
    void Clear();
    // Empties other and keeps its spare blocks as well, up to the number kept.
    void TakeSparesOf(TAtomBlocks& other);

private:
    static constexpr size_t kSpareBlocks = 8;   // about 1.5 s of speech
    void Release(std::vector<TAtom>& block);

    std::vector<std::vector<TAtom>> blocks_;
    std::vector<std::vector<TAtom>> spare_;   // empty, with room for kAtomsPerBlock
    size_t size_ = 0;
};
