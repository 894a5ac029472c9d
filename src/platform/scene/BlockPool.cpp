#include "platform/scene/BlockPool.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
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

namespace pools::detail {

BlockPool* classes[kLargest / kClassStep];

BlockPool& MakeClass(std::size_t index) {
  // Kept to the end of the run (see the header).
  classes[index] = new BlockPool((index + 1) * kClassStep);
  return *classes[index];
}

}  // namespace pools::detail

void pools::KeepFreedMemory() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);  // blocks up to 32 MB from the heap, reused, rather than mapped afresh
  mallopt(M_TRIM_THRESHOLD, 1 << 30);   // the heap's free top kept rather than handed back
#endif
}

}  // namespace platform
