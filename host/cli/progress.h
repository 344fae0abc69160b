#pragma once

#include <cstdint>

namespace velmora::host::cli {

// A one-line bar on stderr, drawn only when stderr is a terminal; redrawn
// only when the shown percentage changes.
class ProgressBar {
public:
    ProgressBar(int64_t total, bool wanted);
    void Update(int64_t done);
    void Finish();

private:
    int64_t total_;
    bool shown_;
    int lastPercent_ = -1;
};

}  // namespace velmora::host::cli
