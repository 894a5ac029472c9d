#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace game {
class Collectable;
class Pickable;
}  // namespace game

namespace app {

// The level's diggable things, each a piece and the chunk it leaves (or a loose chunk alone), in a
// flat grid of square cells over the ground, so that the nearest one to dig is found by looking at
// the cells around a point: the cost depends on what lies near, not on the size of the level.
// Pieces and lying chunks do not move; an entry that can never be dug again (its piece broken, its
// chunk counted) is dropped from its cell when a search meets it. A cell whose entries are all
// pieces of a closed layer (under the pit's dug part) is passed over until a layer opens.
class DigGrid {
 public:
  struct Entry {
    platform::Ref<game::Collectable> piece;  // null for a loose chunk
    platform::Ref<game::Pickable> chunk;     // null for a piece without one
    bool operator==(const Entry&) const = default;
  };

  // Where an entry can be dug now: its unbroken open piece or its lying chunk. False when neither.
  static bool DigSpot(const Entry& e, platform::Vec3& at);
  // True when the entry is done for good.
  static bool Done(const Entry& e);
  // What a search makes of an entry: done for good, a dig spot (in `at`), a piece of a layer not
  // open yet with its chunk still hidden (nothing about it changes until its layer opens), or none
  // of these for now (its chunk flying).
  enum class Look { Done, Spot, Closed, Later };
  static Look LookAt(const Entry& e, platform::Vec3& at);

  // Replaces the contents (`cell` is the cell's edge in world units).
  void Build(std::vector<Entry> entries, float cell = 2.0f);
  // The entry with the nearest dig spot (on the ground plane) from `from` for which `skip(entry)`
  // is false, with the spot in `at`; null when there is none.
  template <class Skip>
  const Entry* Nearest(const platform::Vec3& from, Skip&& skip, platform::Vec3& at);
  // A layer opened (or the level began): every cell is looked at again.
  void Wake() {
    std::fill(closed_.begin(), closed_.end(), 0);
    std::fill(closedEntry_.begin(), closedEntry_.end(), 0);
  }
  std::size_t Size() const { return entries_.size(); }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  int CellIndex(int cx, int cz) const { return cz * nx_ + cx; }
  int CellX(float x) const;
  int CellZ(float z) const;

  std::vector<Entry> entries_;
  std::vector<std::vector<int>> cells_;  // entry indices per cell, row by row
  // Since the last Wake: cells that hold closed pieces only, and the entries known to be closed
  // (kept in their cells, whose order decides between equally near spots).
  std::vector<unsigned char> closed_;
  std::vector<unsigned char> closedEntry_;
  platform::Vec2 origin_{0, 0};
  float cell_ = 2.0f;
  int nx_ = 0, nz_ = 0;
};

template <class Skip>
const DigGrid::Entry* DigGrid::Nearest(const platform::Vec3& from, Skip&& skip, platform::Vec3& at) {
  if (cells_.empty()) return nullptr;
  const int cx = CellX(from.x), cz = CellZ(from.z);
  const int rings = std::max(std::max(cx, nx_ - 1 - cx), std::max(cz, nz_ - 1 - cz));
  const Entry* found = nullptr;
  float best = 0;
  auto scan = [&](int x, int z) {
    const auto cell = static_cast<std::size_t>(CellIndex(x, z));
    if (closed_[cell]) return;
    std::vector<int>& list = cells_[cell];
    bool closed = true;
    for (std::size_t i = 0; i < list.size();) {
      const auto index = static_cast<std::size_t>(list[i]);
      if (closedEntry_[index]) {
        ++i;
        continue;
      }
      platform::Vec3 p;
      const Look look = LookAt(entries_[index], p);
      if (look == Look::Done) {
        list[i] = list.back();
        list.pop_back();
        continue;
      }
      if (look == Look::Spot) {
        closed = false;
        const float dx = p.x - from.x, dz = p.z - from.z, d = dx * dx + dz * dz;
        const Entry& e = entries_[index];
        if ((!found || d < best) && !skip(e)) {  // the distance first: it is the cheaper test
          found = &e;
          best = d;
          at = p;
        }
      } else if (look == Look::Closed) {
        closedEntry_[index] = 1;
      } else {
        closed = false;
      }
      ++i;
    }
    closed_[cell] = closed ? 1 : 0;
  };
  for (int r = 0; r <= rings; ++r) {
    if (r == 0) {
      scan(cx, cz);
    } else {
      // The ring's cells inside the grid only, in the ring's order (it decides between equally
      // near spots).
      const bool top = cz - r >= 0, bottom = cz + r < nz_, left = cx - r >= 0, right = cx + r < nx_;
      for (int x = std::max(cx - r, 0), last = std::min(cx + r, nx_ - 1); x <= last; ++x) {
        if (top) scan(x, cz - r);
        if (bottom) scan(x, cz + r);
      }
      for (int z = std::max(cz - r + 1, 0), last = std::min(cz + r - 1, nz_ - 1); z <= last; ++z) {
        if (left) scan(cx - r, z);
        if (right) scan(cx + r, z);
      }
    }
    // Every cell of the next ring is at least r cells away.
    const float reach = static_cast<float>(r) * cell_;
    if (found && best <= reach * reach) break;
  }
  return found;
}

}  // namespace app
