/*
 * Checks the memory blocks that components live in, from a single pool up to whole objects in a
 * world. The first test drives one pool directly, the second goes through the shared functions
 * that choose by size, and the last creates and destroys components of very different sizes. All
 * write patterns into the memory, so that blocks which overlap or are too small show up as damaged
 * values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "platform/scene/BlockPool.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

bool Aligned16(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 16 == 0; }

TEST(BlockPoolTest, HandsOutDistinctAlignedBlocksAndTakesTheLastGivenBackFirst) {
  for (std::size_t size : {std::size_t{1}, std::size_t{8}, std::size_t{24}, std::size_t{200}, std::size_t{5000}}) {
    SCOPED_TRACE(size);
    BlockPool pool(size);
    EXPECT_GE(pool.BlockSize(), size);
    std::vector<void*> taken;
    std::set<void*> distinct;
    for (int i = 0; i < 100; ++i) {  // several chunks
      void* b = pool.Take();
      EXPECT_TRUE(Aligned16(b));
      // Overwrites every requested byte, so a pool that relied on anything stored inside a taken
      // block would break in the checks below.
      std::memset(b, 0xAB, size);  // the whole block is the caller's
      taken.push_back(b);
      distinct.insert(b);
    }
    EXPECT_EQ(distinct.size(), taken.size());
    EXPECT_GE(pool.Capacity(), taken.size());
    const std::size_t capacity = pool.Capacity();
    pool.Give(taken[42]);
    pool.Give(taken[7]);
    EXPECT_EQ(pool.Take(), taken[7]);
    EXPECT_EQ(pool.Take(), taken[42]);
    EXPECT_EQ(pool.Capacity(), capacity);  // reuse makes nothing new
    // The two blocks taken again are the same pointers, so the list still names each block exactly
    // once.
    for (void* b : taken) pool.Give(b);
  }
}

TEST(BlockPoolTest, EverySizeClassAndTheHeapBeyondGiveWholeAlignedBlocks) {
  // 16 and 17, and 1024 and 1025, stand on either side of a boundary where rounding errors would
  // show.
  for (std::size_t size : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{1000}, std::size_t{1024},
                           std::size_t{1025}, std::size_t{70000}}) {
    SCOPED_TRACE(size);
    void* a = pools::Take(size);
    void* b = pools::Take(size);
    EXPECT_NE(a, b);
    EXPECT_TRUE(Aligned16(a));
    std::memset(a, 1, size);
    std::memset(b, 2, size);
    // The second block was filled after the first, so an overlap would have turned this byte into
    // 2.
    EXPECT_EQ(static_cast<unsigned char*>(a)[size - 1], 1);
    // Giving back needs the same size as taking.
    pools::Give(a, size);
    pools::Give(b, size);
  }
}

// Components of very different sizes, deleted through their base: each hands back a block of its
// own class's size (a wrong size would put a small block in a big class and overlap its neighbours).
struct Small : Component {
  int value = 0;
};
struct Big : Component {
  char bytes[700] = {};
  Ref<Component> other;
};
// Asks for more than the 16-byte alignment checked elsewhere, so its address is tested against 64.
struct alignas(64) OverAligned : Component {
  float lanes[16] = {};
};

TEST(BlockPoolTest, ComponentsOfEverySizeLiveSideBySideAndAreFreedThroughTheirBase) {
  TestWorld w;
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 50; ++i) {
    SceneObject* o = w.Create("Object");
    auto* s = o->AddComponent<Small>();
    s->value = i;
    auto* b = o->AddComponent<Big>();
    std::memset(b->bytes, i, sizeof b->bytes);
    b->other = s;
    EXPECT_TRUE(Aligned16(b));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(o->AddComponent<OverAligned>()) % 64, 0u);
    objects.push_back(o);
  }
  // Destroys the 25 objects at even indices, leaving each survivor between freed neighbours.
  for (std::size_t i = 0; i < objects.size(); i += 2) w.World().Destroy(objects[i]);
  // The frame frees their memory, so the new objects can take it over.
  w.StepFrames();
  // New objects take the freed blocks; the survivors' values are untouched.
  for (int i = 0; i < 25; ++i) w.Create("New")->AddComponent<Big>();
  for (std::size_t i = 1; i < objects.size(); i += 2) {
    SCOPED_TRACE(i);
    auto* s = objects[i]->GetComponent<Small>();
    auto* b = objects[i]->GetComponent<Big>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(s->value, static_cast<int>(i));
    // The last byte is the first to be overwritten if a block is shorter than its component.
    EXPECT_EQ(b->bytes[699], static_cast<char>(i));
    EXPECT_EQ(b->other.Get(), s);
  }
}

}  // namespace
