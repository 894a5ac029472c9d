#pragma once
#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "statemachine/Factory.h"
#include "statemachine/State.h"

namespace statemachine {

// Base of every state-machine owner: one current state and the factory of its states. It has no
// life-cycle behaviour of its own; derived controllers call Init, StartController and Process.
class Controller : public platform::Component {
 public:
  // The factory of this controller's states; null until Init.
  Factory* StateFactory() const { return stateFactory.get(); }

  // The active state (owned by a factory of this controller); null until StartController.
  State* CurrentState = nullptr;

 protected:
  // Makes a new factory for this controller, replacing any earlier one: states of the earlier
  // factory are no longer found. They stay alive with the controller, though, because the current
  // state and states that looked others up may still point at them.
  void Init();
  // Makes startState current and enters it. An earlier current state is not left.
  void StartController(State& startState);
  // One step of the current state; nothing before StartController.
  void Process();

 private:
  std::unique_ptr<Factory> stateFactory;
  std::vector<std::unique_ptr<Factory>> retiredFactories;
};

}  // namespace statemachine
