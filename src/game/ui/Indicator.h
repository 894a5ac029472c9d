#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class LineRenderer;
class Transform;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// A guide line in the world from the vehicle to where the player should go next. The line has two
// points: the start follows the source every frame while the indicator is shown, the end stays
// where the target was on the first frame (destinations do not move). Shown and hidden by
// switching its whole scene object on and off, which the level's Indicators alone does; the object
// must be active when the level loads so that the first frame can set the line up and hide it.
class Indicator : public platform::Component {
 public:
  // Describes the designer-set fields: source, target.
  static void Describe(platform::TypeBuilder<Indicator>& t);

  // Takes the line renderer of the own object, adding one when there is none.
  void OnCreate() override;
  // Once the line is set up, snaps its start to the source, so a line shown in the middle of a
  // frame never draws from where the vehicle was when it was last seen.
  void OnEnable() override;
  // Sets up the two points (in world space) from the source and the target, then hides the
  // indicator: every indicator starts hidden.
  void OnFirstFrame() override;
  // While shown: the start point follows the source; nothing else is touched.
  void OnFrame() override;

  // The line drawn, once created.
  platform::LineRenderer* LineRender() const { return lineRender.Get(); }

 private:
  // A line without both of its ends would be drawn to the world origin.
  void ValidateFields(platform::ValidationReport& report) const;
  // Point 0 to the source's world position, if both exist.
  void FollowSource();

  platform::Ref<platform::Transform> source;
  platform::Ref<platform::Transform> target;
  platform::Ref<platform::LineRenderer> lineRender;
};

}  // namespace game
