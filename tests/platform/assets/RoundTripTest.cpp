/*
 * Reads component, data asset and template fields from JSON, then has FieldWriter turn them back
 * into JSON and compares the two. Component tests pass a scene file to the fixture's Build, which
 * fills the shared scene, and then look the objects up there by path. Data assets and templates
 * come from AssetDatabase instead. A parameterised suite covers inputs whose written form may
 * differ from what was read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "AssetTestFixture.h"
#include "platform/assets/FieldWriter.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace assets_test {
namespace {

using Json = nlohmann::ordered_json;

// A file that cannot be opened leaves the text empty, and parsing that throws, so a wrong path
// fails the test instead of comparing against null.
Json ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return Json::parse(s.str());
}

// Every field of EveryKind in declared order, as the writer writes them back.
const char* kEveryKindFields = R"({
  "flag": true,
  "count": -2147483648,
  "ratio": 0.3,
  "precise": -1e-9,
  "label": "caf\u00e9 \"quoted\"",
  "v2": [1, 2],
  "v3": [-1.25, 0, 100000],
  "v4": [1, 2, 3, 4],
  "turn": [0, 90, 0],
  "tint": [0.2, 0.4, 0.6, 0.8],
  "cell": [-1, 1],
  "cube": [1, 2, 3],
  "mood": "Busy",
  "target": {"ref": "Rig/Arm"},
  "probe": {"ref": "Rig/Arm"},
  "self": {"ref": "Rig"},
  "settings": {"asset": "Tuning"},
  "mesh": {"resource": "ball"},
  "prefab": {"template": "crate"},
  "span": {"from": 7, "length": 0.5},
  "spans": [{"from": 1, "length": 2}],
  "tints": [[1, 0, 0, 1], [0, 1, 0, 0.5]],
  "probes": [{"ref": "Rig/Arm"}, null, {"ref": "Rig/Arm"}],
  "onFire": [{"target": {"ref": "Rig/Arm"}, "operation": "Ping"}, {"target": {"asset": "Tuning"}, "operation": "Reset"}],
  "onCount": [{"target": {"ref": "Rig/Arm"}, "operation": "Take"}]
})";

TEST_F(AssetTest, ComponentFieldsOfEveryKindReadAndWriteBackUnchanged) {
  const Json fields = Json::parse(kEveryKindFields);
  // In nlohmann's brace notation a list of pairs that start with a string becomes an object. The
  // extra braces around an object make it the single entry of an array, as "objects" and
  // "components" need.
  const Json file = {{"objects",
                      {{{"name", "Rig"},
                        {"components", {{{"type", "EveryKind"}, {"fields", fields}}}},
                        {"children", {{{"name", "Arm"}, {"components", {{{"type", "Probe"}}}}}}}}}}};
  std::string error;
  ASSERT_TRUE(Build(file.dump(), error)) << error;
  auto* c = scene->Find("Rig")->GetComponent<EveryKind>();
  ASSERT_NE(c, nullptr);
  // ordered_json compares objects in key order, so a field written in the wrong place fails as
  // surely as a wrong value. Whole numbers and floats compare by value, so 1 matches 1.0.
  EXPECT_EQ(FieldWriter::FieldsToJson(*c), fields);

  // Spot checks that the values landed where the names say, not just survived the trip.
  SceneObject* arm = scene->Find("Rig/Arm");
  // The same kind of "ref" resolves by the field's type: to the object's transform, to a component
  // on it, or to the object itself.
  EXPECT_EQ(c->target.Get(), &arm->GetTransform());
  EXPECT_EQ(c->probe.Get(), arm->GetComponent<Probe>());
  EXPECT_EQ(c->self.Get(), scene->Find("Rig"));
  EXPECT_EQ(c->mood, Mood::Busy);
  EXPECT_EQ(c->settings, AssetDatabase::Get().LoadDataAsset<Settings>("Tuning"));
  EXPECT_EQ(c->prefab.prototype, AssetDatabase::Get().Template("crate").prototype);
  // onFire carries two calls, Ping on the arm's Probe and Reset on the Tuning asset, so one Invoke
  // must raise both counters. The 5 given to onCount arrives as Take's argument.
  c->onFire.Invoke();
  c->onCount.Invoke(5);
  EXPECT_EQ(arm->GetComponent<Probe>()->pings, 1);
  EXPECT_EQ(arm->GetComponent<Probe>()->taken, 5);
  EXPECT_EQ(c->settings->resets, 1);
}

TEST_F(AssetTest, DataAssetFieldsOfEveryKindReadAndWriteBackUnchanged) {
  auto* tuning = AssetDatabase::Get().LoadDataAsset<Settings>("Tuning");
  ASSERT_NE(tuning, nullptr);
  EXPECT_EQ(tuning->AssetName(), "Tuning");
  EXPECT_EQ(FieldWriter::FieldsToJson(*tuning), ReadJson(FixtureRoot("good") + "/data/Tuning.json")["fields"]);
  EXPECT_EQ(FieldWriter::FieldToJson(*tuning, "mood"), Json("Wild"));
  // An unknown field name gives null, the same result as an unset asset field, so null alone does
  // not tell a caller which it was.
  EXPECT_TRUE(FieldWriter::FieldToJson(*tuning, "nosuch").is_null());
}

TEST_F(AssetTest, TemplateRefsAreWrittenRelativeToTheRoot) {
  TemplateRef crate = AssetDatabase::Get().Template("crate");
  ASSERT_TRUE(crate);
  const SceneObject* root = crate.prototype;
  auto* probe = root->GetComponent<Probe>();
  // With a root given, the path starts below it and the root itself is ".". Without one, the path
  // starts with the root's own name.
  EXPECT_EQ(FieldWriter::FieldToJson(*probe, "point", root), Json({{"ref", "Lid/Tip"}}));
  EXPECT_EQ(FieldWriter::FieldToJson(*probe, "holder", root), Json({{"ref", "."}}));
  EXPECT_EQ(FieldWriter::FieldToJson(*probe, "point"), Json({{"ref", "Crate/Lid/Tip"}}));
}

// Notations that read to the same value as the canonical one.
struct ValueCase {
  const char* field;
  const char* json;
  const char* written;
};

// GoogleTest finds this through the parameter's namespace and uses it to show a failing case
// readably.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.field << " = " << c.json; }

class ValueNotationTest : public AssetTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueNotationTest, ReadsTo) {
  const ValueCase& c = GetParam();
  // The raw string ends with the quote that opens the field name; "ratio" and "3" complete it to
  // "fields": {"ratio": 3}.
  const std::string file =
      std::string(R"({"objects": [{"name": "A", "components": [{"type": "EveryKind", "fields": {")") + c.field +
      "\": " + c.json + "}}]}]}";
  std::string error;
  ASSERT_TRUE(Build(file, error)) << error;
  EXPECT_EQ(FieldWriter::FieldToJson(*scene->Find("A")->GetComponent<EveryKind>(), c.field), Json::parse(c.written));
}

// Hex channels are divided by 255: 80 is 128, and 128 / 255 is written as 0.5019608. A colour
// without alpha gets 1, and an angle of -90 comes back as 270.
INSTANTIATE_TEST_SUITE_P(Notations, ValueNotationTest,
                         ::testing::Values(ValueCase{"tint", R"("#FF8000")", "[1, 0.5019608, 0, 1]"},
                                           ValueCase{"tint", R"("#00000080")", "[0, 0, 0, 0.5019608]"},
                                           ValueCase{"tint", "[0.5, 0.5, 0.5]", "[0.5, 0.5, 0.5, 1]"},
                                           ValueCase{"ratio", "3", "3"},
                                           ValueCase{"mesh", R"("box")", R"({"resource": "box"})"},
                                           ValueCase{"turn", "[0, 0, 0]", "[0, 0, 0]"},
                                           ValueCase{"turn", "[0, -90, 0]", "[0, 270, 0]"},
                                           ValueCase{"settings", "null", "null"}, ValueCase{"spans", "[]", "[]"}));

}  // namespace
}  // namespace assets_test
