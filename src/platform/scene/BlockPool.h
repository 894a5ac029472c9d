#pragma once
#include <cstddef>
#include <new>
#include <vector>

namespace platform {

// Blocks of one size for the engine's many small objects, cut from chunks that grow geometrically
// and handed back on a free list. A level's load makes tens of thousands of liveness records,
// scene objects and components: from pools that is a few hundred heap allocations instead of one
// each, packed closely, and a destroyed object's block serves the next one made. Chunks are never
// given back to the system. Main thread only, like the objects themselves.
class BlockPool {
 public:
  // Blocks of `blockSize` bytes (rounded up to a multiple of 16, so every block is 16-aligned).
  explicit BlockPool(std::size_t blockSize);
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  void* Take() {
    if (!free_) Grow();
    Node* n = free_;
    free_ = n->next;
    return n;
  }
  // Takes back a block from Take.
  void Give(void* block) {
    Node* n = static_cast<Node*>(block);
    n->next = free_;
    free_ = n;
  }
  std::size_t BlockSize() const { return blockSize_; }
  // Blocks made so far (taken or free).
  std::size_t Capacity() const { return capacity_; }

 private:
  struct Node {
    Node* next;
  };
  void Grow();

  std::size_t blockSize_;
  Node* free_ = nullptr;
  std::size_t capacity_ = 0;
  std::vector<void*> chunks_;
};

// The pools the engine's objects come from. Each lives for the whole run (made on first use and
// never torn down), so objects that outlive main's statics can still hand their blocks back.
// In the sanitizer build every object gets its own heap block instead, so that leaks and stale
// pointers are seen one object at a time.
namespace pools {

// `size` bytes for an object of a class that takes its blocks from the pools; sizes beyond the
// largest class come from the heap.
void* Take(std::size_t size);
// Gives back what Take(size) returned; `size` must be the same.
void Give(void* block, std::size_t size);

}  // namespace pools

// Base that makes a class (and every class derived from it) take its memory from the pools.
// Deleting through a base pointer is fine where the destructor is virtual: the size then passed
// is the most derived class's.
struct Pooled {
  static void* operator new(std::size_t size) { return pools::Take(size); }
  static void operator delete(void* block, std::size_t size) { pools::Give(block, size); }
  // Over-aligned classes keep the heap's aligned blocks.
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
  // (The unsized forms: clang declares the sized ones only with -fsized-deallocation.)
  static void operator delete(void* block, std::size_t, std::align_val_t a) { ::operator delete(block, a); }
};

// Allocator for the engine's short lists (an object's components, a transform's children): their
// storage comes from the pools too.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(pools::Take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { pools::Give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const {
    return true;
  }
};

// A list whose storage comes from the pools.
template <class T>
using PooledVector = std::vector<T, PoolAllocator<T>>;

}  // namespace platform
