#include "host/cli/progress.h"

#include <algorithm>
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
}

ProgressBar::ProgressBar(int64_t total, bool wanted)
    : total_(total), shown_(wanted && total > 0 && VELMORA_ISATTY(VELMORA_FILENO(stderr)) != 0)
{
}

void ProgressBar::Update(int64_t done)
{
    if (!shown_)
        return;
    const int percent = static_cast<int>(std::min<int64_t>(done, total_) * 100 / total_);
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    char bar[kBarWidth + 1];
    const int filled = percent * kBarWidth / 100;
    for (int i = 0; i < kBarWidth; ++i)
        bar[i] = i < filled ? '=' : ' ';
    bar[kBarWidth] = '\0';
    std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
    std::fflush(stderr);
}

void ProgressBar::Finish()
{
    if (shown_)
        std::fprintf(stderr, "\r%*s\r", kBarWidth + 8, "");
}

}  // namespace velmora::host::cli
