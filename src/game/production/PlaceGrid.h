#pragma once
#include <cstddef>
#include <vector>

#include "platform/math/Math.h"

namespace game {

// The grid of places that goods are laid out on: the brick yard, the money pile and the carried
// stack. Places are made one at a time, only when none is free, and never removed; place i sits in
// column i mod X, row (i div X) mod Y and layer i div (X × Y) of the layout (X places per row, Y
// rows per layer). A row runs along x, rows follow along z, layers stack along y: each axis is
// scaled by its component of the spacing. The owner keeps the list of its own place records
// (a fixed world position, or a place object) and asks here where place i goes and which place
// to take; the searches are linear scans in index order, so the lowest free place always wins.
class PlaceGrid {
 public:
  PlaceGrid() = delete;

  // Where a place sits in the layout.
  struct Cell {
    int column = 0;  // along x, 0..X-1
    int row = 0;     // along z, 0..Y-1
    int layer = 0;   // along y, from 0 up
  };

  // The cell of place `index` (from 0) in a layout of (places per row, rows per layer). A layout
  // component below 1 counts as 1, so a layout no file may set cannot divide by zero.
  static Cell CellOf(int index, const platform::Vec2i& layout);
  // The offset of place `index` from place 0: (offset.x × column, offset.y × layer, offset.z × row).
  static platform::Vec3 OffsetOf(int index, const platform::Vec2i& layout, const platform::Vec3& offset);

  // Index of the first place (lowest index) for which isFree(place) holds, or -1.
  template <class Place, class IsFree>
  static int FirstFree(const std::vector<Place>& places, IsFree isFree) {
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (isFree(places[i])) return static_cast<int>(i);
    }
    return -1;
  }

  // Index of the last place (highest index) for which holds(place) holds, or -1.
  template <class Place, class Holds>
  static int LastWhere(const std::vector<Place>& places, Holds holds) {
    for (std::size_t i = places.size(); i-- > 0;) {
      if (holds(places[i])) return static_cast<int>(i);
    }
    return -1;
  }

  // Index of the lowest free place; when none is free, appends make(n) as place n = places.size()
  // and returns n. References into `places` may move when it grows: keep the index.
  template <class Place, class IsFree, class Make>
  static int Take(std::vector<Place>& places, IsFree isFree, Make make) {
    const int free = FirstFree(places, isFree);
    if (free >= 0) return free;
    const int index = static_cast<int>(places.size());
    places.push_back(make(index));
    return index;
  }
};

}  // namespace game
