// Item analysis. A group's share is taken over its places, not its names: of the learners tied
// at its edge, each fills (places left) / (learners tied) of a place, so that two reports of one
// class never differ by how the ties happened to be ordered.
#include "report/item_analysis.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace coursh {
namespace {

// The share right among the first `places` of `order` (learners from the group's end inward).
double groupShare(const std::vector<std::size_t>& order, const std::vector<std::size_t>& scores,
                  const std::vector<bool>& right, std::size_t places) {
  const std::size_t edge = scores[order[places - 1]];
  double rightCount = 0;
  std::size_t beyond = 0;
  std::size_t tied = 0;
  std::size_t tiedRight = 0;
  for (std::size_t learner : order) {
    if (scores[learner] == edge) {
      ++tied;
      if (right[learner]) ++tiedRight;
    } else if (tied == 0) {
      ++beyond;
      if (right[learner]) ++rightCount;
    }
  }
  const double part = static_cast<double>(places - beyond) / static_cast<double>(tied);
  rightCount += part * static_cast<double>(tiedRight);
  return rightCount / static_cast<double>(places);
}

}  // namespace

ScoreSummary scoreSummary(const std::vector<std::size_t>& scores, std::size_t outOf) {
  ScoreSummary summary;
  summary.learners = scores.size();
  summary.outOf = outOf;
  summary.histogram.assign(outOf + 1, 0);
  for (std::size_t score : scores) ++summary.histogram[std::min(score, outOf)];
  if (scores.empty()) return summary;
  std::vector<std::size_t> sorted = scores;
  std::sort(sorted.begin(), sorted.end());
  const double n = static_cast<double>(sorted.size());
  summary.mean =
      static_cast<double>(std::accumulate(sorted.begin(), sorted.end(), std::size_t{0})) / n;
  const std::size_t middle = sorted.size() / 2;
  summary.median =
      sorted.size() % 2 == 1
          ? static_cast<double>(sorted[middle])
          : (static_cast<double>(sorted[middle - 1]) + static_cast<double>(sorted[middle])) / 2;
  if (sorted.size() < 2) return summary;
  double squares = 0;
  for (std::size_t score : sorted) {
    const double off = static_cast<double>(score) - summary.mean;
    squares += off * off;
  }
  summary.spread = std::sqrt(squares / (n - 1));
  return summary;
}

std::optional<double> discriminationIndex(const std::vector<std::size_t>& scores,
                                          const std::vector<bool>& right) {
  if (scores.size() < 2) return std::nullopt;
  const auto places = std::max<std::size_t>(
      1, static_cast<std::size_t>(
             std::llround(kDiscriminationGroupShare * static_cast<double>(scores.size()))));
  std::vector<std::size_t> order(scores.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
  const double strong = groupShare(order, scores, right, places);
  std::reverse(order.begin(), order.end());
  const double weak = groupShare(order, scores, right, places);
  return strong - weak;
}

}  // namespace coursh
