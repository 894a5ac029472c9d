#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// One brick of the bridge, already in place: it only changes colour, from the bridge's start colour
// to the colour of the carried brick that jumps onto it.
class BridgeBrick : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<BridgeBrick>& t);

  // Sets "_BaseColor" in the brick's own property block.
  void SetColor(const platform::Color& color);
  // Makes the carried brick leave the vehicle and jump onto this brick in `speed` seconds, lifted by
  // its own height plus jumpHeight, with easing `type`. On landing this brick takes its colour, the
  // carried brick is switched off (back to its yard's pool) and the brick's sound plays.
  void Move(platform::Transform& brickCollceted, float jumpHeight, float speed, platform::Ease type);
  // Ends a jump on its way here without landing: the carried brick is switched off (back to its
  // yard's pool) where it is, and this brick keeps its colour and stays silent.
  void CancelLanding();

 private:
  void Landed();

  // The carried brick on its way here, and its jump.
  platform::Ref<platform::Transform> landing;
  platform::Tween jump;
};

}  // namespace game
