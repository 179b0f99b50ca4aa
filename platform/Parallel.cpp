/*
 * Spreads numbered jobs over threads that draw the next number from a shared counter, so a long
 * job does not hold up the rest.
 */
#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace Platform {

std::size_t WorkerCount()
{
    static const std::size_t count = std::max(1U, std::thread::hardware_concurrency());
    return count;
}

void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& job)
{
    // One slot per job lets threads record failures without a lock.
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t index = next++; index < count; index = next++) {
            try {
                job(index);
            } catch (...) {
                failures[index] = std::current_exception();
            }
        }
    };
    {
        // The caller works too: 3 jobs on 8 processors need 2 helpers, and zero jobs need none.
        const std::size_t helpers = std::min(count, WorkerCount()) - (count > 0 ? 1 : 0);
        // These threads join at the end of the block, so failures is read after the last write.
        std::vector<std::jthread> threads;
        threads.reserve(helpers);
        for (std::size_t i = 0; i < helpers; ++i)
            threads.emplace_back(work);
        work();
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace Platform
