/*
 * Switches a particle effect on and off on request.
 */
#include "game/production/Unloader.h"

#include "game/core/GameManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void Unloader::Describe(platform::TypeBuilder<Unloader>& t) { t.Field("particle", &Unloader::particle); }

void Unloader::Unload(bool unload) {
  platform::ParticleSystem* p = particle.Get();
  if (!p || p->IsPlaying() == unload) return;
  if (unload) {
    // The colour is set before Play, so the first particles already have it. Without a GameManager
    // the effect keeps its own colour.
    if (const GameManager* manager = GameManager::Instance()) p->SetStartColor(manager->CurrentLayerColor());
    p->Play();
  } else {
    p->Stop();
  }
}

}  // namespace game
