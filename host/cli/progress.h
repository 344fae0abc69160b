#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace velmora::host::cli {

// A one-line bar on stderr, drawn only when stderr is a terminal; redrawn
// when the shown percentage or the shown seconds change.
class ProgressBar {
public:
    ProgressBar(int64_t total, bool wanted);
    void Update(int64_t done);
    void Finish();

private:
    int64_t total_;
    bool shown_;
    std::chrono::steady_clock::time_point started_;
    std::string lastLine_;
};

// "[=====     ]  50%  0:04 elapsed, 0:04 left": the time left assumes the
// rest runs at the pace so far, and is left out until a first part is done.
std::string ProgressLine(int64_t done, int64_t total, double elapsedSeconds);

}  // namespace velmora::host::cli
