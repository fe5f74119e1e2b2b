/*
 * Compares the lowercased name with each lowercased candidate by edit distance, keeps the best in
 * its own spelling, and tests closeness once, on the winner.
 */
#include "console/closest_name.h"

#include <algorithm>

namespace kx {

namespace {

// Folds only ASCII A to Z; other bytes pass unchanged.
std::string Lower(const std::string& text) {
  std::string lower = text;
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

// The number of single-character insertions, deletions, substitutions and swaps of two
// neighbours that turn a into b.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  const std::size_t width = b.size() + 1;
  // d[i * width + j] is the distance from a's first i characters to b's first j.
  std::vector<std::size_t> d((a.size() + 1) * width);
  for (std::size_t i = 0; i <= a.size(); ++i) d[i * width] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t best = std::min({d[(i - 1) * width + j] + 1, d[i * width + j - 1] + 1,
                                   d[(i - 1) * width + j - 1] + cost});
      // A swapped pair costs 1 instead of two substitutions, but is not edited again: "ca" to
      // "abc" takes 3.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        best = std::min(best, d[(i - 2) * width + j - 2] + 1);
      }
      d[i * width + j] = best;
    }
  }
  return d[a.size() * width + b.size()];
}

}  // namespace

std::string ClosestName(const std::string& name, const std::vector<std::string>& candidates) {
  const std::string lower = Lower(name);
  std::string best;
  std::size_t best_distance = 0;
  for (const std::string& candidate : candidates) {
    const std::string known = Lower(candidate);
    const std::size_t distance = EditDistance(lower, known);
    const bool better = distance < best_distance ||
                        (distance == best_distance && !lower.empty() && known[0] == lower[0] &&
                         Lower(best)[0] != lower[0]);
    // The first candidate must enter through best.empty(), as no distance is below the initial 0.
    if (best.empty() || better) {
      best = candidate;
      best_distance = distance;
    }
  }
  // Four letters allow distance 1 but not 2 (4 < 4 fails); five allow 2. Without candidates, the
  // empty best is returned.
  if (best_distance == 0 || (best_distance <= 2 && 2 * best_distance < lower.size())) return best;
  return "";
}

}  // namespace kx
