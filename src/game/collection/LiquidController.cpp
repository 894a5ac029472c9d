/*
 * Drives the liquid shader through the renderer's property block. OnCreate finds the renderer and
 * the property ids, which the setters and getters then use. Each write reads the renderer's
 * current block, changes one value and puts the block back, so colour and fill don't erase each
 * other.
 */
#include "game/collection/LiquidController.h"

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void LiquidController::Describe(platform::TypeBuilder<LiquidController>& t) { (void)t; }

void LiquidController::OnCreate() {
  // Stays empty if the object has no renderer; the methods below then skip drawing or return a
  // fallback.
  renderer = GetComponent<platform::Renderer>();
  propertyBlock.Clear();
  // Looked up once, so a change of colour or fill never searches the name table.
  liquidId_ = platform::MaterialPropertyBlock::PropertyToId(COLOR_LIQUID);
  fresnelId_ = platform::MaterialPropertyBlock::PropertyToId(COLOR_FRESNEL);
  surfaceId_ = platform::MaterialPropertyBlock::PropertyToId(COLOR_SURFACE);
  fillId_ = platform::MaterialPropertyBlock::PropertyToId(LIQUID_FILL);
}

void LiquidController::WriteColor(platform::Renderer& r, int id, const platform::Color& value) {
  // SetPropertyBlock hands over the whole block, so the current values are fetched first;
  // otherwise a colour change would lose the fill amount.
  r.GetPropertyBlock(propertyBlock);
  propertyBlock.SetColor(id, value);
  r.SetPropertyBlock(propertyBlock);
}

void LiquidController::SetColor(const platform::Color& value) {
  // Stored before the renderer check, so GetColor can return it even when nothing can be drawn.
  color = value;
  platform::Renderer* r = renderer.Get();
  if (!r) return;
  WriteColor(*r, liquidId_, value);
  WriteColor(*r, fresnelId_, value);
  WriteColor(*r, surfaceId_, value);
}

platform::Color LiquidController::GetColor() {
  // Black doubles as the "not known yet" mark, so a stored black is looked up again on each call.
  // After SetColor(black) the block holds black, and the answer is the same.
  if (!platform::math::NearlyEqual(color, platform::Color::Black())) return color;
  platform::Renderer* r = renderer.Get();
  if (!r) return color;
  r->GetPropertyBlock(propertyBlock);
  // The block is asked before the material because its values override the material's when
  // drawing.
  if (propertyBlock.HasColor(liquidId_)) {
    color = propertyBlock.GetColor(liquidId_);
  } else if (const platform::Material* m = r->SharedMaterial(); m && m->Properties().HasColor(liquidId_)) {
    color = m->Properties().GetColor(liquidId_);
  } else {
    color = propertyBlock.GetColor(liquidId_);  // the block's default
  }
  return color;
}

void LiquidController::SetLiquidFill(float fill) {
  platform::Renderer* r = renderer.Get();
  if (!r) return;
  r->GetPropertyBlock(propertyBlock);
  propertyBlock.SetFloat(fillId_, fill);
  r->SetPropertyBlock(propertyBlock);
}

float LiquidController::GetLiquidFill() const {
  const platform::Renderer* r = renderer.Get();
  if (!r) return 0;
  // Read in place: a const read needs no copy of the block.
  const platform::MaterialPropertyBlock& block = r->PropertyBlock();
  // HasFloat tells a fill of 0 set in the block from no fill set at all; only the latter falls
  // through to the material.
  if (block.HasFloat(fillId_)) return block.GetFloat(fillId_);
  if (const platform::Material* m = r->SharedMaterial(); m && m->Properties().HasFloat(fillId_)) {
    return m->Properties().GetFloat(fillId_);
  }
  return 0;
}

}  // namespace game
