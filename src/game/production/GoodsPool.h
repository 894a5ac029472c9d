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
  // then switches the new ones off, last made first. They are all live at once in between, so the
  // engine's lists (colliders, movers) grow here to what a pool of `count` in use needs, not in
  // play; switched off in reverse, each leaves from the end of those lists and the others keep
  // their order. Makes room for `count` goods and places as well. Stops early when make() gives
  // none.
  template <class Good, class Place, class Make>
  static void Prewarm(std::vector<platform::Ref<Good>>& pool, std::vector<Place>& places, int count, Make make) {
    const auto n = static_cast<std::size_t>(std::max(0, count));
    const std::size_t from = pool.size();
    pool.reserve(n);
    places.reserve(n);
    while (pool.size() < n) {
      if (!make()) break;
    }
    for (std::size_t i = pool.size(); i-- > from;) {
      if (Good* good = pool[i].Get()) good->GetObject().SetActive(false);
    }
  }
};

}  // namespace game
