#include "statemachine/State.h"

#include "statemachine/Controller.h"

namespace statemachine {

void State::EnterState() { OnStateChange.Raise(true); }

void State::ExitState() { OnStateChange.Raise(false); }

void State::SwitchState(State& state) {
  // A controller that was never started has nothing to leave: the switch then just enters.
  if (baseController.CurrentState) baseController.CurrentState->ExitState();
  baseController.CurrentState = &state;
  state.EnterState();
}

}  // namespace statemachine
