#pragma once
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputAction.h"
#include "platform/input/InputActionHandler.h"
#include "platform/input/InputBindings.h"
#include "platform/input/Key.h"
#include "platform/scene/Component.h"

namespace platform {

class InputContext;
class InputDevices;
class Referenceable;
class ValidationReport;
template <class T>
class TypeBuilder;

// The player's input on a scene object: the actions of a bindings file and, for each, the
// designer-wired handlers its callbacks go to. Only while the component is enabled and its object
// active does it hear the devices. Switching it off ends every action in use at once, each with
// one Canceled callback carrying the action's idle value (zero movement, a released button, the
// empty touch record), and nothing is delivered after that; a key or finger still down when it
// comes back is ignored until released, while movement picks up the keys and sticks held then.
class PlayerInput : public Component {
 public:
  static void Describe(TypeBuilder<PlayerInput>& t);
  // Refuses an unknown bindings file and handlers for actions it does not have.
  void ValidateFields(ValidationReport& report) const;

  // Reads the bindings (unless set in code) and makes the actions.
  void OnCreate() override;
  // Starts hearing the devices.
  void OnEnable() override;
  // Cancels what is in use and stops hearing the devices.
  void OnDisable() override;

  // The bindings file's name (input/<name>.json).
  const std::string& BindingsName() const { return bindings; }
  // Names another bindings file; the actions are made anew (those in use are canceled first).
  void SetBindingsName(std::string_view name);
  // Uses these bindings (copied) instead of a file; the actions are made anew.
  void SetBindings(const InputBindings& b);

  // Wires an operation of target (registered for an InputContext) to an action; false when the
  // target's type has no such operation.
  bool AddHandler(std::string_view action, Referenceable& target, std::string_view operation);
  // The designer-wired handler lists.
  const std::vector<InputActionHandler>& Handlers() const { return actions; }

  // The running actions, in the bindings file's order.
  const std::vector<InputAction>& Actions() const { return running_; }
  // The action of that name, or null.
  const InputAction* FindAction(std::string_view name) const;

  // Engine side: what the devices tell an enabled player input.
  void BeginInputStep_(const InputDevices& devices);
  void OnKey_(const InputDevices& devices, Key key, bool down);
  void OnStick_(const InputDevices& devices, int stick);
  void OnTouch_(const TouchRecord& record);

 private:
  // Makes the actions from the bindings and maps the handler lists onto them.
  void Build();
  void MapHandlers();
  const InputBindings* CurrentBindings(std::string& error) const;
  // Calls the action's handlers; false once delivery must stop (the input was switched off).
  bool Deliver(std::size_t action, const InputContext& context);
  void SetAxis(std::size_t action, Vec2 value);
  Vec2 EvaluateAxis(const InputAction& a, const InputDevices& devices) const;
  void CancelAll();

  // Designer-set.
  std::string bindings = "default";
  std::vector<InputActionHandler> actions;

  std::optional<InputBindings> own_;  // set in code
  std::vector<InputAction> running_;
  std::vector<std::vector<std::size_t>> handlersOf_;  // per running action: indices into `actions`
  std::bitset<kKeyCount> armed_;                      // keys whose press this input heard
  InputDevices* devices_ = nullptr;
  bool built_ = false;
  bool live_ = false;
  bool needsSync_ = false;
  bool canceling_ = false;
};

}  // namespace platform
