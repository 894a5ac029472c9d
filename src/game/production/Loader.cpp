/*
 * Keeps a vehicle's bricks as a last-in, first-out stack. CollectItem asks PlaceGrid for a free
 * place, parents the brick to that place's object and starts two tweens that bring it to rest
 * there; Load searches from the other end, releases the place it finds and hands the brick over.
 * Both work on one list of places, which grows through GenerateNewPlace and never shrinks, so a
 * released place serves a later brick.
 */
#include "game/production/Loader.h"

#include <algorithm>
#include <string>

#include "game/production/PlaceGrid.h"
#include "platform/assets/ValidationReport.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Tween.h"

namespace game {

void Loader::Describe(platform::TypeBuilder<Loader>& t) {
  t.Field("holder", &Loader::holder)
      .Field("centerOffset", &Loader::centerOffset)
      .Field("offset", &Loader::offset)
      .Field("rotation", &Loader::rotation)
      .Field("layout", &Loader::layout)
      .Field("loadAnimationDuration", &Loader::loadAnimationDuration)
      .Field("loadAnimationType", &Loader::loadAnimationType)
      .Field("brick", &Loader::brick)
      .Field("prewarmCount", &Loader::prewarmCount)
      .Validate(&Loader::ValidateFields);
}

void Loader::ValidateFields(platform::ValidationReport& report) const {
  if (!holder) report.Error("holder", "is not set: the carried bricks would not move with the vehicle");
  if (layout.x < 1 || layout.y < 1) {
    report.Error("layout", "must be at least 1 in both parts, is (" + std::to_string(layout.x) + ", " +
                               std::to_string(layout.y) + "): the places could not be laid out");
  }
  if (prewarmCount < 0) {
    report.Error("prewarmCount", "must not be negative, is " + std::to_string(prewarmCount) +
                                     ": it is how many places the stack makes before play");
  }
}

void Loader::OnFirstFrame() {
  // A negative count is raised to 0 before the cast, since -1 as a size_t would ask for a huge
  // list. Places already made count too: with prewarmCount 5 and 2 places there, the loop adds 3.
  const auto count = static_cast<std::size_t>(std::max(0, prewarmCount));
  places.reserve(count);
  while (places.size() < count) places.push_back(GenerateNewPlace(static_cast<int>(places.size())));
}

void Loader::CollectItem(platform::Transform& item) {
  const int index = GetProductPlace();
  // Bound only after GetProductPlace, which may grow the list and move its elements.
  LoaderPlace& place = places[static_cast<std::size_t>(index)];
  place.SetItem(item);
  // Both tweens run in the place's local space, so they start after SetItem has made the brick its
  // child; zero is then the place itself, even while the vehicle drives on.
  place.SettleMove =
      platform::Tween::LocalMove(item, platform::Vec3(0, 0, 0), loadAnimationDuration).SetEase(loadAnimationType);
  place.SettleTurn =
      platform::Tween::LocalRotate(item, platform::Vec3(0, 0, 0), loadAnimationDuration).SetEase(loadAnimationType);
  Collected.Raise();
}

platform::Transform* Loader::Load() {
  platform::Transform* taken = nullptr;
  const int top = PlaceGrid::LastWhere(places, [](const LoaderPlace& p) { return !p.IsFree(); });
  if (top >= 0) {
    LoaderPlace& place = places[static_cast<std::size_t>(top)];
    taken = place.Item.Get();
    // Still settling, the brick would be pulled back towards its place while the caller moves it.
    place.Release();
  }
  // Raised after the release, so a listener that asks for CarriedCount no longer finds the brick
  // counted.
  Unload.Raise();
  return taken;
}

int Loader::CarriedCount() const {
  int n = 0;
  for (const LoaderPlace& p : places) n += p.IsFree() ? 0 : 1;
  return n;
}

int Loader::GetProductPlace() {
  return PlaceGrid::Take(
      places, [](const LoaderPlace& p) { return p.IsFree(); }, [this](int index) { return GenerateNewPlace(index); });
}

LoaderPlace Loader::GenerateNewPlace(int index) {
  // A holder gone with its vehicle part leaves the stack on the vehicle's own object.
  platform::Transform& parent = holder ? *holder : GetTransform();
  // With layout (2, 3), index 7 falls in column 1, row 0, layer 1 and gets centerOffset +
  // (offset.x, offset.y, 0).
  return LoaderPlace(parent, centerOffset + PlaceGrid::OffsetOf(index, layout, offset), rotation);
}

}  // namespace game
