/*
 * Receives a carried brick and takes over its colour. Move stores the brick in landing and starts
 * the jump, whose completion calls Landed; CancelLanding ends the same jump without the colour or
 * the sound. Both endings reset jump and landing, leaving this brick ready for the next Move.
 */
#include "game/production/BridgeBrick.h"

#include "game/core/Helper.h"
#include "game/effects/IAudio.h"
#include "platform/events/Delegate.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void BridgeBrick::Describe(platform::TypeBuilder<BridgeBrick>& t) { (void)t; }

void BridgeBrick::SetColor(const platform::Color& color) {
  if (auto* renderer = GetComponent<platform::Renderer>()) Helper::SetColor(*renderer, color);
}

void BridgeBrick::Move(platform::Transform& brickCollceted, float jumpHeight, float speed, platform::Ease type) {
  // One landing at a time: an earlier brick still in the air lands at once, so it is not left
  // switched on and out of every pool.
  if (jump.IsActive()) jump.Complete();
  brickCollceted.SetParent(nullptr, true);
  landing = &brickCollceted;
  // A carried brick at height 1.5 with a jumpHeight of 2 jumps with power 3.5.
  const float power = brickCollceted.Position().y + jumpHeight;
  jump = platform::Tween::Jump(brickCollceted, GetTransform().Position(), power, 1, speed)
             .SetEase(type)
             .OnComplete(platform::Delegate<>::Bind<&BridgeBrick::Landed>(this));
}

void BridgeBrick::CancelLanding() {
  // Killed rather than completed, because completing would run Landed and recolour this brick.
  jump.Kill();
  jump = platform::Tween();
  platform::Transform* brick = landing.Get();
  landing = nullptr;
  if (brick) brick->GetObject().SetActive(false);
}

void BridgeBrick::Landed() {
  jump = platform::Tween();
  platform::Transform* brick = landing.Get();
  landing = nullptr;
  // If the carried brick was destroyed on its way, there is no colour to take and no sound plays.
  if (!brick) return;
  SetColor(Helper::GetColor(*brick));
  brick->GetObject().SetActive(false);
  if (IAudio* sound = GetComponent<IAudio>()) sound->Play();
}

}  // namespace game
