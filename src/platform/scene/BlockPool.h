#pragma once
#include <cstddef>
#include <new>
#include <vector>

// The sanitizer build gives every object its own heap block (see pools below).
#if defined(__SANITIZE_ADDRESS__)
#define DIG_OWN_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DIG_OWN_BLOCKS 1
#endif
#endif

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

namespace detail {
// Classes of 16, 32, ... bytes: nearly every engine object fits.
inline constexpr std::size_t kClassStep = 16;
inline constexpr std::size_t kLargest = 1024;
// Each class's pool, null until first used. Zero before any constructor runs, so statics may use it.
extern BlockPool* classes[kLargest / kClassStep];
BlockPool& MakeClass(std::size_t index);
}  // namespace detail

// `size` bytes for an object of a class that takes its blocks from the pools; sizes beyond the
// largest class come from the heap.
inline void* Take(std::size_t size) {
#ifdef DIG_OWN_BLOCKS
  return ::operator new(size);
#else
  if (size - 1 >= detail::kLargest) return ::operator new(size);  // 0 wraps round to the heap too
  const std::size_t i = (size - 1) / detail::kClassStep;
  BlockPool* pool = detail::classes[i];
  return (pool ? *pool : detail::MakeClass(i)).Take();
#endif
}

// Gives back what Take(size) returned; `size` must be the same.
inline void Give(void* block, std::size_t size) {
#ifdef DIG_OWN_BLOCKS
  (void)size;
  ::operator delete(block);
#else
  if (!block) return;
  if (size - 1 >= detail::kLargest) return ::operator delete(block);
  detail::classes[(size - 1) / detail::kClassStep]->Give(block);  // made by the Take
#endif
}

// Asks the system's allocator to keep what is freed for the next use instead of handing it back: a
// level change frees tens of megabytes and makes them again, and on a virtual machine pages handed
// back and touched again cost more than the load's own work (a 10k-piece load faulted in 7,900 pages,
// half its time). Called once at start; the heap then stays at its largest. Nothing to do where the
// allocator cannot be told (the browser's heap never shrinks).
void KeepFreedMemory();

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
