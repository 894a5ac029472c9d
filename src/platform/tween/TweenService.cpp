/*
 * Moves tweens and sequences forward once a frame and writes their values to transforms, text
 * characters or setter delegates. Records live in pools and are addressed by index, while active_
 * lists the top-level ones in creation order. A tween passes through StepTween, Advance, Evaluate
 * and Apply; a sequence plays its linked entries through EvaluateEntry into the same Evaluate.
 * Ending a record only marks it Done, and the second pass of OnTweens gives it back to its pool,
 * so references stay usable while callbacks run. Callbacks can kill what is being stepped, so the
 * state is tested again after them.
 */
#include "platform/tween/TweenService.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenCurves.h"
#include "platform/ui/UiText.h"

namespace platform {
namespace {

using State = TweenRecord::State;
using Motion = TweenRecord::Motion;
using Property = TweenRecord::Property;

constexpr std::uint32_t kNone = TweenRecord::kNone;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Frame times are floats summed in doubles: a loop counts as ended this close to its end, so a
// 0.5 s tween in 0.02 s frames ends on the 25th frame and not the 26th.
constexpr double kTimeEpsilon = 1e-5;

std::atomic<std::uint32_t> gNextServiceId{1};

}  // namespace

// With the defaults of 200 tweens and 50 sequences, active_ gets room for 250 entries.
TweenService::TweenService() : id_(gNextServiceId++) { SetCapacity(kDefaultTweenCapacity, kDefaultSequenceCapacity); }

TweenService::~TweenService() = default;

TweenService* TweenService::Current() {
  World* w = World::CurrentOrNull();
  return w ? &w->GetSystem<TweenService>() : nullptr;
}

TweenService* TweenService::Find(std::uint32_t id) {
  World* w = World::CurrentOrNull();
  TweenService* s = w ? w->FindSystem<TweenService>() : nullptr;
  return s && s->id_ == id ? s : nullptr;
}

// Zero or negative sizes become 1 before the cast, which would otherwise turn a negative number
// into a huge unsigned one.
void TweenService::SetCapacity(int tweens, int sequences) {
  tweens_.Reserve(static_cast<std::uint32_t>(std::max(1, tweens)));
  sequences_.Reserve(static_cast<std::uint32_t>(std::max(1, sequences)));
  ReserveActive();
}

// A record has at most one entry in active_, so room for both pools together means push_back does
// not reallocate. It must run after Take, which may have grown a pool.
void TweenService::ReserveActive() {
  const std::size_t need = tweens_.Capacity() + sequences_.Capacity();
  if (active_.capacity() < need) active_.reserve(need);
}

// With topLevel false the record gets no entry in active_, so the caller has to place it in a
// sequence; otherwise nothing steps it or gives it back.
std::uint32_t TweenService::CreateTween(bool topLevel) {
  const std::uint32_t i = tweens_.Take();
  ReserveActive();
  TweenRecord& r = tweens_[i];
  r.Clear();
  r.state = State::Active;
  r.ease = defaultEase_;
  if (topLevel) active_.push_back({i, false});
  return i;
}

std::uint32_t TweenService::CreateSequence() {
  const std::uint32_t i = sequences_.Take();
  ReserveActive();
  SequenceRecord& s = sequences_[i];
  s.Clear();
  s.state = State::Active;
  active_.push_back({i, true});
  return i;
}

// A finished record gives null at once, even before it is recycled, because the state must be
// Active as well as the generation matching.
TweenRecord* TweenService::FindTween(std::uint32_t index, std::uint32_t generation) {
  if (index >= tweens_.Capacity()) return nullptr;
  TweenRecord& r = tweens_[index];
  return r.generation == generation && r.state == State::Active ? &r : nullptr;
}

SequenceRecord* TweenService::FindSequence(std::uint32_t index, std::uint32_t generation) {
  if (index >= sequences_.Capacity()) return nullptr;
  SequenceRecord& s = sequences_[index];
  return s.generation == generation && s.state == State::Active ? &s : nullptr;
}

// ---- the frame step ----

void TweenService::OnTweens() {
  const float dt = Time::DeltaTime();
  const float udt = Time::UnscaledDeltaTime();
  // Tweens made by callbacks during this step wait for the next one: they start with a full frame.
  const std::size_t n = active_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry e = active_[i];
    if (e.sequence) {
      StepSequence(e.index, dt, udt);
    } else {
      StepTween(e.index, dt, udt);
    }
  }
  // Finished records go back to their pools; the order of the rest is kept.
  std::size_t w = 0;
  // This pass runs to the current size and not to n, so a tween both created and killed by
  // callbacks in this step is recycled here too. Kept entries slide down in place: A, a finished B
  // and C become A, C.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    const Entry e = active_[i];
    if (e.sequence) {
      const State st = sequences_[e.index].state;
      if (st == State::Active) {
        active_[w++] = e;
      } else if (st == State::Done) {
        RecycleSequence(e.index);
      }
    } else {
      // A tween whose sequence was recycled earlier in this pass now reads Free. It matches
      // neither state below, so its entry is dropped and its index is not given back twice.
      TweenRecord& r = tweens_[e.index];
      if (r.inSequence) continue;  // its sequence owns it now
      if (r.state == State::Active) {
        active_[w++] = e;
      } else if (r.state == State::Done) {
        RecycleTween(e.index);
      }
    }
  }
  active_.resize(w);
}

void TweenService::StepTween(std::uint32_t index, float dt, float udt) {
  TweenRecord& r = tweens_[index];
  if (r.state != State::Active || r.inSequence || !r.playing) return;
  if (!r.TargetAlive()) {
    r.state = State::Done;  // quietly: nobody is told about a tween whose target is gone
    return;
  }
  double d = r.unscaled ? udt : dt;
  if (r.delayLeft > 0) {
    // Time left over from the delay goes into the tween: with 0.01 s of delay left and a 0.03 s
    // frame, it starts 0.02 s in.
    r.delayLeft -= d;
    if (r.delayLeft > kTimeEpsilon) return;
    d = std::max(0.0, -r.delayLeft);
    r.delayLeft = 0;
  }
  if (!r.started) {
    // Start values are read now and not at creation, so a delayed tween sets off from wherever its
    // target is when the delay ends.
    Startup(r);
    r.onStart.Invoke();
    if (r.state != State::Active) return;
    if (!r.TargetAlive()) {
      r.state = State::Done;
      return;
    }
  }
  const bool finished = Advance(r, d);
  r.onUpdate.Invoke();
  // onUpdate may have killed the tween, in which case KillTween has already dealt with completion.
  // Done is set before onComplete, so a kill from inside that callback does nothing.
  if (finished && r.state == State::Active) {
    r.state = State::Done;
    r.onComplete.Invoke();
  }
}

bool TweenService::Advance(TweenRecord& r, double d) {
  // Startup sets an infinite duration for a speed of 0 or less; the value then holds at its start.
  // The negated test also catches NaN.
  if (!(r.duration < kInfinity)) {  // a speed of 0 never arrives
    Evaluate(r, 0, 0.0f);
    return false;
  }
  if (r.duration <= 0) {
    if (r.loops < 0) {  // endless and instant: one loop per step
      Evaluate(r, r.completedLoops, 1.0f);
      ++r.completedLoops;
      return false;
    }
    r.completedLoops = r.loops;
    Evaluate(r, r.loops - 1, 1.0f);
    return true;
  }
  r.position += d;
  if (r.position + kTimeEpsilon >= r.duration) {
    // A long frame can end several loops at once. With a duration of 0.5 and a position of 1.2,
    // two loops have ended and 0.2 s remains, so the next loop is shown at 0.4.
    const double ended = std::floor((r.position + kTimeEpsilon) / r.duration);
    if (r.loops >= 0 && static_cast<double>(r.completedLoops) + ended >= r.loops) {
      r.completedLoops = r.loops;
      r.position = r.duration;
      Evaluate(r, r.loops - 1, 1.0f);
      return true;
    }
    r.completedLoops += static_cast<std::int64_t>(ended);
    // A loop ended slightly early by the epsilon would leave a small negative position, hence the
    // clamp to 0.
    r.position = std::max(0.0, r.position - ended * r.duration);
  }
  Evaluate(r, r.completedLoops, static_cast<float>(std::min(1.0, r.position / r.duration)));
  return false;
}

// ---- values ----

void TweenService::Startup(TweenRecord& r) {
  switch (r.motion) {
    case Motion::Lerp:
      // Setters cannot be read back, so float and colour tweens keep the start value already in
      // the record.
      if (r.property != Property::Float && r.property != Property::Color) r.from = Vec4(ReadVec3(r), 0.0f);
      break;
    case Motion::Axis:
      // The single component is kept in from.x and to.x whichever axis is tweened; r.axis only
      // selects where it is read and written.
      r.from.x = ReadVec3(r)[r.axis];
      break;
    case Motion::Slerp:
    case Motion::AddEuler:
      r.qFrom = ReadQuat(r);
      break;
    case Motion::Punch:
    case Motion::Shake:
      if (r.IsRotation()) {
        r.qFrom = ReadQuat(r);
      } else {
        r.from = Vec4(ReadVec3(r), 0.0f);
      }
      break;
    case Motion::Jump:
      r.from = Vec4(ReadVec3(r), 0.0f);
      break;
    case Motion::Callback:
      break;
  }
  r.started = true;
  // An entry's slot length was fixed from its duration when it joined the sequence, so the
  // duration must not change here.
  if (!r.speedBased || r.inSequence) return;
  // The duration given was a speed: units (or degrees) per second over the distance seen now.
  float distance = -1.0f;
  switch (r.motion) {
    case Motion::Lerp:
      distance = glm::length(r.to - r.from);
      break;
    case Motion::Axis:
      distance = std::fabs(r.to.x - r.from.x);
      break;
    case Motion::Slerp:
      distance = math::Angle(r.qFrom, r.qTo);
      break;
    case Motion::AddEuler:
      distance = glm::length(r.amount);
      break;
    case Motion::Jump:
      // Measured along the straight line; the height of the hops does not count.
      distance = glm::length(Vec3(r.to) - Vec3(r.from));
      break;
    default:
      break;  // punches and shakes have no distance: their duration stays as given
  }
  if (distance < 0.0f) return;
  // Distance 10 at speed 4 gives 2.5 s. No distance gives 0, which finishes at once, and a speed
  // of 0 or less gives infinity, which Advance holds at the start.
  const double speed = r.duration;
  if (distance <= 0.0f) {
    r.duration = 0;
  } else {
    r.duration = speed > 0 ? distance / speed : kInfinity;
  }
}

void TweenService::Evaluate(TweenRecord& r, std::int64_t loop, float t) {
  // Odd yoyo loops mirror the time before easing, so they retrace the curve exactly: loop 1 at
  // 0.25 shows what loop 0 showed at 0.75.
  const bool forward = r.loopType != LoopType::Yoyo || loop % 2 == 0;
  const float e = Easing::Evaluate(r.ease, forward ? t : 1.0f - t, r.overshoot, r.period);
  const float base = r.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
  Apply(r, e, base);
}

void TweenService::Apply(TweenRecord& r, float e, float base) {
  switch (r.motion) {
    case Motion::Lerp: {
      // base moves an incremental loop on by whole distances: from 0 to 10, loop 2 at e = 0.5
      // gives 0 + 10 * 2.5 = 25.
      const Vec4 v = r.from + (r.to - r.from) * (base + e);
      if (r.property == Property::Float) {
        r.floatSetter.Invoke(v.x);
      } else if (r.property == Property::Color) {
        r.colorSetter.Invoke(Color(v.x, v.y, v.z, v.w));
      } else {
        WriteVec3(r, Vec3(v));
      }
      break;
    }
    case Motion::Axis: {
      // The vector is read afresh for each write, so tweens on different axes of one property can
      // run together without undoing each other.
      Vec3 v = ReadVec3(r);
      v[r.axis] = r.from.x + (r.to.x - r.from.x) * (base + e);
      WriteVec3(r, v);
      break;
    }
    case Motion::Slerp:
      WriteQuat(r, math::SlerpUnclamped(r.qFrom, r.qTo, base + e));
      break;
    case Motion::AddEuler:
      // Multiplying on the left turns about the parent's axes. The angles are scaled before
      // conversion, so a change of 720 degrees makes two full turns; interpolating between
      // quaternions would lose them.
      WriteQuat(r, math::Euler(r.amount * (base + e)) * r.qFrom);
      break;
    case Motion::Punch: {
      const Vec3 offset = r.amount * TweenCurves::Punch(e, r.count, r.param);
      if (r.IsRotation()) {
        // Multiplying on the right swings about the target's own starting axes. base is not used
        // for punches and shakes, so their loops repeat around the same start.
        WriteQuat(r, r.qFrom * math::Euler(offset));
      } else {
        WriteVec3(r, Vec3(r.from) + offset);
      }
      break;
    }
    case Motion::Shake: {
      const Vec3 offset = TweenCurves::Shake(e, r.seed, r.amount, r.count, r.param, r.fadeOut);
      if (r.IsRotation()) {
        WriteQuat(r, r.qFrom * math::Euler(offset));
      } else {
        WriteVec3(r, Vec3(r.from) + offset);
      }
      break;
    }
    case Motion::Jump: {
      const Vec3 change = Vec3(r.to) - Vec3(r.from);
      // An incremental loop takes off where the previous one landed: with a change of 3 along x,
      // loop 2 runs from 6 to 9.
      const Vec3 from = Vec3(r.from) + change * base;
      WriteVec3(r, TweenCurves::Jump(from, from + change, r.param, r.count, e));
      break;
    }
    case Motion::Callback:
      break;
  }
}

// Follows the target pointer without a check, so callers test TargetAlive before they start or
// evaluate a tween. Properties that are not vectors read as zero.
Vec3 TweenService::ReadVec3(const TweenRecord& r) const {
  switch (r.property) {
    case Property::Position:
      return r.transform->Position();
    case Property::LocalPosition:
      return r.transform->LocalPosition();
    case Property::LocalScale:
      return r.transform->LocalScale();
    case Property::CharOffset:
      return r.text->CharacterOffset(r.charIndex);
    case Property::CharRotation:
      return r.text->CharacterRotation(r.charIndex);
    case Property::CharScale:
      return r.text->CharacterScale(r.charIndex);
    default:
      return Vec3(0.0f);
  }
}

void TweenService::WriteVec3(TweenRecord& r, const Vec3& v) {
  switch (r.property) {
    case Property::Position:
      r.transform->SetPosition(v);
      break;
    case Property::LocalPosition:
      r.transform->SetLocalPosition(v);
      break;
    case Property::LocalScale:
      r.transform->SetLocalScale(v);
      break;
    case Property::CharOffset:
      r.text->SetCharacterOffset(r.charIndex, v);
      break;
    case Property::CharRotation:
      r.text->SetCharacterRotation(r.charIndex, v);
      break;
    case Property::CharScale:
      r.text->SetCharacterScale(r.charIndex, v);
      break;
    default:
      break;
  }
}

Quat TweenService::ReadQuat(const TweenRecord& r) const {
  switch (r.property) {
    case Property::Rotation:
      return r.transform->Rotation();
    case Property::LocalRotation:
      return r.transform->LocalRotation();
    default:
      return math::Identity();
  }
}

void TweenService::WriteQuat(TweenRecord& r, const Quat& q) {
  switch (r.property) {
    case Property::Rotation:
      r.transform->SetRotation(q);
      break;
    case Property::LocalRotation:
      r.transform->SetLocalRotation(q);
      break;
    default:
      break;
  }
}

// ---- ending ----

void TweenService::KillTween(std::uint32_t index, bool complete) {
  TweenRecord& r = tweens_[index];
  if (r.state != State::Active) return;
  // With the target gone, neither the end value nor the completion callback is applied, even when
  // complete is set.
  const bool finish = complete && r.TargetAlive();
  if (finish && r.motion != Motion::Callback) {
    // A tween killed before it began still needs its start values, since the end value of some
    // motions is built on them.
    if (!r.started) Startup(r);
    if (r.inSequence) {
      // An infinite local time lies past any finite slot, so EvaluateEntry shows the end of the
      // last loop.
      EvaluateEntry(r, kInfinity);
    } else {
      // An endless tween goes to the end of its current loop; for an odd yoyo loop that is the
      // start value.
      Evaluate(r, r.loops < 0 ? r.completedLoops : r.loops - 1, 1.0f);
    }
  }
  r.state = State::Done;
  if (finish) r.onComplete.Invoke();
}

int TweenService::KillTarget(const Referenceable* target, bool complete) {
  // Tweens without a target hold null too, so a null argument would otherwise match them all.
  if (!target) return 0;
  int killed = 0;
  // Completion callbacks can create tweens, so the size is read again each time and new ones on
  // the same target are ended as well.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    const Entry e = active_[i];
    if (!e.sequence) {
      const TweenRecord& r = tweens_[e.index];
      if (r.state == State::Active && !r.inSequence && r.target == target) {
        KillTween(e.index, complete);
        ++killed;
      }
      continue;
    }
    for (std::uint32_t c = sequences_[e.index].first; c != kNone; c = tweens_[c].next) {
      const TweenRecord& r = tweens_[c];
      if (r.state == State::Active && r.target == target) {
        KillTween(c, complete);
        ++killed;
      }
    }
  }
  return killed;
}

void TweenService::RecycleTween(std::uint32_t index) {
  TweenRecord& r = tweens_[index];
  r.Clear();
  ++r.generation;  // every handle to the old tween goes stale
  tweens_.Give(index);
}

void TweenService::RecycleSequence(std::uint32_t index) {
  SequenceRecord& s = sequences_[index];
  for (std::uint32_t c = s.first; c != kNone;) {
    // Recycling clears the links, so the next index has to be read first.
    const std::uint32_t next = tweens_[c].next;
    RecycleTween(c);
    c = next;
  }
  s.Clear();
  ++s.generation;
  sequences_.Give(index);
}

// ---- sequences ----

bool TweenService::AddToSequence(std::uint32_t seq, std::uint32_t tween, Placement placement, float at) {
  SequenceRecord& s = sequences_[seq];
  TweenRecord& r = tweens_[tween];
  if (s.state != State::Active) return false;
  if (r.state != State::Active || r.inSequence || r.started) {
    Log::Warning("tween system: only a tween that has not started and is in no sequence can join a sequence");
    return false;
  }
  // Inside a sequence a tween plays its loops in its own slot; an endless one plays once, and its
  // duration is taken as seconds (a speed-based one would have no slot length before it starts).
  if (r.loops < 0) r.loops = 1;
  r.inSequence = true;
  r.sequence = seq;
  r.seqSpan = std::max(0.0, r.duration) * r.loops;
  double base = 0;
  switch (placement) {
    case Placement::Append:
      base = s.duration;
      break;
    case Placement::Join:
      base = s.lastStart;
      break;
    case Placement::Insert:
      base = std::max(0.0f, at);
      break;
  }
  // The delay moves the start but not the base. Appending a tween with a 0.5 s delay and a 1 s
  // span to a 2 s sequence starts it at 2.5 and lengthens the sequence to 3.5; a Join after it
  // starts from 2.
  r.seqStart = base + std::max(0.0, r.delayLeft);
  r.delayLeft = 0;
  // The list keeps placement order, not time order. Once an entry starts before the one placed
  // ahead of it, PlayForward can no longer stop at the first entry that is still to come.
  if (s.last != kNone && r.seqStart < tweens_[s.last].seqStart) s.sorted = false;
  r.prev = s.last;
  r.next = kNone;
  if (s.last != kNone) {
    tweens_[s.last].next = tween;
  } else {
    s.first = tween;
  }
  s.last = tween;
  s.lastStart = base;
  s.duration = std::max(s.duration, r.seqStart + r.seqSpan);
  return true;
}

void TweenService::AddInterval(std::uint32_t seq, float seconds) {
  SequenceRecord& s = sequences_[seq];
  // lastStart stays as it was, so a Join after an interval still lines up with the last tween,
  // while an Append comes after the gap.
  if (s.state == State::Active) s.duration += std::max(0.0f, seconds);
}

bool TweenService::EvaluateEntry(TweenRecord& r, double local) {
  const int loops = std::max(1, r.loops);
  if (!(r.duration > 0)) {
    Evaluate(r, loops - 1, 1.0f);
    return true;
  }
  if (local + kTimeEpsilon >= r.duration * loops) {
    Evaluate(r, loops - 1, 1.0f);
    return true;
  }
  local = std::max(0.0, local);
  // With a duration of 0.5 and 3 loops, 0.7 s in is loop 1 at t = 0.4. The minimum keeps rounding
  // from reaching a loop past the last.
  const std::int64_t loop = std::min<std::int64_t>(static_cast<std::int64_t>(local / r.duration), loops - 1);
  const double t = (local - static_cast<double>(loop) * r.duration) / r.duration;
  Evaluate(r, loop, static_cast<float>(std::clamp(t, 0.0, 1.0)));
  return false;
}

void TweenService::StepSequence(std::uint32_t index, float dt, float udt) {
  SequenceRecord& s = sequences_[index];
  if (s.state != State::Active || !s.playing) return;
  double remaining = s.unscaled ? udt : dt;
  if (s.delayLeft > 0) {
    s.delayLeft -= remaining;
    if (s.delayLeft > kTimeEpsilon) return;
    remaining = std::max(0.0, -s.delayLeft);
    s.delayLeft = 0;
  }
  if (!s.started) {
    s.started = true;
    s.onStart.Invoke();
    if (s.state != State::Active) return;
  }
  // A long frame can cross the end of a pass: at 0.8 of a 1 s sequence with 0.5 s to play, 0.2 s
  // finishes this pass and 0.3 s goes into the next.
  for (;;) {
    const bool forward = s.loopType != LoopType::Yoyo || s.completedLoops % 2 == 0;
    const double room = s.duration - s.position;
    if (remaining + kTimeEpsilon < room) {
      const double to = s.position + remaining;
      if (forward) {
        PlayForward(index, to);
      } else {
        // position counts up in both directions, so a backward pass converts it to sequence time:
        // in a 2 s sequence, positions 0.5 to 0.75 play from 1.5 down to 1.25.
        PlayBackward(index, s.duration - s.position, s.duration - to);
      }
      s.position = to;
      return;
    }
    if (forward) {
      PlayForward(index, s.duration);
    } else {
      PlayBackward(index, s.duration - s.position, 0.0);
    }
    if (s.state != State::Active) return;
    remaining = std::max(0.0, remaining - room);
    ++s.completedLoops;
    if (s.loops >= 0 && s.completedLoops >= s.loops) {
      s.state = State::Done;
      s.onComplete.Invoke();
      return;
    }
    s.position = 0;
    // A yoyo sequence is not rewound, because its next pass carries on from where the values are
    // now.
    if (s.loopType != LoopType::Yoyo) Rewind(s);
    ClearPass(s);
    // Without a length, room is 0 and remaining would never shrink, so leaving here is what stops
    // an endless loop from spinning. A finite count of 3 takes three steps in the same way.
    if (s.duration <= 0) return;  // an endless empty sequence loops once per step
  }
}

// Goes through the entries from the first placed, skipping those finished in this pass. A finished
// entry gets seqDone and stays Active, so later passes can play it again.
void TweenService::PlayForward(std::uint32_t seq, double to) {
  SequenceRecord& s = sequences_[seq];
  for (std::uint32_t i = s.first; i != kNone; i = tweens_[i].next) {
    TweenRecord& c = tweens_[i];
    if (c.seqStart > to + kTimeEpsilon) {
      if (s.sorted) break;  // everything after starts later still
      continue;
    }
    if (c.state != State::Active || c.seqDone) continue;
    if (c.motion == Motion::Callback) {
      c.seqDone = true;
      c.onComplete.Invoke();
    } else if (!c.TargetAlive()) {
      c.state = State::Done;  // quietly; the sequence goes on
    } else {
      // Start values are taken when the entry is first reached, after entries placed ahead of it
      // have written theirs, so a chain on one target continues from the previous end value.
      // started survives the passes, so later loops reuse the same start.
      if (!c.started) {
        Startup(c);
        c.onStart.Invoke();
      }
      if (c.state == State::Active && c.TargetAlive()) {
        const bool done = EvaluateEntry(c, to - c.seqStart);
        c.onUpdate.Invoke();
        if (done && c.state == State::Active) {
          c.seqDone = true;
          c.onComplete.Invoke();
        }
      }
    }
    if (s.state != State::Active) return;
  }
}

// Goes from the last entry to the first, so on a shared target the earlier entry writes last.
// Callback entries are skipped, and only onUpdate is run for the others.
void TweenService::PlayBackward(std::uint32_t seq, double from, double to) {
  SequenceRecord& s = sequences_[seq];
  for (std::uint32_t i = s.last; i != kNone; i = tweens_[i].prev) {
    TweenRecord& c = tweens_[i];
    if (c.state != State::Active || c.motion == Motion::Callback || !c.started) continue;
    // Only entries that overlap the stretch played now change.
    if (c.seqStart > from + kTimeEpsilon || c.seqStart + c.seqSpan < to - kTimeEpsilon) continue;
    if (!c.TargetAlive()) {
      c.state = State::Done;
      continue;
    }
    // When the stretch reaches back before the entry's start, the local time is negative and
    // EvaluateEntry treats it as 0.
    EvaluateEntry(c, to - c.seqStart);
    c.onUpdate.Invoke();
    if (s.state != State::Active) return;
  }
}

void TweenService::Rewind(SequenceRecord& s) {
  // Latest first, so a target shared by several entries ends at its earliest entry's start.
  for (std::uint32_t i = s.last; i != kNone; i = tweens_[i].prev) {
    TweenRecord& c = tweens_[i];
    if (c.state != State::Active || c.motion == Motion::Callback || !c.started) continue;
    if (!c.TargetAlive()) {
      c.state = State::Done;
      continue;
    }
    // Writes the value of loop 0 at time 0 without running onUpdate. Entries that never started
    // have no start value and are skipped above.
    Evaluate(c, 0, 0.0f);
  }
}

// Resets only the per-pass flag; started and the start values stay for the next pass.
void TweenService::ClearPass(SequenceRecord& s) {
  for (std::uint32_t i = s.first; i != kNone; i = tweens_[i].next) tweens_[i].seqDone = false;
}

void TweenService::CompleteSequence(std::uint32_t seq) {
  SequenceRecord& s = sequences_[seq];
  if (s.state != State::Active) return;
  // Loops are counted from 0, so 4 loops end with loop 3, which a yoyo sequence plays backward. An
  // endless sequence ends with its current pass.
  const std::int64_t last = s.loops < 0 ? s.completedLoops : s.loops - 1;
  const bool forward = s.loopType != LoopType::Yoyo || last % 2 == 0;
  if (forward) {
    // Jumps straight to the last pass, so callbacks of the loops between are not run. If the last
    // pass is already under way, the flags stay and its finished entries do not complete twice.
    if (last != s.completedLoops) {
      if (s.loopType != LoopType::Yoyo) Rewind(s);
      ClearPass(s);
    }
    PlayForward(seq, s.duration);
  } else {
    PlayBackward(seq, s.duration, 0.0);
  }
  if (s.state != State::Active) return;
  s.state = State::Done;
  s.onComplete.Invoke();
}

void TweenService::KillSequence(std::uint32_t index, bool complete) {
  SequenceRecord& s = sequences_[index];
  if (s.state != State::Active) return;
  if (complete) {
    CompleteSequence(index);
  } else {
    // The entries keep their present values and get no callbacks; their records go back to the
    // pool together with the sequence.
    s.state = State::Done;
  }
}

}  // namespace platform
