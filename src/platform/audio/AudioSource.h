#pragma once
#include <array>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/Component.h"

namespace platform {

class AudioClip;
class AudioService;
class ValidationReport;
template <class T>
class TypeBuilder;

// Plays sound from its scene object: one current clip (Play, Stop, loop) and any number of
// one-shots layered on top of it. It sounds only while enabled and active: disabling or destroying
// it silences everything it plays.
class AudioSource : public Component {
 public:
  // One-shots that can sound at once on one source; a further one cuts the oldest short.
  static constexpr int MAX_ONE_SHOTS = 16;
  // Range of the playback speed.
  static constexpr float MIN_PITCH = 0.1f;
  static constexpr float MAX_PITCH = 4.0f;

  // Describes the designer-set fields: clip, volume, pitch, loop, playOnEnable.
  static void Describe(TypeBuilder<AudioSource>& t);
  // Reports volumes outside 0..1 and pitches outside the playable range (both are clamped).
  void ValidateFields(ValidationReport& report) const;

  // Plays the current clip from its start (restarting it if it sounds). One-shots go on. Nothing
  // without a clip, or while the source is disabled or inactive.
  void Play();
  // Silences the current clip and every one-shot.
  void Stop();
  // Plays a clip once on top of whatever sounds, at volume x volumeScale (0..1); the current clip
  // is not changed. Nothing for a null clip, or while the source is disabled or inactive.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
  // Makes c the current clip over `seconds`: what sounds fades out while c fades in from its start
  // (or, when c is still fading out from an earlier change, comes back from where it is), so a
  // change of loop never clicks. With 0 seconds, a clean cut. One-shots go on. Like SetClip alone
  // while the source is disabled or inactive.
  void CrossFade(AudioClip* c, float seconds);
  // True while the current clip, a clip fading out or any one-shot still sounds.
  bool IsPlaying() const;
  // Seconds into the current clip (0 when it does not sound).
  float PlaybackTime() const;

  // The clip that Play plays.
  AudioClip* Clip() const { return clip; }
  // Changes the clip that Play plays; a sounding current clip stops (one-shots go on).
  void SetClip(AudioClip* c);
  // Whether the current clip starts again when it ends.
  bool Loop() const { return loop; }
  // Changes looping, also of the clip sounding now.
  void SetLoop(bool l);
  // Gain of everything the source plays, 0..1.
  float Volume() const { return volume; }
  // Sets the gain (clamped to 0..1), also of what sounds now.
  void SetVolume(float v);
  // Playback speed (1 = as recorded).
  float Pitch() const { return pitch; }
  // Sets the speed (clamped to MIN_PITCH..MAX_PITCH), also of what sounds now.
  void SetPitch(float p);
  // Whether the current clip starts each time the source is enabled.
  bool PlayOnEnable() const { return playOnEnable; }
  void SetPlayOnEnable(bool p) { playOnEnable = p; }

  // Finds the world's sound service.
  void OnCreate() override;
  // Plays the current clip when playOnEnable is set.
  void OnEnable() override;
  // Silences everything the source plays.
  void OnDisable() override;

 private:
  struct OneShot {
    VoiceId voice = NO_VOICE;
    float scale = 1;
  };
  AudioBackend* Backend() const;
  bool CanSound() const;

  AudioClip* clip = nullptr;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnEnable = false;

  AudioService* service_ = nullptr;
  VoiceId main_ = NO_VOICE;
  // The clip a cross-fade is taking away, until it has faded out.
  VoiceId fading_ = NO_VOICE;
  AudioClip* fadingClip_ = nullptr;
  std::array<OneShot, MAX_ONE_SHOTS> oneShots_{};
};

}  // namespace platform
