/*
 * Moves bricks from the yard on its own object into the stack of the tagged vehicle inside its
 * volume. Entry finds the Loader and starts Pickup, which takes a place from LastPopulated, hands
 * that place's brick over and searches again until nothing is found. The loading flag ties the
 * methods together: each search sets it, entry reads it so that no second task starts, and exit
 * and disabling clear it.
 */
#include "game/production/BrickPickup.h"

#include <string>

#include "game/effects/IAudio.h"
#include "game/production/Loader.h"
#include "game/production/PlaceGrid.h"
#include "game/production/Product.h"
#include "game/production/Production.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void BrickPickup::Describe(platform::TypeBuilder<BrickPickup>& t) {
  t.Field("unloaderTag", &BrickPickup::unloaderTag)
      .Field("brickPerFrameCollection", &BrickPickup::brickPerFrameCollection)
      .Validate(&BrickPickup::ValidateFields);
}

void BrickPickup::ValidateFields(platform::ValidationReport& report) const {
  if (!GetObject().GetComponent<Production>()) {
    report.Error("", "needs a Production on its own object: there would be no yard to take bricks from");
  }
  if (brickPerFrameCollection < 1) {
    report.Error("brickPerFrameCollection", "must be at least 1, is " + std::to_string(brickPerFrameCollection) +
                                                ": the vehicle would never receive a brick");
  }
}

void BrickPickup::OnCreate() {
  production = GetComponent<Production>();
  sound = GetComponent<IAudio>();
}

void BrickPickup::OnTriggerEnter(platform::Collider& other) {
  platform::SceneObject& entering = other.GetObject();
  if (!entering.CompareTag(unloaderTag)) return;
  // Looked up only while no Loader is held, so later entries reuse the one found first.
  if (!loader) loader = entering.GetComponent<Loader>();
  if (loader && !loading) StartTask(Pickup());
}

void BrickPickup::OnTriggerExit(platform::Collider& other) {
  if (!other.GetObject().CompareTag(unloaderTag) || !loader) return;
  // Cleared here because the stopped task ends at its frame wait and never reaches its own reset.
  loading = false;
  StopAllTasks();
}

void BrickPickup::OnDisable() {
  loading = false;
  StopAllTasks();
}

int BrickPickup::LastPopulated() const {
  const Production* yard = production.Get();
  // A missing yard gives the same -1 as an empty one, so callers need only test for target >= 0.
  if (!yard) return -1;
  return PlaceGrid::LastWhere(yard->ProductPlaces,
                              [](const ProductPlace& p) { return static_cast<bool>(p.Populated); });
}

platform::FrameTask BrickPickup::Pickup() {
  if (!loader) co_return;
  int target = LastPopulated();
  loading = target >= 0;
  for (;;) {
    // Checked again after every frame wait, since the vehicle or the yard may have gone in
    // between.
    if (!loading || !loader || !production) {
      loading = false;
      co_return;
    }
    // With 7 bricks and 3 per frame the batches are 3, 3 and 1; the check above then ends the task
    // one frame later.
    for (int taken = 0; taken < brickPerFrameCollection && loading && loader; ++taken) {
      // The target was chosen a step ago; a brick collected meanwhile by other means has left it.
      Product* brick = production->ProductPlaces[static_cast<std::size_t>(target)].Populated.Get();
      if (!brick) {
        target = LastPopulated();
        loading = target >= 0;
        if (!loading) break;
        brick = production->ProductPlaces[static_cast<std::size_t>(target)].Populated.Get();
      }
      loader->CollectItem(brick->GetTransform());
      // Frees its yard place and ends its way there, so the stack's settling alone moves it.
      brick->Collect();
      // Must follow Collect: until the place is freed, the search would return the same brick
      // again.
      target = LastPopulated();
      loading = target >= 0;
      if (IAudio* s = sound.Get()) s->Play();
    }
    co_await platform::NextFrame{};
  }
}

}  // namespace game
