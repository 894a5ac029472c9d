/*
 * Copies the strength into the property block of the renderer on the same object, once, at
 * creation.
 */
#include "platform/render/BlobShadow.h"

#include "platform/assets/ValidationReport.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/render/ValueText.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void BlobShadow::Describe(TypeBuilder<BlobShadow>& t) {
  t.Field("strength", &BlobShadow::strength).Validate(&BlobShadow::ValidateFields);
}

void BlobShadow::ValidateFields(ValidationReport& r) const {
  // Written as a negation so that NaN is refused too.
  if (!(strength > 0)) r.Error("strength", "must be above 0, is " + ValueText(strength));
  if (!GetComponent<Renderer>()) r.Warning("", "has no renderer on its object to cast the shadow of");
}

void BlobShadow::OnCreate() {
  Renderer* renderer = GetComponent<Renderer>();
  if (!renderer) return;
  MaterialPropertyBlock block;
  // Starts from the renderer's present block, so properties it already holds go back along with
  // the new one.
  renderer->GetPropertyBlock(block);
  block.SetFloat(kProperty, strength);
  renderer->SetPropertyBlock(block);
}

}  // namespace platform
