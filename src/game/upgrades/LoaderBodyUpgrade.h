#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace platform {
class Transform;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class UpgradeHandler;
class UpgradeVizual;

// The vehicle's body, which shows the lowest of the three upgrade levels. Each time that minimum
// rises, the step all three upgrades have in common moves from the growing parts into the body:
// the body grows a step, every part below it shrinks a step, and the brick holder moves forward to
// keep pace with the longer body.
class LoaderBodyUpgrade : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<LoaderBodyUpgrade>& t);

  // Gathers the growing parts on the body and its active descendants and listens to them for its
  // whole life, enabled or not.
  void OnCreate() override;
  // Shows the restored minimum at once: the body that many steps larger, the holder that far on.
  void OnFirstFrame() override;

 protected:
  std::vector<platform::Ref<UpgradeVizual>> vizualUpgrades;  // in hierarchy order

 private:
  // A part finished growing: if the minimum rose, take the common steps over from the parts.
  void Upgrade();
  // The smallest of the capacity, power and speed levels.
  int MinimumLevel() const;
  // Values the body cannot grow with are slips of the designer.
  void ValidateFields(platform::ValidationReport& report) const;

  UpgradeHandler* upgrades = nullptr;
  float duration = 0.5f;                   // seconds per body growth
  float scaleFactor = 0.1f;                // one step, as a multiple of scaleDirection
  platform::Vec3 scaleDirection{1, 1, 1};  // per-axis share of a step in the local scale
  int upgraded = 0;
  platform::Ref<platform::Transform> brickHolder;  // optional
  float zShiftPerUpgrade = 0.11f;                  // forward shift of the holder per step

  platform::Vec3 authoredScale_{1, 1, 1};
  platform::Vec3 goal_{1, 1, 1};  // the scale the running growth ends at
  platform::Tween tween_;
  bool shown_ = false;  // the restored minimum is on show (first frame done)
};

}  // namespace game
