#pragma once
#include <cstdint>

#include "platform/events/Delegate.h"
#include "platform/math/Math.h"
#include "platform/scene/Referenceable.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace platform {

class Transform;
class UiText;

// Engine side: one pooled tween as the tween service keeps it. Game code holds a Tween handle.
struct TweenRecord {
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  // How the value moves over the eased progress.
  enum class Motion : std::uint8_t {
    Lerp,      // from -> to in a straight line (vectors, floats, colours)
    Axis,      // one component of a vector, the others left as they are
    Slerp,     // rotation to a target, the short way
    AddEuler,  // rotation by Euler degrees about the parent's axes, on top of the start
    Punch,     // decaying oscillation around the start
    Shake,     // random jitter around the start
    Jump,      // straight line with hops
    Callback,  // a sequence's callback entry; moves nothing
  };
  // What the value is written to.
  enum class Property : std::uint8_t {
    None,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    LocalScale,
    Float,
    Color,
    CharOffset,    // a text character's offset
    CharRotation,  // a text character's rotation, Euler degrees
    CharScale,     // a text character's scale
  };
  enum class State : std::uint8_t { Free, Active, Done };

  TweenRecord() = default;
  TweenRecord(const TweenRecord&) = delete;
  TweenRecord& operator=(const TweenRecord&) = delete;
  ~TweenRecord() { SetLife(nullptr); }

  // Holds the target's liveness record (null: none), letting go of the previous one.
  void SetLife(LifeToken* token) {
    if (token) token->Retain();
    if (life) life->Release();
    life = token;
  }
  // False once the target (or a setter's object) is gone.
  bool TargetAlive() const {
    if (life && !life->alive) return false;
    if (property == Property::Float) return floatSetter.IsLive();
    if (property == Property::Color) return colorSetter.IsLive();
    return true;
  }
  // Rotations held as quaternions (a text character's rotation is Euler degrees, a vector).
  bool IsRotation() const { return property == Property::Rotation || property == Property::LocalRotation; }
  // Back to a blank record, keeping the generation.
  void Clear() {
    const std::uint32_t gen = generation;
    SetLife(nullptr);
    *this = TweenRecord{};
    generation = gen;
  }

  std::uint32_t generation = 1;
  State state = State::Free;
  Motion motion = Motion::Lerp;
  Property property = Property::None;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  std::uint8_t axis = 0;
  bool playing = true;
  bool started = false;
  bool speedBased = false;
  bool unscaled = false;
  bool inSequence = false;
  bool seqDone = false;  // finished in the sequence's current pass
  bool fadeOut = true;

  int loops = 1;  // -1: endless
  std::int64_t completedLoops = 0;
  double duration = 0;  // one loop, seconds (the speed until a speed-based tween starts)
  double delayLeft = 0;
  double position = 0;  // time into the current loop
  float overshoot = -1;
  float period = 0;

  Referenceable* target = nullptr;  // identity for KillAll
  LifeToken* life = nullptr;
  Transform* transform = nullptr;
  UiText* text = nullptr;
  int charIndex = 0;

  Vec4 from{0.0f};
  Vec4 to{0.0f};
  Quat qFrom{1, 0, 0, 0};
  Quat qTo{1, 0, 0, 0};
  Vec3 amount{0.0f};  // punch vector, shake strength or Euler change
  float param = 0;    // jump power, punch elasticity or shake randomness
  int count = 1;      // jumps or vibrato
  std::uint32_t seed = 0;

  Delegate<float> floatSetter;
  Delegate<Color> colorSetter;
  Delegate<> onStart;
  Delegate<> onUpdate;
  Delegate<> onComplete;  // also a sequence callback entry's call

  std::uint32_t sequence = kNone;
  std::uint32_t prev = kNone;
  std::uint32_t next = kNone;
  double seqStart = 0;
  double seqSpan = 0;

 private:
  TweenRecord& operator=(TweenRecord&&) = default;
};

}  // namespace platform
