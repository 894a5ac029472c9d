#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/FrameSystem.h"
#include "platform/tween/SequenceRecord.h"
#include "platform/tween/TweenPool.h"
#include "platform/tween/TweenRecord.h"

namespace platform {

// The tween system of a world: pools of tweens and sequences, stepped at frame step 8 in scaled
// time (or unscaled, per tween). Completion callbacks run from that step, in creation order.
// Game code uses Tween and Sequence; this class is their engine side.
class TweenService : public FrameSystem {
 public:
  // Room the pools have before the game sets its capacity.
  static constexpr int kDefaultTweenCapacity = 200;
  static constexpr int kDefaultSequenceCapacity = 50;

  // Pools of the default capacity.
  TweenService();
  // Lets go of every target and callback still held.
  ~TweenService() override;
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  // The running world's tween service (made on first use), or null when no world runs.
  static TweenService* Current();
  // The running world's service if it is the one with this id, else null.
  static TweenService* Find(std::uint32_t id);

  // Frame step 8: every playing tween and sequence advances; finished ones run their callbacks.
  void OnTweens() override;

  // Preallocates room for this many tweens and sequences at once (the pools never shrink).
  void SetCapacity(int tweens, int sequences);
  // Records the pools hold, in use or free.
  int TweenCapacity() const { return static_cast<int>(tweens_.Capacity()); }
  int SequenceCapacity() const { return static_cast<int>(sequences_.Capacity()); }
  // Records taken from the pools (running, or finished and not yet returned).
  int TweensInUse() const { return static_cast<int>(tweens_.InUse()); }
  int SequencesInUse() const { return static_cast<int>(sequences_.InUse()); }
  // The easing of new tweens (out-quad unless changed).
  Ease DefaultEase() const { return defaultEase_; }
  // Sets it (Unset: back to out-quad).
  void SetDefaultEase(Ease ease) { defaultEase_ = ease == Ease::Unset ? Ease::OutQuad : ease; }
  // Unique among all services made in this process, so handles from an earlier world stay harmless.
  std::uint32_t Id() const { return id_; }

  // Engine side, for the handles. Where a tween goes in a sequence: after everything, with the last
  // one placed, or at a time.
  enum class Placement { Append, Join, Insert };
  // A fresh record; top-level ones are stepped from the next tween step on.
  std::uint32_t CreateTween(bool topLevel = true);
  // A fresh, empty sequence, stepped from the next tween step on.
  std::uint32_t CreateSequence();
  // The live record with that index and generation, else null.
  TweenRecord* FindTween(std::uint32_t index, std::uint32_t generation);
  SequenceRecord* FindSequence(std::uint32_t index, std::uint32_t generation);
  // The record with that index, whatever its state.
  TweenRecord& TweenAt(std::uint32_t index) { return tweens_[index]; }
  SequenceRecord& SequenceAt(std::uint32_t index) { return sequences_[index]; }
  // Ends a tween; with complete it jumps to its end value and runs its completion callback.
  void KillTween(std::uint32_t index, bool complete);
  // Ends a sequence; with complete it plays to its end first, callbacks included.
  void KillSequence(std::uint32_t index, bool complete);
  // Places a fresh tween in a sequence; false (with a warning) when it cannot be placed.
  bool AddToSequence(std::uint32_t sequence, std::uint32_t tween, Placement placement, float at);
  // Lengthens a sequence by an empty stretch.
  void AddInterval(std::uint32_t sequence, float seconds);
  // Ends every tween whose target is `target` (also inside sequences); returns how many.
  int KillTarget(const Referenceable* target, bool complete);

 private:
  struct Entry {
    std::uint32_t index;
    bool sequence;
  };

  void StepTween(std::uint32_t index, float dt, float udt);
  void StepSequence(std::uint32_t index, float dt, float udt);
  // Takes the start values (and a speed-based duration) when the tween begins.
  void Startup(TweenRecord& r);
  // Applies loop `loop` at time t (0..1) of that loop.
  void Evaluate(TweenRecord& r, std::int64_t loop, float t);
  void Apply(TweenRecord& r, float e, float base);
  // Advances a top-level tween; true when it has finished.
  bool Advance(TweenRecord& r, double dt);
  // Shows a sequence entry at `local` seconds after its start; true when it has finished.
  bool EvaluateEntry(TweenRecord& r, double local);
  // Sequence passes: forward up to time `to`, backward from `from` down to `to`.
  void PlayForward(std::uint32_t seq, double to);
  void PlayBackward(std::uint32_t seq, double from, double to);
  void Rewind(SequenceRecord& s);
  void ClearPass(SequenceRecord& s);
  void CompleteSequence(std::uint32_t seq);
  void RecycleTween(std::uint32_t index);
  void RecycleSequence(std::uint32_t index);
  void ReserveActive();

  Vec3 ReadVec3(const TweenRecord& r) const;
  void WriteVec3(TweenRecord& r, const Vec3& v);
  Quat ReadQuat(const TweenRecord& r) const;
  void WriteQuat(TweenRecord& r, const Quat& q);

  std::uint32_t id_;
  TweenPool<TweenRecord> tweens_{"tweens"};
  TweenPool<SequenceRecord> sequences_{"sequences"};
  std::vector<Entry> active_;  // top-level tweens and sequences in creation order
  Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace platform
