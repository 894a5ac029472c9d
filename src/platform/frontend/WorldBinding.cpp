#include "platform/frontend/WorldBinding.h"

#include "platform/audio/AudioService.h"
#include "platform/frontend/FrontendDrawSystem.h"
#include "platform/frontend/GlView.h"
#include "platform/scene/World.h"

namespace platform {

WorldBinding::WorldBinding(GameFrontend& frontend, GlView& view, SoundMaker makeSound)
    : frontend_(frontend), view_(view), makeSound_(std::move(makeSound)) {}

WorldBinding::~WorldBinding() { Detach(); }

void WorldBinding::Attach(World& world, bool withSound) {
  if (world_ == &world) return;
  Detach();
  FrontendDrawSystem& draw = world.GetSystem<FrontendDrawSystem>();
  // Two front ends on one world would each take back the other's draw step and sound.
  if (WorldBinding* other = draw.Binding()) other->Detach();
  world_ = &world;
  draw.SetBinding(this);
  view_.UseTextLayout();
  if (!withSound || !makeSound_) return;
  std::unique_ptr<AudioBackend> sound = makeSound_();
  if (!sound) return;
  sound->SetHeld(paused_);
  sound_ = sound.get();
  world.GetSystem<AudioService>().SetBackend(std::move(sound));
}

void WorldBinding::Detach() {
  if (!world_) return;
  FrontendDrawSystem* draw = world_->FindSystem<FrontendDrawSystem>();
  if (draw && draw->Binding() == this) draw->SetBinding(nullptr);
  if (Sound()) world_->GetSystem<AudioService>().SetBackend(nullptr);  // closes the device
  world_ = nullptr;
  sound_ = nullptr;
}

AudioBackend* WorldBinding::Sound() const {
  if (!world_ || !sound_) return nullptr;
  // The game may have put in a backend of its own, which freed the device.
  AudioService* service = world_->FindSystem<AudioService>();
  return service && &service->Backend() == sound_ ? sound_ : nullptr;
}

World* WorldBinding::Target() const { return world_ ? world_ : World::CurrentOrNull(); }

void WorldBinding::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (AudioBackend* sound = Sound()) sound->SetHeld(paused);
  if (World* world = Target()) world->Pause(paused);
}

void WorldBinding::WorldGone_() {
  // The world's services (the sound device among them) die with it.
  world_ = nullptr;
  sound_ = nullptr;
}

}  // namespace platform
