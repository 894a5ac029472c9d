#pragma once
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "statemachine/State.h"

namespace statemachine {

class Controller;

// Creates each kind of state once for its controller and hands the same instance out again.
// The factory owns the states it created.
class Factory {
 public:
  // The run-time identity of a concrete state type and how to make one. Only StateType::Of<T>()
  // makes keys, so a key always names a concrete state with a controller constructor.
  struct StateType {
    std::type_index type;
    std::unique_ptr<State> (*create)(Controller& controller);

    template <class T>
    static StateType Of() {
      static_assert(std::is_base_of_v<State, T>, "a state type derives from statemachine::State");
      static_assert(!std::is_abstract_v<T>, "a state type must be concrete");
      static_assert(std::is_constructible_v<T, Controller&>, "a state type is constructed from its Controller");
      return StateType{typeid(T), [](Controller& c) -> std::unique_ptr<State> { return std::make_unique<T>(c); }};
    }
  };

  explicit Factory(Controller& factoryController) : controller(factoryController) {}
  Factory(const Factory&) = delete;
  Factory& operator=(const Factory&) = delete;
  // Releases every state it created.
  ~Factory() { stateList.clear(); }

  // The first state of exactly this run-time type (a subclass or base class does not match), or
  // a new one made with this factory's controller and kept.
  State& GetState(const StateType& stateType);
  template <class T>
  T& GetState() {
    return static_cast<T&>(GetState(StateType::Of<T>()));
  }

  // Every state created so far, in creation order.
  const std::vector<std::unique_ptr<State>>& StateList() const { return stateList; }
  // The controller handed to every state this factory creates.
  Controller& FactoryController() const { return controller; }

 private:
  std::vector<std::unique_ptr<State>> stateList;
  Controller& controller;
};

}  // namespace statemachine
