#pragma once
#include "platform/events/Event.h"

namespace statemachine {

class Controller;

// Base of every concrete state. A concrete state offers a constructor taking exactly its
// controller, through which the factory creates it, and is created at most once per factory.
class State {
 public:
  // Raised with true when the state is entered and with false when it is left.
  platform::Event<bool> OnStateChange;

  explicit State(Controller& controller) : baseController(controller) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // Subscribers of OnStateChange go with the state.
  virtual ~State() = default;

  // The state's work for one step of its controller.
  virtual void UpdateState() = 0;
  // Entering: by default tells the subscribers (true).
  virtual void EnterState();
  // Leaving: by default tells the subscribers (false).
  virtual void ExitState();
  // Whether the state wants to move on; concrete states implement it and call it themselves.
  virtual bool CheckSwtichState() = 0;

 protected:
  // Leaves the controller's current state (whichever state calls this), makes `state` current and
  // enters it. So the leaving state's subscribers hear false while it is still current, and the
  // entering state's hear true once it is current.
  void SwitchState(State& state);

  Controller& baseController;
};

}  // namespace statemachine
