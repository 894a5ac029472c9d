#include "game/player/LoaderAnimations.h"

#include <cmath>

#include "game/player/InputHandler.h"
#include "platform/assets/ValidationReport.h"
#include "platform/render/Material.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Time.h"

namespace game {

void LoaderAnimations::Describe(platform::TypeBuilder<LoaderAnimations>& t) {
  t.Base<AnimationController>()
      .Field("input", &LoaderAnimations::input)
      .Field("material", &LoaderAnimations::material)
      .Field("trackSpeed", &LoaderAnimations::trackSpeed)
      .Validate(&LoaderAnimations::ValidateFields);
}

void LoaderAnimations::ValidateFields(platform::ValidationReport& report) const {
  if (!input) report.Error("input", "is not set");
  if (!material) report.Error("material", "is not set");
}

void LoaderAnimations::OnFrame() {
  if (!input || !material || !Driven()) return;
  const platform::Vec3 raw = input->RawInput;
  if (platform::math::IsZero(raw)) return;
  platform::Vec2 offset = material->MainTextureOffset();
  offset.y -= glm::length(raw) * trackSpeed * platform::Time::DeltaTime();
  // The texture repeats every whole unit, so only the fraction shows. Kept in 0..1 so that hours
  // of driving do not eat the float's precision and freeze the scroll.
  offset.y -= std::floor(offset.y);
  material->SetMainTextureOffset(offset);
}

}  // namespace game
