#pragma once
// Recognition in a large vocabulary: what is shown of an utterance is the best command with its score and the
// runner-up's score (Like and Distance). Every take is bounded cheaply from its compact form, every command at
// once or, where the bound can give up below the runner-up so far, a few at a time; the commands bounded are
// then taken from the highest bound down, while one could still reach the best or the runner-up. One that
// could gets the matcher's dearer bound at the runner-up's score first, and is matched in full only if that too
// leaves it in the race.
#include <memory>
#include <vector>

#include "SovoDict.h"
#include "TakeMatcher.h"

// Scores exactly every command that may be the best or the runner-up, and leaves every other one with its
// bound (LastScoreExact false), which its exact score does not exceed. The best command, its score and the
// highest exact score below it are those of scoring every command exactly.
void ScoreContenders(const std::vector<std::unique_ptr<TVoiceCommandModel>>& models, const TTakeMatcher& matcher);
