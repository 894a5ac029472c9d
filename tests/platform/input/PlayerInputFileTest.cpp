/*
 * Loads scenes from JSON text over a small fixture folder and checks that the bindings and
 * handlers in a player input's fields are wired, or refused with a fault naming the place. Each
 * test wraps its fields with SceneWith and hands them to Load, which builds a world and gathers
 * the log messages. The asset database and the bindings library are shared by the whole process,
 * so the fixture empties both before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/InputBindingsLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

// A small assets folder: the logging data asset and two bindings files (one of them faulty).
class PlayerInputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input_test::RegisterInputTestTypes();
    AssetDatabase::Get().Reset();
    InputBindingsLibrary::Clear();
    AssetDatabase::Get().SetRoot(std::string(DIG_ASSETS_DIR) + "/../tests/platform/input/fixtures/wired", "wired");
  }
  void TearDown() override {
    // The world goes first: its player input has handlers that target a data asset loaded through
    // the database.
    world.reset();
    AssetDatabase::Get().Reset();
    InputBindingsLibrary::Clear();
  }
  // Loads the scene text as the active scene; false with the loader's faults.
  bool Load(const std::string& json, std::string& error) {
    world = std::make_unique<testing_support::TestWorld>();
    // The lambda keeps its own copy of the text, because the scene is built later, inside
    // LoadSceneNow.
    world->World().Scenes().Register("test", [json](Scene& s, std::string& e) {
      return AssetDatabase::Get().BuildScene(s, json, "scenes/test.json", e);
    });
    Log::Clear();
    const bool ok = world->World().LoadSceneNow("test");
    // Messages of every level are added, so the text may be non-empty even when the load succeeds.
    for (const LogMessage& m : Log::Messages()) error += m.text + "\n";
    return ok;
  }
  std::unique_ptr<testing_support::TestWorld> world;
};

// `fields` must be a whole JSON object; it is pasted in unescaped, and the tail closes the
// component, the object and the root.
std::string SceneWith(const std::string& fields) {
  std::string s = R"({"objects": [{"name": "Input", "components": [{"type": "PlayerInput", "fields": )";
  s += fields;
  s += "}]}]}";
  return s;
}

TEST_F(PlayerInputFileTest, HandlersWiredInTheSceneFileReceiveTheirActions) {
  std::string error;
  ASSERT_TRUE(Load(SceneWith(R"({"bindings": "game", "actions": [
      {"action": "Move", "handler": [{"target": {"asset": "InputLog"}, "operation": "OnInput"}]},
      {"action": "Drag", "handler": [{"target": {"asset": "InputLog"}, "operation": "OnInput"}]}]})"),
                   error))
      << error;
  // This must yield the same instance the scene's handlers target, or the log read below would be
  // empty.
  auto* log = AssetDatabase::Get().LoadDataAsset<input_test::InputLog>("InputLog");
  ASSERT_NE(log, nullptr);
  InputDevices& d = *InputDevices::Current();
  d.KeyDown(Key::D);
  d.TouchBegan(0, {5, 5});
  world->StepFrames(1);
  EXPECT_EQ(log->Take(), (std::vector<std::string>{"Move Started (1,0)", "Move Performed (1,0)",
                                                   "Drag Started Began (5,5) from (5,5) d(0,0) #1"}));
}

TEST_F(PlayerInputFileTest, WrongWiringIsRefusedWhenTheSceneLoads) {
  struct Case {
    const char* name;
    std::string fields;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {"an action the bindings do not have", R"({"bindings": "game", "actions": [{"action": "Jump", "handler": []}]})",
       "field \"actions\": actions[0]: no action \"Jump\" in the bindings \"game\" (it has Move, Drag)"},
      {"no such bindings file", R"({"bindings": "nope"})", "field \"bindings\": no bindings named \"nope\""},
      {"a faulty bindings file", R"({"bindings": "broken"})",
       "wired/input/broken.json: actions[0] \"Broken\": bindings[0]: key: unknown key \"NoSuchKey\""},
      {"a handler that takes something else",
       R"({"bindings": "game", "actions": [{"action": "Move", "handler": [{"target": {"asset": "InputLog"}, "operation": "Take"}]}]})",
       "has no operation \"Take\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(Load(SceneWith(c.fields), error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

}  // namespace
