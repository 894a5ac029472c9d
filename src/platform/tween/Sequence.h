#pragma once
#include <cstdint>

#include "platform/events/Delegate.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/Tween.h"

namespace platform {

// Handle to a sequence of the running world's tween system: tweens and callbacks laid out on one
// timeline and played as one, pooled like tweens (a handle stays safe after the sequence ended).
// Appended tweens play one after another, each taking its start value when its turn comes; a
// tween's own delay and loops count inside its slot (an endless one plays once). An entry whose
// target is destroyed is skipped quietly and the sequence goes on.
class Sequence {
 public:
  // A handle to nothing.
  Sequence() = default;

  // A new empty sequence; it starts at the next tween step. An empty one completes there.
  static Sequence Create();

  // Adds a tween that has not started yet after everything so far.
  Sequence& Append(Tween tween);
  // Adds a tween starting together with the last appended or joined one.
  Sequence& Join(Tween tween);
  // Adds a tween starting `atSeconds` into the sequence.
  Sequence& Insert(float atSeconds, Tween tween);
  // Adds an empty stretch after everything so far.
  Sequence& AppendInterval(float seconds);
  // Adds a call made when the sequence reaches this point (going forward).
  Sequence& AppendCallback(const Delegate<>& callback);

  // Number of loops (-1: endless; 0 counts as 1) and how each begins (Incremental plays as Restart).
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Seconds to wait before starting (before it starts only).
  Sequence& SetDelay(float seconds);
  // Runs on unscaled time.
  Sequence& SetUseUnscaledTime(bool unscaled = true);
  // Called once when the sequence starts (after its delay).
  Sequence& OnStart(const Delegate<>& callback);
  // Called once when the sequence has played all its loops.
  Sequence& OnComplete(const Delegate<>& callback);

  // Ends the sequence now; with complete it first plays to its end (callbacks included).
  void Kill(bool complete = false);
  // Stops the sequence where it is, until Play.
  void Pause();
  // Resumes a paused sequence.
  void Play();
  // True while the sequence exists and has not ended.
  bool IsActive() const;
  // True while active and not paused.
  bool IsPlaying() const;
  // Seconds of one loop.
  float Duration() const;

  bool operator==(const Sequence&) const = default;

 private:
  Sequence(std::uint32_t service, std::uint32_t index, std::uint32_t generation)
      : service_(service), index_(index), generation_(generation) {}
  Sequence& Add(const Tween& tween, int placement, float at);

  std::uint32_t service_ = 0;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace platform
