/*
 * Plays the game's voices through the page's Web Audio while the headless base decides which
 * voices exist and still play. Calls that change a voice go to the base first, then are passed to
 * small JavaScript functions that look the voice up by its handle in a map on Module. The
 * sounding_ slots remember which handles were given to the page, so voices the base has dropped
 * can be stopped there. An AudioContext exists only after Unlock, and it runs only while the
 * backend is neither paused nor held.
 */
#include "platform/frontend/web/WebAudioBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace platform {
namespace {

// The page's side: one AudioContext, the clips' buffers by id, the sounding voices by handle.
EM_JS(void, dig_audio_init, (), {
  Module.digAudio = Module.digAudio || {context : null, buffers : [], voices : new Map(), pending : []};
  // Sets a voice's gain to volume x target by its ramp's end (page time); a running ramp is
  // replaced from where it stands, so a change of volume mid-fade keeps the fade going.
  Module.digAudio.ramp = function(v, now) {
    const param = v.gain.gain;
    // Read before the cancel below, which removes the ramp that produces this value.
    const from = param.value;
    param.cancelScheduledValues(now);
    if (v.end > now) {
      // A linear ramp starts from the previous scheduled event, so the current value is pinned at
      // now first.
      param.setValueAtTime(from, now);
      param.linearRampToValueAtTime(v.volume * v.target, v.end);
    } else {
      param.value = v.volume * v.target;
    }
  };
});

EM_JS(void, dig_audio_unlock, (), {
  const a = Module.digAudio;
  if (a.context) return;
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  a.context = new Context();
  a.context.resume();
});

// Copies the samples out of the WebAssembly heap, so the page's copy does not depend on that
// memory. HEAP16 is indexed in 16-bit units, hence the shift of the byte address. The id returned
// is the position in buffers.
EM_JS(int, dig_audio_clip, (const short* samples, int frames, int channels, int rate), {
  const a = Module.digAudio;
  a.buffers.push({samples : HEAP16.slice(samples >> 1, (samples >> 1) + frames * channels), frames, channels, rate});
  return a.buffers.length - 1;
});

EM_JS(void, dig_audio_start, (int voice, int clip, float volume, float pitch, int loop, float fadeIn), {
  const a = Module.digAudio;
  if (!a.context) return;  // no sound before the first tap
  const c = a.buffers[clip];
  if (!c.buffer) {
    // Built at the clip's first audible start, because creating a buffer needs the context.
    c.buffer = a.context.createBuffer(c.channels, c.frames, c.rate);
    for (let ch = 0; ch < c.channels; ++ch) {
      const out = c.buffer.getChannelData(ch);
      // Samples are interleaved: in stereo, frame 3 of channel 1 is at index 7. Dividing by 32768
      // maps 16-bit values to -1 up to just below 1, so 16384 becomes 0.5.
      for (let i = 0; i < c.frames; ++i) out[i] = c.samples[i * c.channels + ch] / 32768;
    }
  }
  const source = a.context.createBufferSource();
  const gain = a.context.createGain();
  source.buffer = c.buffer;
  source.loop = loop != 0;
  source.playbackRate.value = pitch;
  // A loop that fades in starts silent and ramps to its volume: no click where it begins.
  const now = a.context.currentTime;
  if (fadeIn > 0) {
    gain.gain.setValueAtTime(0, now);
    gain.gain.linearRampToValueAtTime(volume, now + fadeIn);
  } else {
    gain.gain.value = volume;
  }
  source.connect(gain).connect(a.context.destination);
  // (JS inside a C++ macro: plain functions, since the formatter splits arrows)
  source.onended = function() {
    // The end event arrives later, when the handle may be gone or belong to another source; only
    // this source's own entry is removed.
    if (a.voices.get(voice) && a.voices.get(voice).source == source) a.voices.delete(voice);
  };
  source.start();
  a.voices.set(voice, {source, gain, volume, target : 1, end : now + (fadeIn > 0 ? fadeIn : 0)});
});

// With zero seconds the end equals now, so ramp sets the gain at once. A volume of 0.5 faded to
// 0.5 ends at a gain of 0.25.
EM_JS(void, dig_audio_fade, (int voice, float target, float seconds), {
  const a = Module.digAudio;
  const v = a.voices.get(voice);
  if (!v || !a.context) return;
  const now = a.context.currentTime;
  v.target = target;
  v.end = now + seconds;
  a.ramp(v, now);
});

EM_JS(void, dig_audio_volume, (int voice, float volume), {
  const a = Module.digAudio;
  const v = a.voices.get(voice);
  if (!v || !a.context) return;
  v.volume = volume;
  a.ramp(v, a.context.currentTime);
});

EM_JS(void, dig_audio_stop, (int voice), {
  const v = Module.digAudio.voices.get(voice);
  if (!v) return;
  Module.digAudio.voices.delete(voice);
  try {
    v.source.stop();
  } catch (e) {
  }
});

EM_JS(void, dig_audio_set, (int voice, int what, float value), {
  const v = Module.digAudio.voices.get(voice);
  if (!v) return;
  if (what == 1) v.source.playbackRate.value = value;
  if (what == 2) v.source.loop = value != 0;
});

// Suspending the context also stops its clock, so voices and ramps continue from where they stood.
EM_JS(void, dig_audio_running, (int running), {
  const a = Module.digAudio;
  if (!a.context) return;
  if (running) {
    a.context.resume();
  } else {
    a.context.suspend();
  }
});

}  // namespace

WebAudioBackend::WebAudioBackend() { dig_audio_init(); }

WebAudioBackend::~WebAudioBackend() {
  for (VoiceId& v : sounding_) {
    if (v != NO_VOICE) dig_audio_stop(static_cast<int>(v));
    v = NO_VOICE;
  }
}

int WebAudioBackend::ClipId(const AudioClip& clip) {
  auto it = clips_.find(&clip);
  if (it != clips_.end()) return it->second;
  const int id =
      dig_audio_clip(clip.Samples().data(), static_cast<int>(clip.SampleCount()), clip.Channels(), clip.Frequency());
  clips_.emplace(&clip, id);
  return id;
}

// Compares the slots with the base's bookkeeping and frees those whose voice no longer plays;
// stopping one the page has already removed does nothing.
void WebAudioBackend::ForgetEnded() {
  // Voices that ended in game time, or gave way to a newer one, stop on the page too.
  for (VoiceId& v : sounding_) {
    if (v != NO_VOICE && !IsVoicePlaying(v)) {
      dig_audio_stop(static_cast<int>(v));
      v = NO_VOICE;
    }
  }
}

VoiceId WebAudioBackend::StartVoice(const AudioClip& clip, const VoiceSettings& settings) {
  const VoiceId voice = HeadlessAudioBackend::StartVoice(clip, settings);
  // Runs before the slot search, so a voice that just gave way leaves its slot to the new one.
  ForgetEnded();
  if (voice == NO_VOICE || !IsVoicePlaying(voice) || clip.SampleCount() == 0) return voice;
  for (VoiceId& v : sounding_) {
    if (v == NO_VOICE) {
      v = voice;
      dig_audio_start(static_cast<int>(voice), ClipId(clip), VoiceVolume(voice), settings.pitch, settings.loop ? 1 : 0,
                      settings.fadeIn);
      break;
    }
  }
  return voice;
}

void WebAudioBackend::StopVoice(VoiceId voice) {
  HeadlessAudioBackend::StopVoice(voice);
  ForgetEnded();
}

void WebAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
  HeadlessAudioBackend::SetVoiceVolume(voice, volume);
  if (IsVoicePlaying(voice)) dig_audio_volume(static_cast<int>(voice), VoiceVolume(voice));
}

void WebAudioBackend::FadeVoice(VoiceId voice, float gain, float seconds) {
  // The whole range takes `seconds`, so the page's ramp lasts the part of it still to go.
  const float from = VoiceFadeGain(voice);
  // Taken before the base applies the fade, like the gain above, since that call may change both.
  const bool sounding = IsVoicePlaying(voice);
  HeadlessAudioBackend::FadeVoice(voice, gain, seconds);
  const float to = std::clamp(gain, 0.0f, 1.0f);
  // Going from 0.75 to 0.25 with 2 seconds for the whole range gives a ramp of 1 second.
  if (sounding) dig_audio_fade(static_cast<int>(voice), to, seconds * std::abs(to - from));
}

void WebAudioBackend::SetVoicePitch(VoiceId voice, float pitch) {
  HeadlessAudioBackend::SetVoicePitch(voice, pitch);
  if (IsVoicePlaying(voice)) dig_audio_set(static_cast<int>(voice), 1, pitch);
}

void WebAudioBackend::SetVoiceLoop(VoiceId voice, bool loop) {
  HeadlessAudioBackend::SetVoiceLoop(voice, loop);
  if (IsVoicePlaying(voice)) dig_audio_set(static_cast<int>(voice), 2, loop ? 1.0f : 0.0f);
}

void WebAudioBackend::SetPaused(bool paused) {
  HeadlessAudioBackend::SetPaused(paused);
  paused_ = paused;
  UpdateRunning();
}

// Kept apart from paused_, so releasing the hold does not resume a paused game's sound.
void WebAudioBackend::SetHeld(bool held) {
  held_ = held;
  UpdateRunning();
}

void WebAudioBackend::UpdateRunning() { dig_audio_running(!paused_ && !held_ ? 1 : 0); }

void WebAudioBackend::Unlock() {
  dig_audio_unlock();
  // A new context is told to resume at once; this suspends it again if the backend is paused or
  // held.
  UpdateRunning();
}

}  // namespace platform
