#include "game/effects/AudioPlayer.h"

#include "game/effects/AudioHandler.h"
#include "platform/assets/ValidationReport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace game {

void AudioPlayer::Describe(platform::TypeBuilder<AudioPlayer>& t) {
  t.Field("audioHandler", &AudioPlayer::audioHandler)
      .Field("clip", &AudioPlayer::clip)
      .Field("canOverlap", &AudioPlayer::canOverlap)
      .Validate(&AudioPlayer::ValidateFields);
}

void AudioPlayer::ValidateFields(platform::ValidationReport& report) const {
  if (!audioHandler) report.Warning("audioHandler", "is not set: this effect plays nothing");
  if (!clip) report.Warning("clip", "is not set: this effect plays nothing");
}

void AudioPlayer::OnCreate() {
  // Effects often sound from tween and task callbacks; the service is made here, at load, so
  // the first effect never has to start it in the middle of the engine's own frame work.
  platform::World::Current().GetSystem<platform::AudioService>();
}

void AudioPlayer::Play() {
  if (audioHandler) audioHandler->Play(clip, !canOverlap);
}

}  // namespace game
