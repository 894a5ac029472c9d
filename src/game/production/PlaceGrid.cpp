#include "game/production/PlaceGrid.h"

#include <algorithm>

namespace game {

PlaceGrid::Cell PlaceGrid::CellOf(int index, const platform::Vec2i& layout) {
  const int x = std::max(1, layout.x);
  const int y = std::max(1, layout.y);
  Cell c;
  c.column = index % x;
  c.row = (index / x) % y;
  // Wide: a large layout must not overflow the size of a layer.
  c.layer = static_cast<int>(static_cast<long long>(index) / (static_cast<long long>(x) * y));
  return c;
}

platform::Vec3 PlaceGrid::OffsetOf(int index, const platform::Vec2i& layout, const platform::Vec3& offset) {
  const Cell c = CellOf(index, layout);
  return {offset.x * static_cast<float>(c.column), offset.y * static_cast<float>(c.layer),
          offset.z * static_cast<float>(c.row)};
}

}  // namespace game
