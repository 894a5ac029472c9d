/*
 * Creates tweens for transforms and setter delegates, and changes them through handles. Make
 * claims a record in the current TweenService, MakeOn ties it to a transform, and the factory or a
 * helper for its motion fills in the end value or amount. Nothing moves here; the service plays
 * the record later. Handle methods look the record up again on each call, so they do nothing once
 * the tween has ended. Some timing setters are ignored after the start or inside a sequence, so
 * call them right after creation.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "platform/random/Random.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenService.h"

namespace platform {
namespace {

using Motion = TweenRecord::Motion;
using Property = TweenRecord::Property;

// A new top-level tween of the running world, or a null record when no world runs.
Tween Make(Motion motion, Property property, float duration, TweenRecord*& out) {
  // Callers leave their pointer uninitialised and test it afterwards, so it has to be null before
  // the early return.
  out = nullptr;
  TweenService* s = TweenService::Current();
  if (!s) return Tween();
  const std::uint32_t i = s->CreateTween();
  TweenRecord& r = s->TweenAt(i);
  r.motion = motion;
  r.property = property;
  r.duration = std::max(0.0f, duration);
  out = &r;
  return Tween(s->Id(), i, r.generation);
}

Tween MakeOn(Transform& target, Motion motion, Property property, float duration, TweenRecord*& out) {
  Tween t = Make(motion, property, duration, out);
  if (out) {
    // transform is what the motion acts on; target and its life are what KillAll and the end on
    // destruction go by. They begin as the same object, but SetTarget can change the target.
    out->transform = &target;
    out->target = &target;
    out->SetLife(target.Life());
  }
  return t;
}

Tween MoveTo(Transform& target, Property property, const Vec3& to, float duration) {
  TweenRecord* r;
  Tween t = MakeOn(target, Motion::Lerp, property, duration, r);
  // Only the end is stored, as the start value is read when the tween starts. The fourth component
  // is just filler.
  if (r) r->to = Vec4(to, 0.0f);
  return t;
}

Tween MoveAxis(Transform& target, Property property, int axis, float to, float duration) {
  TweenRecord* r;
  Tween t = MakeOn(target, Motion::Axis, property, duration, r);
  if (r) {
    // The goal goes into to.x whatever the axis: MoveZ(t, 5, 1) stores axis 2 and to.x = 5.
    r->axis = static_cast<std::uint8_t>(axis);
    r->to.x = to;
  }
  return t;
}

Tween RotateTo(Transform& target, Property property, const Quat& to, float duration) {
  TweenRecord* r;
  Tween t = MakeOn(target, Motion::Slerp, property, duration, r);
  // Slerp expects unit quaternions; a longer or shorter one would distort the rotation on the way.
  if (r) r->qTo = glm::normalize(to);
  return t;
}

Tween Punch(Transform& target, Property property, const Vec3& punch, float duration, int vibrato, float elasticity) {
  TweenRecord* r;
  Tween t = MakeOn(target, Motion::Punch, property, duration, r);
  if (r) {
    // Set here so that the default easing does not bend the timing of the swings. A later SetEase
    // still replaces it.
    r->ease = Ease::Linear;
    r->amount = punch;
    r->count = vibrato;
    r->param = elasticity;
  }
  return t;
}

Tween Shake(Transform& target, Property property, float duration, const Vec3& strength, int vibrato, float randomness,
            bool fadeOut) {
  TweenRecord* r;
  Tween t = MakeOn(target, Motion::Shake, property, duration, r);
  if (r) {
    r->ease = Ease::Linear;
    r->amount = strength;
    r->count = vibrato;
    // param is shared between motions: randomness here, elasticity for punches, height for jumps.
    // count likewise holds jitters, swings or hops.
    r->param = randomness;
    r->fadeOut = fadeOut;
    // The seed is drawn when the shake is created, not when it starts, so the order of creation
    // decides which number each shake gets.
    r->seed = static_cast<std::uint32_t>(Random::Range(0, std::numeric_limits<int>::max()));
  }
  return t;
}

}  // namespace

Tween Tween::Move(Transform& target, const Vec3& to, float duration) {
  return MoveTo(target, Property::Position, to, duration);
}
Tween Tween::MoveX(Transform& target, float to, float duration) {
  return MoveAxis(target, Property::Position, 0, to, duration);
}
Tween Tween::MoveY(Transform& target, float to, float duration) {
  return MoveAxis(target, Property::Position, 1, to, duration);
}
Tween Tween::MoveZ(Transform& target, float to, float duration) {
  return MoveAxis(target, Property::Position, 2, to, duration);
}
Tween Tween::LocalMove(Transform& target, const Vec3& to, float duration) {
  return MoveTo(target, Property::LocalPosition, to, duration);
}
Tween Tween::LocalMoveX(Transform& target, float to, float duration) {
  return MoveAxis(target, Property::LocalPosition, 0, to, duration);
}
Tween Tween::LocalMoveY(Transform& target, float to, float duration) {
  return MoveAxis(target, Property::LocalPosition, 1, to, duration);
}
Tween Tween::LocalMoveZ(Transform& target, float to, float duration) {
  return MoveAxis(target, Property::LocalPosition, 2, to, duration);
}
Tween Tween::Rotate(Transform& target, const Quat& to, float duration) {
  return RotateTo(target, Property::Rotation, to, duration);
}
// The angles become one orientation first, so full turns are lost: (0, 360, 0) asks for no turn,
// and (0, 270, 0) from rest goes 90 degrees backwards.
Tween Tween::Rotate(Transform& target, const Vec3& eulerTo, float duration) {
  return RotateTo(target, Property::Rotation, math::Euler(eulerTo), duration);
}
Tween Tween::RotateBy(Transform& target, const Vec3& eulerDegrees, float duration) {
  TweenRecord* r;
  Tween t = MakeOn(target, Motion::AddEuler, Property::Rotation, duration, r);
  // Kept as angles, because as a quaternion a turn of 360 degrees would be the same orientation as
  // none.
  if (r) r->amount = eulerDegrees;
  return t;
}
Tween Tween::LocalRotate(Transform& target, const Quat& to, float duration) {
  return RotateTo(target, Property::LocalRotation, to, duration);
}
Tween Tween::LocalRotate(Transform& target, const Vec3& eulerTo, float duration) {
  return RotateTo(target, Property::LocalRotation, math::Euler(eulerTo), duration);
}
Tween Tween::Scale(Transform& target, const Vec3& to, float duration) {
  return MoveTo(target, Property::LocalScale, to, duration);
}
Tween Tween::Scale(Transform& target, float to, float duration) {
  return MoveTo(target, Property::LocalScale, Vec3(to), duration);
}

Tween Tween::PunchPosition(Transform& target, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return Punch(target, Property::LocalPosition, punch, duration, vibrato, elasticity);
}
Tween Tween::PunchRotation(Transform& target, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return Punch(target, Property::LocalRotation, punch, duration, vibrato, elasticity);
}
Tween Tween::PunchScale(Transform& target, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return Punch(target, Property::LocalScale, punch, duration, vibrato, elasticity);
}

Tween Tween::ShakePosition(Transform& target, float duration, const Vec3& strength, int vibrato, float randomness,
                           bool fadeOut) {
  return Shake(target, Property::LocalPosition, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tween::ShakeRotation(Transform& target, float duration, const Vec3& strength, int vibrato, float randomness,
                           bool fadeOut) {
  return Shake(target, Property::LocalRotation, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tween::ShakeScale(Transform& target, float duration, const Vec3& strength, int vibrato, float randomness,
                        bool fadeOut) {
  return Shake(target, Property::LocalScale, duration, strength, vibrato, randomness, fadeOut);
}

Tween Tween::Jump(Transform& target, const Vec3& to, float jumpPower, int numJumps, float duration) {
  TweenRecord* r;
  Tween t = MakeOn(target, Motion::Jump, Property::Position, duration, r);
  if (r) {
    r->to = Vec4(to, 0.0f);
    r->param = jumpPower;
    r->count = std::max(1, numJumps);
  }
  return t;
}

Tween Tween::To(const Delegate<float>& setter, float from, float to, float duration) {
  TweenRecord* r;
  Tween t = Make(Motion::Lerp, Property::Float, duration, r);
  if (r) {
    r->floatSetter = setter;
    // A setter cannot be read back, so the start value is fixed here rather than when the tween
    // starts. No target is set either; SetTarget supplies one for KillAll.
    r->from = Vec4(from, 0.0f, 0.0f, 0.0f);
    r->to = Vec4(to, 0.0f, 0.0f, 0.0f);
  }
  return t;
}

Tween Tween::To(const Delegate<Color>& setter, const Color& from, const Color& to, float duration) {
  TweenRecord* r;
  Tween t = Make(Motion::Lerp, Property::Color, duration, r);
  if (r) {
    r->colorSetter = setter;
    r->from = Vec4(from.r, from.g, from.b, from.a);
    r->to = Vec4(to.r, to.g, to.b, to.a);
  }
  return t;
}

void Tween::SetCapacity(int tweens, int sequences) {
  if (TweenService* s = TweenService::Current()) s->SetCapacity(tweens, sequences);
}

int Tween::KillAll(const Referenceable& target, bool complete) {
  TweenService* s = TweenService::Current();
  return s ? s->KillTarget(&target, complete) : 0;
}

void Tween::SetDefaultEase(Ease ease) {
  if (TweenService* s = TweenService::Current()) s->SetDefaultEase(ease);
}

Ease Tween::DefaultEase() {
  TweenService* s = TweenService::Current();
  return s ? s->DefaultEase() : Ease::OutQuad;
}

// The lookup uses ids instead of a kept pointer: the service may be gone, or the record reused
// under a new generation, and both give null.
TweenRecord* Tween::Record() const {
  TweenService* s = TweenService::Find(service_);
  return s ? s->FindTween(index_, generation_) : nullptr;
}

// Also overwrites any overshoot and period set earlier, with -1 and 0.
Tween& Tween::SetEase(Ease ease) { return SetEase(ease, -1.0f, 0.0f); }

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (TweenRecord* r = Record()) {
    // Unset is resolved now, so a later SetDefaultEase does not change this tween.
    r->ease = ease == Ease::Unset ? Tween::DefaultEase() : ease;
    r->overshoot = overshootOrAmplitude;
    r->period = period;
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  TweenRecord* r = Record();
  // Loops count inside the tween's slot in a sequence, so set them before adding it. Negative
  // counts are stored as -1, and 0 as 1.
  if (r && !r->inSequence) {
    r->loops = loops < 0 ? -1 : std::max(1, loops);
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenRecord* r = Record();
  if (r && !r->started && !r->inSequence) r->delayLeft = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
  TweenRecord* r = Record();
  if (r && !r->started) r->speedBased = speedBased;
  return *this;
}

Tween& Tween::SetUseUnscaledTime(bool unscaled) {
  if (TweenRecord* r = Record()) r->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetTarget(Referenceable& target) {
  if (TweenRecord* r = Record()) {
    // The transform being moved stays the same; target and life change together so that the life
    // tracked is the new target's.
    r->target = &target;
    r->SetLife(target.Life());
  }
  return *this;
}

Tween& Tween::OnStart(const Delegate<>& callback) {
  if (TweenRecord* r = Record()) r->onStart = callback;
  return *this;
}

Tween& Tween::OnUpdate(const Delegate<>& callback) {
  if (TweenRecord* r = Record()) r->onUpdate = callback;
  return *this;
}

Tween& Tween::OnComplete(const Delegate<>& callback) {
  if (TweenRecord* r = Record()) r->onComplete = callback;
  return *this;
}

void Tween::Kill(bool complete) {
  TweenService* s = TweenService::Find(service_);
  // KillTween gets only the index, so the generation is checked first, or an old handle could end
  // a newer tween in the same slot.
  if (s && s->FindTween(index_, generation_)) s->KillTween(index_, complete);
}

void Tween::Pause() {
  if (TweenRecord* r = Record()) r->playing = false;
}

void Tween::Play() {
  if (TweenRecord* r = Record()) r->playing = true;
}

bool Tween::IsActive() const { return Record() != nullptr; }

bool Tween::IsPlaying() const {
  const TweenRecord* r = Record();
  return r && r->playing;
}

float Tween::Duration() const {
  const TweenRecord* r = Record();
  // A result of 0 can mean an ended tween or one of zero length; IsActive tells which.
  return r ? static_cast<float>(r->duration) : 0.0f;
}

int Tween::CompletedLoops() const {
  const TweenRecord* r = Record();
  return r ? static_cast<int>(r->completedLoops) : 0;
}

}  // namespace platform
