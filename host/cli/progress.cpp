/*
 * Draws a progress bar with elapsed and remaining time on standard error. ProgressLine builds the
 * text from its arguments alone, and ProgressBar decides once, when constructed, whether to show
 * it, then redraws the same terminal line until Finish clears it.
 */
#include "host/cli/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define VELMORA_ISATTY(fd) _isatty(fd)
#define VELMORA_FILENO(f) _fileno(f)
#else
#include <unistd.h>
#define VELMORA_ISATTY(fd) isatty(fd)
#define VELMORA_FILENO(f) fileno(f)
#endif

namespace velmora::host::cli {

namespace {

constexpr int kBarWidth = 40;
// Room for the bar, the percentage and both times.
constexpr int kLineWidth = kBarWidth + 40;

// "m:ss", or "h:mm:ss" from an hour on.
std::string Clock(double seconds)
{
    const auto total = static_cast<long long>(std::max(0.0, std::floor(seconds)));
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    return text;
}

}  // namespace

std::string ProgressLine(int64_t done, int64_t total, double elapsedSeconds)
{
    const int64_t clamped = std::clamp<int64_t>(done, 0, total);
    // Rounded down, so 100% appears only when all is done; a total of 0 counts as complete.
    const int percent = total > 0 ? static_cast<int>(clamped * 100 / total) : 100;
    std::string bar(kBarWidth, ' ');
    std::fill(bar.begin(), bar.begin() + percent * kBarWidth / 100, '=');
    char text[64];
    std::snprintf(text, sizeof text, "] %3d%%  %s elapsed", percent, Clock(elapsedSeconds).c_str());
    std::string line = "[" + bar + text;
    if (clamped > 0 && total > 0) {
        const double fractionDone = static_cast<double>(clamped) / static_cast<double>(total);
        // After 10 s with a quarter done, 10 * 0.75 / 0.25 gives 30 s left. The test above keeps
        // the divisor from being zero.
        line += ", " + Clock(elapsedSeconds * (1.0 - fractionDone) / fractionDone) + " left";
    }
    return line;
}

// The clock starts here, so construct the bar just before the work.
ProgressBar::ProgressBar(int64_t total, bool wanted)
    : total_(total),
      shown_(wanted && total > 0 && VELMORA_ISATTY(VELMORA_FILENO(stderr)) != 0),
      started_(std::chrono::steady_clock::now())
{
}

void ProgressBar::Update(int64_t done)
{
    if (!shown_)
        return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    const std::string line = ProgressLine(done, total_, elapsed);
    // Equal text means nothing visible changed, which spares the terminal frequent writes.
    if (line == lastLine_)
        return;
    lastLine_ = line;
    // Padded to a fixed width so that a shorter line covers the remains of a longer one.
    std::fprintf(stderr, "\r%-*s", kLineWidth, line.c_str());
    std::fflush(stderr);
}

void ProgressBar::Finish()
{
    if (shown_)
        std::fprintf(stderr, "\r%*s\r", kLineWidth, "");
}

}  // namespace velmora::host::cli
