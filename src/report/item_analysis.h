// The class's figures of item analysis, from the learners' scores and their first choices: the
// score's mean, median, spread and histogram, and each question's discrimination index. Pure
// functions of their arguments, so a test gives them a class whose figures are known.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "report/gradebook.h"

namespace coursh {

// The share of the class in each of the strongest and the weakest group (Kelley's 27%).
inline constexpr double kDiscriminationGroupShare = 0.27;

// The scores of the learners who started, each out of `outOf`.
ScoreSummary scoreSummary(const std::vector<std::size_t>& scores, std::size_t outOf);

// The share right among the strongest group by score less the share among the weakest, the
// groups 27% of the learners each (at least one); `right[i]` tells whether the learner of
// `scores[i]` was right at the first choice. The learners tied on the score at a group's edge
// fill its last places together, each counted by an equal part. Nothing for fewer than two.
std::optional<double> discriminationIndex(const std::vector<std::size_t>& scores,
                                          const std::vector<bool>& right);

}  // namespace coursh
