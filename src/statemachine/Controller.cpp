/*
 * Passes each step to the current state, which may replace itself through SwitchState.
 */
#include "statemachine/Controller.h"

namespace statemachine {

void Controller::Init() {
  if (stateFactory) retiredFactories.push_back(std::move(stateFactory));
  stateFactory = std::make_unique<Factory>(*this);
}

void Controller::StartController(State& startState) {
  // Set before entering, so a SwitchState made inside EnterState is not overwritten.
  CurrentState = &startState;
  startState.EnterState();
}

void Controller::Process() {
  if (CurrentState) CurrentState->UpdateState();
}

}  // namespace statemachine
