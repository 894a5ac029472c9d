#include "platform/scene/BlockPool.h"

#include <algorithm>
#include <array>

#if defined(__SANITIZE_ADDRESS__)
#define DIG_OWN_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DIG_OWN_BLOCKS 1
#endif
#endif

namespace platform {

namespace {
constexpr std::size_t kAlign = 16;
// The first chunk holds a few blocks, each next one twice as many, up to about this many bytes.
constexpr std::size_t kFirstBlocks = 16;
constexpr std::size_t kChunkBytes = std::size_t{64} << 10;
}  // namespace

BlockPool::BlockPool(std::size_t blockSize)
    : blockSize_((std::max(blockSize, sizeof(Node)) + kAlign - 1) / kAlign * kAlign) {}

BlockPool::~BlockPool() {
  for (void* c : chunks_) ::operator delete(c);
}

void BlockPool::Grow() {
  const std::size_t most = std::max<std::size_t>(1, kChunkBytes / blockSize_);
  const std::size_t n = std::min(most, capacity_ == 0 ? kFirstBlocks : capacity_);
  chunks_.reserve(chunks_.size() + 1);
  const std::size_t chunkBytes = n * blockSize_;
  auto* bytes = static_cast<unsigned char*>(::operator new(chunkBytes));
  chunks_.push_back(bytes);
  // Linked back to front, so blocks are taken in address order.
  for (std::size_t i = n; i-- > 0;) Give(bytes + i * blockSize_);
  capacity_ += n;
}

namespace pools {

namespace {
// Classes of 16, 32, ... bytes: nearly every engine object fits.
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kAlign;

BlockPool& ClassOf(std::size_t size) {
  // Made on first use and kept to the end of the run (see the header).
  static std::array<BlockPool*, kClasses>& all = *new std::array<BlockPool*, kClasses>{};
  BlockPool*& p = all[(size - 1) / kAlign];
  if (!p) p = new BlockPool(((size - 1) / kAlign + 1) * kAlign);
  return *p;
}
}  // namespace

void* Take(std::size_t size) {
#ifdef DIG_OWN_BLOCKS
  return ::operator new(size);
#else
  if (size == 0 || size > kLargest) return ::operator new(size);
  return ClassOf(size).Take();
#endif
}

void Give(void* block, std::size_t size) {
  if (!block) return;
#ifdef DIG_OWN_BLOCKS
  (void)size;
  ::operator delete(block);
#else
  if (size == 0 || size > kLargest) return ::operator delete(block);
  ClassOf(size).Give(block);
#endif
}

}  // namespace pools

}  // namespace platform
