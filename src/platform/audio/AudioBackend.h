#pragma once
#include <cstdint>

namespace platform {

class AudioClip;

// A handle to one sounding clip. 0 is no voice; a handle whose voice has ended never comes back
// to life, even when its slot is reused.
using VoiceId = std::uint32_t;
inline constexpr VoiceId NO_VOICE = 0;

// How a voice starts.
struct VoiceSettings {
  float volume = 1;   // gain 0..1
  float pitch = 1;    // playback speed (1 = as recorded)
  bool loop = false;  // a looping voice sounds until stopped
  float fadeIn = 0;   // seconds from silence to full volume (0: full at once)
};

// Where audio sources send their sound: the headless backend (game-time bookkeeping, used by tests
// and headless runs) or a device backend of the front end that mixes for the speakers. Every call
// comes from the main thread. Clips live for the run; a backend may keep pointers to them while
// their voices sound. A device backend that mixes on another thread keeps its own copy of the
// voice state and takes the settings below as messages.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Starts a clip from its beginning. NO_VOICE when no voice could be had.
  virtual VoiceId StartVoice(const AudioClip& clip, const VoiceSettings& settings) = 0;
  // Silences a voice at once (an ended or unknown voice: nothing).
  virtual void StopVoice(VoiceId voice) = 0;
  // True while the voice sounds: looping, or not yet at the end of its clip.
  virtual bool IsVoicePlaying(VoiceId voice) const = 0;
  // Seconds into its clip (0 for a voice that does not sound).
  virtual float VoiceTime(VoiceId voice) const = 0;
  // Changes a sounding voice's gain (0..1).
  virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
  // Changes a sounding voice's playback speed.
  virtual void SetVoicePitch(VoiceId voice, float pitch) = 0;
  // Fades a sounding voice in a straight line to `gain` (0..1, on top of its volume), the whole
  // range taking `seconds` of play (0: at once); a voice faded to 0 ends there.
  virtual void FadeVoice(VoiceId voice, float gain, float seconds) = 0;
  // Makes a sounding voice loop, or end when it next reaches the end of its clip.
  virtual void SetVoiceLoop(VoiceId voice, bool loop) = 0;
  // Number of voices sounding now.
  virtual int PlayingVoiceCount() const = 0;

  // Once per frame, with the frame's scaled time: voices move on by it (nothing moves at time scale 0).
  virtual void Advance(float scaledSeconds) = 0;
  // Holds (true) or releases (false) every voice where it is; sent when the time scale reaches or
  // leaves 0, so a device backend falls silent while the game is paused.
  virtual void SetPaused(bool paused) = 0;
  // Holds (true) or releases (false) every voice while the game is in the background, whatever
  // the time scale says (both must let go for sound to play). The headless backend, which keeps
  // game time only, has nothing to hold.
  virtual void SetHeld(bool held) { (void)held; }
};

}  // namespace platform
