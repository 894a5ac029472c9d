/*
 * Checks how controller, factory and states work together. The factory creates a state on the
 * first request for its type and hands out the same one afterwards; the controller holds the
 * current state, and a switch leaves that state, makes the next one current and then enters it.
 * The test states append what they do to one global list, which tests compare with the expected
 * order. Init has to run before the factory is used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statemachine/Controller.h"
#include "statemachine/Factory.h"
#include "statemachine/State.h"
#include "support/TestWorld.h"

using statemachine::Controller;
using statemachine::Factory;
using statemachine::State;

namespace {

// What the states did, in order: "Idle.enter", "Idle.update", "Walk.exit" ...
std::vector<std::string> gSteps;

class NamedState : public State {
 public:
  using State::State;
  // Prefixes each entry in the step list, so every concrete state needs a name of its own to be
  // told apart there.
  virtual const char* Name() const = 0;
  void UpdateState() override { gSteps.push_back(std::string(Name()) + ".update"); }
  void EnterState() override {
    gSteps.push_back(std::string(Name()) + ".enter");
    // The base version still runs, so the override adds a log entry without replacing what State
    // does on entry. ExitState does the same.
    State::EnterState();
  }
  void ExitState() override {
    gSteps.push_back(std::string(Name()) + ".exit");
    State::ExitState();
  }
  // Never asks for a switch, so state changes in these tests come only from StartController and
  // SwitchTo.
  bool CheckSwtichState() override { return false; }
  // Lets a test drive a switch from inside a state, as concrete states do.
  void SwitchTo(State& next) { SwitchState(next); }
  // A mark a test leaves on one instance to recognise it when the factory returns it again.
  int data = 0;
};

class Idle : public NamedState {
 public:
  using NamedState::NamedState;
  const char* Name() const override { return "Idle"; }
};

class Walk : public NamedState {
 public:
  using NamedState::NamedState;
  const char* Name() const override { return "Walk"; }
};

// A subclass of a cached state type is a type of its own.
class Sprint : public Walk {
 public:
  using Walk::Walk;
  const char* Name() const override { return "Sprint"; }
};

// Exposes the protected controller operations to the tests.
class TestController : public Controller {
 public:
  using Controller::Init;
  using Controller::Process;
  using Controller::StartController;
};

// Records what a state's subscribers hear.
struct Ear {
  // One entry per notification, in order: true for entering, false for leaving.
  std::vector<bool> heard;
  void Hear(bool entered) { heard.push_back(entered); }
};

struct StateMachineTest : ::testing::Test {
  // The step list is global and outlives each test, so it is emptied first. Init then creates the
  // factory that factory() dereferences.
  void SetUp() override {
    gSteps.clear();
    controller = world.Create("Machine")->AddComponent<TestController>();
    controller->Init();
  }
  // Asks the controller on every call, because a second Init replaces the factory and a kept
  // reference would still name the old one.
  Factory& factory() { return *controller->StateFactory(); }

  testing_support::TestWorld world;
  TestController* controller = nullptr;
};

TEST_F(StateMachineTest, GetStateReturnsTheSameInstanceAndCreatesItOnce) {
  Idle& first = factory().GetState<Idle>();
  first.data = 7;
  Idle& second = factory().GetState<Idle>();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.data, 7);
  EXPECT_EQ(factory().StateList().size(), 1u);
}

TEST_F(StateMachineTest, StatesAreCreatedWithTheFactoryController) {
  struct Probe : State {
    using State::State;
    void UpdateState() override {}
    bool CheckSwtichState() override { return false; }
    // Gives the test the inherited controller reference; comparing its address shows that the
    // state was built with this very controller.
    Controller& Owner() const { return baseController; }
  };
  EXPECT_EQ(&factory().GetState<Probe>().Owner(), controller);
}

TEST_F(StateMachineTest, LookupIsByExactTypeSoSubclassAndBaseAreSeparateStates) {
  Walk& walk = factory().GetState<Walk>();
  Sprint& sprint = factory().GetState<Sprint>();
  EXPECT_NE(static_cast<State*>(&walk), static_cast<State*>(&sprint));
  // A cached subclass does not answer for its base either, whichever came first.
  EXPECT_EQ(&factory().GetState<Walk>(), &walk);
  // Three requests but two entries: the repeated request for Walk found the existing state. The
  // list keeps the order of creation.
  EXPECT_EQ(factory().StateList().size(), 2u);
  EXPECT_EQ(factory().StateList()[0].get(), &walk);
  EXPECT_EQ(factory().StateList()[1].get(), &sprint);
}

TEST_F(StateMachineTest, TypeKeyFormFindsWhatTheTemplateFormCreated) {
  Idle& idle = factory().GetState<Idle>();
  const Factory::StateType key = Factory::StateType::Of<Idle>();
  EXPECT_EQ(&factory().GetState(key), &idle);
  // Walk has not been requested before, so the key alone is enough to create a state, not just to
  // find one.
  State& walk = factory().GetState(Factory::StateType::Of<Walk>());
  EXPECT_STREQ(static_cast<NamedState&>(walk).Name(), "Walk");
  EXPECT_EQ(&factory().GetState<Walk>(), &walk);
}

TEST_F(StateMachineTest, ProcessBeforeStartDoesNothingThenStepsTheCurrentState) {
  controller->Process();
  EXPECT_TRUE(gSteps.empty());
  EXPECT_EQ(controller->CurrentState, nullptr);
  controller->StartController(factory().GetState<Idle>());
  // The enter step comes from StartController; Process adds only the update.
  controller->Process();
  EXPECT_EQ(gSteps, (std::vector<std::string>{"Idle.enter", "Idle.update"}));
}

TEST_F(StateMachineTest, SecondStartEntersTheNewStateWithoutLeavingTheOld) {
  controller->StartController(factory().GetState<Idle>());
  // Unlike a switch, a second start logs no "Idle.exit": the old state is dropped as current
  // without being told.
  controller->StartController(factory().GetState<Walk>());
  EXPECT_EQ(gSteps, (std::vector<std::string>{"Idle.enter", "Walk.enter"}));
  EXPECT_EQ(controller->CurrentState, &factory().GetState<Walk>());
}

TEST_F(StateMachineTest, SwitchLeavesWhileStillCurrentAndEntersOnceCurrent) {
  Idle& idle = factory().GetState<Idle>();
  Walk& walk = factory().GetState<Walk>();
  controller->StartController(idle);
  std::vector<State*> currentWhenHeard;
  // Notes which state is current at the moment a notification arrives, which the step list can't
  // show.
  struct Watch {
    TestController* c;
    std::vector<State*>* seen;
    void Hear(bool) { seen->push_back(c->CurrentState); }
  } watch{controller, &currentWhenHeard};
  idle.OnStateChange.Add<&Watch::Hear>(&watch);
  walk.OnStateChange.Add<&Watch::Hear>(&watch);
  Ear idleEar, walkEar;
  idle.OnStateChange.Add<&Ear::Hear>(&idleEar);
  walk.OnStateChange.Add<&Ear::Hear>(&walkEar);

  idle.SwitchTo(walk);

  EXPECT_EQ(idleEar.heard, std::vector<bool>{false});
  EXPECT_EQ(walkEar.heard, std::vector<bool>{true});
  // Idle hears its exit while it is still current, and Walk hears its entry when it already is.
  // Code in either handler can therefore read CurrentState and find the state that notifies it.
  EXPECT_EQ(currentWhenHeard, (std::vector<State*>{&idle, &walk}));
  EXPECT_EQ(controller->CurrentState, &walk);
}

TEST_F(StateMachineTest, SwitchLeavesTheControllersCurrentStateWhicheverStateCalls) {
  Idle& idle = factory().GetState<Idle>();
  Walk& walk = factory().GetState<Walk>();
  Sprint& sprint = factory().GetState<Sprint>();
  controller->StartController(walk);
  // Drops the "Walk.enter" of the start, so only the steps of the switch are compared.
  gSteps.clear();
  idle.SwitchTo(sprint);  // idle is not current: walk is the one left
  EXPECT_EQ(gSteps, (std::vector<std::string>{"Walk.exit", "Sprint.enter"}));
}

TEST_F(StateMachineTest, SwitchingToItselfLeavesAndReenters) {
  Idle& idle = factory().GetState<Idle>();
  controller->StartController(idle);
  Ear ear;
  idle.OnStateChange.Add<&Ear::Hear>(&ear);
  idle.SwitchTo(idle);
  // A switch to the current state is not skipped: subscribers hear the full exit and entry, in
  // that order.
  EXPECT_EQ(ear.heard, (std::vector<bool>{false, true}));
  EXPECT_EQ(controller->CurrentState, &idle);
}

TEST_F(StateMachineTest, SwitchOnAControllerNeverStartedJustEnters) {
  Idle& idle = factory().GetState<Idle>();
  // With no current state there is nothing to leave. Idle makes the call but was never entered, so
  // it logs no exit.
  idle.SwitchTo(factory().GetState<Walk>());
  EXPECT_EQ(gSteps, std::vector<std::string>{"Walk.enter"});
}

TEST_F(StateMachineTest, InitAgainReplacesTheFactoryAndKeepsTheCurrentStateUsable) {
  Factory* old = controller->StateFactory();
  Idle& oldIdle = old->GetState<Idle>();
  controller->StartController(oldIdle);

  controller->Init();

  // The old factory is still alive, so the new one can't have been given the same address and the
  // comparison is sound.
  ASSERT_NE(controller->StateFactory(), old);
  EXPECT_TRUE(controller->StateFactory()->StateList().empty());
  Idle& newIdle = factory().GetState<Idle>();
  EXPECT_NE(&newIdle, &oldIdle);
  // The state of the replaced factory is still current and still steps.
  controller->Process();
  oldIdle.SwitchTo(newIdle);
  // Both instances log as "Idle": the first three steps belong to the old one and the last to the
  // new one. The pointer check below tells them apart.
  EXPECT_EQ(gSteps, (std::vector<std::string>{"Idle.enter", "Idle.update", "Idle.exit", "Idle.enter"}));
  EXPECT_EQ(controller->CurrentState, &newIdle);
}

TEST_F(StateMachineTest, StatesOfCurrentAndReplacedFactoriesGoWithTheirController) {
  // The controller owns its factories and they own their states: freeing the controller frees
  // them all, once, including the still-current state of a replaced factory.
  struct Counted : State {
    using State::State;
    // Logs the destructor, so a state freed twice or not at all would show as a wrong number of
    // entries.
    ~Counted() override { gSteps.push_back("freed"); }
    void UpdateState() override {}
    bool CheckSwtichState() override { return false; }
  };
  controller->StartController(factory().GetState<Counted>());
  controller->Init();
  // The new factory starts empty, so this request creates a second Counted; without it only one
  // "freed" would be logged.
  factory().GetState<Counted>();
  platform::Destroy(&controller->GetObject());
  EXPECT_TRUE(gSteps.empty());  // memory goes at the end of the frame
  world.StepFrames(1);
  // One entry for each factory's state. The controller is gone by now, so only the global list is
  // read.
  EXPECT_EQ(gSteps, (std::vector<std::string>{"freed", "freed"}));
}

}  // namespace
