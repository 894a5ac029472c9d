/*
 * Feeds broken scene text to the loader and checks that it is refused with exact messages, which
 * lead from the file through the object path and component to the field. A table of faults runs
 * through one parameterised test that compares the joined errors with the expected text. The
 * separate tests after it cover number reading, nesting depth, a template whose own file is
 * faulty, and a world that must keep its scene when the next one is refused.
 */
#include <gtest/gtest.h>

#include "AssetTestFixture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace assets_test {
namespace {

// One row of the fault table. The members point at string literals, which live as long as the
// program, so a row can be copied into the parameter generator without owning any text.
struct FaultCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  const char* json;
  // Several errors are joined by a newline, with none after the last.
  const char* message;  // the whole refusal: every error, in file order
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// FaultCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base next to the one AssetTest already has.
class SceneFaultTest : public AssetTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SceneFaultTest, RefusesWithTheMessage) {
  std::string error;
  // The third argument is the file name that the messages begin with; calls that leave it out are
  // reported as scenes/test.json.
  EXPECT_FALSE(Build(GetParam().json, error, "assets/scenes/level_01.json"));
  // Comparing the whole text also fails on an extra, missing or reordered error, which a search
  // for a substring could let through.
  EXPECT_EQ(error, GetParam().message);
}

// One object holding a Probe; each case breaks one thing.
#define PROBE(fields)                                                                                                      \
  R"({"objects": [{"name": "Layers", "children": [{"name": "Piece_7", "components": [{"type": "Probe", "fields": )" fields \
  "}]}]}]}"

// The rows show how a place is told. Entries count from 0, so the second record is spans[1] and a
// nameless second object is objects[1]. Columns count from 1: in NumberBeyondADouble, PROBE puts
// 108 characters before the fields and the key with its brace, colon and space takes 12, so 1e400
// starts at column 121. A value of 1e39 does not fit a float and is told as that, while 2e5 fits
// but exceeds the world's extent of 100000. The dangling reference of ThreeFaultsThreeMessages
// keeps its file position between the other two faults.
INSTANTIATE_TEST_SUITE_P(
    Faults, SceneFaultTest,
    ::testing::Values(
        FaultCase{"UnknownField", PROBE(R"({"colour": 1})"),
                  "assets/scenes/level_01.json: Layers/Piece_7 \u203a Probe: unknown field \"colour\""},
        FaultCase{
            "MistypedValue", PROBE(R"({"divider": "two"})"),
            "assets/scenes/level_01.json: Layers/Piece_7 \u203a Probe: field \"divider\": expected int, got string"},
        FaultCase{
            "IntOutOfRange", PROBE(R"({"divider": 3000000000})"),
            "assets/scenes/level_01.json: Layers/Piece_7 \u203a Probe: field \"divider\": value 3000000000 is out "
            "of range for int"},
        FaultCase{"NegativeIntOutOfRange", PROBE(R"({"divider": -3000000000})"),
                  "assets/scenes/level_01.json: Layers/Piece_7 \u203a Probe: field \"divider\": value -3000000000 is "
                  "out of range for int"},
        FaultCase{
            "FloatForInt", PROBE(R"({"divider": 1.5})"),
            "assets/scenes/level_01.json: Layers/Piece_7 \u203a Probe: field \"divider\": expected int, got float"},
        FaultCase{"DanglingRef", PROBE(R"({"point": {"ref": "Vehicle/Sucker/Point"}})"),
                  "assets/scenes/level_01.json: Layers/Piece_7 \u203a Probe: field \"point\": no object "
                  "\"Vehicle/Sucker/Point\""},
        FaultCase{"RefToObjectWithoutTheComponent", PROBE(R"({"buddy": {"ref": "Layers"}})"),
                  "assets/scenes/level_01.json: Layers/Piece_7 \u203a Probe: field \"buddy\": \"Layers\" has no Probe"},
        FaultCase{"RefIsAPathNotAText", PROBE(R"({"point": "Layers"})"),
                  "assets/scenes/level_01.json: Layers/Piece_7 \u203a Probe: field \"point\": expected {\"ref\": "
                  "\"Path/To/Object\"} or null, got string"},
        FaultCase{
            "UnknownOperation", PROBE(R"({"onPing": [{"target": {"ref": "Layers/Piece_7"}, "operation": "Pong"}]})"),
            "assets/scenes/level_01.json: Layers/Piece_7 \u203a Probe: field \"onPing[0]\": no operation \"Pong\" "
            "on \"Layers/Piece_7\""},
        FaultCase{
            "OperationOfAnotherSignature",
            PROBE(R"({"onPing": [{"target": {"ref": "Layers/Piece_7"}, "operation": "Take"}]})"),
            "assets/scenes/level_01.json: Layers/Piece_7 \u203a Probe: field \"onPing[0]\": operation \"Take\" of "
            "Probe takes (int), which does not fit this list"},
        FaultCase{
            "UnknownAssetOperation", PROBE(R"({"onPing": [{"target": {"asset": "Tuning"}, "operation": "Rest"}]})"),
            "assets/scenes/level_01.json: Layers/Piece_7 \u203a Probe: field \"onPing[0]\": data asset \"Tuning\" "
            "has no operation \"Rest\""},
        FaultCase{"UnknownType",
                  R"({"objects": [{"name": "A", "components": [{"type": "Colectable", "fields": {"x": 1}}]}]})",
                  "assets/scenes/level_01.json: A: unknown component type \"Colectable\""},
        FaultCase{"DataAssetTypeAsComponent", R"({"objects": [{"name": "A", "components": [{"type": "Stock"}]}]})",
                  "assets/scenes/level_01.json: A: \"Stock\" is not a component type"},
        FaultCase{
            "UnknownAsset",
            R"({"objects": [{"name": "A", "components": [{"type": "EveryKind", "fields": {"settings": {"asset": "Tunin"}}}]}]})",
            "assets/scenes/level_01.json: A \u203a EveryKind: field \"settings\": no data asset \"Tunin\""},
        FaultCase{
            "AssetOfTheWrongType",
            R"({"objects": [{"name": "A", "components": [{"type": "EveryKind", "fields": {"settings": {"asset": "Stock"}}}]}]})",
            "assets/scenes/level_01.json: A \u203a EveryKind: field \"settings\": data asset \"Stock\" is of type "
            "Stock, expected Settings"},
        FaultCase{
            "UnknownTemplate",
            R"({"objects": [{"name": "A", "components": [{"type": "EveryKind", "fields": {"prefab": {"template": "crat"}}}]}]})",
            "assets/scenes/level_01.json: A \u203a EveryKind: field \"prefab\": no template \"crat\""},
        FaultCase{
            "UnknownResource",
            R"({"objects": [{"name": "A", "components": [{"type": "EveryKind", "fields": {"mesh": {"resource": "cube"}}}]}]})",
            "assets/scenes/level_01.json: A \u203a EveryKind: field \"mesh\": no TestMesh \"cube\""},
        FaultCase{
            "UnknownEnumName",
            R"({"objects": [{"name": "A", "components": [{"type": "EveryKind", "fields": {"mood": "Sleepy"}}]}]})",
            "assets/scenes/level_01.json: A \u203a EveryKind: field \"mood\": \"Sleepy\" is not a Mood (Calm, Busy, "
            "Wild)"},
        FaultCase{
            "ShortVector",
            R"({"objects": [{"name": "A", "components": [{"type": "EveryKind", "fields": {"v3": [1, 2]}}]}]})",
            "assets/scenes/level_01.json: A \u203a EveryKind: field \"v3\": expected Vec3 [x, y, z], got array of 2"},
        FaultCase{
            "BadHexColour",
            R"({"objects": [{"name": "A", "components": [{"type": "EveryKind", "fields": {"tint": "#GG0000"}}]}]})",
            "assets/scenes/level_01.json: A \u203a EveryKind: field \"tint\": expected Color [r, g, b], [r, g, b, a] "
            "or \"#RRGGBB\" / \"#RRGGBBAA\", got \"#GG0000\""},
        FaultCase{
            "FaultInsideAListOfRecords",
            R"({"objects": [{"name": "A", "components": [{"type": "EveryKind", "fields": {"spans": [{"from": 1}, {"form": 2, "length": "x"}]}}]}]})",
            "assets/scenes/level_01.json: A \u203a EveryKind: unknown field \"spans[1].form\"\n"
            "assets/scenes/level_01.json: A \u203a EveryKind: field \"spans[1].length\": expected float, got string"},
        FaultCase{"SyntaxErrorGivesLineAndColumn", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}",
                  "assets/scenes/level_01.json: syntax error at line 2, column 16: unexpected ','; expected a key in "
                  "quotes"},
        FaultCase{"TruncatedFile", "{\"objects\": [\n",
                  "assets/scenes/level_01.json: syntax error at line 2, column 1: unexpected end of input"},
        FaultCase{"ObjectKeys",
                  R"({"objects": [{"name": "A", "layer": 32, "compnents": [], "position": [0, 0]}, {"tag": "x"}]})",
                  "assets/scenes/level_01.json: A: \"layer\": 32 is outside 0..31\n"
                  "assets/scenes/level_01.json: A: unknown key \"compnents\"\n"
                  "assets/scenes/level_01.json: A: \"position\": expected Vec3 [x, y, z], got array of 2\n"
                  "assets/scenes/level_01.json: objects[1]: missing \"name\""},
        FaultCase{"NumberBeyondADouble", PROBE(R"({"divider": 1e400})"),
                  "assets/scenes/level_01.json: at line 1, column 121: number beyond the range of a double"},
        FaultCase{"NumberBeyondAFloat",
                  R"({"objects": [{"name": "A", "components": [{"type": "EveryKind", "fields": {"ratio": -8E38}}]}]})",
                  "assets/scenes/level_01.json: A \u203a EveryKind: field \"ratio\": value -8e+38 is out of range for "
                  "float"},
        FaultCase{"PlacesBeyondTheWorld",
                  R"({"objects": [{"name": "A", "position": [0, 1e39, 0], "scale": [1, 1, 2e5]},
                                  {"name": "B", "components": [{"type": "EveryKind", "fields": {"v2": [-1e6, 0]}}]}]})",
                  "assets/scenes/level_01.json: A: \"position\": value at index 1 is out of range for float\n"
                  "assets/scenes/level_01.json: A: \"scale\": value 200000 at index 2 is beyond the world's extent "
                  "(\u00b1100000)\n"
                  "assets/scenes/level_01.json: B \u203a EveryKind: field \"v2\": value -1000000 at index 0 is beyond "
                  "the world's extent (\u00b1100000)"},
        FaultCase{"DurationAboveAnHourAndCountOfMillions",
                  R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {
                       "openDuration": 1e30, "maxWalkers": 5000000}}]}]})",
                  "assets/scenes/level_01.json: A \u203a Door: field \"openDuration\": is 1e+30 s, above an hour (3600 "
                  "s)\n"
                  "assets/scenes/level_01.json: A \u203a Door: field \"maxWalkers\": is 5000000, which would make more "
                  "than 100000 objects"},
        FaultCase{
            "SceneNameNotInTheIndex",
            R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"next": {"sceneName": "levle"}}}]},
                                  {"name": "B", "components": [{"type": "Door", "fields": {"next": {}}}]}]})",
            "assets/scenes/level_01.json: A \u203a Door: field \"next.sceneName\": no scene \"levle\" in "
            "good/scenes/index.json\n"
            "assets/scenes/level_01.json: B \u203a Door: field \"next\": names no scene: set \"sceneName\" to a "
            "scene of the scene index"},
        FaultCase{"NotASceneFile", R"({"name": "A"})", "assets/scenes/level_01.json: expected {\"objects\": [...]}"},
        FaultCase{
            "ThreeFaultsThreeMessages",
            PROBE(R"({"colour": 1, "point": {"ref": "Vehicle/Sucker/Point"}, "divider": "two"})"),
            "assets/scenes/level_01.json: Layers/Piece_7 \u203a Probe: unknown field \"colour\"\n"
            "assets/scenes/level_01.json: Layers/Piece_7 \u203a Probe: field \"point\": no object "
            "\"Vehicle/Sucker/Point\"\n"
            "assets/scenes/level_01.json: Layers/Piece_7 \u203a Probe: field \"divider\": expected int, got string"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

#undef PROBE

// Numbers read as the nearest double to what is written, zeros with exponents and tiny ones included.
TEST_F(AssetTest, NumbersReadAsWritten) {
  struct Case {
    const char* text;
    // The compiler's own conversion of the literal serves as the reference.
    double value;
  };
  // Values too small for a double, such as 1e-400, become 0 and are accepted, unlike 1e400, which
  // is refused in the table above. The 24-digit number is too long for a 64-bit integer and falls
  // back to the nearest double. A negative zero passes as well, because -0.0 compares equal to 0.
  const Case cases[] = {{"0e39", 0},
                        {"0.0e5", 0},
                        {"-0E-400", 0},
                        {"1e-400", 0},
                        {"0.1", 0.1},
                        {"-1e-9", -1e-9},
                        {"1.7976931348623157e308", 1.7976931348623157e308},
                        {"123456789012345678901234", 1.2345678901234568e23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    // The number is spliced in as text, so the reader meets exactly these characters and not a
    // double that was formatted again. ASSERT ends the test on a refusal, before the lookup below
    // relies on the built scene.
    ASSERT_TRUE(
        Build(std::string(R"({"objects": [{"name": "A", "components": [{"type": "EveryKind", "fields": {"precise": )") +
                  c.text + "}}]}]}",
              error))
        << error;
    // The comparison is exact on purpose: a tolerance would hide a result that is one step away
    // from the nearest double.
    EXPECT_EQ(scene->Find("A")->GetComponent<EveryKind>()->precise, c.value);
  }
}

// However deep a file nests, reading it neither overflows the stack nor takes memory beyond its size.
TEST_F(AssetTest, NestingDeeperThanTheLimitIsRefused) {
  // Builds a chain of objects, each the only child of the one before. Every object adds two
  // levels, its own braces and its children array, on top of the two levels of the root object and
  // its objects array.
  auto nested = [](int depth) {
    std::string json = "{\"objects\": [";
    for (int i = 0; i < depth; ++i) json += "{\"name\": \"n\", \"children\": [";
    for (int i = 0; i < depth; ++i) json += "]}";
    return json + "]}";
  };
  std::string error;
  EXPECT_FALSE(Build(nested(20000), error));
  // The opening text takes 13 characters and 2 levels, and each nested object 27 characters and 2
  // levels. After 127 objects the depth is 2 + 254 = 256 at column 13 + 3429 = 3442, so the next
  // brace, at column 3443, is the first one too deep.
  EXPECT_EQ(error, "scenes/test.json: at line 1, column 3443: nested deeper than 256 levels of arrays and objects");
  // 120 objects make 2 + 240 = 242 levels, which stays under the limit of 256.
  EXPECT_TRUE(Build(nested(120), error)) << error;
  // The path to the innermost object is 120 names joined by 119 slashes. Finding it shows that the
  // whole chain was built and not only accepted.
  std::string deepest = "n";
  for (int i = 1; i < 120; ++i) deepest += "/n";
  EXPECT_NE(scene->Find(deepest), nullptr);
}

// A fault in a template's file has to reach whoever names that template. The message therefore
// nests: first the scene's own file and field, then the complete refusal of the template with its
// file, object and field.
TEST_F(AssetTest, FaultyDependencyRefusesTheFileThatNamesIt) {
  // Switches to the fixture folder with the broken files. It comes before the build, so that the
  // template name is looked up there.
  UseRoot("faulty");
  std::string error;
  EXPECT_FALSE(Build(R"({"objects": [{"name": "A", "components": [{"type": "EveryKind", "fields": {
    "prefab": {"template": "bad"}}}]}]})",
                     error));
  EXPECT_EQ(error,
            "scenes/test.json: A \u203a EveryKind: field \"prefab\": template \"bad\" is refused: "
            "faulty/templates/bad.json: Bad \u203a Probe: field \"point\": no object \"Missing\"");
  // Asked again, the refusal is remembered rather than rebuilt.
  const std::size_t stored = world->World().TemplateStore().ObjectCount();
  // The failed lookup gives a reference that tests false, here without an error text, since the
  // scene build above has already told the reason.
  EXPECT_FALSE(AssetDatabase::Get().Template("bad"));
  // An unchanged object count shows that the second request put nothing new into the store.
  EXPECT_EQ(world->World().TemplateStore().ObjectCount(), stored);
}

// Loads a good scene, then a faulty one, and checks from several sides that the first is still
// there: by its name, by its object, by the hooks that ran and by stepping on.
TEST_F(AssetTest, RefusedSceneLeavesTheRunningSceneInPlace) {
  UseRoot("faulty");
  World& w = world->World();
  // Makes the scene names of the index known to this world, so that LoadSceneNow can be given a
  // name below.
  AssetDatabase::Get().RegisterScenes(w);
  // An ASSERT, because the rest of the test compares against this scene and means nothing without
  // it.
  ASSERT_TRUE(w.LoadSceneNow("boot"));
  EXPECT_FALSE(w.LoadSceneNow("broken"));
  EXPECT_EQ(w.ActiveSceneName(), "boot");
  ASSERT_NE(w.ActiveScene().Find("Start"), nullptr);
  // The single create belongs to boot. A higher count would mean that a component of the refused
  // scene had started before the refusal.
  EXPECT_EQ(Probe::creates, 1) << "nothing of the refused scene ran";
  // LoadSceneNow returns only success or failure, so the reason is looked for in the log, where it
  // must appear exactly once.
  EXPECT_EQ(Log::Count(LogLevel::Error, "faulty/scenes/broken.json: Vehicle \u203a Probe: unknown field \"colour\""),
            1u);
  // Running on for two frames checks that the world is still usable after the refused load.
  world->StepFrames(2);
}

}  // namespace
}  // namespace assets_test
