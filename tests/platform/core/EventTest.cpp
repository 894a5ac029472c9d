#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  Event<>* event = nullptr;
  void Hear() { log->push_back(name); }
  void HearAndRemoveSelf() {
    log->push_back(name);
    event->Remove<&Listener::HearAndRemoveSelf>(this);
  }
  void HearAndAddOther() {
    log->push_back(name);
    event->Add<&Listener::Hear>(this);
  }
};

class Hearer : public Component {
 public:
  int heard = 0;
  void Hear(int v) { heard += v; }
};

int gFree = 0;
void FreeHandler() { ++gFree; }

TEST(EventTest, RaisesInSubscriptionOrderAndRemoveTakesOutWhatAddPutIn) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<> e;
  e.Raise();  // no subscribers: nothing happens
  e.Add<&Listener::Hear>(&a);
  e.Add<&Listener::Hear>(&b);
  e.Add<&Listener::Hear>(&a);
  e.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
  log.clear();
  e.Remove<&Listener::Hear>(&a);             // the last matching one
  e.Remove<&Listener::HearAndAddOther>(&b);  // never added: no effect
  e.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  gFree = 0;
  e.Add<&FreeHandler>();
  e.Raise();
  e.Remove<&FreeHandler>();
  e.Raise();
  EXPECT_EQ(gFree, 1);
}

TEST(EventTest, RaiseCallsTheListAsItWasWhenRaised) {
  std::vector<std::string> log;
  Event<> e;
  Listener remover{&log, "remover", &e}, adder{&log, "adder", &e}, last{&log, "last"};
  e.Add<&Listener::HearAndRemoveSelf>(&remover);
  e.Add<&Listener::HearAndAddOther>(&adder);
  e.Add<&Listener::Hear>(&last);
  e.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"remover", "adder", "last"}));
  log.clear();
  e.Raise();  // remover gone; the Hear that adder added during the first raise is called now
  EXPECT_EQ(log, (std::vector<std::string>{"adder", "last", "adder"}));
}

TEST(EventTest, DelegateOfDestroyedComponentIsSkipped) {
  testing_support::TestWorld tw;
  auto* h = tw.Create("H")->AddComponent<Hearer>();
  Event<int> e;
  e.Add<&Hearer::Hear>(h);
  e.Raise(2);
  EXPECT_EQ(h->heard, 2);
  tw.World().Destroy(&h->GetObject());
  e.Raise(5);  // must not call into the destroyed component
  EXPECT_EQ(h->heard, 2);
  tw.StepFrames(1);  // memory freed; the event still holds a safe, dead delegate
  e.Raise(1);
  EXPECT_EQ(e.Count(), 1u);
}

}  // namespace
