/*
 * Reads the JSON text of a bindings file into a list of action definitions. Parse checks the outer
 * shape and hands each entry to one Reader, which goes from action to binding to key name and
 * appends a message for each fault it meets. Reading goes on after most faults, so one pass can
 * report several, but a single fault makes Parse return nothing. The Reader adds an action only
 * once its own parts have been read, and Find and NameList then work on the finished list.
 */
#include "platform/input/InputBindings.h"

#include <nlohmann/json.hpp>

#include "platform/assets/AssetMessage.h"
#include "platform/assets/JsonText.h"
#include "platform/log/Quoted.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// What a value was, for "expected ..., got ..." messages.
std::string Got(const Json& j) {
  // Long values are cut to 37 characters plus "...", so a dump of 50 characters becomes 40.
  std::string text = j.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return ", got " + text;
}

// Holds references to the display name and the error list, so both must outlive it.
class Reader {
 public:
  Reader(const std::string& display, std::vector<std::string>& errors) : display_(display), errors_(errors) {}

  // With display "a.json" and where "actions[0]", the message starts "a.json: actions[0]: "; an
  // empty where leaves out the middle part.
  void Fault(const std::string& where, const std::string& what) {
    errors_.push_back(display_ + ": " + (where.empty() ? "" : where + ": ") + what);
    ++faults_;
  }
  int Faults() const { return faults_; }

  // A key name at j[field]; None (with a fault) when missing or unknown.
  Key ReadKey(const Json& j, const std::string& where) {
    if (!j.is_string()) {
      Fault(where, "expected a key name" + Got(j));
      return Key::None;
    }
    const std::string name = j.get<std::string>();
    const Key k = KeyFromName(name);
    if (k == Key::None) Fault(where, "unknown key " + Quoted(name));
    return k;
  }

  // Returns a binding only when it is whole; each empty result has at least one fault recorded, so
  // callers add none of their own.
  std::optional<InputBinding> ReadBinding(const Json& j, InputActionType type, const std::string& where) {
    // Exactly one member is required, because the first member's name alone decides the kind of
    // control.
    if (!j.is_object() || j.size() != 1) {
      Fault(where, "expected one of {\"keys\": {...}}, {\"stick\": ...}, {\"touch\": ...}, {\"key\": ...}" + Got(j));
      return std::nullopt;
    }
    const auto first = j.begin();
    const std::string kind = first.key();
    const Json& value = first.value();
    InputBinding b;
    // Checks the control against the action's declared type, so a "stick" in a "button" action is
    // refused with a message naming both types.
    auto fits = [&](InputActionType wanted) {
      if (type == wanted) return true;
      Fault(where, Quoted(kind) + " cannot feed a " + std::string(InputActionTypeName(type)) + " action (it feeds " +
                       std::string(InputActionTypeName(wanted)) + " actions)");
      return false;
    };
    if (kind == "keys") {
      if (!fits(InputActionType::Axis2)) return std::nullopt;
      b.kind = InputBinding::Kind::Keys;
      if (!value.is_object() || value.empty()) {
        Fault(where, "\"keys\": expected {\"up\": ..., \"down\": ..., \"left\": ..., \"right\": ...}" + Got(value));
        return std::nullopt;
      }
      // ReadKey reports a bad key only through the fault count, so the count is compared around
      // the loop. All directions are read before the binding is dropped; those left out stay
      // Key::None, which is accepted as long as the object is not empty.
      const int before = faults_;
      for (const auto& [dir, name] : value.items()) {
        const std::string at = where + ": keys." + dir;
        if (dir == "up") {
          b.up = ReadKey(name, at);
        } else if (dir == "down") {
          b.down = ReadKey(name, at);
        } else if (dir == "left") {
          b.left = ReadKey(name, at);
        } else if (dir == "right") {
          b.right = ReadKey(name, at);
        } else {
          Fault(where, "\"keys\": unknown direction " + Quoted(dir) + " (expected up, down, left, right)");
        }
      }
      return faults_ == before ? std::optional<InputBinding>(b) : std::nullopt;
    }
    if (kind == "stick") {
      if (!fits(InputActionType::Axis2)) return std::nullopt;
      b.kind = InputBinding::Kind::Stick;
      // Comparing JSON with a string is simply false for a number or an object, so wrong types end
      // in the fault below as well.
      if (value == "left") {
        b.stick = 0;
      } else if (value == "right") {
        b.stick = 1;
      } else {
        Fault(where, "\"stick\": expected \"left\" or \"right\"" + Got(value));
        return std::nullopt;
      }
      return b;
    }
    if (kind == "touch") {
      if (!fits(InputActionType::Touch)) return std::nullopt;
      b.kind = InputBinding::Kind::Touch;
      if (value == "primary") {
        b.primaryOnly = true;
      } else if (value == "any") {
        b.primaryOnly = false;
      } else {
        Fault(where, "\"touch\": expected \"primary\" or \"any\"" + Got(value));
        return std::nullopt;
      }
      return b;
    }
    if (kind == "key") {
      if (!fits(InputActionType::Button)) return std::nullopt;
      b.kind = InputBinding::Kind::Key;
      b.key = ReadKey(value, where + ": key");
      // ReadKey has already recorded the fault when it gives None.
      return b.key == Key::None ? std::nullopt : std::optional<InputBinding>(b);
    }
    Fault(where, "unknown control " + Quoted(kind) + " (expected keys, stick, touch or key)");
    return std::nullopt;
  }

  // A bad name or binding only clears ok, so the remaining fields are still checked. A bad type or
  // a missing list returns at once, since the bindings cannot be read without them.
  void ReadAction(const Json& j, const std::string& slot, InputBindings& out) {
    if (!j.is_object()) {
      Fault(slot, "expected {\"name\": ..., \"type\": ..., \"bindings\": [...]}" + Got(j));
      return;
    }
    std::string where = slot;
    InputActionDefinition def;
    bool ok = true;
    // The order matters: on a const object, operator[] needs the member to exist, so contains must
    // come first.
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
      Fault(where, "\"name\": expected the action's name" + (j.contains("name") ? Got(j["name"]) : std::string()));
      ok = false;
    } else {
      def.name = j["name"].get<std::string>();
      where += " " + Quoted(def.name);
      // Looks only among the actions added so far, so the later of two equal names gets the fault.
      if (out.Find(def.name)) {
        Fault(where, "a second action of that name");
        ok = false;
      }
    }
    // An unknown field leaves ok alone, yet its fault still makes Parse fail.
    for (const auto& [k, v] : j.items()) {
      if (k != "name" && k != "type" && k != "bindings") Fault(where, "unknown field " + Quoted(k));
    }
    const Json* type = j.contains("type") ? &j["type"] : nullptr;
    if (type && *type == "axis2") {
      def.type = InputActionType::Axis2;
    } else if (type && *type == "touch") {
      def.type = InputActionType::Touch;
    } else if (type && *type == "button") {
      def.type = InputActionType::Button;
    } else {
      Fault(where, "\"type\": expected \"axis2\", \"touch\" or \"button\"" + (type ? Got(*type) : std::string()));
      return;
    }
    if (!j.contains("bindings") || !j["bindings"].is_array()) {
      Fault(where, "\"bindings\": expected a list of controls" + (j.contains("bindings") ? Got(j["bindings"]) : ""));
      return;
    }
    const Json& list = j["bindings"];
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (auto b = ReadBinding(list[i], def.type, where + ": bindings[" + std::to_string(i) + "]")) {
        def.bindings.push_back(*b);
      } else {
        ok = false;
      }
    }
    // An empty bindings list passes and gives an action without controls.
    if (ok) out.Add(std::move(def));
  }

 private:
  const std::string& display_;
  std::vector<std::string>& errors_;
  // Counted apart from errors_, which the caller may pass in with messages already in it.
  int faults_ = 0;
};

}  // namespace

std::optional<InputBindings> InputBindings::Parse(std::string_view json, const std::string& display,
                                                  std::vector<std::string>& errors) {
  Json root;
  std::vector<AssetMessage> messages;
  // Text that is not valid JSON ends here, with the parser's messages copied to the caller's list.
  if (!ParseJsonText(json, display, root, messages)) {
    for (const AssetMessage& m : messages) errors.push_back(m.text);
    return std::nullopt;
  }
  Reader r(display, errors);
  InputBindings out;
  if (!root.is_object() || !root.contains("actions") || !root["actions"].is_array()) {
    r.Fault("", "expected {\"actions\": [...]}" + Got(root));
    return std::nullopt;
  }
  for (const auto& [k, v] : root.items()) {
    if (k != "actions") r.Fault("", "unknown field " + Quoted(k));
  }
  const Json& actions = root["actions"];
  for (std::size_t i = 0; i < actions.size(); ++i) r.ReadAction(actions[i], "actions[" + std::to_string(i) + "]", out);
  // Checked only after the whole list is read, so faults in later actions are reported too.
  if (r.Faults() > 0) return std::nullopt;
  return out;
}

// Compares names exactly and returns the stored entry itself, not a copy, or null when there is
// none.
const InputActionDefinition* InputBindings::Find(std::string_view name) const {
  for (const InputActionDefinition& a : actions_) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

// Joins the names in the order they were added, such as "Movement, Fire"; without actions the text
// is empty.
std::string InputBindings::NameList() const {
  std::string out;
  for (const InputActionDefinition& a : actions_) out += (out.empty() ? "" : ", ") + a.name;
  return out;
}

// Does not check for a name already present; ReadAction does that before calling. Returning the
// object lets calls be chained.
InputBindings& InputBindings::Add(InputActionDefinition action) {
  actions_.push_back(std::move(action));
  return *this;
}

}  // namespace platform
