#pragma once
#include "platform/events/Event.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class UpgradeHandler;

// One of the vehicle's growing parts: it grows by one step, with a short scale animation, each
// time its upgrade is bought while it is enabled, and announces the end of each growth. The body
// (LoaderBodyUpgrade) listens, and shrinks the parts back by the steps it takes over. Only the
// derived parts, one per upgrade, are placed in scenes.
class UpgradeVizual : public platform::Component {
 public:
  // Raised when a growth of the part has finished (not after a shrink).
  platform::Event<> Upgraded;

  // Describes the designer-set fields shared by every part.
  static void Describe(platform::TypeBuilder<UpgradeVizual>& t);

  // One shrink step: the scale goes down by scaleDirection x scaleFactor over `duration`.
  void Downgrade();

 protected:
  UpgradeVizual() = default;

  // One growth step: the scale goes up by scaleDirection x scaleFactor over `duration`, then
  // Upgraded is raised.
  void Upgrade();

  UpgradeHandler* upgrades = nullptr;

 private:
  // Moves the part's goal by `steps` steps and animates towards it. Steps are added to where the
  // part is heading, not to where a running animation has got to, so quick purchases each count
  // in full and a shrink never fights a growth still under way.
  void Step(float steps);
  // End of the animation: raises Upgraded if a growth was part of it.
  void Finished();
  // Values a part cannot grow with are slips of the designer.
  void ValidateFields(platform::ValidationReport& report) const;

  float duration = 0.5f;                   // seconds per growth or shrink
  float scaleFactor = 0.1f;                // one step, as a multiple of scaleDirection
  platform::Vec3 scaleDirection{1, 1, 1};  // per-axis share of a step in the local scale
  platform::Ease type = platform::Ease::OutBounce;

  platform::Tween tween_;
  platform::Vec3 goal_{1, 1, 1};  // the scale the running animation ends at
  bool growthPending_ = false;    // the running animation includes a growth not yet announced
};

}  // namespace game
