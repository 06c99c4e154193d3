// Counts the heap allocations made while one of these is alive, for the
// tests that a steady frame allocates nothing. A test program that uses it
// lists tests/support/AllocationCount.cpp among its sources: that file
// replaces the global allocation operators.
#pragma once

namespace td::test {

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // Allocations since this count began.
    long count() const;

private:
    long start_;
};

}  // namespace td::test
