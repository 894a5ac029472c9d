/*
 * Forwards one fixed clip to a shared AudioHandler, which owns the source and decides whether the
 * clip sounds. This component keeps only its settings.
 */
#include "game/effects/AudioPlayer.h"

#include "game/effects/AudioHandler.h"
#include "platform/assets/ValidationReport.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/TypeBuilder.h"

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

void AudioPlayer::Play() {
  // The flag is inverted because the handler asks whether to check for a playing source:
  // canOverlap false becomes checkIfPlaying true. The handler is shared, so another component's
  // sound can also hold this one back.
  if (audioHandler) audioHandler->Play(clip, !canOverlap);
}

}  // namespace game
