#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class AudioClip;
class AudioSource;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class InputHandler;

// The vehicle's engine sound: the idle clip while there is no movement input, the driving clip
// while there is, each started from its beginning when the input starts or stops. It plays on
// the audio source of its own object, which is added if the object has none.
class DrivingAudio : public platform::Component {
 public:
  // Describes the designer-set fields: input, idleClip, drivingClip.
  static void Describe(platform::TypeBuilder<DrivingAudio>& t);
  // Warns about a missing input handler (the engine then always idles) or missing clips.
  void ValidateFields(platform::ValidationReport& report) const;

  // Whether the driving clip is the current one.
  bool Driving() const { return driving; }

  // Finds the audio source of the own object, adding a looping one if there is none.
  void OnCreate() override;
  // Starts the idle clip from its beginning.
  void OnFirstFrame() override;
  // Switches clip when the input starts or stops; touches the source only then.
  void OnFrame() override;

 private:
  InputHandler* input = nullptr;
  bool driving = false;
  platform::AudioClip* idleClip = nullptr;
  platform::AudioClip* drivingClip = nullptr;
  platform::Ref<platform::AudioSource> source;
};

}  // namespace game
