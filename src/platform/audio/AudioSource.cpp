/*
 * Turns a component's play, stop and fade calls into voices of the service's backend. Starting a
 * voice requires CanSound, while stopping and adjusting need only the service found in OnCreate.
 * The source holds handles, not voices: main_ for the current clip, fading_ for the one on its way
 * out, and oneShots_ in start order. A voice can end by itself and leave its handle behind, so the
 * code asks the backend whether a handle still plays.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ValidationReport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

// std::clamp would pass NaN through, so non-finite values are caught first. Infinity therefore
// gives 1, as it does for pitch, and not the upper limit.
float ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }
float ClampPitch(float p) {
  return std::isfinite(p) ? std::clamp(p, AudioSource::MIN_PITCH, AudioSource::MAX_PITCH) : 1.0f;
}

}  // namespace

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnEnable", &AudioSource::playOnEnable)
      .Validate(&AudioSource::ValidateFields);
}

void AudioSource::ValidateFields(ValidationReport& report) const {
  // Written as a negated range so that NaN, which fails every comparison, is reported too.
  if (!(volume >= 0 && volume <= 1)) report.Warning("volume", "is outside 0..1 and is clamped");
  if (!(pitch >= MIN_PITCH && pitch <= MAX_PITCH)) report.Warning("pitch", "is outside 0.1..4 and is clamped");
}

AudioBackend* AudioSource::Backend() const { return service_ ? &service_->Backend() : nullptr; }

// Only a live source sounds, so every voice it starts is stopped again by its OnDisable.
bool AudioSource::CanSound() const { return IsAlive() && Life_().live && service_; }

// Without a current world service_ stays null; Play and PlayOneShot then do nothing, and CrossFade
// only changes the clip.
void AudioSource::OnCreate() {
  // Taken once here, so playing a sound never has to make the service in the middle of a frame.
  if (World* world = World::CurrentOrNull()) service_ = &world->GetSystem<AudioService>();
}

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  AudioBackend* backend = CanSound() ? Backend() : nullptr;
  if (!backend) return;
  // Stopped before the clip is tested, so Play without a clip still silences the old voice. A
  // voice in fading_ is left to finish.
  backend->StopVoice(main_);
  main_ = NO_VOICE;
  if (!clip) return;
  VoiceSettings settings;
  settings.volume = ClampVolume(volume);
  settings.pitch = ClampPitch(pitch);
  settings.loop = loop;
  main_ = backend->StartVoice(*clip, settings);
}

void AudioSource::Stop() {
  // Asks Backend and not CanSound, so voices can be silenced even when the source no longer counts
  // as live, as may be the case during OnDisable.
  AudioBackend* backend = Backend();
  if (!backend) return;
  backend->StopVoice(main_);
  main_ = NO_VOICE;
  backend->StopVoice(fading_);
  fading_ = NO_VOICE;
  for (OneShot& s : oneShots_) {
    backend->StopVoice(s.voice);
    s.voice = NO_VOICE;
  }
}

void AudioSource::CrossFade(AudioClip* c, float seconds) {
  AudioBackend* backend = CanSound() ? Backend() : nullptr;
  if (!backend) {
    SetClip(c);
    return;
  }
  seconds = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  // The clip already sounds, so only its gain is brought back to 1, without a restart. If it is
  // current but has ended, the code goes on and starts it afresh.
  if (c == clip && backend->IsVoicePlaying(main_)) {
    backend->FadeVoice(main_, 1, seconds);
    return;
  }
  // fadingClip_ is not cleared when a fade ends, so a matching pointer is not enough: its voice
  // must still play.
  const bool comesBack = c && c == fadingClip_ && backend->IsVoicePlaying(fading_);
  // Only one clip fades out at a time: an older one still on its way out gives way at once.
  if (!comesBack) backend->StopVoice(fading_);
  // Saved before fading_ is overwritten below. Going from A to B and back to A swaps the two
  // voices: B's moves to fading_ and A's becomes main_ again.
  VoiceId next = comesBack ? fading_ : NO_VOICE;
  backend->FadeVoice(main_, 0, seconds);
  fading_ = main_;
  fadingClip_ = clip;
  clip = c;
  if (comesBack) {
    backend->FadeVoice(next, 1, seconds);
  } else if (c) {
    VoiceSettings settings;
    settings.volume = ClampVolume(volume);
    settings.pitch = ClampPitch(pitch);
    settings.loop = loop;
    settings.fadeIn = seconds;
    next = backend->StartVoice(*c, settings);
  }
  // For a null clip this is NO_VOICE, so a cross-fade to nothing just fades the old clip out.
  main_ = next;
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
  AudioBackend* backend = c && CanSound() ? Backend() : nullptr;
  if (!backend) return;
  // A free place (an ended one-shot counts as free), else the oldest one gives way.
  OneShot* slot = nullptr;
  for (OneShot& s : oneShots_) {
    if (!backend->IsVoicePlaying(s.voice)) {
      slot = &s;
      break;
    }
  }
  if (!slot) {
    slot = &oneShots_.front();
    backend->StopVoice(slot->voice);
  }
  // Kept in start order, so the oldest is always first.
  OneShot shot;
  // The scale is stored so SetVolume can work out the gain again: scale 0.5 at volume 0.5 sounds
  // at 0.25, and raising the volume to 1 makes it 0.5.
  shot.scale = ClampVolume(volumeScale);
  VoiceSettings settings;
  settings.volume = ClampVolume(volume) * shot.scale;
  settings.pitch = ClampPitch(pitch);
  shot.voice = backend->StartVoice(*c, settings);
  // Moves the reused place to the end and keeps the others in order: A B C D with B reused becomes
  // A C D B, and the new shot then overwrites B.
  std::rotate(slot, slot + 1, oneShots_.end());
  oneShots_.back() = shot;
}

bool AudioSource::IsPlaying() const {
  AudioBackend* backend = Backend();
  if (!backend) return false;
  if (backend->IsVoicePlaying(main_) || backend->IsVoicePlaying(fading_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& s) { return backend->IsVoicePlaying(s.voice); });
}

float AudioSource::PlaybackTime() const {
  AudioBackend* backend = Backend();
  return backend ? backend->VoiceTime(main_) : 0.0f;
}

void AudioSource::SetClip(AudioClip* c) {
  // Setting the same clip again must not interrupt it, so this returns before the stop.
  if (c == clip) return;
  clip = c;
  if (main_ != NO_VOICE) {
    if (AudioBackend* backend = Backend()) backend->StopVoice(main_);
    main_ = NO_VOICE;
  }
}

void AudioSource::SetLoop(bool l) {
  loop = l;
  if (AudioBackend* backend = main_ != NO_VOICE ? Backend() : nullptr) backend->SetVoiceLoop(main_, l);
}

void AudioSource::SetVolume(float v) {
  volume = ClampVolume(v);
  AudioBackend* backend = Backend();
  if (!backend) return;
  backend->SetVoiceVolume(main_, volume);
  backend->SetVoiceVolume(fading_, volume);
  for (const OneShot& s : oneShots_) backend->SetVoiceVolume(s.voice, volume * s.scale);
}

void AudioSource::SetPitch(float p) {
  pitch = ClampPitch(p);
  AudioBackend* backend = Backend();
  if (!backend) return;
  backend->SetVoicePitch(main_, pitch);
  backend->SetVoicePitch(fading_, pitch);
  for (const OneShot& s : oneShots_) backend->SetVoicePitch(s.voice, pitch);
}

}  // namespace platform
