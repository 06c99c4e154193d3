/*
 * Replaces the global new and delete operators with malloc and free, and adds to one process-wide
 * tally while at least one AllocationCount is alive. Each instance keeps the tally it found at
 * construction and reports the difference, so counts may nest, and each includes what other
 * threads allocate meanwhile.
 */
#include "support/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// The number of live instances, not a flag, so that an inner count ending does not stop an outer
// one.
std::atomic<int> gCounters{0};
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t n) noexcept {
    if (gCounters.load(std::memory_order_relaxed) > 0) gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new would take for a failure and throw; one byte
    // avoids that.
    return std::malloc(n ? n : 1);
}
}  // namespace

// Every plain form is replaced, so that no allocation slips past the count
// and every pointer is freed by the allocator that made it.
void* operator new(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace td::test {

AllocationCount::AllocationCount() : start_(gAllocations.load()) { gCounters.fetch_add(1); }
AllocationCount::~AllocationCount() { gCounters.fetch_sub(1); }
long AllocationCount::count() const { return gAllocations.load() - start_; }

}  // namespace td::test
