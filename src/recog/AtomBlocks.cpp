#include "AtomBlocks.h"

TArrayAtoms TAtomSpan::Copy() const
{
    TArrayAtoms atoms;
    atoms.reserve(size_);
    for (size_t i = 0; i < size_; ++i)
        atoms.push_back(At(i));
    return atoms;
}

void TAtomBlocks::Append(const TAtom& atom)
{
    if (size_ % kAtomsPerBlock == 0) {
        if (spare_.empty()) {
            blocks_.emplace_back();
            blocks_.back().reserve(kAtomsPerBlock);
        } else {
            blocks_.push_back(std::move(spare_.back()));
            spare_.pop_back();
        }
    }
    blocks_.back().push_back(atom);
    ++size_;
}

void TAtomBlocks::HandOver(size_t first, size_t end, TAtomSpan& span)
{
    Reclaim(span);
    if (first < end) {
        for (size_t b = 0; b < blocks_.size(); ++b) {
            // The blocks holding any of the stretch go over whole; the others come back.
            if (b * kAtomsPerBlock < end && first < (b + 1) * kAtomsPerBlock)
                span.blocks_.push_back(std::move(blocks_[b]));
            else
                Release(blocks_[b]);
        }
        span.offset_ = first % kAtomsPerBlock;
        span.size_ = end - first;
    }
    Clear();
}

void TAtomBlocks::Reclaim(TAtomSpan& span)
{
    for (std::vector<TAtom>& block : span.blocks_)
        Release(block);
    span.blocks_.clear();
    span.offset_ = 0;
    span.size_ = 0;
}

void TAtomBlocks::Clear()
{
    for (std::vector<TAtom>& block : blocks_)
        Release(block);
    blocks_.clear();
    size_ = 0;
}

void TAtomBlocks::TakeSparesOf(TAtomBlocks& other)
{
    other.Clear();
    for (std::vector<TAtom>& block : other.spare_)
        Release(block);
    other.spare_.clear();
}

void TAtomBlocks::Release(std::vector<TAtom>& block)
{
    if (block.capacity() > 0 && spare_.size() < kSpareBlocks) {
        block.clear();
        spare_.push_back(std::move(block));
    }
    std::vector<TAtom>().swap(block);   // whatever is left goes back to the system
}
