// The known name a misspelt one most likely meant, for "did you mean" in error lines.
#pragma once

#include <string>
#include <vector>

namespace kx {

// The candidate closest to name, ignoring case, or "" when none is close: close means a wrong
// case, or a slip of at most two letters (an insertion, a deletion, a substitution or two
// neighbours swapped) and fewer than half the name has. Between equally close candidates the
// one that begins alike wins, then the first.
std::string ClosestName(const std::string& name, const std::vector<std::string>& candidates);

}  // namespace kx
