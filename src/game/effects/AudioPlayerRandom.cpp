/*
 * Draws a clip at random on each Play and forwards it to a shared AudioHandler, which decides
 * whether it sounds. No draw is remembered, so the same clip can come up twice running.
 */
#include "game/effects/AudioPlayerRandom.h"

#include <string>

#include "game/effects/AudioHandler.h"
#include "platform/assets/ValidationReport.h"
#include "platform/audio/AudioClip.h"
#include "platform/random/Random.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void AudioPlayerRandom::Describe(platform::TypeBuilder<AudioPlayerRandom>& t) {
  t.Field("audioHandler", &AudioPlayerRandom::audioHandler)
      .Field("clips", &AudioPlayerRandom::clips)
      .Field("canOverlap", &AudioPlayerRandom::canOverlap)
      .Validate(&AudioPlayerRandom::ValidateFields);
}

void AudioPlayerRandom::ValidateFields(platform::ValidationReport& report) const {
  if (!audioHandler) report.Warning("audioHandler", "is not set: this effect plays nothing");
  if (clips.empty()) report.Warning("clips", "is empty: this effect plays nothing");
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (!clips[i]) report.Warning("clips", "entry " + std::to_string(i) + " is not set: picking it plays nothing");
  }
}

void AudioPlayerRandom::Play() {
  // An empty list has no valid index to draw, so it must be ruled out before the draw.
  if (!audioHandler || clips.empty()) return;
  // The upper bound is excluded: three clips give 0, 1 or 2. An unset entry keeps its share of the
  // draws.
  const int index = platform::Random::Range(0, static_cast<int>(clips.size()));
  audioHandler->Play(clips[static_cast<std::size_t>(index)], !canOverlap);
}

}  // namespace game
