// Sends Bullet's and Recast/Detour's own allocations through operator new, so that the test
// program's allocation counter sees them as well as ours. Installed before main, before any
// world exists; the counter's operator new and delete are malloc and free, so a block taken
// before and given back after the switch still pairs up.
#include <cstddef>
#include <new>

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <RecastAlloc.h>

namespace {

void* BulletAllocate(std::size_t size) { return ::operator new(size); }
void BulletFree(void* memory) { ::operator delete(memory); }
void* DetourAllocate(std::size_t size, dtAllocHint) { return ::operator new(size); }
void* RecastAllocate(std::size_t size, rcAllocHint) { return ::operator new(size); }
void LibraryFree(void* memory) { ::operator delete(memory); }

const bool installed = [] {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    dtAllocSetCustom(DetourAllocate, LibraryFree);
    rcAllocSetCustom(RecastAllocate, LibraryFree);
    return true;
}();

}  // namespace
