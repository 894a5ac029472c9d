/*
 * Recolours one designer-set renderer as the vehicle's collider enters and leaves the volume. Both
 * trigger handlers pass the same IsLoader filter and write their colour outright, with no state
 * kept between them.
 */
#include "game/player/TransparentTrigger.h"

#include "game/core/Helper.h"
#include "game/production/Loader.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void TransparentTrigger::Describe(platform::TypeBuilder<TransparentTrigger>& t) {
  t.Field("transparentBlock", &TransparentTrigger::transparentBlock)
      .Field("transparentColor", &TransparentTrigger::transparentColor)
      .Field("fullColor", &TransparentTrigger::fullColor)
      .Validate(&TransparentTrigger::ValidateFields);
}

void TransparentTrigger::ValidateFields(platform::ValidationReport& report) const {
  if (!transparentBlock) report.Error("transparentBlock", "is not set");
}

bool TransparentTrigger::IsLoader(const platform::Collider& other) {
  const platform::SceneObject& o = other.GetObject();
  // Both conditions must hold: a tagged object without a Loader component is ignored. The tag is
  // compared first, so the component lookup runs only for tagged objects.
  return o.CompareTag(LOADER) && o.GetComponent<Loader>() != nullptr;
}

void TransparentTrigger::OnTriggerEnter(platform::Collider& other) {
  if (!IsLoader(other)) return;
  // With no renderer to reach, the event passes without effect.
  if (platform::Renderer* r = transparentBlock.Get()) Helper::SetColor(*r, transparentColor);
}

void TransparentTrigger::OnTriggerExit(platform::Collider& other) {
  if (!IsLoader(other)) return;
  if (platform::Renderer* r = transparentBlock.Get()) Helper::SetColor(*r, fullColor);
}

}  // namespace game
