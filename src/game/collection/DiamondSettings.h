#pragma once
#include "platform/scene/DataAsset.h"
#include "platform/tween/Ease.h"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// How a diamond jumps out of its broken piece before it pays: one asset shared by every diamond.
class DiamondSettings : public platform::DataAsset {
 public:
  // Seconds the jump lasts.
  float animationDuration = 0.5f;
  // World units the diamond rises.
  float animationHeight = 2.0f;
  // Easing of the rise; the default bounces at the top.
  platform::Ease animationType = platform::Ease::OutBounce;

  static void Describe(platform::TypeBuilder<DiamondSettings>& t);
};

}  // namespace game
