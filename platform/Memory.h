#pragma once

#include <cstddef>

namespace Platform {

/// Asks the kernel to back the whole large pages inside [data, data + bytes) with large pages:
/// a buffer that is then written from start to end costs one page fault per 2 MB instead of
/// one per 4 KB. Pages never touched still cost no memory; of the pages touched, only the last
/// one may be taken whole. Only advice: where the kernel cannot follow it, nothing changes.
void PreferLargePages(const void* data, std::size_t bytes);

/// Lets the allocator keep what the process frees for its next allocations (blocks below 32 MB
/// come from its own heaps, which shrink only past 256 MB free), instead of handing it back to
/// the system at once: a program that builds and drops many lists of a megabyte or so would
/// otherwise pay a page fault for every page of every new list. Only a preference: without an
/// allocator that takes it, nothing changes.
void KeepFreedMemory();

} // namespace Platform
