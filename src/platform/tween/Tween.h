#pragma once
#include <cstdint>

#include "platform/events/Delegate.h"
#include "platform/math/Math.h"
#include "platform/scene/Referenceable.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace platform {

class Transform;
class Sequence;
struct TweenRecord;

// Handle to a tween of the running world's tween system. Tweens are pooled: a handle stays safe
// after its tween has ended and its record has been reused (it then refers to nothing, and every
// call on it does nothing). Setters return the handle, so a tween is set up in one expression:
//   Tween::Move(t, to, 0.5f).SetEase(Ease::OutBack).OnComplete(Delegate<>::Bind<&X::Done>(this));
// A tween starts at the next tween step (frame step 8), reading its start value then (after its
// delay); a tween whose target is destroyed ends quietly, without callbacks.
class Tween {
 public:
  // A handle to nothing.
  Tween() = default;

  // World position to `to`.
  static Tween Move(Transform& target, const Vec3& to, float duration);
  // One axis of the world position; the other axes are left to whatever else moves them.
  static Tween MoveX(Transform& target, float to, float duration);
  static Tween MoveY(Transform& target, float to, float duration);
  static Tween MoveZ(Transform& target, float to, float duration);
  // Local position to `to`.
  static Tween LocalMove(Transform& target, const Vec3& to, float duration);
  static Tween LocalMoveX(Transform& target, float to, float duration);
  static Tween LocalMoveY(Transform& target, float to, float duration);
  static Tween LocalMoveZ(Transform& target, float to, float duration);
  // World rotation to `to`, the short way.
  static Tween Rotate(Transform& target, const Quat& to, float duration);
  // World rotation to the rotation of these Euler degrees, the short way.
  static Tween Rotate(Transform& target, const Vec3& eulerTo, float duration);
  // Rotation by these Euler degrees about the world axes, added to the start rotation: a full turn
  // (0, 360, 0) really turns once. Speed-based, the speed is degrees per second along the change.
  static Tween RotateBy(Transform& target, const Vec3& eulerDegrees, float duration);
  // Local rotation to `to`, the short way.
  static Tween LocalRotate(Transform& target, const Quat& to, float duration);
  // Local rotation to the rotation of these Euler degrees, the short way.
  static Tween LocalRotate(Transform& target, const Vec3& eulerTo, float duration);
  // Local scale to `to`.
  static Tween Scale(Transform& target, const Vec3& to, float duration);
  // Local scale to (to, to, to).
  static Tween Scale(Transform& target, float to, float duration);

  // Punches: out by `punch` from the start value, then `vibrato` decaying oscillations back to it;
  // `elasticity` (0..1) is how far each swing goes back past the start. Linear unless SetEase.
  // Local position, offset by `punch`.
  static Tween PunchPosition(Transform& target, const Vec3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);
  // Local rotation, turned by `punch` Euler degrees about its own axes.
  static Tween PunchRotation(Transform& target, const Vec3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);
  // Local scale, grown by `punch`.
  static Tween PunchScale(Transform& target, const Vec3& punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);

  // Shakes: `vibrato` random jitters of up to `strength` per axis around the start value, each on
  // the other side of the last, in a direction within `randomness` degrees (0..180) of the shake's
  // axis, shrinking towards the end with fadeOut; they end back at the start. Drawn from the game's
  // seeded random numbers. Linear unless SetEase.
  static Tween ShakePosition(Transform& target, float duration, const Vec3& strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
  // Local rotation, `strength` in Euler degrees about its own axes.
  static Tween ShakeRotation(Transform& target, float duration, const Vec3& strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
  static Tween ShakeScale(Transform& target, float duration, const Vec3& strength, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true);

  // World position along the straight line to `to`, lifted by up to `jumpPower` in each of
  // `numJumps` hops (at least 1); the easing applies to the whole jump.
  static Tween Jump(Transform& target, const Vec3& to, float jumpPower, int numJumps, float duration);

  // A float from `from` to `to`, handed to `setter` at every step (fill amounts, volumes...). It
  // ends quietly when the setter's object is destroyed.
  static Tween To(const Delegate<float>& setter, float from, float to, float duration);
  // A colour from `from` to `to`, handed to `setter` at every step.
  static Tween To(const Delegate<Color>& setter, const Color& from, const Color& to, float duration);

  // Room for this many tweens and sequences at once; beyond it the pools grow, with one warning.
  static void SetCapacity(int tweens, int sequences);
  // Ends every tween of `target` (the transform, text or object given to SetTarget), inside
  // sequences too; with complete, each jumps to its end and runs its completion callback.
  // Returns how many were ended.
  static int KillAll(const Referenceable& target, bool complete = false);
  // The easing of tweens made from now on (out-quad unless changed; Unset restores out-quad).
  static void SetDefaultEase(Ease ease);
  static Ease DefaultEase();

  // The easing curve (Unset: the default).
  Tween& SetEase(Ease ease);
  // The easing curve with the back overshoot or elastic amplitude and the elastic period.
  Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
  // Number of loops (-1: endless; 0 counts as 1) and how each new loop begins.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Seconds to wait before starting (before it starts only).
  Tween& SetDelay(float seconds);
  // Takes the duration as a speed (units, degrees or value per second); the real duration comes
  // from the distance when the tween starts. Not in sequences. Before it starts only.
  Tween& SetSpeedBased(bool speedBased = true);
  // Runs on unscaled time, so it moves while the game's time is paused or slowed.
  Tween& SetUseUnscaledTime(bool unscaled = true);
  // Ties the tween to `target`: it ends quietly when the target is destroyed, and KillAll(target) ends it.
  Tween& SetTarget(Referenceable& target);
  // Called once when the tween starts (after its delay).
  Tween& OnStart(const Delegate<>& callback);
  // Called after every step that moves the tween.
  Tween& OnUpdate(const Delegate<>& callback);
  // Called once when the tween has played all its loops (not when killed without completing,
  // nor when its target is destroyed).
  Tween& OnComplete(const Delegate<>& callback);

  // Ends the tween now; with complete it first jumps to its end value and runs OnComplete.
  void Kill(bool complete = false);
  // Jumps to the end and completes (Kill(true)).
  void Complete() { Kill(true); }
  // Stops the tween where it is, until Play.
  void Pause();
  // Resumes a paused tween.
  void Play();
  // True while the tween exists and has not ended.
  bool IsActive() const;
  // True while active and not paused.
  bool IsPlaying() const;
  // Seconds of one loop (for a speed-based tween: its speed until it starts, then its real duration).
  float Duration() const;
  // Loops finished so far.
  int CompletedLoops() const;

  bool operator==(const Tween&) const = default;

  // Engine side: a handle to record `index` of service `service` at `generation`.
  Tween(std::uint32_t service, std::uint32_t index, std::uint32_t generation)
      : service_(service), index_(index), generation_(generation) {}

 private:
  friend class Sequence;
  TweenRecord* Record() const;

  std::uint32_t service_ = 0;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace platform
