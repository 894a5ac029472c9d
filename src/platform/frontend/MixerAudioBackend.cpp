/*
 * Plays clips by mixing a fixed set of voice slots into the output of SDL_mixer, whose music hook
 * calls MixCallback and then Mix on the audio thread. Open brings up a device, or failing that the
 * dummy driver, and installs the hook last. The game's calls find a voice by its id and change its
 * slot; Mix reads the same slots, so both sides take the spin lock. An id stops matching once its
 * voice ends or its slot is reused.
 */
#include "platform/frontend/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "platform/audio/AudioClip.h"

namespace platform {

static_assert(std::is_same_v<SDL_SpinLock, int>);
namespace {

// Voice ids: the slot in the low bits (from 1, so no id is 0), the slot's start count above.
constexpr int kSlotBits = 7;
// Slot 5 on its third start gives (3 << 7) | 6 = 390. SlotOf reverses it: 390 & 127 is 6, less 1
// is slot 5. The slot plus 1 must fit in 7 bits.
VoiceId MakeId(int slot, std::uint32_t generation) {
  return (generation << kSlotBits) | static_cast<VoiceId>(slot + 1);
}
// Id 0 gives slot -1, which Find rejects.
int SlotOf(VoiceId id) { return static_cast<int>(id & ((1u << kSlotBits) - 1)) - 1; }

// Holds the spin lock for a scope.
class Locked {
 public:
  explicit Locked(SDL_SpinLock& l) : l_(l) { SDL_AtomicLock(&l_); }
  ~Locked() { SDL_AtomicUnlock(&l_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  SDL_SpinLock& l_;
};

bool OpenDevice(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    // Balances the SDL_InitSubSystem above, so the caller can try again with another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
  // A machine with no sound hardware and no sound server: go straight to the dummy driver rather
  // than let ALSA print its failure to the terminal.
  const bool anyDevice = std::filesystem::exists("/dev/snd") || std::getenv("PULSE_SERVER") ||
                         std::getenv("PIPEWIRE_RUNTIME_DIR") || std::getenv("SDL_AUDIODRIVER");
  if (!anyDevice) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  std::string first;
  const bool opened = OpenDevice(first);
  // The hint is dropped whether or not the device opened, so it governs this attempt only.
  if (!anyDevice) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!opened) {
    // No usable device (SDL tries ALSA on a machine without sound and fails): play into nothing
    // so the game's sound logic still runs in real time.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string second;
    const bool ok = OpenDevice(second);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok) {
      error = "no sound device (" + first + "), and the dummy driver failed too (" + second + ")";
      return nullptr;
    }
  }
  std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  // The device's real rate and channel count are used from here on, since voice steps and buffer
  // sizes are worked out from them.
  b->frequency_ = frequency > 0 ? frequency : 44100;
  b->channels_ = channels > 0 ? channels : 2;
  const char* driver = SDL_GetCurrentAudioDriver();
  b->driver_ = driver ? driver : "";
  // Room for any buffer the device asks for in one call; larger requests are mixed in pieces.
  b->accumulator_.assign(static_cast<std::size_t>(4096 * b->channels_), 0.0f);
  // Hooked last: from here the audio thread may call Mix, which divides by channels_ and writes to
  // the accumulator.
  Mix_HookMusic(&MixerAudioBackend::MixCallback, b.get());
  return b;
}

MixerAudioBackend::~MixerAudioBackend() {
  // Unhooked before the device closes and the members go, so that no callback reaches a dying
  // object.
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::MixCallback(void* self, std::uint8_t* stream, int bytes) {
  auto* b = static_cast<MixerAudioBackend*>(self);
  // A frame is one sample for every channel: in stereo 4 bytes, so a 4096-byte request is 1024
  // frames.
  const int frameBytes = static_cast<int>(sizeof(std::int16_t)) * b->channels_;
  b->Mix(reinterpret_cast<std::int16_t*>(stream), bytes / frameBytes);
}

// Sums the active voices in floats, one chunk at a time, then clamps to 16 bits. The lock is held
// for the whole request, so a change made by the game falls between two requests, never inside
// one.
void MixerAudioBackend::Mix(std::int16_t* out, int frames) {
  const int chunk = static_cast<int>(accumulator_.size()) / channels_;
  Locked hold(lock_);
  while (frames > 0) {
    const int n = std::min(frames, chunk);
    float* acc = accumulator_.data();
    std::fill(acc, acc + static_cast<std::ptrdiff_t>(n) * channels_, 0.0f);
    // When paused or held the zeroed buffer still goes out as silence, while positions and fades
    // stand still, so voices resume where they stopped.
    if (!paused_ && !held_) {
      for (Voice& v : voices_) {
        if (!v.active) continue;
        // Clip frames to move per output frame: a 22050 Hz clip on a 44100 Hz device has rate 0.5,
        // and pitch 2 makes the step 1.
        const double step = v.rate * v.pitch;
        const auto total = static_cast<double>(v.frames);
        const double frameSeconds = 1.0 / frequency_;
        for (int f = 0; f < n && v.active; ++f) {
          const float gain = v.volume * v.fade.gain;
          const auto i0 = static_cast<std::size_t>(v.position);
          // The neighbour to blend with: at the clip's end a loop takes its first frame, so the
          // seam is smooth, and a one-off repeats its last.
          const std::size_t i1 = i0 + 1 < v.frames ? i0 + 1 : (v.loop ? 0 : i0);
          const auto t = static_cast<float>(v.position - static_cast<double>(i0));
          for (int c = 0; c < channels_; ++c) {
            // A mono clip feeds every output channel; otherwise even outputs take the clip's first
            // channel and odd ones its second.
            const int sc = v.channels == 1 ? 0 : c % 2;
            const float a = v.samples[i0 * static_cast<std::size_t>(v.channels) + static_cast<std::size_t>(sc)];
            const float bb = v.samples[i1 * static_cast<std::size_t>(v.channels) + static_cast<std::size_t>(sc)];
            // Linear interpolation: at position 2.25, with samples 100 and 200 at frames 2 and 3,
            // the result is 125 before gain.
            acc[f * channels_ + c] += (a + (bb - a) * t) * gain;
          }
          // Fades run in output time, so pitch does not change how long they last.
          v.fade.Advance(frameSeconds);
          if (v.fade.Silenced()) v.active = false;
          v.position += step;
          if (v.position >= total) {
            if (v.loop) {
              // The remainder keeps the overshoot, so a loop does not drift, and it also copes
              // with a step longer than the clip.
              v.position = std::fmod(v.position, total);
            } else {
              v.active = false;
            }
          }
        }
      }
    }
    // Voices of 30000 and 10000 add up to 40000, which is cut to 32767 instead of wrapping to a
    // negative value.
    for (int i = 0; i < n * channels_; ++i) out[i] = static_cast<std::int16_t>(std::clamp(acc[i], -32768.0f, 32767.0f));
    out += static_cast<std::ptrdiff_t>(n) * channels_;
    frames -= n;
  }
}

// The caller must hold lock_ and keep it while using the pointer. Taking it again here would hang,
// as SDL's spin lock is not recursive.
MixerAudioBackend::Voice* MixerAudioBackend::Find(VoiceId id) {
  const int slot = SlotOf(id);
  if (id == NO_VOICE || slot < 0 || slot >= kVoiceCount) return nullptr;
  Voice& v = voices_[static_cast<std::size_t>(slot)];
  return v.active && MakeId(slot, v.generation) == id ? &v : nullptr;
}

const MixerAudioBackend::Voice* MixerAudioBackend::Find(VoiceId id) const {
  return const_cast<MixerAudioBackend*>(this)->Find(id);
}

VoiceId MixerAudioBackend::StartVoice(const AudioClip& clip, const VoiceSettings& settings) {
  // Refused before a slot is taken: an empty clip has no frame to read, and a rate of 0 would
  // never advance.
  if (clip.SampleCount() == 0 || clip.Frequency() <= 0) return NO_VOICE;
  Locked hold(lock_);
  int slot = -1;
  for (int i = 0; i < kVoiceCount && slot < 0; ++i) {
    if (!voices_[static_cast<std::size_t>(i)].active) slot = i;
  }
  if (slot < 0) {
    // All busy: the oldest one-off gives way; only when everything loops, the oldest loop.
    std::uint64_t oldest = UINT64_MAX;
    for (int pass = 0; pass < 2 && slot < 0; ++pass) {
      for (int i = 0; i < kVoiceCount; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        // If pass 0 meets only loops, oldest keeps its starting value and pass 1 compares them
        // all.
        if ((pass == 0 && v.loop) || v.order >= oldest) continue;
        oldest = v.order;
        slot = i;
      }
    }
  }
  Voice& v = voices_[static_cast<std::size_t>(slot)];
  // The samples are not copied, so they must stay in place for as long as the voice plays.
  v.samples = clip.Samples().data();
  v.frames = clip.SampleCount();
  v.channels = clip.Channels();
  v.clipFrequency = clip.Frequency();
  v.rate = static_cast<double>(clip.Frequency()) / static_cast<double>(frequency_);
  v.position = 0;
  v.volume = std::clamp(settings.volume, 0.0f, 1.0f);
  v.pitch = settings.pitch > 0 ? settings.pitch : 1.0f;
  v.loop = settings.loop;
  // Clears the fade left by the slot's previous voice before the new one starts.
  v.fade = VoiceFade{0, 0, 0};
  v.fade.To(1, settings.fadeIn);
  v.active = true;
  // The count keeps the 25 bits above the slot; after 33554431 it wraps to 0 and is moved on to 1.
  v.generation = (v.generation + 1) & ((1u << (32 - kSlotBits)) - 1);
  if (v.generation == 0) v.generation = 1;
  v.order = ++started_;
  return MakeId(slot, v.generation);
}

void MixerAudioBackend::StopVoice(VoiceId voice) {
  Locked hold(lock_);
  if (Voice* v = Find(voice)) v->active = false;
}

bool MixerAudioBackend::IsVoicePlaying(VoiceId voice) const {
  Locked hold(lock_);
  return Find(voice) != nullptr;
}

float MixerAudioBackend::VoiceTime(VoiceId voice) const {
  Locked hold(lock_);
  const Voice* v = Find(voice);
  // Time within the clip at its own rate, so pitch speeds it up and a loop brings it back to the
  // start.
  return v ? static_cast<float>(v->position / static_cast<double>(v->clipFrequency)) : 0.0f;
}

void MixerAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
  Locked hold(lock_);
  if (Voice* v = Find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void MixerAudioBackend::SetVoicePitch(VoiceId voice, float pitch) {
  Locked hold(lock_);
  // A pitch of 0 or less keeps the current one, whereas StartVoice falls back to 1.
  if (Voice* v = Find(voice)) v->pitch = pitch > 0 ? pitch : v->pitch;
}

void MixerAudioBackend::FadeVoice(VoiceId voice, float gain, float seconds) {
  Locked hold(lock_);
  Voice* v = Find(voice);
  if (!v) return;
  v->fade.To(gain, seconds);
  // Frees the slot at once if the fade is already silent, without waiting for the next mix, which
  // skips voices while paused.
  if (v->fade.Silenced()) v->active = false;
}

void MixerAudioBackend::SetVoiceLoop(VoiceId voice, bool loop) {
  Locked hold(lock_);
  if (Voice* v = Find(voice)) v->loop = loop;
}

int MixerAudioBackend::PlayingVoiceCount() const {
  Locked hold(lock_);
  int n = 0;
  for (const Voice& v : voices_) n += v.active ? 1 : 0;
  return n;
}

void MixerAudioBackend::SetPaused(bool paused) {
  Locked hold(lock_);
  paused_ = paused;
}

// Separate from the pause flag: Mix plays only when both are clear, so releasing one does not undo
// the other.
void MixerAudioBackend::SetHeld(bool held) {
  Locked hold(lock_);
  held_ = held;
}

}  // namespace platform
