#include "TakeMatcher.h"

#include <algorithm>
#include <limits>

#include "ColumnLikeness.h"

namespace {

constexpr double kNoBound = std::numeric_limits<double>::infinity();
// A take's steps whole and the first lines of its codes: the processor's own prefetching follows the rest, and
// asking for more stalls on the misses outstanding.
constexpr size_t kCodesReadAhead = 1024;
constexpr size_t kCacheLine = 64;

void ReadAheadBytes(const void* data, size_t bytes)
{
    for (size_t at = 0; at < bytes; at += kCacheLine)
        __builtin_prefetch(static_cast<const char*>(data) + at);
}

}  // namespace

TTakeMatcher::TTakeMatcher(const TCommandTraj& utterance, TMatchMode mode) : utterance_(utterance)
{
    if (mode == TMatchMode::Aligned)
        aligned_.emplace(utterance);
}

const TColumnLikenessBound& TTakeMatcher::ClassicBound() const
{
    std::call_once(classicBoundMade_, [this] { classicBound_ = std::make_unique<TColumnLikenessBound>(utterance_); });
    return *classicBound_;
}

double TTakeMatcher::Likeness(const TCommandTraj& stored, double floor) const
{
    if (aligned_)
        return LikenessOfDistance(aligned_->Distance(stored, DistanceBelowLikeness(floor)));
    return AverageColumnLikeness(utterance_, stored, floor);
}

double TTakeMatcher::Likeness(const TCommandTraj& stored, const TTakeForms& forms, double floor) const
{
    if (aligned_ && forms.Speech)
        return LikenessOfDistance(aligned_->Distance(*forms.Speech, stored.Ids, DistanceBelowLikeness(floor)));
    return Likeness(stored, floor);
}

double TTakeMatcher::QuickAtMost(const TTakeForms& forms, const std::vector<int32_t>& ids, double floor) const
{
    if (aligned_) {
        return forms.Frames ? LikenessAtMost(aligned_->BlockDistanceAtLeast(*forms.Frames, ids,
                                                                              DistanceBelowLikeness(floor)))
                            : kNoBound;
    }
    return forms.Rows ? ClassicBound().AtMost(*forms.Rows, ids) : kNoBound;
}

void TTakeMatcher::ReadAhead(const TTakeForms& forms) const
{
    const std::optional<TCompactScores>& form = aligned_ ? forms.Frames : forms.Rows;
    if (!form)
        return;
    ReadAheadBytes(form->Step.data(), form->Step.size() * sizeof(double));
    ReadAheadBytes(form->Codes.data(), std::min(form->Codes.size(), kCodesReadAhead));
}

double TTakeMatcher::AtMost(const TTakeForms& forms, const std::vector<int32_t>& ids, double floor) const
{
    if (aligned_ && forms.Frames)
        return LikenessAtMost(aligned_->DistanceAtLeast(*forms.Frames, ids, DistanceBelowLikeness(floor)));
    return kNoBound;
}
