#pragma once

#include <cstddef>

namespace Platform {

/// Asks the kernel to back the whole large pages inside [data, data + bytes) with large pages:
/// a buffer that is then written from start to end costs one page fault per 2 MB instead of
/// one per 4 KB. Pages never touched still cost no memory; of the pages touched, only the last
/// one may be taken whole. Only advice: where the kernel cannot follow it, nothing changes.
void PreferLargePages(const void* data, std::size_t bytes);

} // namespace Platform
