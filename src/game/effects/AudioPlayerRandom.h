#pragma once
#include <vector>

#include "game/effects/IAudio.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioClip;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class AudioHandler;

// A sound effect that picks one clip of a list at random each time, played through a shared
// AudioHandler.
class AudioPlayerRandom : public platform::Component, public IAudio {
 public:
  // Describes the designer-set fields: audioHandler, clips, canOverlap.
  static void Describe(platform::TypeBuilder<AudioPlayerRandom>& t);
  // Warns about a missing handler, an empty list or unset entries: those play nothing.
  void ValidateFields(platform::ValidationReport& report) const;

  // Picks an index uniformly in [0, number of clips) and hands that clip to the handler; with
  // canOverlap false it is skipped while the handler's source still sounds. Nothing without a
  // handler or without clips.
  void Play() override;

 private:
  AudioHandler* audioHandler = nullptr;
  platform::PooledVector<platform::AudioClip*> clips;
  bool canOverlap = false;
};

}  // namespace game
