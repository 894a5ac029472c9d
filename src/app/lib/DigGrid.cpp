#include "app/lib/DigGrid.h"

#include <algorithm>
#include <cmath>

#include "game/collection/Collectable.h"
#include "game/collection/Pickable.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace app {
namespace {

// A level is not larger than this many cells; a larger one gets larger cells.
constexpr int kMaxCells = 1 << 16;

}  // namespace

bool DigGrid::DigSpot(const Entry& e, platform::Vec3& at) {
  // A lying chunk matters as much as an unbroken piece: a layer clears when every chunk arrived.
  if (const game::Pickable* c = e.chunk.Get();
      c && c->GetObject().ActiveInHierarchy() && !c->IsFlying() && !c->HasArrived()) {
    at = c->GetTransform().Position();
    return true;
  }
  if (const game::Collectable* p = e.piece.Get(); p && p->IsOpen() && !p->IsBroken()) {
    at = p->GetTransform().Position();
    return true;
  }
  return false;
}

bool DigGrid::Done(const Entry& e) {
  const game::Collectable* p = e.piece.Get();
  const game::Pickable* c = e.chunk.Get();
  return (!p || p->IsBroken()) && (!c || c->HasArrived());
}

DigGrid::Look DigGrid::LookAt(const Entry& e, platform::Vec3& at) {
  // As Done, then DigSpot, with each reference looked up once.
  const game::Collectable* p = e.piece.Get();
  const game::Pickable* c = e.chunk.Get();
  if ((!p || p->IsBroken()) && (!c || c->HasArrived())) return Look::Done;
  if (c && c->GetObject().ActiveInHierarchy() && !c->IsFlying() && !c->HasArrived()) {
    at = c->GetTransform().Position();
    return Look::Spot;
  }
  if (p && p->IsOpen() && !p->IsBroken()) {
    at = p->GetTransform().Position();
    return Look::Spot;
  }
  // A piece opens with its layer only; its chunk shows when it opens, and it breaks only when open.
  if (p && !p->IsOpen() && !p->IsBroken() && (!c || !c->GetObject().ActiveSelf())) return Look::Closed;
  return Look::Later;
}

int DigGrid::CellX(float x) const {
  return std::clamp(static_cast<int>(std::floor((x - origin_.x) / cell_)), 0, nx_ - 1);
}

int DigGrid::CellZ(float z) const {
  return std::clamp(static_cast<int>(std::floor((z - origin_.y) / cell_)), 0, nz_ - 1);
}

void DigGrid::Build(std::vector<Entry> entries, float cell) {
  entries_ = std::move(entries);
  cells_.clear();
  closed_.clear();
  closedEntry_.assign(entries_.size(), 0);
  nx_ = nz_ = 0;
  std::vector<platform::Vec3> at;
  at.reserve(entries_.size());
  platform::Vec2 lo(0, 0), hi(0, 0);
  for (const Entry& e : entries_) {
    const platform::Transform* t = e.piece ? &e.piece->GetTransform() : e.chunk ? &e.chunk->GetTransform() : nullptr;
    at.push_back(t ? t->Position() : platform::Vec3(0, 0, 0));
    const platform::Vec2 p(at.back().x, at.back().z);
    if (at.size() == 1) lo = hi = p;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  if (entries_.empty()) return;
  cell_ = cell;
  const platform::Vec2 extent = hi - lo;
  while ((std::floor(extent.x / cell_) + 1) * (std::floor(extent.y / cell_) + 1) > kMaxCells) cell_ *= 2;
  origin_ = lo;
  nx_ = static_cast<int>(std::floor(extent.x / cell_)) + 1;
  nz_ = static_cast<int>(std::floor(extent.y / cell_)) + 1;
  cells_.assign(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_), {});
  closed_.assign(cells_.size(), 0);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    cells_[static_cast<std::size_t>(CellIndex(CellX(at[i].x), CellZ(at[i].z)))].push_back(static_cast<int>(i));
  }
}

}  // namespace app
