#include "host/cli/suggestion.h"

#include <algorithm>

namespace velmora::host::cli {

namespace {

// Levenshtein distance with a swap of two neighbouring letters counting as
// one edit, the commonest slip.
size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// Leading dashes are spelling, not content.
std::string Bare(const std::string& word)
{
    return word.substr(std::min(word.find_first_not_of('-'), word.size()));
}

}  // namespace

std::string ClosestName(const std::string& word, const std::vector<std::string>& names)
{
    const std::string bare = Bare(word);
    // One edit in short words, up to a third of the letters in long ones.
    const size_t allowed = std::max<size_t>(1, bare.size() / 3);
    std::string best;
    size_t bestDistance = allowed + 1;
    for (const std::string& name : names) {
        const std::string candidate = Bare(name);
        const bool prefix = bare.size() >= 3 && candidate.rfind(bare, 0) == 0;
        const size_t distance = prefix ? 1 : EditDistance(bare, candidate);
        if (distance < bestDistance && candidate != bare) {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}

std::string DidYouMean(const std::string& word, const std::vector<std::string>& names)
{
    const std::string name = ClosestName(word, names);
    return name.empty() ? std::string() : " (did you mean " + name + "?)";
}

}  // namespace velmora::host::cli
