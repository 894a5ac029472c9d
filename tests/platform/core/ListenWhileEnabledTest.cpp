#include <gtest/gtest.h>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Owns an event, as a game manager or an upgrade handler does.
class Source : public Component {
 public:
  static void Describe(TypeBuilder<Source>& t) { (void)t; }
  Event<int> Changed;
};

// Declares its listener once and counts what reaches it.
class Listener : public Component {
 public:
  static void Describe(TypeBuilder<Listener>& t) { (void)t; }
  Source* source = nullptr;
  int heard = 0;
  int last = 0;
  void OnCreate() override {
    ListenWhileEnabled<&Listener::Heard>(source->Changed);
    ListenWhileEnabled<&Listener::Heard>(source->Changed);  // a repeat changes nothing
  }
  void Heard(int v) {
    ++heard;
    last = v;
  }
};

struct ListenWhileEnabledTest : ::testing::Test {
  void SetUp() override {
    Register<Source>();
    Register<Listener>();
  }
  TestWorld tw;
  Source* source = nullptr;
  Listener* listener = nullptr;
  SceneObject* listenerObject = nullptr;
  SceneObject* sourceObject = nullptr;

  void Load() {
    tw.LoadScene("s", [this](Scene& s) {
      sourceObject = s.CreateObject("Source");
      source = sourceObject->AddComponent<Source>();
      listenerObject = s.CreateObject("Listener");
      listener = listenerObject->AddComponent<Listener>();
      listener->source = source;
    });
  }
};

TEST_F(ListenWhileEnabledTest, HearsOnlyWhileEnabledAndActiveWhateverTurnsItOff) {
  Load();
  struct Step {
    const char* what;
    void (*apply)(ListenWhileEnabledTest&);
    bool hears;
  };
  const Step steps[] = {
      {"after the load", [](ListenWhileEnabledTest&) {}, true},
      {"component disabled", [](ListenWhileEnabledTest& t) { t.listener->SetEnabled(false); }, false},
      {"component enabled again", [](ListenWhileEnabledTest& t) { t.listener->SetEnabled(true); }, true},
      {"object switched off", [](ListenWhileEnabledTest& t) { t.listenerObject->SetActive(false); }, false},
      {"object switched on", [](ListenWhileEnabledTest& t) { t.listenerObject->SetActive(true); }, true},
  };
  int value = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.apply(*this);
    const int before = listener->heard;
    source->Changed.Raise(++value);
    EXPECT_EQ(listener->heard - before, s.hears ? 1 : 0);  // once: never doubled by re-enabling
    EXPECT_EQ(source->Changed.Count(), s.hears ? 1u : 0u);
  }
}

TEST_F(ListenWhileEnabledTest, TheListenerIsCutWhenItIsDestroyed) {
  Load();
  tw.World().Destroy(listenerObject);
  tw.StepFrames(1);
  EXPECT_EQ(source->Changed.Count(), 0u);
  source->Changed.Raise(1);  // reaches no freed listener
}

TEST_F(ListenWhileEnabledTest, AnEventGoneFirstIsSkippedWhenTheListenerIsSwitchedOff) {
  Load();
  tw.World().Destroy(sourceObject);
  tw.StepFrames(1);  // the source's memory is freed at the end of the frame
  listener->SetEnabled(false);
  listener->SetEnabled(true);
  EXPECT_EQ(listener->heard, 0);
}

// Listens from its creation to its destruction, as the vehicle body follows its parts.
class LifelongListener : public Component {
 public:
  static void Describe(TypeBuilder<LifelongListener>& t) { (void)t; }
  Source* source = nullptr;
  int heard = 0;
  void OnCreate() override { ListenWhileAlive<&LifelongListener::Heard>(source->Changed); }
  void Heard(int) { ++heard; }
};

TEST_F(ListenWhileEnabledTest, ALifelongListenerHearsWhileDisabledUntilItIsDestroyed) {
  Register<LifelongListener>();
  Load();
  LifelongListener* lifelong = nullptr;
  SceneObject* o = tw.Create("Lifelong");
  o->SetActive(false);
  lifelong = o->AddComponent<LifelongListener>();
  lifelong->source = source;
  o->SetActive(true);  // created now, with its source set
  lifelong->SetEnabled(false);
  source->Changed.Raise(1);
  EXPECT_EQ(lifelong->heard, 1);
  tw.World().Destroy(o);
  tw.StepFrames(1);
  source->Changed.Raise(2);
  EXPECT_EQ(source->Changed.Count(), 1u);  // only the enabled-time listener of the fixture is left
}

}  // namespace
