/*
 * Drives per-character punches and shakes on a laid-out UI text and reads the characters back
 * after fixed 0.02 s frames. The fixture builds a canvas with one five-letter text; a test wraps
 * that text in an animator, starts tweens by character index and steps the world. Results are seen
 * through the text's own offset, rotation and scale per character, and through completion counters
 * bound as delegates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/render/Display.h"
#include "platform/scene/World.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TextAnimator.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

struct Done {
  int count = 0;
  void Hit() { ++count; }
  // Binds this object's address, so a Done has to stay in place until the tween or sequence
  // holding the callback has ended.
  Delegate<> Callback() { return Delegate<>::Bind<&Done::Hit>(this); }
};

class TextAnimatorTest : public ::testing::Test {
 protected:
  TextAnimatorTest() : world(0.02f) {
    Display::SetSize({540, 960});
    SceneObject* root = world.Create("Canvas");
    root->AddComponent<Canvas>();
    object = world.Create("Money", &root->GetTransform());
    text = object->AddComponent<UiText>();
    text->Rect()->SetSize({300, 100});
    text->SetText("Hello");
    world.StepFrames(1);  // laid out at the late step
  }
  // Characters whose offset, rotation or scale is away from rest.
  int Moving() const {
    int n = 0;
    for (int i = 0; i < text->CharacterCount(); ++i) {
      // The whole condition adds 0 or 1, so a character that is both shifted and scaled counts
      // once. The comparison is exact: a tween that ends merely close to rest still counts as
      // moving.
      n += text->CharacterOffset(i) != Vec3(0.0f) || text->CharacterRotation(i) != Vec3(0.0f) ||
           text->CharacterScale(i) != Vec3(1.0f);
    }
    return n;
  }
  testing_support::TestWorld world;
  // Plain pointers to things created in the world. Once a test destroys the object, the text
  // pointer must not be used again.
  SceneObject* object = nullptr;
  UiText* text = nullptr;
};

using CharTween = std::function<Tween(TextAnimator&, int)>;

TEST_F(TextAnimatorTest, CharacterSequencesMoveOneCharacterAtATimeAndEndAtRest) {
  const CharTween kinds[] = {
      [](TextAnimator& a, int i) {
        return a.PunchCharScale(i, {1, 1, 1}, 0.1f, 10, 1);
      },
      [](TextAnimator& a, int i) {
        return a.PunchCharRotation(i, {0, 0, 30}, 0.1f, 10, 1);
      },
      [](TextAnimator& a, int i) {
        return a.PunchCharOffset(i, {0, 20, 0}, 0.1f, 10, 1);
      },
      [](TextAnimator& a, int i) {
        return a.ShakeCharScale(i, 0.1f, {1, 1, 1}, 10, 90, true);
      },
      [](TextAnimator& a, int i) {
        return a.ShakeCharRotation(i, 0.1f, {0, 0, 30}, 10, 90, true);
      },
      [](TextAnimator& a, int i) {
        return a.ShakeCharOffset(i, 0.1f, {5, 5, 0}, 10, 90, true);
      },
  };
  int kind = 0;
  for (const CharTween& make : kinds) {
    SCOPED_TRACE(::testing::Message() << "kind " << kind++);
    ASSERT_EQ(text->CharacterCount(), 5);
    TextAnimator animator(*text);
    Sequence s = Sequence::Create();
    // Appending makes each character wait for the one before it, which is why at most one may be
    // away from rest on any frame.
    for (int i = 0; i < animator.CharacterCount(); ++i) s.Append(make(animator, i));
    Done done;
    s.OnComplete(done.Callback());
    int most = 0, frames = 0;
    bool moved = false;
    // The frame limit turns a completion that never arrives into a failed check instead of an
    // endless loop.
    while (done.count == 0 && frames < 100) {
      world.StepFrames(1);
      ++frames;
      most = std::max(most, Moving());
      moved |= Moving() > 0;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(most, 1);
    EXPECT_EQ(frames, 25);  // five characters of 0.1 s
    EXPECT_EQ(Moving(), 0);
  }
}

TEST_F(TextAnimatorTest, APunchOfACharacterPeaksAtItsVector) {
  TextAnimator animator(*text);
  animator.PunchCharScale(2, {0.5f, 0.5f, 0}, 1.0f, 1, 1);  // one oscillation: the peak at 0.25 s
  // Twelve frames reach 0.24 s, one short of the peak, hence the tolerance on 1 + 0.5. The z part
  // of the punch is zero, so z is compared exactly.
  world.StepFrames(12);
  const Vec3 s = text->CharacterScale(2);
  EXPECT_NEAR(s.x, 1.5f, 0.01f);
  EXPECT_EQ(s.z, 1.0f);
  EXPECT_EQ(text->CharacterScale(1), Vec3(1.0f));
}

TEST_F(TextAnimatorTest, MissingCharactersAndDestroyedTextsAreHarmless) {
  TextAnimator animator(*text);
  Done outOfRange, onDestroyed;
  animator.PunchCharOffset(12, {0, 5, 0}, 0.1f).OnComplete(outOfRange.Callback());
  Tween shake = animator.ShakeCharRotation(1, 1.0f, {0, 0, 30}).OnComplete(onDestroyed.Callback());
  // Six frames are 0.12 s: past the 0.1 s punch on index 12, which a five-letter text does not
  // have, but well inside the 1 s shake.
  world.StepFrames(6);
  EXPECT_EQ(outOfRange.count, 1);  // ran its course, touching nothing
  EXPECT_TRUE(shake.IsActive());
  world.World().Destroy(object);
  // Another full second, enough for the shake to have completed and reported had it outlived its
  // text.
  world.StepFrames(50);
  EXPECT_FALSE(shake.IsActive());
  EXPECT_EQ(onDestroyed.count, 0);
}

TEST_F(TextAnimatorTest, KillAllOfTheTextEndsItsCharacterTweens) {
  TextAnimator animator(*text);
  for (int i = 0; i < 5; ++i) animator.ShakeCharOffset(i, 1.0f, {3, 3, 0});
  world.StepFrames(3);
  // Only 0.06 s of each 1 s shake has passed, so all five are still running and are found through
  // the text as their target.
  EXPECT_EQ(Tween::KillAll(*text), 5);
  text->SetText("World");  // the rebuild puts every character back at rest
  world.StepFrames(2);
  EXPECT_EQ(Moving(), 0);
}

}  // namespace
}  // namespace platform
