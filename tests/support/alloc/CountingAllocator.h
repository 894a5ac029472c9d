#pragma once
// A test executable linked with this replaces the global operator new (every form) so tests can
// check that a piece of frame-path work allocates nothing. Test programs use this one counter,
// never a replacement of their own.
#include <cstddef>

namespace testing_support {

// Heap allocations made through operator new since the program started.
std::size_t AllocationCount();

// Counts the allocations made during its lifetime.
class AllocationScope {
 public:
  AllocationScope() : start_(AllocationCount()) {}
  std::size_t Count() const { return AllocationCount() - start_; }

 private:
  std::size_t start_;
};

}  // namespace testing_support
