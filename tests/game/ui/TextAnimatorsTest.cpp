/*
 * Checks two components that animate the characters of a text one after another, one by punching
 * and one by shaking them. The fixture builds a label with one of the two, and the tests drive it
 * by setting the text and stepping 0.02 s frames. A new text is laid out during the next frame,
 * which is also when its sequence is made, so tests step one frame after SetText before they look
 * at SequenceDone or start counting. The counting helpers then compare every character with its
 * rest pose frame by frame until the sequence ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiAnimationTestKit.h"
#include "game/ui/TextAnimationType.h"
#include "game/ui/TextAnimatorPunch.h"
#include "game/ui/TextAnimatorShake.h"
#include "platform/assets/ValidationReport.h"
#include "platform/log/Log.h"

using namespace ui_animation_test;
using game::TextAnimationType;
using game::TextAnimatorPunch;
using game::TextAnimatorShake;
using platform::UiText;

namespace {

// Picks which of the two components Make adds, so that one test body can run against both.
enum class Kind { Punch, Shake };
// The property a case expects to see moving. It is kept apart from TextAnimationType because a
// value outside that enumeration is expected to move the scale.
enum class Property { Offset, Rotation, Scale };

// Characters of the text away from rest, per property.
struct Motion {
  // Each count is of characters, not of distance. A character away from rest in two properties
  // adds two to Total, so Total is zero exactly when all three properties of every character are
  // at rest.
  int offset = 0, rotation = 0, scale = 0;
  int Total() const { return offset + rotation + scale; }
};

// Takes a snapshot of the current frame. Each comparison adds 0 or 1 and is exact, so an animation
// has to put back the precise rest value, not one close to it; offset and rotation rest at 0,
// scale at 1.
Motion Moving(const UiText& text) {
  Motion m;
  for (int i = 0; i < text.CharacterCount(); ++i) {
    m.offset += text.CharacterOffset(i) != Vec3(0.0f);
    m.rotation += text.CharacterRotation(i) != Vec3(0.0f);
    m.scale += text.CharacterScale(i) != Vec3(1.0f);
  }
  return m;
}

// A 300 x 100 text on the canvas with one of the two animators (designer defaults unless set).
struct TextAnimatorsTest : ::testing::Test {
  UiWorld ui;
  platform::SceneObject* object = nullptr;
  UiText* text = nullptr;
  platform::Component* animator = nullptr;

  // Replaces the fixture's pointers, so a test can call it once per loop pass after destroying the
  // previous object. A failed ASSERT in here ends this function, not the test that called it.
  void Make(Kind kind, TextAnimationType type = TextAnimationType::Scale) {
    object = ui.Element("Label", {270, 480}, {300, 100});
    text = object->AddComponent<UiText>();
    if (kind == Kind::Punch) {
      auto* a = object->AddComponent<TextAnimatorPunch>();
      // The element is still switched off at this point, so the type is in place before the
      // component goes live.
      SetField(*a, "animationType", type);
      animator = a;
    } else {
      auto* a = object->AddComponent<TextAnimatorShake>();
      SetField(*a, "animationType", type);
      animator = a;
    }
    object->SetActive(true);
    ui.world.StepFrames(2);  // the empty first layout, and its empty sequence done
    ASSERT_TRUE(Done());
  }
  // The component is held by its base class, so the concrete type is found by casting. Make has to
  // run first: the second cast is used unchecked and relies on the component being one of the two.
  bool Done() const {
    if (auto* p = dynamic_cast<TextAnimatorPunch*>(animator)) return p->SequenceDone();
    return dynamic_cast<TextAnimatorShake*>(animator)->SequenceDone();
  }
  // Runs frames until the sequence is done (at most `limit`): the frames it took, the most
  // characters moving at once, and which properties moved.
  struct Run {
    int frames = 0;
    int mostAtOnce = 0;
    Motion seen;
    std::vector<int> movedIndices;
  };
  // Tests for the end before each step, so a finished sequence gives 0 frames. A sequence that
  // never ends stops at the limit, 200 frames or 4 s by default, and then fails the caller's frame
  // count instead of hanging.
  Run RunToEnd(int limit = 200) {
    Run r;
    while (!Done() && r.frames < limit) {
      ui.world.StepFrames(1);
      ++r.frames;
      const Motion m = Moving(*text);
      // Counted separately from Moving, whose total would count a character twice if two of its
      // properties moved at once.
      int distinct = 0;
      for (int i = 0; i < text->CharacterCount(); ++i) {
        const bool away = text->CharacterOffset(i) != Vec3(0.0f) || text->CharacterRotation(i) != Vec3(0.0f) ||
                          text->CharacterScale(i) != Vec3(1.0f);
        if (!away) continue;
        ++distinct;
        // An index is stored the first time its character moves. The list is therefore in order of
        // first movement, and comparing it with {0, 1, 2} checks the order as well as the set.
        if (std::find(r.movedIndices.begin(), r.movedIndices.end(), i) == r.movedIndices.end()) {
          r.movedIndices.push_back(i);
        }
      }
      r.mostAtOnce = std::max(r.mostAtOnce, distinct);
      // These sums run over all frames, so one character away for four frames adds 4. Callers use
      // them just to tell zero from more than zero.
      r.seen.offset += m.offset;
      r.seen.rotation += m.rotation;
      r.seen.scale += m.scale;
    }
    return r;
  }
};

TEST_F(TextAnimatorsTest, EachRebuildAnimatesTheCharactersOneAfterAnotherInTheChosenProperty) {
  struct Case {
    Kind kind;
    TextAnimationType type;
    Property moved;
  };
  const Case cases[] = {
      {Kind::Punch, TextAnimationType::Offset, Property::Offset},
      {Kind::Punch, TextAnimationType::Rotation, Property::Rotation},
      {Kind::Punch, TextAnimationType::Scale, Property::Scale},
      {Kind::Punch, static_cast<TextAnimationType>(7), Property::Scale},  // not a type: the scale
      {Kind::Shake, TextAnimationType::Offset, Property::Offset},
      {Kind::Shake, TextAnimationType::Rotation, Property::Rotation},
      {Kind::Shake, TextAnimationType::Scale, Property::Scale},
      {Kind::Shake, static_cast<TextAnimationType>(-1), Property::Scale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.kind == Kind::Punch ? "punch" : "shake") << " of type "
                                      << static_cast<int>(c.type));
    Make(c.kind, c.type);
    text->SetText("Hello");
    ui.world.StepFrames(1);  // laid out at the late step: the sequence is made
    EXPECT_FALSE(Done());
    const Run r = RunToEnd();
    // At 0.02 s a frame, 0.1 s is 5 frames a character, and 5 characters make 25.
    EXPECT_EQ(r.frames, 25);  // five characters of 0.1 s
    EXPECT_EQ(r.mostAtOnce, 1);
    EXPECT_EQ(r.movedIndices, (std::vector<int>{0, 1, 2, 3, 4}));
    // Comparing the two truth values checks both sides at once: the chosen property moved, and the
    // other two never left rest.
    EXPECT_EQ(r.seen.offset > 0, c.moved == Property::Offset);
    EXPECT_EQ(r.seen.rotation > 0, c.moved == Property::Rotation);
    EXPECT_EQ(r.seen.scale > 0, c.moved == Property::Scale);
    EXPECT_EQ(Moving(*text).Total(), 0);  // all back at rest
    // The next case builds its own label in the same world, so this one is removed first.
    ui.world.World().Destroy(object);
    ui.world.StepFrames(1);
  }
}

TEST_F(TextAnimatorsTest, ChangesDuringASequenceAreLetGoAndTheNextOneCoversTheWholeText) {
  for (Kind kind : {Kind::Punch, Kind::Shake}) {
    SCOPED_TRACE(kind == Kind::Punch ? "punch" : "shake");
    Make(kind);
    text->SetText("Hello");
    // One frame lays the text out and makes the sequence, and 11 frames run it: 10 for the first
    // two characters and 1 into the third.
    ui.world.StepFrames(12);  // into the third character
    text->SetText("Hi");      // laid out anew: every character back at rest, and not animated
    ui.world.StepFrames(1);
    EXPECT_FALSE(Done());
    const Run during = RunToEnd();
    EXPECT_EQ(during.frames, 13);  // the running sequence kept its course: 25 frames in all
    // The rest of the old sequence runs out its time without touching the characters of the new
    // text.
    EXPECT_TRUE(during.movedIndices.empty());

    // Five frames are one character's share, enough for a late sequence for "Hi" to show itself.
    ui.world.StepFrames(5);
    EXPECT_EQ(Moving(*text).Total(), 0);
    text->SetText("World!");
    ui.world.StepFrames(1);
    const Run next = RunToEnd();
    // Six characters at 5 frames each, so the new sequence is sized by the new text and not by the
    // one before.
    EXPECT_EQ(next.frames, 30);
    EXPECT_EQ(next.movedIndices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ui.world.World().Destroy(object);
    ui.world.StepFrames(1);
  }
}

TEST_F(TextAnimatorsTest, AnEmptyTextAnimatesNothingAndLeavesTheAnimatorReady) {
  for (Kind kind : {Kind::Punch, Kind::Shake}) {
    SCOPED_TRACE(kind == Kind::Punch ? "punch" : "shake");
    Make(kind);
    text->SetText("Hey");
    ui.world.StepFrames(1);
    // The sequence has to end first, because a change of text during a running sequence does not
    // start another.
    RunToEnd();
    text->SetText("");
    ui.world.StepFrames(1);
    EXPECT_FALSE(Done());  // an empty sequence, done at the next tween step
    ui.world.StepFrames(1);
    EXPECT_TRUE(Done());
    text->SetText("Yes");
    ui.world.StepFrames(1);
    EXPECT_EQ(RunToEnd().movedIndices, (std::vector<int>{0, 1, 2}));
    ui.world.World().Destroy(object);
    ui.world.StepFrames(1);
  }
}

TEST_F(TextAnimatorsTest, ADisabledAnimatorReactsToNothing) {
  for (Kind kind : {Kind::Punch, Kind::Shake}) {
    SCOPED_TRACE(kind == Kind::Punch ? "punch" : "shake");
    Make(kind);
    animator->SetEnabled(false);
    text->SetText("Quiet");
    ui.world.StepFrames(1);
    EXPECT_TRUE(Done());
    // Thirty frames outlast the 25 that a sequence for these five characters would take.
    for (int i = 0; i < 30; ++i) {
      ui.world.StepFrames(1);
      ASSERT_EQ(Moving(*text).Total(), 0);
    }
    // Enabling alone is not expected to animate; the new text set after it starts the sequence.
    animator->SetEnabled(true);
    text->SetText("Loud!");
    ui.world.StepFrames(1);
    EXPECT_EQ(RunToEnd().frames, 25);
    ui.world.World().Destroy(object);
    ui.world.StepFrames(1);
  }
}

TEST_F(TextAnimatorsTest, AnAnimatorBringsItsTextAlongAndAnObjectKeepsOneShaker) {
  for (Kind kind : {Kind::Punch, Kind::Shake}) {
    // No text is added here, so the one found below must have come with the animator.
    platform::SceneObject* bare = ui.Element("Bare");
    if (kind == Kind::Punch) {
      bare->AddComponent<TextAnimatorPunch>();
    } else {
      bare->AddComponent<TextAnimatorShake>();
    }
    bare->SetActive(true);
    EXPECT_NE(bare->GetComponent<UiText>(), nullptr);
  }

  // Clears earlier messages so that the count below covers this object's duplicate alone.
  platform::Log::Clear();
  platform::SceneObject* twice = ui.Element("Twice");
  twice->AddComponent<UiText>();
  auto* first = twice->AddComponent<TextAnimatorShake>();
  auto* second = twice->AddComponent<TextAnimatorShake>();
  twice->SetActive(true);
  EXPECT_TRUE(first->IsAlive());
  EXPECT_FALSE(second->IsAlive());
  EXPECT_EQ(platform::Log::Count(platform::LogLevel::Warning, "TextAnimatorShake"), 1u);
  // The one left shakes as it should.
  twice->GetComponent<UiText>()->SetText("Ok");
  ui.world.StepFrames(1);
  EXPECT_FALSE(first->SequenceDone());
}

TEST_F(TextAnimatorsTest, DesignerFieldsAndDefaults) {
  const platform::TypeRegistry& reg = platform::TypeRegistry::Get();
  // Lists the fields in the order they were registered, so the comparisons below fix the order as
  // well as the names. The type must be registered already, which the fixture's UiWorld sees to in
  // its constructor.
  auto names = [&](const char* type) {
    std::vector<std::string> out;
    for (const auto& f : reg.Find(type)->fields) out.push_back(f.name);
    return out;
  };
  EXPECT_EQ(names("TextAnimatorPunch"),
            (std::vector<std::string>{"animationType", "duration", "punch", "vibrato", "elasticity"}));
  EXPECT_EQ(names("TextAnimatorShake"),
            (std::vector<std::string>{"animationType", "duration", "strength", "vibrato", "randomness"}));

  // Built outside any world: before a first sequence exists, the component must already report
  // itself done.
  TextAnimatorPunch punch;
  EXPECT_TRUE(punch.SequenceDone());
  EXPECT_EQ(GetField<TextAnimationType>(punch, "animationType"), TextAnimationType::Scale);
  EXPECT_EQ(GetField<float>(punch, "duration"), 0.1f);
  EXPECT_EQ(GetField<Vec3>(punch, "punch"), Vec3(1, 1, 1));
  EXPECT_EQ(GetField<int>(punch, "vibrato"), 10);
  EXPECT_EQ(GetField<float>(punch, "elasticity"), 1.0f);
  TextAnimatorShake shake;
  EXPECT_TRUE(shake.SequenceDone());
  EXPECT_EQ(GetField<TextAnimationType>(shake, "animationType"), TextAnimationType::Scale);
  EXPECT_EQ(GetField<float>(shake, "duration"), 0.1f);
  EXPECT_EQ(GetField<Vec3>(shake, "strength"), Vec3(1, 1, 1));
  EXPECT_EQ(GetField<int>(shake, "vibrato"), 10);
  EXPECT_EQ(GetField<float>(shake, "randomness"), 90.0f);

  // The enumeration's values and names, as the files write them.
  const platform::EnumInfo& e = game::DescribeEnum(static_cast<TextAnimationType*>(nullptr));
  EXPECT_EQ(e.values, (std::vector<std::pair<std::string, int>>{{"Offset", 0}, {"Rotation", 1}, {"Scale", 2}}));

  // Two fields are put out of range and the others stay at their defaults, so exactly two entries
  // also shows that the defaults pass. The size is asserted because the lines after it index into
  // the list.
  platform::ValidationReport report;
  SetField(punch, "duration", -0.1f);
  SetField(punch, "elasticity", 2.0f);
  reg.Find("TextAnimatorPunch")->validate(punch, report);
  ASSERT_EQ(report.Entries().size(), 2u);
  EXPECT_EQ(report.Entries()[0].field, "duration");
  EXPECT_EQ(report.Entries()[1].field, "elasticity");
}

}  // namespace
