/*
 * Atomic counters, shared by the jobs of one RunInParallel call, show that each job runs exactly
 * once and that failures surface only after all have ended.
 */
#include "Parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {
namespace {

TEST(RunInParallel, RunsEveryJobOnceWhateverTheirNumber)
{
    // The last count exceeds the workers fivefold and doesn't divide evenly among them.
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, WorkerCount(), 5 * WorkerCount() + 3}) {
        std::vector<std::atomic<int>> runs(count);
        RunInParallel(count, [&](std::size_t job) { ++runs[job]; });
        for (std::size_t job = 0; job < count; ++job)
            EXPECT_EQ(runs[job], 1) << "job " << job << " of " << count;
    }
}

TEST(RunInParallel, RaisesTheLowestNumberedFailureAfterEveryJobHasEnded)
{
    constexpr std::size_t Count = 12;
    std::atomic<std::size_t> ended{0};
    try {
        RunInParallel(Count, [&](std::size_t job) {
            ++ended;
            // Job 9 may fail first in time, yet job 3 must be the one reported.
            if (job == 3 || job == 9)
                throw std::runtime_error("job " + std::to_string(job));
        });
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "job 3");
    }
    EXPECT_EQ(ended, Count);
}

} // namespace
} // namespace Platform
