// CountingAllocator: counting replacements of the global operator new and delete, for the test programs
// that prove a steady frame allocates nothing. Linking tf_alloc_test_support replaces the allocator of
// the whole program, so only those programs link it.
//   tf::test::StartCountingAllocations();
//   runner.Frame();
//   EXPECT_EQ(tf::test::StopCountingAllocations(), 0);
// Counted and CountedFree also serve allocators of other libraries (Bullet's btAlignedAllocSetCustom).
#pragma once

#include <cstddef>

namespace tf::test {

void StartCountingAllocations();
// The allocations since StartCountingAllocations; counting stops.
long long StopCountingAllocations();
// With tracing on, each counted allocation keeps a short backtrace (the first 4,096); PrintAllocationTraces
// writes them to stderr and forgets them. Call SetAllocationTracing once before counting starts.
void SetAllocationTracing(bool on);
void PrintAllocationTraces();

void* Counted(std::size_t size);
void* AllocateCounted(std::size_t size, std::size_t align);  // null when out of memory
void CountedFree(void* p);

}  // namespace tf::test
