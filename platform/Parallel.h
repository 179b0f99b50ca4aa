#pragma once

#include <cstddef>
#include <functional>

namespace Platform {

/// How many jobs the machine runs at once: its processor count, at least 1.
std::size_t WorkerCount();

/// Runs job(0) to job(count - 1) on up to WorkerCount() threads (the calling thread is one of
/// them) and returns when all have ended. Jobs start in the order of their numbers. When jobs
/// raise, the exception of the lowest-numbered one is raised again here once every job has ended.
void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& job);

} // namespace Platform
