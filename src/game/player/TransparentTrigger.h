#pragma once
#include <string_view>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Collider;
class Renderer;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// A trigger volume placed where scenery hides the vehicle: while the vehicle is inside, the
// designated renderer takes the see-through colour, and the full colour again when it leaves.
// The colour goes into the renderer's property block; the shared material stays as it is.
class TransparentTrigger : public platform::Component {
 public:
  // The tag of the vehicle's collider.
  static constexpr std::string_view LOADER = "Loader";

  // Describes the designer-set fields: transparentBlock, transparentColor, fullColor.
  static void Describe(platform::TypeBuilder<TransparentTrigger>& t);

  // The vehicle came in: the block goes see-through.
  void OnTriggerEnter(platform::Collider& other) override;
  // The vehicle left: the block takes its full colour again.
  void OnTriggerExit(platform::Collider& other) override;

 private:
  // The renderer to recolour must be set: without it the volume does nothing.
  void ValidateFields(platform::ValidationReport& report) const;
  // The vehicle's collider: the tag, and the carried stack on its object.
  static bool IsLoader(const platform::Collider& other);

  platform::Ref<platform::Renderer> transparentBlock;
  platform::Color transparentColor;
  platform::Color fullColor;
};

}  // namespace game
