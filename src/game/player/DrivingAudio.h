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
class MovementController;

// The vehicle's engine sound: the idle clip while there is no movement input, the driving clip
// while there is and the vehicle's movement controller (on the own object or above) is on, so a
// parked vehicle idles while the worker walks; cross-fading over `crossFade` seconds when the input starts or stops (a
// clip still fading out comes back from where it is, else each starts from its beginning). It plays on the audio source
// of its own object, which is added if the object has none.
class DrivingAudio : public platform::Component {
 public:
  // Seconds of a change between the loops unless the designer sets another: long enough that the
  // change never clicks, short enough that the engine answers the stick at once.
  static constexpr float DEFAULT_CROSS_FADE = 0.15f;

  // Describes the designer-set fields: input, idleClip, drivingClip, crossFade.
  static void Describe(platform::TypeBuilder<DrivingAudio>& t);
  // Warns about a missing input handler (the engine then always idles), missing clips or a
  // negative cross-fade (taken as a cut).
  void ValidateFields(platform::ValidationReport& report) const;

  // Whether the driving clip is the current one.
  bool Driving() const { return driving; }

  // Finds the audio source of the own object, adding a looping one if there is none, and the
  // movement controller it sounds for.
  void OnCreate() override;
  // Fades the idle clip in from its beginning.
  void OnFirstFrame() override;
  // Switches clip when the input starts or stops; touches the source only then.
  void OnFrame() override;

 private:
  InputHandler* input = nullptr;
  bool driving = false;
  platform::AudioClip* idleClip = nullptr;
  platform::AudioClip* drivingClip = nullptr;
  float crossFade = DEFAULT_CROSS_FADE;
  platform::Ref<platform::AudioSource> source;
  platform::Ref<MovementController> vehicle;
};

}  // namespace game
