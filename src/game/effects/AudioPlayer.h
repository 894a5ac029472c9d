#pragma once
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

// A sound effect of one fixed clip, played through a shared AudioHandler.
class AudioPlayer : public platform::Component, public IAudio {
 public:
  // Describes the designer-set fields: audioHandler, clip, canOverlap.
  static void Describe(platform::TypeBuilder<AudioPlayer>& t);
  // Warns about a missing handler or clip: such an effect plays nothing.
  void ValidateFields(platform::ValidationReport& report) const;

  // Hands the clip to the handler; with canOverlap false it is skipped while the handler's
  // source still sounds. Nothing without a handler.
  void Play() override;

 private:
  AudioHandler* audioHandler = nullptr;
  platform::AudioClip* clip = nullptr;
  bool canOverlap = false;
};

}  // namespace game
