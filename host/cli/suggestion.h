#pragma once

#include <string>
#include <vector>

namespace velmora::host::cli {

// The name a misspelt word most likely meant: the closest by edit distance,
// when it is close enough to be a slip of the keyboard; empty otherwise.
std::string ClosestName(const std::string& word, const std::vector<std::string>& names);

// " (did you mean NAME?)" for ClosestName's answer, or empty.
std::string DidYouMean(const std::string& word, const std::vector<std::string>& names);

}  // namespace velmora::host::cli
