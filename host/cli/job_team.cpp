/*
 * Runs one function on a fixed set of threads, round by round. Run publishes the work and a new
 * round number under the mutex, wakes the helpers, does job 0 itself and waits until pending_ is
 * 0. Only one Run may be under way at a time, since work_ and pending_ hold a single round.
 */
#include "host/cli/job_team.h"

#include <algorithm>

namespace velmora::host::cli {

JobTeam::JobTeam(int jobs)
{
    // Job 0 is the caller, so 4 jobs start 3 helpers, and 1 or fewer start none.
    for (int job = 1; job < std::max(jobs, 1); ++job)
        helpers_.emplace_back(&JobTeam::Serve, this, job);
}

JobTeam::~JobTeam()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    started_.notify_all();
    for (std::thread& helper : helpers_)
        helper.join();
}

void JobTeam::Serve(int job)
{
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* work = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Comparing round numbers lets a helper that comes late to the wait still see the new
            // round, and keeps it from running one twice.
            started_.wait(lock, [&] { return closing_ || round_ != seen; });
            if (closing_)
                return;
            seen = round_;
            work = work_;
        }
        (*work)(job);
        bool last = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            last = --pending_ == 0;
        }
        if (last)
            finished_.notify_one();
    }
}

void JobTeam::Run(const std::function<void(int job)>& work)
{
    if (helpers_.empty()) {
        work(0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_ = &work;
        pending_ = static_cast<int>(helpers_.size());
        ++round_;
    }
    started_.notify_all();
    work(0);
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return pending_ == 0; });
}

}  // namespace velmora::host::cli
