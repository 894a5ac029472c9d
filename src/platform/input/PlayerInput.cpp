/*
 * Turns key, stick and touch reports into Started, Performed and Canceled callbacks on the wired
 * handlers. Build makes one running action per definition, and MapHandlers links each to its
 * entries in actions by index. The device callbacks update an action's state and then call
 * Deliver, which invokes the handlers. Handlers may disable or rebuild this component while they
 * run, so state is written before a delivery, and live_ and the indices are tested again after it.
 */
#include "platform/input/PlayerInput.h"

#include "platform/assets/ValidationReport.h"
#include "platform/input/InputBindingsLibrary.h"
#include "platform/input/InputContext.h"
#include "platform/input/InputDevices.h"
#include "platform/log/Log.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

bool IsZeroValue(Vec2 v) { return v.x == 0 && v.y == 0; }

bool Binds(const InputBinding& b, Key key) {
  switch (b.kind) {
    case InputBinding::Kind::Keys:
      return b.up == key || b.down == key || b.left == key || b.right == key;
    case InputBinding::Kind::Key:
      return b.key == key;
    default:
      return false;
  }
}

}  // namespace

void PlayerInput::Describe(TypeBuilder<PlayerInput>& t) {
  t.Field("bindings", &PlayerInput::bindings)
      .Field("actions", &PlayerInput::actions)
      .Validate(&PlayerInput::ValidateFields);
}

// Bindings set in code win over the named ones until SetBindingsName clears them. In that case the
// pointer leads into own_, so it must not be kept across a change of bindings.
const InputBindings* PlayerInput::CurrentBindings(std::string& error) const {
  if (own_) return &*own_;
  return InputBindingsLibrary::Find(bindings, error);
}

void PlayerInput::ValidateFields(ValidationReport& report) const {
  std::string error;
  const InputBindings* b = CurrentBindings(error);
  if (!b) {
    report.Error("bindings", error);
    return;
  }
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (!b->Find(actions[i].action)) {
      report.Error("actions", "actions[" + std::to_string(i) + "]: no action \"" + actions[i].action +
                                  "\" in the bindings \"" + bindings + "\" (it has " + b->NameList() + ")");
    }
  }
}

void PlayerInput::Build() {
  const bool wasLive = live_;
  // Comes before the clear, while the old actions still exist for their Canceled callbacks to
  // point to.
  if (wasLive) CancelAll();
  running_.clear();
  // Set even if the lookup below fails, so that OnCreate and OnEnable do not try again; the
  // component then runs with no actions.
  built_ = true;
  std::string error;
  const InputBindings* b = CurrentBindings(error);
  if (!b) {
    Log::Error(GetObject().Name() + " › PlayerInput: " + error);
  } else {
    running_.reserve(b->Actions().size());
    for (const InputActionDefinition& def : b->Actions()) running_.emplace_back(def);
    for (const InputActionHandler& h : actions) {
      // An entry for an unknown action is only logged. It stays in the list, and MapHandlers finds
      // no action for it.
      if (!b->Find(h.action)) {
        Log::Error(GetObject().Name() + " › PlayerInput: no action \"" + h.action + "\" in the bindings");
      }
    }
  }
  MapHandlers();
  // New actions start idle, so a direction held during the rebuild is read again at the next input
  // step.
  if (wasLive) needsSync_ = true;
}

// Keeps indices, not pointers, so growth of actions cannot leave them dangling. Entries that share
// an action name are all listed, in their order in actions. Must run again whenever either list
// changes.
void PlayerInput::MapHandlers() {
  handlersOf_.assign(running_.size(), {});
  for (std::size_t h = 0; h < actions.size(); ++h) {
    for (std::size_t a = 0; a < running_.size(); ++a) {
      if (running_[a].Name() == actions[h].action) handlersOf_[a].push_back(h);
    }
  }
}

void PlayerInput::OnCreate() {
  if (!built_) Build();
}

void PlayerInput::OnEnable() {
  if (!built_) Build();
  MapHandlers();
  // Clears what was held before the switch. An id of 0 marks a free slot, so a finger that is
  // still down matches none and its moves are ignored.
  armed_.reset();
  for (InputAction& a : running_) {
    for (int& id : a.followed_) id = 0;
  }
  devices_ = &World::Current().GetSystem<InputDevices>();
  devices_->AddReceiver(*this);
  live_ = true;
  needsSync_ = true;  // movement held while switched off counts from the next input step
}

void PlayerInput::OnDisable() {
  // Falls before the cancels, so a device report made from inside a handler is ignored. The
  // cancels still get through because CancelAll raises canceling_.
  live_ = false;
  if (devices_) devices_->RemoveReceiver(*this);
  CancelAll();
  devices_ = nullptr;
}

void PlayerInput::SetBindingsName(std::string_view name) {
  bindings = name;
  // Without this, CurrentBindings would keep returning the bindings set in code and ignore the new
  // name.
  own_.reset();
  if (built_) Build();
}

void PlayerInput::SetBindings(const InputBindings& b) {
  own_ = b;
  if (built_) Build();
}

bool PlayerInput::AddHandler(std::string_view action, Referenceable& target, std::string_view operation) {
  const TypeInfo* type = TypeRegistry::Get().TypeOf(target);
  const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
  // Deliver passes its argument as an untyped pointer, so an operation with another signature must
  // be refused here.
  if (!op || op->signature != SignatureOf<InputContext>()) return false;
  InputActionHandler* entry = nullptr;
  for (InputActionHandler& h : actions) {
    // The search does not stop at a match, so with several entries for one action the last one
    // gets the handler.
    if (h.action == action) entry = &h;
  }
  if (!entry) {
    actions.push_back({std::string(action), {}});
    entry = &actions.back();
  }
  entry->handler.Add(&target, op);
  // A newly added entry is not reached until it is mapped. A name with no running action is kept
  // too, and maps once the bindings have it.
  MapHandlers();
  return true;
}

const InputAction* PlayerInput::FindAction(std::string_view name) const {
  for (const InputAction& a : running_) {
    if (a.Name() == name) return &a;
  }
  return nullptr;
}

bool PlayerInput::Deliver(std::size_t action, const InputContext& context) {
  void* args[1] = {const_cast<InputContext*>(&context)};
  // Handlers may switch this input off, rewire it or destroy their targets: every step is checked.
  for (std::size_t k = 0; action < handlersOf_.size() && k < handlersOf_[action].size(); ++k) {
    const std::size_t h = handlersOf_[action][k];
    for (std::size_t e = 0; h < actions.size() && e < actions[h].handler.Entries().size(); ++e) {
      // If a handler disables this input, the cancels have run by the time invoke returns, and the
      // remaining handlers of the interrupted callback are skipped.
      if (!live_ && !canceling_) return false;
      // Fetched anew on each pass, since the previous handler may have made the lists reallocate.
      const CallsBase::Entry& entry = actions[h].handler.Entries()[e];
      Referenceable* target = entry.target.Target();
      if (target && entry.operation) entry.operation->invoke(target, args);
    }
  }
  return live_ || canceling_;
}

void PlayerInput::SetAxis(std::size_t i, Vec2 value) {
  if (i >= running_.size()) return;
  InputAction& a = running_[i];
  // Drops repeats: zero on an idle axis, or the value already reported. From idle, a push to (1,
  // 0) sends Started and Performed; going on to (0.71, 0.71) sends Performed alone, and the return
  // to zero sends Canceled.
  if (a.axis_ == value && (a.InProgress() || IsZeroValue(value))) return;
  const bool wasIdle = !a.InProgress();
  a.axis_ = value;
  if (IsZeroValue(value)) {
    a.phase_ = InputActionPhase::Canceled;
    Deliver(i, InputContext::ForAxis(value, InputActionPhase::Canceled, &a));
    return;
  }
  if (wasIdle) {
    a.phase_ = InputActionPhase::Started;
    if (!Deliver(i, InputContext::ForAxis(value, InputActionPhase::Started, &a)) || i >= running_.size()) return;
  }
  // Looked up again by index because a Started handler may have rebuilt running_, which would
  // leave the earlier reference dangling.
  InputAction& again = running_[i];
  again.phase_ = InputActionPhase::Performed;
  Deliver(i, InputContext::ForAxis(value, InputActionPhase::Performed, &again));
}

Vec2 PlayerInput::EvaluateAxis(const InputAction& a, const InputDevices& devices) const {
  // The control pushed farthest wins; on a tie the one bound first.
  Vec2 best(0, 0);
  float bestSqr = 0;
  for (const InputBinding& b : a.Definition().bindings) {
    Vec2 v(0, 0);
    if (b.kind == InputBinding::Kind::Keys) {
      auto held = [&](Key k) { return k != Key::None && devices.IsKeyDown(k) ? 1.0f : 0.0f; };
      // Opposite keys cancel out: left and right together give 0.
      v = Vec2(held(b.right) - held(b.left), held(b.up) - held(b.down));
      // Two keys at once point diagonally at full length, not beyond it.
      if (v.x != 0 && v.y != 0) v *= 0.70710678f;
    } else if (b.kind == InputBinding::Kind::Stick) {
      v = devices.Stick(b.stick);
    }
    const float sqr = glm::dot(v, v);
    // Compares squared lengths: a held key gives 1 and beats a stick at (0.6, 0), which gives
    // 0.36. The strict comparison keeps the earlier binding on a tie.
    if (sqr > bestSqr) {
      best = v;
      bestSqr = sqr;
    }
  }
  return best;
}

void PlayerInput::BeginInputStep_(const InputDevices& devices) {
  if (!live_ || !needsSync_) return;
  // Cleared before the loop, so a handler that rebuilds the actions can ask for another sync at
  // the next step.
  needsSync_ = false;
  for (std::size_t i = 0; i < running_.size() && live_; ++i) {
    // Buttons and touches are left out, as they need a fresh press.
    if (running_[i].Type() == InputActionType::Axis2) SetAxis(i, EvaluateAxis(running_[i], devices));
  }
}

void PlayerInput::OnKey_(const InputDevices& devices, Key key, bool down) {
  if (!live_) return;
  // Recorded before the loop, since each button's state is worked out from the whole set.
  armed_.set(static_cast<std::size_t>(key), down);
  for (std::size_t i = 0; i < running_.size() && live_; ++i) {
    InputAction& a = running_[i];
    bool bound = false;
    for (const InputBinding& b : a.Definition().bindings) bound = bound || Binds(b, key);
    if (!bound) continue;
    if (a.Type() == InputActionType::Axis2) {
      // Asks the devices for the keys' current state, so they must have recorded this change
      // before they report it.
      SetAxis(i, EvaluateAxis(a, devices));
      continue;
    }
    if (a.Type() != InputActionType::Button) continue;
    // Held while any bound key that went down while this input listened is still down.
    bool pressed = false;
    for (const InputBinding& b : a.Definition().bindings) {
      pressed = pressed || (b.kind == InputBinding::Kind::Key && armed_.test(static_cast<std::size_t>(b.key)));
    }
    // With Space and W both bound to one button, pressing W while Space is down changes nothing,
    // and releasing Space does not cancel until W is up as well.
    if (pressed == a.pressed_) continue;
    // Stored before the delivery, so that if a Started handler disables this input, CancelAll sees
    // the press and sends its Canceled.
    a.pressed_ = pressed;
    if (pressed) {
      a.phase_ = InputActionPhase::Started;
      // Stops here once the input is off, or Performed would follow the Canceled already sent.
      if (!Deliver(i, InputContext::ForButton(true, InputActionPhase::Started, &a)) || i >= running_.size()) return;
      running_[i].phase_ = InputActionPhase::Performed;
      Deliver(i, InputContext::ForButton(true, InputActionPhase::Performed, &running_[i]));
    } else {
      a.phase_ = InputActionPhase::Canceled;
      Deliver(i, InputContext::ForButton(false, InputActionPhase::Canceled, &a));
    }
  }
}

void PlayerInput::OnStick_(const InputDevices& devices, int stick) {
  if (!live_) return;
  for (std::size_t i = 0; i < running_.size() && live_; ++i) {
    InputAction& a = running_[i];
    if (a.Type() != InputActionType::Axis2) continue;
    bool bound = false;
    for (const InputBinding& b : a.Definition().bindings) {
      bound = bound || (b.kind == InputBinding::Kind::Stick && b.stick == stick);
    }
    // Weighs every binding again, not just this stick: one that returns to the centre while a
    // bound up key is held leaves the axis at (0, 1).
    if (bound) SetAxis(i, EvaluateAxis(a, devices));
  }
}

void PlayerInput::OnTouch_(const TouchRecord& record) {
  if (!live_) return;
  for (std::size_t i = 0; i < running_.size() && live_; ++i) {
    InputAction& a = running_[i];
    if (a.Type() != InputActionType::Touch) continue;
    bool anyTouch = false, primaryTouch = false;
    for (const InputBinding& b : a.Definition().bindings) {
      if (b.kind != InputBinding::Kind::Touch) continue;
      (b.primaryOnly ? primaryTouch : anyTouch) = true;
    }
    int* slot = nullptr;
    for (int& id : a.followed_) {
      if (id == record.touchId) slot = &id;
    }
    InputActionPhase phase;
    if (record.phase == TouchPhase::Began) {
      // One binding open to any touch is enough, even if another on the same action is limited to
      // the primary one.
      if (!(anyTouch || (primaryTouch && record.IsPrimary()))) continue;
      for (int& id : a.followed_) {
        if (!slot && id == 0) slot = &id;
      }
      // With every slot taken the finger is ignored until it lifts, since its later reports find
      // no slot either.
      if (!slot) continue;
      *slot = record.touchId;
      phase = InputActionPhase::Started;
    } else {
      if (!slot) continue;  // a touch this action does not follow (or that began while switched off)
      const bool ends = record.phase == TouchPhase::Ended || record.phase == TouchPhase::Canceled;
      // Freed before the delivery, so a handler that disables this input does not cause a second
      // Canceled for the same finger.
      if (ends) *slot = 0;
      phase = ends ? InputActionPhase::Canceled : InputActionPhase::Performed;
    }
    a.touch_ = record;
    a.phase_ = phase;
    Deliver(i, InputContext::ForTouch(record, phase, &a));
  }
}

void PlayerInput::CancelAll() {
  canceling_ = true;
  for (std::size_t i = 0; i < running_.size(); ++i) {
    InputAction& a = running_[i];
    switch (a.Type()) {
      case InputActionType::Axis2:
        if (a.InProgress() || !IsZeroValue(a.axis_)) {
          // Reset before the delivery, so a CancelAll started from within the handler finds the
          // axis idle and does not cancel it twice.
          a.axis_ = Vec2(0, 0);
          a.phase_ = InputActionPhase::Canceled;
          Deliver(i, InputContext::ForAxis(Vec2(0, 0), InputActionPhase::Canceled, &a));
        }
        break;
      case InputActionType::Button:
        if (a.pressed_) {
          a.pressed_ = false;
          a.phase_ = InputActionPhase::Canceled;
          Deliver(i, InputContext::ForButton(false, InputActionPhase::Canceled, &a));
        }
        break;
      case InputActionType::Touch:
        for (int k = 0; k < InputAction::kMaxFollowedTouches && i < running_.size(); ++k) {
          // Fetched again for each slot, as the handler of the previous one may have rebuilt
          // running_. Each followed finger gets its own Canceled, so two fingers give two
          // callbacks.
          InputAction& t = running_[i];
          const int id = t.followed_[k];
          if (id == 0) continue;
          t.followed_[k] = 0;
          // The action lets go of the finger: its value is the empty record again, as before the
          // first touch (the finger itself may still be down).
          const TouchRecord record{};
          t.touch_ = record;
          t.phase_ = InputActionPhase::Canceled;
          Deliver(i, InputContext::ForTouch(record, InputActionPhase::Canceled, &t));
        }
        break;
    }
    if (i >= running_.size()) break;
  }
  // A key still down no longer counts towards a button until it is reported down again.
  armed_.reset();
  canceling_ = false;
}

}  // namespace platform
