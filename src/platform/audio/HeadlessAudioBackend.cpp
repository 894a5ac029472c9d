/*
 * Simulates playback by counting time. StartVoice claims a slot in the fixed pool, Advance moves
 * the fade and position of each active voice and ends it when it is silenced or a one-off reaches
 * its length, and calls that take a handle go through Find. Ending a voice only clears active; the
 * slot keeps its generation, and the next start raises it, so handles to the earlier voice stop
 * matching.
 */
#include "platform/audio/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace platform {
namespace {

// A handle is the slot (1-based, low 8 bits) and the slot's start count (the rest), so an old
// handle never matches a later voice in the same slot.
constexpr std::uint32_t kSlotBits = 8;
// The mask is 0xFF: the third slot on its second start gives the handle (2 << 8) | 3 = 515.
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
static_assert(HeadlessAudioBackend::VOICE_COUNT < static_cast<int>(kSlotMask));

// A pitch of 0 would hold a voice in place for ever and a negative one would run it backwards. At
// this floor a 1-second clip takes 100 seconds to end.
constexpr float kMinPitch = 0.01f;

float Gain(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Speed(float p) { return std::isfinite(p) ? std::max(p, kMinPitch) : 1.0f; }

}  // namespace

HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(VoiceId voice) {
  return const_cast<Voice*>(static_cast<const HeadlessAudioBackend*>(this)->Find(voice));
}

const HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(VoiceId voice) const {
  const std::uint32_t slot = voice & kSlotMask;
  // Slot 0 has to be refused before the subtraction below, which would wrap to a huge index.
  if (slot == 0 || slot > static_cast<std::uint32_t>(VOICE_COUNT)) return nullptr;
  const Voice& v = voices_[slot - 1];
  return v.active && v.generation == (voice >> kSlotBits) ? &v : nullptr;
}

VoiceId HeadlessAudioBackend::StartVoice(const AudioClip& clip, const VoiceSettings& settings) {
  // A free slot, else the oldest voice that would end by itself; looping voices are never cut.
  int pick = -1;
  for (int i = 0; i < VOICE_COUNT; ++i) {
    const Voice& v = voices_[static_cast<std::size_t>(i)];
    if (!v.active) {
      pick = i;
      break;
    }
    // Among one-off voices with orders 7, 3 and 9 this settles on 3. The search still runs on, as
    // a later free slot is preferred.
    if (!v.loop && (pick < 0 || v.order < voices_[static_cast<std::size_t>(pick)].order)) pick = i;
  }
  // Every slot holds a looping voice, so the new clip is not played.
  if (pick < 0) return NO_VOICE;
  Voice& v = voices_[static_cast<std::size_t>(pick)];
  v.clip = &clip;
  v.length = static_cast<double>(clip.SampleCount()) / clip.Frequency();
  v.position = 0;
  v.volume = Gain(settings.volume);
  v.pitch = Speed(settings.pitch);
  v.loop = settings.loop;
  // The slot still holds its last voice's fade, so it is cleared before the new one is set.
  v.fade = VoiceFade{0, 0, 0};
  v.fade.To(1, settings.fadeIn);
  // Kept to the 24 bits that the handle has room for; otherwise Find would compare the count with
  // bits lost in the shift.
  v.generation = (v.generation + 1) & (~0u >> kSlotBits);
  v.order = ++started_;
  // An empty clip has nothing to sound; it still gets a handle, already ended.
  v.active = v.length > 0;
  return (v.generation << kSlotBits) | static_cast<std::uint32_t>(pick + 1);
}

void HeadlessAudioBackend::StopVoice(VoiceId voice) {
  if (Voice* v = Find(voice)) v->active = false;
}

bool HeadlessAudioBackend::IsVoicePlaying(VoiceId voice) const { return Find(voice) != nullptr; }

float HeadlessAudioBackend::VoiceTime(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? static_cast<float>(v->position) : 0.0f;
}

void HeadlessAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = Gain(volume);
}

void HeadlessAudioBackend::SetVoicePitch(VoiceId voice, float pitch) {
  if (Voice* v = Find(voice)) v->pitch = Speed(pitch);
}

void HeadlessAudioBackend::FadeVoice(VoiceId voice, float gain, float seconds) {
  Voice* v = Find(voice);
  if (!v) return;
  v->fade.To(gain, seconds);
  // A fade that is already silent ends the voice now, without waiting for Advance, which does
  // nothing while paused.
  if (v->fade.Silenced()) v->active = false;
}

void HeadlessAudioBackend::SetVoiceLoop(VoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) v->loop = loop;
}

int HeadlessAudioBackend::PlayingVoiceCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

const AudioClip* HeadlessAudioBackend::VoiceClip(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->clip : nullptr;
}

float HeadlessAudioBackend::VoiceVolume(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->volume : 0.0f;
}

float HeadlessAudioBackend::VoiceFadeGain(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->fade.gain : 0.0f;
}

int HeadlessAudioBackend::PlayingCount(const AudioClip& clip) const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.active && v.clip == &clip; }));
}

void HeadlessAudioBackend::Advance(float scaledSeconds) {
  // The negated test also turns away NaN, which would otherwise spoil every position.
  if (paused_ || !(scaledSeconds > 0)) return;
  for (Voice& v : voices_) {
    if (!v.active) continue;
    v.fade.Advance(scaledSeconds);
    if (v.fade.Silenced()) {
      v.active = false;
      continue;
    }
    // Pitch speeds up the position but not the fade: 0.5 seconds at pitch 2 moves the clip on by 1
    // second and the fade by 0.5.
    v.position += static_cast<double>(scaledSeconds) * v.pitch;
    if (v.position < v.length) continue;
    if (v.loop) {
      // Keeps the overshoot so loops stay in time, even when one step spans several rounds: 2.6
      // seconds into a 1-second clip becomes 0.6.
      v.position = std::fmod(v.position, v.length);
    } else {
      v.active = false;
    }
  }
}

}  // namespace platform
