#pragma once
#include <vector>

#include "game/production/LoaderPlace.h"
#include "platform/events/Event.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

namespace platform {
class MeshRenderer;
class Transform;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The vehicle's carried stack of bricks. Bricks taken from a yard settle into the lowest free place
// of a grid laid out under the holder, so the stack moves and turns with the vehicle; the bridge
// takes them back out from the highest filled place. The filled places are therefore always
// places 0 to n - 1, and the last brick in is the first out. The first prewarmCount place objects
// are made on the first frame, the others as bricks arrive; none is removed and the stack has no
// limit.
class Loader : public platform::Component {
 public:
  // Once per brick added, after it joined the stack and its settling began.
  platform::Event<> Collected;
  // On every request for a brick, also when the stack is empty.
  platform::Event<> Unload;

  static void Describe(platform::TypeBuilder<Loader>& t);

  // Makes the first prewarmCount places.
  void OnFirstFrame() override;

  // Puts the brick into the lowest free place: it joins the place where it is in the world and
  // settles to the place's position and turn over loadAnimationDuration.
  void CollectItem(platform::Transform& item);
  // Takes the top brick out of the stack, or null when there is none; raises Unload either way.
  // The brick stays where it is (still under its place object, no longer settling) until the
  // caller moves it.
  platform::Transform* Load();

  // The places made so far, in index order.
  const std::vector<LoaderPlace>& Places() const { return places; }
  // Number of bricks carried.
  int CarriedCount() const;

 private:
  // Index of the lowest free place, made when none is free.
  int GetProductPlace();
  // Place number `index`, under the holder.
  LoaderPlace GenerateNewPlace(int index);
  // The grid needs a holder and a layout of at least one place per row and one row per layer.
  void ValidateFields(platform::ValidationReport& report) const;

  std::vector<LoaderPlace> places;
  platform::Ref<platform::Transform> holder;
  platform::Vec3 centerOffset{0, 0, 0};
  platform::Vec3 offset{0, 0, 0};
  platform::Vec3 rotation{0, 0, 0};
  platform::Vec2i layout{0, 0};
  float loadAnimationDuration = 0;
  platform::Ease loadAnimationType = platform::Ease::Unset;
  // Places made before play needs them.
  int prewarmCount = 0;
  // The brick's look, for laying out the stack in the level editor; the game does not use it.
  platform::Ref<platform::MeshRenderer> brick;
};

}  // namespace game
