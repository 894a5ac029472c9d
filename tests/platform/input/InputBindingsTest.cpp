/*
 * Checks how action bindings are read from JSON and looked up by name. The shipped default file is
 * fetched through InputBindingsLibrary, which needs UseShippedAssets called first, while the other
 * cases give JSON text straight to InputBindings::Parse. Parse returns an empty optional for a
 * faulty text and puts its messages into the caller's vector, and the tests hold those messages to
 * their wording. The last test covers the key names that the bindings are written with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputBindingsLibrary.h"

using namespace platform;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(InputBindingsTest, ShippedDefaultBindingsHaveTheGamesActions) {
  input_test::UseShippedAssets();
  std::string error;
  const InputBindings* b = InputBindingsLibrary::Find("default", error);
  ASSERT_NE(b, nullptr) << error;
  // The names come joined in one string, in a fixed order that this check pins together with the
  // spelling.
  EXPECT_EQ(b->NameList(), "Movement, TouchMovement, ClearLayer, AddMoney");
  const InputActionDefinition* move = b->Find("Movement");
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->type, InputActionType::Axis2);
  // The size is asserted before the indexing below. The order of the bindings counts as well:
  // letter keys first, then the arrows, then the stick.
  ASSERT_EQ(move->bindings.size(), 3u);
  EXPECT_EQ(move->bindings[0].up, Key::W);
  EXPECT_EQ(move->bindings[1].left, Key::Left);
  EXPECT_EQ(move->bindings[2].kind, InputBinding::Kind::Stick);
  EXPECT_EQ(b->Find("TouchMovement")->type, InputActionType::Touch);
  EXPECT_TRUE(b->Find("TouchMovement")->bindings[0].primaryOnly);
  EXPECT_EQ(b->Find("ClearLayer")->bindings[0].key, Key::L);
  EXPECT_EQ(b->Find("AddMoney")->bindings[0].key, Key::M);
  // Read once per run: the same object comes back.
  EXPECT_EQ(InputBindingsLibrary::Find("default", error), b);
}

TEST(InputBindingsTest, GoodFilesRead) {
  struct Case {
    const char* json;
    const char* names;
  };
  // The smallest files are good ones: no actions at all, or an action without bindings. Keys may
  // be named in lower case, a key group may leave directions out (only left and right here), and
  // one action may have several bindings, as Pause has.
  const std::vector<Case> cases = {
      {R"({"actions": []})", ""},
      {R"({"actions": [{"name": "Idle", "type": "button", "bindings": []}]})", "Idle"},
      {R"({"actions": [{"name": "Side", "type": "axis2", "bindings": [{"keys": {"left": "a", "right": "d"}}]}]})",
       "Side"},
      {R"({"actions": [{"name": "Look", "type": "axis2", "bindings": [{"stick": "right"}]},
                       {"name": "Fingers", "type": "touch", "bindings": [{"touch": "any"}]},
                       {"name": "Pause", "type": "button", "bindings": [{"key": "Escape"}, {"key": "F1"}]}]})",
       "Look, Fingers, Pause"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> errors;
    auto b = InputBindings::Parse(c.json, "test.json", errors);
    // Fatal, because b is dereferenced further down.
    ASSERT_TRUE(b.has_value()) << Joined(errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(b->NameList(), c.names);
  }
}

TEST(InputBindingsTest, FaultsAreRefusedOneLineEach) {
  struct Case {
    const char* json;
    std::vector<std::string> errors;
  };
  const std::vector<Case> cases = {
      {"{\"actions\": [\n  {\"name\": \"X\",]\n}", {"test.json: syntax error at line 2"}},
      {R"([1, 2])", {"test.json: expected {\"actions\": [...]}, got [1,2]"}},
      {R"({"actions": [], "action": []})", {"test.json: unknown field \"action\""}},
      {R"({"actions": [{"type": "button", "bindings": []}]})",
       {"test.json: actions[0]: \"name\": expected the action's name"}},
      {R"({"actions": [{"name": "A", "type": "button", "bindings": []}, {"name": "A", "type": "button", "bindings": []}]})",
       {"test.json: actions[1] \"A\": a second action of that name"}},
      {R"({"actions": [{"name": "A", "type": "trigger", "bindings": []}]})",
       {"test.json: actions[0] \"A\": \"type\": expected \"axis2\", \"touch\" or \"button\", got \"trigger\""}},
      {R"({"actions": [{"name": "A", "type": "button"}]})",
       {"test.json: actions[0] \"A\": \"bindings\": expected a list"}},
      {R"({"actions": [{"name": "A", "type": "button", "bindings": [], "deadzone": 1}]})",
       {"test.json: actions[0] \"A\": unknown field \"deadzone\""}},
      {R"({"actions": [{"name": "ClearLayer", "type": "button", "bindings": [{"key": "LL"}]}]})",
       {"test.json: actions[0] \"ClearLayer\": bindings[0]: key: unknown key \"LL\""}},
      {R"({"actions": [{"name": "M", "type": "axis2", "bindings": [{"keys": {"up": "W", "forward": "S"}}]}]})",
       {"test.json: actions[0] \"M\": bindings[0]: \"keys\": unknown direction \"forward\""}},
      {R"({"actions": [{"name": "M", "type": "axis2", "bindings": [{"keys": {"up": "Wup"}}, {"stick": "middle"}]}]})",
       {"test.json: actions[0] \"M\": bindings[0]: keys.up: unknown key \"Wup\"",
        "test.json: actions[0] \"M\": bindings[1]: \"stick\": expected \"left\" or \"right\", got \"middle\""}},
      {R"({"actions": [{"name": "T", "type": "touch", "bindings": [{"touch": "first"}]}]})",
       {"test.json: actions[0] \"T\": bindings[0]: \"touch\": expected \"primary\" or \"any\""}},
      {R"({"actions": [{"name": "B", "type": "button", "bindings": [{"stick": "left"}]}]})",
       {"test.json: actions[0] \"B\": bindings[0]: \"stick\" cannot feed a button action (it feeds axis2 actions)"}},
      {R"({"actions": [{"name": "T", "type": "touch", "bindings": [{"key": "A"}]}]})",
       {"test.json: actions[0] \"T\": bindings[0]: \"key\" cannot feed a touch action (it feeds button actions)"}},
      {R"({"actions": [{"name": "B", "type": "button", "bindings": [{"key": "A", "stick": "left"}]}]})",
       {"test.json: actions[0] \"B\": bindings[0]: expected one of"}},
      {R"({"actions": [{"name": "B", "type": "button", "bindings": [{"mouse": "left"}]}]})",
       {"test.json: actions[0] \"B\": bindings[0]: unknown control \"mouse\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> errors;
    EXPECT_FALSE(InputBindings::Parse(c.json, "test.json", errors).has_value());
    // The counts have to agree before the loop, which uses one index for both lists. It also
    // catches a fault that is reported twice.
    ASSERT_EQ(errors.size(), c.errors.size()) << Joined(errors);
    for (std::size_t i = 0; i < errors.size(); ++i) {
      // rfind with position 0 can match only at the very start, so a result of 0 means "starts
      // with" and anything else gives npos.
      EXPECT_EQ(errors[i].rfind(c.errors[i], 0), 0u)
          << "got: " << errors[i] << "\nwanted it to start with: " << c.errors[i];
    }
  }
}

TEST(InputBindingsTest, NamesAreLookedUpNeverUsedAsPaths) {
  input_test::UseShippedAssets();
  // The file name with its ending, a relative path back to the shipped file and an absolute path
  // all get the same answer as a name that is simply missing.
  for (const char* name : {"", "..", "../input/default", "/etc/passwd", "default.json", "missing"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_EQ(InputBindingsLibrary::Find(name, error), nullptr);
    EXPECT_NE(error.find("no bindings named"), std::string::npos) << error;
  }
}

TEST(InputKeyTest, NamesRoundTrip) {
  // The loop leaves out value 0 and takes the others up to kKeyCount as keys. A key without a
  // name, or two keys sharing one, would not come back as itself and would fail here.
  for (std::size_t i = 1; i < kKeyCount; ++i) {
    const Key k = static_cast<Key>(i);
    EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
  }
  // Letter case does not matter when a name is read. A digit key goes by its bare digit, and None
  // stands for a name that is unknown or empty.
  EXPECT_EQ(KeyFromName("w"), Key::W);
  EXPECT_EQ(KeyFromName("space"), Key::Space);
  EXPECT_EQ(KeyFromName("0"), Key::Digit0);
  EXPECT_EQ(KeyFromName(""), Key::None);
  EXPECT_EQ(KeyFromName("Spacebar"), Key::None);
}

}  // namespace
