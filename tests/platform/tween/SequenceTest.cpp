/*
 * Plays sequences of tweens frame by frame in a TestWorld and checks positions, callbacks and
 * whether the sequence is still active. Apart from one test with 0.02 s frames, a frame lasts 0.25
 * s, so four frames make a second and expected values can be worked out from the frame count. A
 * Journal collects the callbacks of a test in one list, which makes their order part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Writes down which callbacks ran, in order.
struct Journal {
  std::vector<std::string> lines;
  void A() { lines.push_back("A done"); }
  void B() { lines.push_back("B done"); }
  void Mark() { lines.push_back("mark"); }
  void Done() { lines.push_back("sequence done"); }
  // The delegate holds this journal's address, so the journal has to stay alive and in place for
  // as long as a sequence may call it.
  Delegate<> OnA() { return Delegate<>::Bind<&Journal::A>(this); }
  Delegate<> OnB() { return Delegate<>::Bind<&Journal::B>(this); }
  Delegate<> OnMark() { return Delegate<>::Bind<&Journal::Mark>(this); }
  Delegate<> OnDone() { return Delegate<>::Bind<&Journal::Done>(this); }
};

// A power of two, so adding up frames is exact in binary and positions can be compared without a
// tolerance.
constexpr float kQuarter = 0.25f;

using Lines = std::vector<std::string>;

TEST(SequenceTest, AppendedTweensPlayInTurnWithIntervalsAndCallbacks) {
  TestWorld tw(kQuarter);
  Transform& a = tw.Create("A")->GetTransform();
  Transform& b = tw.Create("B")->GetTransform();
  Journal j;
  Sequence s = Sequence::Create()
                   .Append(Tween::MoveX(a, 1, 1).SetEase(Ease::Linear).OnComplete(j.OnA()))
                   .AppendInterval(0.5f)
                   .AppendCallback(j.OnMark())
                   .Append(Tween::MoveX(b, 1, 1).SetEase(Ease::Linear).OnComplete(j.OnB()))
                   .OnComplete(j.OnDone());
  // 1 + 0.5 + 1: the callback takes no time of its own.
  EXPECT_EQ(s.Duration(), 2.5f);
  tw.StepFrames(2);
  EXPECT_EQ(a.Position().x, 0.5f);
  b.SetPosition({-1, 0, 0});  // B takes its start when its turn comes
  tw.StepFrames(2);
  EXPECT_EQ(a.Position().x, 1.0f);
  EXPECT_EQ(j.lines, Lines{"A done"});
  tw.StepFrames(1);
  EXPECT_EQ(b.Position().x, -1.0f);
  EXPECT_EQ(j.lines, Lines{"A done"});
  tw.StepFrames(1);  // 1.5 s: the callback, and B begins
  EXPECT_EQ(j.lines, (Lines{"A done", "mark"}));
  EXPECT_EQ(b.Position().x, -1.0f);
  tw.StepFrames(2);
  // 2.0 s, half of B's second: midway from -1 to 1. A start taken when the tween was created, at
  // 0, would give 0.5 here.
  EXPECT_EQ(b.Position().x, 0.0f);
  tw.StepFrames(1);
  // 2.25 s, one frame before the end.
  EXPECT_TRUE(s.IsActive());
  tw.StepFrames(1);
  EXPECT_EQ(b.Position().x, 1.0f);
  EXPECT_EQ(j.lines, (Lines{"A done", "mark", "B done", "sequence done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST(SequenceTest, JoinRunsAlongsideTheLastAppendedAndInsertPlacesByTime) {
  TestWorld tw(kQuarter);
  Transform& a = tw.Create("A")->GetTransform();
  Transform& b = tw.Create("B")->GetTransform();
  Transform& c = tw.Create("C")->GetTransform();
  Transform& d = tw.Create("D")->GetTransform();
  Sequence s = Sequence::Create()
                   .Append(Tween::MoveX(a, 1, 1).SetEase(Ease::Linear))
                   .Append(Tween::MoveX(b, 1, 1).SetEase(Ease::Linear))
                   .Join(Tween::MoveX(c, 1, 0.5f).SetEase(Ease::Linear))
                   .Insert(0.5f, Tween::MoveX(d, 1, 0.5f).SetEase(Ease::Linear));
  // The slots are a 0 to 1, b 1 to 2, c 1 to 1.5 and d 0.5 to 1. The length is the latest end, so
  // the joined and the inserted tween add nothing.
  EXPECT_EQ(s.Duration(), 2.0f);
  tw.StepFrames(3);  // 0.75 s
  // d began at 0.5 s and is 0.25 s into its 0.5 s, while c still waits for b's turn.
  EXPECT_EQ(d.Position().x, 0.5f);
  EXPECT_EQ(c.Position().x, 0.0f);
  tw.StepFrames(2);  // 1.25 s: b and c both under way
  EXPECT_EQ(b.Position().x, 0.25f);
  EXPECT_EQ(c.Position().x, 0.5f);
  EXPECT_EQ(d.Position().x, 1.0f);
  tw.StepFrames(3);
  EXPECT_EQ(b.Position().x, 1.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST(SequenceTest, AnEntrysOwnDelayAndLoopsCountInsideItsSlot) {
  TestWorld tw(kQuarter);
  Transform& a = tw.Create("A")->GetTransform();
  Transform& b = tw.Create("B")->GetTransform();
  Sequence s = Sequence::Create()
                   .Append(Tween::MoveX(a, 1, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo))
                   .Append(Tween::MoveX(b, 1, 0.5f).SetEase(Ease::Linear).SetLoops(-1));  // plays once here
  // The first slot is 0.25 delay + 2 * 0.5 for the loops = 1.25, with the delay counted once. The
  // endless second tween counts as one pass of 0.5, since otherwise the sequence would have no
  // end.
  EXPECT_EQ(s.Duration(), 1.75f);
  tw.StepFrames(1);
  EXPECT_EQ(a.Position().x, 0.0f);
  tw.StepFrames(2);
  // 0.75 s: the delay and the first loop are over. The next frame is halfway back.
  EXPECT_EQ(a.Position().x, 1.0f);
  tw.StepFrames(1);
  EXPECT_EQ(a.Position().x, 0.5f);
  tw.StepFrames(3);
  EXPECT_EQ(a.Position().x, 0.0f);
  EXPECT_EQ(b.Position().x, 1.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST(SequenceTest, EmptySequenceCompletesAtItsFirstStep) {
  TestWorld tw(kQuarter);
  Journal j;
  Sequence s = Sequence::Create().OnComplete(j.OnDone());
  // Having nothing to play does not finish the sequence on creation; completion waits for a step,
  // so a callback attached beforehand is still called.
  EXPECT_TRUE(s.IsActive());
  tw.StepFrames(1);
  EXPECT_EQ(j.lines, Lines{"sequence done"});
  EXPECT_FALSE(s.IsActive());
}

TEST(SequenceTest, CharacterByCharacterPunchesMoveOneAtATimeAndEndOnTime) {
  // Five 0.1 s punches in 0.02 s frames: exactly 0.5 s, one character moving at a time.
  TestWorld tw(0.02f);
  std::vector<Transform*> chars;
  Sequence s = Sequence::Create();
  for (int i = 0; i < 5; ++i) {
    chars.push_back(&tw.Create("c")->GetTransform());
    s.Append(Tween::PunchScale(*chars.back(), {1, 1, 1}, 0.1f, 10, 1));
  }
  Journal j;
  s.OnComplete(j.OnDone());
  EXPECT_NEAR(s.Duration(), 0.5f, 1e-6f);
  // 24 frames are 0.48 s, so the sequence must still be running. As 0.02 has no exact binary form,
  // rounding may neither end it a frame early nor delay it beyond frame 25.
  for (int frame = 1; frame <= 24; ++frame) {
    tw.StepFrames(1);
    int moving = 0;
    for (Transform* c : chars) moving += c->LocalScale() != Vec3(1.0f);
    // At most one rather than exactly one, because a punch can be at its resting scale on a given
    // frame, as when one ends and the next begins.
    EXPECT_LE(moving, 1) << "frame " << frame;
    EXPECT_TRUE(j.lines.empty()) << "frame " << frame;
  }
  tw.StepFrames(1);
  EXPECT_EQ(j.lines, Lines{"sequence done"});
  for (Transform* c : chars) EXPECT_EQ(c->LocalScale(), Vec3(1.0f));
}

struct SeqLoopCase {
  int loops;
  LoopType type;
  int frames;
  float a, b;
  bool active;
};

TEST(SequenceTest, LoopsRestartFromTheBeginningOrPlayBackwards) {
  // One pass is 2 s, or 8 frames. Frame 9 is 0.25 s into the second pass: Restart has a at 0.25,
  // while Yoyo stands at 1.75 s of the forward pass, with b at 0.75. Frame 33 is 4 * 8 + 1, and
  // frame 29 is 5 frames into the fourth pass, which runs backwards to 0.75 s.
  const SeqLoopCase cases[] = {
      {2, LoopType::Restart, 9, 0.25f, 0.0f, true},    // second loop: b rewound to its start
      {2, LoopType::Restart, 16, 1.0f, 1.0f, false},   //
      {2, LoopType::Yoyo, 9, 1.0f, 0.75f, true},       // backwards: b first
      {2, LoopType::Yoyo, 13, 0.75f, 0.0f, true},      // then a
      {2, LoopType::Yoyo, 16, 0.0f, 0.0f, false},      //
      {-1, LoopType::Restart, 33, 0.25f, 0.0f, true},  // the fifth loop
      {-1, LoopType::Yoyo, 29, 0.75f, 0.0f, true},     // the fourth loop, backwards
  };
  for (const SeqLoopCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "loops " << c.loops << " type " << static_cast<int>(c.type) << " frames "
                                      << c.frames);
    TestWorld tw(kQuarter);
    Transform& a = tw.Create("A")->GetTransform();
    Transform& b = tw.Create("B")->GetTransform();
    Journal j;
    Sequence s = Sequence::Create()
                     .Append(Tween::MoveX(a, 1, 1).SetEase(Ease::Linear))
                     .Append(Tween::MoveX(b, 1, 1).SetEase(Ease::Linear))
                     .SetLoops(c.loops, c.type)
                     .OnComplete(j.OnDone());
    tw.StepFrames(c.frames);
    EXPECT_NEAR(a.Position().x, c.a, 1e-5f);
    EXPECT_NEAR(b.Position().x, c.b, 1e-5f);
    EXPECT_EQ(s.IsActive(), c.active);
    // The callback belongs to the whole sequence: once after the last loop, not after each pass,
    // and not at all while an endless one runs.
    EXPECT_EQ(j.lines.size(), c.active ? 0u : 1u);
  }
}

TEST(SequenceTest, CallbacksFireOncePerForwardPass) {
  TestWorld tw(kQuarter);
  Journal j;
  // The returned handle is dropped at once, and the sequence plays on without it.
  Sequence::Create().AppendInterval(0.5f).AppendCallback(j.OnMark()).AppendInterval(0.5f).SetLoops(3, LoopType::Yoyo);
  // 12 frames are 3 s, three passes of 1 s. The mark is crossed at 0.5, 1.5 and 2.5 s, and the
  // middle crossing is backwards and stays silent.
  tw.StepFrames(12);
  EXPECT_EQ(j.lines, (Lines{"mark", "mark"}));  // passes one and three go forward
}

TEST(SequenceTest, KillCompletingPlaysTheRestKillAloneStopsQuietly) {
  TestWorld tw(kQuarter);
  Transform& a = tw.Create("A")->GetTransform();
  Transform& b = tw.Create("B")->GetTransform();
  Journal kept, dropped;
  Sequence s1 = Sequence::Create()
                    .Append(Tween::MoveX(a, 1, 1).OnComplete(kept.OnA()))
                    .AppendCallback(kept.OnMark())
                    .Append(Tween::MoveX(b, 2, 1).OnComplete(kept.OnB()))
                    .OnComplete(kept.OnDone());
  Sequence s2 = Sequence::Create()
                    .Append(Tween::MoveY(a, 1, 1).OnComplete(dropped.OnA()))
                    .AppendCallback(dropped.OnMark())
                    .OnComplete(dropped.OnDone());
  tw.StepFrames(1);
  // Runs everything left within the call: the journal is checked without another frame, and the
  // callbacks come in the order of normal play.
  s1.Kill(true);
  s2.Kill();
  EXPECT_EQ(kept.lines, (Lines{"A done", "mark", "B done", "sequence done"}));
  EXPECT_EQ(a.Position().x, 1.0f);
  EXPECT_EQ(b.Position().x, 2.0f);
  EXPECT_FALSE(s1.IsActive());
  EXPECT_FALSE(s2.IsActive());
  // Read after the kill, so the steps below show that the stopped tween no longer moves its
  // target.
  const float y = a.Position().y;
  tw.StepFrames(8);
  EXPECT_TRUE(dropped.lines.empty());
  EXPECT_EQ(a.Position().y, y);
}

TEST(SequenceTest, OnlyFreshTweensCanJoin) {
  TestWorld tw(kQuarter);
  Transform& a = tw.Create("A")->GetTransform();
  Transform& b = tw.Create("B")->GetTransform();
  Tween running = Tween::MoveX(a, 1, 1).SetEase(Ease::Linear);
  tw.StepFrames(1);
  Tween placed = Tween::MoveX(b, 1, 1);
  Sequence first = Sequence::Create().Append(placed);
  // The first tween has already run a frame and the second belongs to another sequence. Each is
  // refused with a warning and takes up no time, which leaves only the interval.
  Sequence s = Sequence::Create().Append(running).Append(placed).AppendInterval(0.25f);
  EXPECT_EQ(Log::Count(LogLevel::Warning, "sequence"), 2u);
  EXPECT_EQ(s.Duration(), 0.25f);
  EXPECT_EQ(first.Duration(), 1.0f);
  // With the earlier frame this makes 1 s, the full length of the tween that was refused.
  tw.StepFrames(3);
  EXPECT_EQ(a.Position().x, 1.0f);  // it went on by itself
}

TEST(SequenceTest, AnEntryWhoseTargetIsDestroyedIsSkippedAndTheSequenceGoesOn) {
  TestWorld tw(kQuarter);
  SceneObject* doomed = tw.Create("Doomed");
  Transform& b = tw.Create("B")->GetTransform();
  Journal j;
  Sequence s = Sequence::Create()
                   .Append(Tween::MoveX(doomed->GetTransform(), 1, 1).OnComplete(j.OnA()))
                   .Append(Tween::MoveX(b, 1, 1).OnComplete(j.OnB()))
                   .OnComplete(j.OnDone());
  tw.StepFrames(1);
  // Happens 0.25 s into the first entry. Its callback must not run, as the tween never completed,
  // but the rest of the sequence must.
  tw.World().Destroy(doomed);
  tw.StepFrames(7);
  EXPECT_EQ(j.lines, (Lines{"B done", "sequence done"}));
  EXPECT_EQ(b.Position().x, 1.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST(SequenceTest, DelayPauseAndUnscaledTime) {
  TestWorld tw(kQuarter);
  Transform& a = tw.Create("A")->GetTransform();
  // Scaled time stands still from here on, so any movement comes from unscaled time.
  Time::SetTimeScale(0);
  Journal j;
  Sequence s = Sequence::Create()
                   .Append(Tween::MoveX(a, 1, 1).SetEase(Ease::Linear))
                   .SetDelay(0.5f)
                   .SetUseUnscaledTime()
                   .OnComplete(j.OnDone());
  // 0.75 s, of which 0.5 s is the delay, leaving a quarter of the move.
  tw.StepFrames(3);
  EXPECT_EQ(a.Position().x, 0.25f);
  s.Pause();
  EXPECT_FALSE(s.IsPlaying());
  tw.StepFrames(5);
  EXPECT_EQ(a.Position().x, 0.25f);
  s.Play();
  // The five paused frames do not count: 0.25 s was played before, and three frames add the
  // missing 0.75 s.
  tw.StepFrames(3);
  EXPECT_EQ(j.lines, Lines{"sequence done"});
}

}  // namespace
