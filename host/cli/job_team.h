#pragma once

// A fixed team of threads that run one piece of work each, together, as
// often as asked: the calling thread is job 0, the others wait between runs
// on one condition, so a run costs one wake-up a helper and no thread start.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::host::cli {

class JobTeam {
public:
    explicit JobTeam(int jobs);
    JobTeam(const JobTeam&) = delete;
    JobTeam& operator=(const JobTeam&) = delete;
    ~JobTeam();

    int Jobs() const { return static_cast<int>(helpers_.size()) + 1; }
    // work(job) for every job 0..Jobs()-1 at once; returns when all are done.
    void Run(const std::function<void(int job)>& work);

private:
    void Serve(int job);

    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable started_;
    std::condition_variable finished_;
    const std::function<void(int)>* work_ = nullptr;
    uint64_t round_ = 0;
    int pending_ = 0;
    bool closing_ = false;
};

}  // namespace velmora::host::cli
