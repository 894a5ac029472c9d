#pragma once
// Shared pieces of the input tests: a data asset that logs every callback it gets, and a world with
// a player input on the shipped default bindings whose every action goes to that log.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputContext.h"
#include "platform/input/InputDevices.h"
#include "platform/input/InputTypes.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"

namespace input_test {

inline std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}
inline std::string Xy(platform::Vec2 v) {
  std::string s = "(";
  s += Num(v.x);
  s += ",";
  s += Num(v.y);
  s += ")";
  return s;
}

// One line per callback: "Movement Started (0,1)", "TouchMovement Performed Moved (300,350) from
// (270,300) d(30,50) #1", "ClearLayer Performed down".
inline std::string Line(const platform::InputContext& c) {
  using platform::InputActionType;
  std::string s = std::string(c.ActionName()) + " " + std::string(platform::InputActionPhaseName(c.Phase())) + " ";
  switch (c.Type()) {
    case InputActionType::Axis2:
      return s + Xy(c.ReadValue<platform::Vec2>());
    case InputActionType::Button:
      return s + (c.IsPressed() ? "down" : "up");
    case InputActionType::Touch: {
      const platform::TouchRecord& t = c.ReadTouch();
      return s + std::string(platform::TouchPhaseName(t.phase)) + " " + Xy(t.position) + " from " +
             Xy(t.startPosition) + " d" + Xy(t.delta) + " #" + std::to_string(t.touchId);
    }
  }
  return s;
}

// Logs every callback it is wired to.
class InputLog : public platform::DataAsset {
 public:
  std::vector<std::string> lines;
  void OnInput(const platform::InputContext& c) { lines.push_back(Line(c)); }
  static void Describe(platform::TypeBuilder<InputLog>& t);
  // The lines logged since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }
};

// Registers the input module's types and the log.
void RegisterInputTestTypes();

inline void UseShippedAssets() {
  platform::AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  RegisterInputTestTypes();
}

// A world with one player input on the default bindings, every action wired to `log`.
struct InputWorld {
  testing_support::TestWorld world{0.02f};
  InputLog log;
  platform::SceneObject* object = nullptr;
  platform::PlayerInput* input = nullptr;

  InputWorld() {
    UseShippedAssets();
    object = world.Create("Player");
    input = object->AddComponent<platform::PlayerInput>();
    for (const char* a : {"Movement", "TouchMovement", "ClearLayer", "AddMoney"}) input->AddHandler(a, log, "OnInput");
  }
  platform::InputDevices& Devices() { return *platform::InputDevices::Current(); }
  // Runs one frame and returns what it delivered.
  std::vector<std::string> Frame() {
    world.StepFrames(1);
    return log.Take();
  }
};

}  // namespace input_test
