/*
 * Turns handle calls into changes on sequence records pooled in TweenService. Create claims a
 * record in the current service; later calls look it up by service id, index and generation, so a
 * stale handle does nothing and queries give false or 0. Tweens, callbacks and gaps are passed to
 * the service to be placed on the timeline, while settings and pausing write straight to the
 * record.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/tween/TweenService.h"

namespace platform {

Sequence Sequence::Create() {
  TweenService* s = TweenService::Current();
  if (!s) return Sequence();
  const std::uint32_t i = s->CreateSequence();
  return Sequence(s->Id(), i, s->SequenceAt(i).generation);
}

Sequence& Sequence::Add(const Tween& tween, int placement, float at) {
  TweenService* s = TweenService::Find(service_);
  if (!s || !s->FindSequence(index_, generation_)) return *this;
  // An index means something only within its own service, so a tween from another one would select
  // an unrelated record here. Tweens that have ended are dropped too.
  if (tween.service_ != service_ || !s->FindTween(tween.index_, tween.generation_)) return *this;
  s->AddToSequence(index_, tween.index_, static_cast<TweenService::Placement>(placement), at);
  return *this;
}

Sequence& Sequence::Append(Tween tween) { return Add(tween, static_cast<int>(TweenService::Placement::Append), 0.0f); }

Sequence& Sequence::Join(Tween tween) { return Add(tween, static_cast<int>(TweenService::Placement::Join), 0.0f); }

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  return Add(tween, static_cast<int>(TweenService::Placement::Insert), atSeconds);
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenService* s = TweenService::Find(service_);
  if (s && s->FindSequence(index_, generation_)) s->AddInterval(index_, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(const Delegate<>& callback) {
  TweenService* s = TweenService::Find(service_);
  if (!s || !s->FindSequence(index_, generation_)) return *this;
  // A callback becomes an entry of its own: a tween record with Callback motion whose onComplete
  // holds the delegate, appended like a tween so that it takes its place in the timeline's order.
  const std::uint32_t i = s->CreateTween(false);
  TweenRecord& r = s->TweenAt(i);
  r.motion = TweenRecord::Motion::Callback;
  r.onComplete = callback;
  s->AddToSequence(index_, i, TweenService::Placement::Append, 0.0f);
  return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type) {
  TweenService* s = TweenService::Find(service_);
  if (SequenceRecord* r = s ? s->FindSequence(index_, generation_) : nullptr) {
    // Negative counts become -1 and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays 3.
    r->loops = loops < 0 ? -1 : std::max(1, loops);
    r->loopType = type;
  }
  return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
  TweenService* s = TweenService::Find(service_);
  SequenceRecord* r = s ? s->FindSequence(index_, generation_) : nullptr;
  if (r && !r->started) r->delayLeft = std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::SetUseUnscaledTime(bool unscaled) {
  TweenService* s = TweenService::Find(service_);
  if (SequenceRecord* r = s ? s->FindSequence(index_, generation_) : nullptr) r->unscaled = unscaled;
  return *this;
}

Sequence& Sequence::OnStart(const Delegate<>& callback) {
  TweenService* s = TweenService::Find(service_);
  if (SequenceRecord* r = s ? s->FindSequence(index_, generation_) : nullptr) r->onStart = callback;
  return *this;
}

Sequence& Sequence::OnComplete(const Delegate<>& callback) {
  TweenService* s = TweenService::Find(service_);
  if (SequenceRecord* r = s ? s->FindSequence(index_, generation_) : nullptr) r->onComplete = callback;
  return *this;
}

void Sequence::Kill(bool complete) {
  TweenService* s = TweenService::Find(service_);
  // KillSequence takes a bare index, so the generation is checked first; otherwise an old handle
  // could end whichever sequence now uses the slot.
  if (s && s->FindSequence(index_, generation_)) s->KillSequence(index_, complete);
}

void Sequence::Pause() {
  TweenService* s = TweenService::Find(service_);
  if (SequenceRecord* r = s ? s->FindSequence(index_, generation_) : nullptr) r->playing = false;
}

void Sequence::Play() {
  TweenService* s = TweenService::Find(service_);
  if (SequenceRecord* r = s ? s->FindSequence(index_, generation_) : nullptr) r->playing = true;
}

bool Sequence::IsActive() const {
  TweenService* s = TweenService::Find(service_);
  return s && s->FindSequence(index_, generation_);
}

bool Sequence::IsPlaying() const {
  TweenService* s = TweenService::Find(service_);
  const SequenceRecord* r = s ? s->FindSequence(index_, generation_) : nullptr;
  return r && r->playing;
}

float Sequence::Duration() const {
  TweenService* s = TweenService::Find(service_);
  const SequenceRecord* r = s ? s->FindSequence(index_, generation_) : nullptr;
  // An ended sequence and one with no entries both give 0; IsActive tells them apart.
  return r ? static_cast<float>(r->duration) : 0.0f;
}

}  // namespace platform
