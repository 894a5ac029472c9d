#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

// The pool of a brick yard or a money pile, made ready before play. Copying a template while the
// game is played costs a burst of allocations in the frame that needs the copy; a pool made at the
// level's start only hands out switched-off goods until more are in use at once than it holds.
class GoodsPool {
 public:
  GoodsPool() = delete;

  // Calls make() (a new copy of the template, appended to `pool`) until `pool` holds `count` goods,
  // switching each off at once, and makes room for `count` goods and places, so that neither list
  // grows while up to that many are in use. Stops early when make() gives none.
  template <class Good, class Place, class Make>
  static void Prewarm(std::vector<platform::Ref<Good>>& pool, std::vector<Place>& places, int count, Make make) {
    const auto n = static_cast<std::size_t>(std::max(0, count));
    pool.reserve(n);
    places.reserve(n);
    while (pool.size() < n) {
      Good* good = make();
      if (!good) return;
      good->GetObject().SetActive(false);
    }
  }
};

}  // namespace game
