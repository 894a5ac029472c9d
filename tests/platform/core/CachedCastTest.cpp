#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "platform/scene/CachedCast.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace {

using platform::CachedCast;
using platform::Component;

// An interface that sits beside Component, so a cast to it moves the pointer.
struct Audible {
  virtual ~Audible() = default;
  virtual int Loudness() const = 0;
};
struct Plain : Component {};
struct Derived : Plain {};
struct Loud : Component, Audible {
  double padding[3] = {};
  int Loudness() const override { return 7; }
};
template <std::size_t N>
struct Many : Component {};

// The remembered answer must be the library's answer for every exact type, the second and later
// times as much as the first, and whether a pointer must move or not.
TEST(CachedCastTest, AnswersAsTheLibraryDoesForEveryExactType) {
  Plain plain;
  Derived derived;
  Loud loud;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (Component* c :
         {static_cast<Component*>(&plain), static_cast<Component*>(&derived), static_cast<Component*>(&loud)}) {
      EXPECT_EQ(CachedCast<Plain>(c), dynamic_cast<Plain*>(c));
      EXPECT_EQ(CachedCast<Derived>(c), dynamic_cast<Derived*>(c));
      EXPECT_EQ(CachedCast<Audible>(c), dynamic_cast<Audible*>(c));
      EXPECT_EQ(CachedCast<Loud>(c), dynamic_cast<Loud*>(c));
    }
    ASSERT_NE(CachedCast<Audible>(static_cast<Component*>(&loud)), nullptr);
    EXPECT_EQ(CachedCast<Audible>(static_cast<Component*>(&loud))->Loudness(), 7);
    // Back from the interface to the component it is part of.
    EXPECT_EQ(CachedCast<Component>(static_cast<Audible*>(&loud)), static_cast<Component*>(&loud));
  }
  EXPECT_EQ(CachedCast<Plain>(static_cast<Component*>(nullptr)), nullptr);
}

// More exact types than the table has room for: the ones left out are cast each time, still right.
template <std::size_t... N>
void CastEachOf(std::index_sequence<N...>) {
  std::tuple<Many<N>...> objects;
  Component* all[] = {&std::get<N>(objects)...};
  for (int round = 0; round < 2; ++round) {
    for (Component* c : all) {
      EXPECT_EQ(CachedCast<Many<5>>(c), dynamic_cast<Many<5>*>(c));
      EXPECT_EQ(CachedCast<Component>(c), c);
    }
  }
  EXPECT_EQ(CachedCast<Many<5>>(all[5]), &std::get<5>(objects));
}

TEST(CachedCastTest, MoreTypesThanRoomStillCastRight) { CastEachOf(std::make_index_sequence<100>()); }

}  // namespace
