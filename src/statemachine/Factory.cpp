/*
 * Searches the created states by exact type and makes missing ones.
 */
#include "statemachine/Factory.h"

namespace statemachine {

State& Factory::GetState(const StateType& stateType) {
  for (const auto& state : stateList) {
    if (std::type_index(typeid(*state)) == stateType.type) return *state;
  }
  // Listed only once constructed, so a constructor requesting its own type would recurse
  // endlessly.
  stateList.push_back(stateType.create(controller));
  return *stateList.back();
}

}  // namespace statemachine
