#include "ContenderSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Where the first bounds give up below a floor, a few commands are bounded at a time and the best of them scored
// before the next few: the runner-up so far lets most takes after the first few be given up early. Otherwise
// every command is bounded first, so that the best are scored first.
constexpr size_t kCommandsAtATime = 4;

struct TCommandBounds {
    std::vector<double> Takes;   // one per take
    double Highest = 0.0;        // a command without takes scores 0
};

// next: the command bounded after this one, if any. A take sure to score below floor keeps floor as its bound.
TCommandBounds BoundsOf(const TVoiceCommandModel& model, const TVoiceCommandModel* next, const TTakeMatcher& matcher,
                        double floor)
{
    TCommandBounds bounds;
    const bool withForms = model.Forms.size() == model.Trajectories.size();
    for (size_t take = 0; take < model.Trajectories.size(); ++take) {
        if (take + 1 < model.Forms.size())
            matcher.ReadAhead(model.Forms[take + 1]);
        else if (next != nullptr && !next->Forms.empty())
            matcher.ReadAhead(next->Forms.front());
        const double bound = withForms
                                 ? matcher.QuickAtMost(model.Forms[take], model.Trajectories[take].Ids, floor)
                                 : std::numeric_limits<double>::infinity();
        bounds.Takes.push_back(std::isnan(bound) ? std::numeric_limits<double>::infinity() : std::max(floor, bound));
        bounds.Highest = std::max(bounds.Highest, bounds.Takes.back());
    }
    return bounds;
}

// The best exact score so far and the highest one below it (0 when there is none, as the runner-up counts).
class TTopTwo {
public:
    void Add(double score)
    {
        if (score > best_) {
            second_ = std::max(second_, best_);
            best_ = score;
        } else if (score < best_ && score > second_) {
            second_ = score;
        }
    }
    // Whether a command that scores at most bound can change neither: it cannot reach the best (nor tie with it,
    // which would make the later command the best), nor rise above the runner-up.
    bool Unchanged(double bound) const { return bound < best_ && bound <= second_; }
    double Second() const { return second_; }

private:
    double best_ = -std::numeric_limits<double>::infinity();
    double second_ = 0.0;
};

// The command's take bounds made tighter where the matcher has a dearer bound, now that only a score above floor
// matters: a take sure to stay below floor keeps floor as its bound.
void Tighten(const TVoiceCommandModel& model, const TTakeMatcher& matcher, double floor, TCommandBounds& bounds)
{
    if (model.Forms.size() != model.Trajectories.size())
        return;
    bounds.Highest = 0.0;
    for (size_t take = 0; take < bounds.Takes.size(); ++take) {
        double& bound = bounds.Takes[take];
        if (bound > floor)
            bound = std::min(bound, std::max(floor, matcher.AtMost(model.Forms[take], model.Trajectories[take].Ids, floor)));
        bounds.Highest = std::max(bounds.Highest, bound);
    }
}

}  // namespace

void ScoreContenders(const std::vector<std::unique_ptr<TVoiceCommandModel>>& models, const TTakeMatcher& matcher)
{
    TTopTwo top;
    const auto leaveWithBound = [&models](size_t index, double bound) {
        models[index]->LastScore = std::clamp(bound, 0.0, 1.0);
        models[index]->LastScoreExact = false;
    };
    std::vector<TCommandBounds> bounds(models.size());
    std::vector<size_t> order;
    const size_t group = matcher.QuickAtMostGivesUp() ? kCommandsAtATime : models.size();
    for (size_t first = 0; first < models.size(); first += group) {
        const size_t end = std::min(models.size(), first + group);
        for (size_t i = first; i < end; ++i)
            bounds[i] = BoundsOf(*models[i], i + 1 < models.size() ? models[i + 1].get() : nullptr, matcher,
                                 top.Second());
        order.resize(end - first);
        std::iota(order.begin(), order.end(), first);
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return bounds[a].Highest > bounds[b].Highest; });
        for (const size_t index : order) {
            TCommandBounds& command = bounds[index];
            if (!top.Unchanged(command.Highest))
                Tighten(*models[index], matcher, top.Second(), command);
            if (top.Unchanged(command.Highest))
                leaveWithBound(index, command.Highest);
            else
                top.Add(models[index]->ScoreWith(matcher, command.Takes));
        }
    }
}
