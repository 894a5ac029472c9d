/*
 * Blends an object's parts between their rest poses and offset poses as boolean parameters change.
 * OnCreate records the rest poses and sizes state_ to match motions index for index. From then on
 * SetBool, AddMotion and OnEnable call Wake, which puts the animator on the AnimatorSystem's list;
 * the system calls Step each frame until IsBlending turns false. Wake does nothing before OnCreate
 * or while disabled, which is why OnEnable looks again for an unfinished blend.
 */
#include "platform/render/Animator.h"

#include <algorithm>

#include "platform/assets/ValidationReport.h"
#include "platform/render/AnimatorSystem.h"
#include "platform/render/ValueText.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void AnimatorMotion::Describe(TypeBuilder<AnimatorMotion>& t) {
  t.Field("parameter", &AnimatorMotion::parameter)
      .Field("target", &AnimatorMotion::target)
      .Field("position", &AnimatorMotion::position)
      .Field("rotation", &AnimatorMotion::rotation)
      .Field("scale", &AnimatorMotion::scale)
      .Field("speed", &AnimatorMotion::speed);
}

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("motions", &Animator::motions);
  t.Validate(&Animator::ValidateFields);
}

void Animator::ValidateFields(ValidationReport& r) const {
  for (std::size_t i = 0; i < motions.size(); ++i) {
    const std::string at = "motions[" + std::to_string(i) + "]";
    if (motions[i].parameter.empty()) r.Error(at + ".parameter", "names no parameter");
    // Only a warning, because Step skips a motion without a target.
    if (!motions[i].target) r.Warning(at + ".target", "names no part: the motion moves nothing");
  }
}

int Animator::StringToHash(std::string_view name) {
  // 32-bit FNV-1a: stable across runs and builds, so ids may be kept in files and replays.
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    // Plain char may be signed; the cast keeps bytes above 127 from hashing differently between
    // platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::SetBool(int id, bool value) {
  for (Parameter& p : parameters_) {
    if (p.id == id) {
      // Setting the same value every frame must not wake a settled animator.
      if (p.value == value) return;
      p.value = value;
      Wake();
      return;
    }
  }
  parameters_.push_back(Parameter{id, value});
  // An unknown parameter already reads as false, so adding it as false changes no motion's goal.
  if (value) Wake();
}

bool Animator::GetBool(int id) const {
  for (const Parameter& p : parameters_) {
    if (p.id == id) return p.value;
  }
  return false;
}

void Animator::Prepare(std::size_t i) {
  MotionState& s = state_[i];
  s.parameterId = StringToHash(motions[i].parameter);
  if (Transform* t = motions[i].target.Get()) {
    s.restPosition = t->LocalPosition();
    s.restRotation = t->LocalRotation();
    s.restScale = t->LocalScale();
  }
  // Declared parameters exist from the start, so setting them later never allocates.
  for (const Parameter& p : parameters_) {
    // A value set before OnCreate is kept, and motions naming the same parameter share one entry.
    if (p.id == s.parameterId) return;
  }
  parameters_.push_back(Parameter{s.parameterId, false});
}

void Animator::OnCreate() {
  state_.resize(motions.size());
  for (std::size_t i = 0; i < motions.size(); ++i) Prepare(i);
  ready_ = true;
}

void Animator::AddMotion(const AnimatorMotion& motion) {
  motions.push_back(motion);
  // Before OnCreate the motion only joins the list; OnCreate then prepares them all.
  if (!ready_) return;
  state_.emplace_back();
  Prepare(motions.size() - 1);
  // The new motion starts at weight 0, so it has to blend at once if its parameter is already
  // true.
  if (IsBlending()) Wake();
}

void Animator::OnEnable() {
  if (IsBlending()) Wake();
}

void Animator::OnDisable() {
  // Leaves the list before dropping the pointer, or the system would go on stepping a disabled
  // animator. The next Wake looks the system up afresh.
  if (system_) system_->Sleep(*this);
  system_ = nullptr;
}

void Animator::Wake() {
  if (!ready_ || activeIndex_ >= 0 || !IsActiveAndEnabled()) return;
  if (!system_) system_ = AnimatorSystem::Current();
  if (system_) system_->Wake(*this);
}

bool Animator::IsBlending() const {
  for (const MotionState& s : state_) {
    // Exact comparison works because Step clamps the weight onto exactly 0 or 1.
    if (s.weight != (GetBool(s.parameterId) ? 1.0f : 0.0f)) return true;
  }
  return false;
}

void Animator::Step(float seconds) {
  for (std::size_t i = 0; i < motions.size() && i < state_.size(); ++i) {
    const AnimatorMotion& m = motions[i];
    MotionState& s = state_[i];
    const float goal = GetBool(s.parameterId) ? 1.0f : 0.0f;
    if (m.speed <= 0) {
      s.weight = goal;
    } else if (s.weight < goal) {
      // Clamped so the weight cannot overshoot: at speed 5, a 0.1 s step takes 0.8 to 1, not 1.3.
      s.weight = std::min(goal, s.weight + m.speed * seconds);
    } else if (s.weight > goal) {
      s.weight = std::max(goal, s.weight - m.speed * seconds);
    }
  }
  // Write the poses: a part's first motion starts from its rest pose, later ones add to it.
  for (std::size_t i = 0; i < motions.size() && i < state_.size(); ++i) {
    Transform* t = motions[i].target.Get();
    if (!t) continue;
    bool first = true;
    for (std::size_t j = 0; j < i && first; ++j) first = motions[j].target.Get() != t;
    const MotionState& s = state_[i];
    const AnimatorMotion& m = motions[i];
    // Starting again from rest each step keeps offsets from piling up over frames. A later motion
    // on the same part reads back what the earlier one has just written.
    const Vec3 basePos = first ? s.restPosition : t->LocalPosition();
    const Quat baseRot = first ? s.restRotation : t->LocalRotation();
    const Vec3 baseScale = first ? s.restScale : t->LocalScale();
    const float w = s.weight;
    t->SetLocalPosition(basePos + m.position * w);
    t->SetLocalRotation(baseRot * math::Slerp(math::Identity(), math::Euler(m.rotation), w));
    // Blends the factor from 1, so scale 2 at weight 0.5 gives 1.5.
    t->SetLocalScale(baseScale * (Vec3(1, 1, 1) + (m.scale - Vec3(1, 1, 1)) * w));
  }
}

}  // namespace platform
