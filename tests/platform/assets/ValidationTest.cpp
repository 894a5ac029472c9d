/*
 * Checks what loading and validating designer files report, down to the exact text and order of
 * the messages. Build loads a single scene from a string: errors make it fail and fill the error
 * string, while warnings go to the log and the scene still loads. Validate goes through files on
 * disk and returns its findings, which Lines turns into strings with a severity in front. UseRoot
 * picks the fixture folder and has to come before the Validate call that relies on it.
 */
#include <gtest/gtest.h>

#include "AssetTestFixture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace assets_test {
namespace {

// The message is compared whole: file, object, component, field, then the reason with the refused
// value. A change to any part of that wording breaks this test.
TEST_F(AssetTest, CheckErrorRefusesTheFileAndNamesTheField) {
  std::string error;
  EXPECT_FALSE(
      Build(R"({"objects": [{"name": "Grid", "components": [{"type": "Probe", "fields": {"divider": 0}}]}]})", error));
  EXPECT_EQ(error, "scenes/test.json: Grid \u203a Probe: field \"divider\": must be at least 1, is 0");
}

// A warning leaves the error string empty and the value as it was: 500 is neither refused nor
// lowered to 100.
TEST_F(AssetTest, CheckWarningLoadsAndIsLogged) {
  std::string error;
  EXPECT_TRUE(Build(R"({"objects": [{"name": "Grid", "components": [{"type": "Probe", "fields": {"divider": 500}}]}]})",
                    error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(scene->Find("Grid")->GetComponent<Probe>()->divider, 500);
  EXPECT_EQ(Log::Count(LogLevel::Warning,
                       "scenes/test.json: Grid \u203a Probe: field \"divider\": above 100 leaves nothing to see"),
            1u);
}

// Doubtful values that the game can still run with: the file loads, the warning names what to look at.
TEST_F(AssetTest, LoaderWarningsLoadTheFile) {
  struct Case {
    const char* json;
    const char* warning;
  };
  // The warnings differ in source: the first comes from resolving a name that two objects share,
  // the second from a colour value that is out of range.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"holder": {"ref": "B"}}}]},
                       {"name": "B"}, {"name": "B"}]})",
       "scenes/test.json: A \u203a Probe: field \"holder\": \"B\" names 2 objects; the first is used"},
      {R"({"objects": [{"name": "A", "components": [{"type": "EveryKind", "fields": {"tint": [2, 0, 0]}}]}]})",
       "scenes/test.json: A \u203a EveryKind: field \"tint\": colour channel outside 0..1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    // The log outlives a single build, so without this the second case would also count the first
    // one's warning.
    Log::Clear();
    std::string error;
    EXPECT_TRUE(Build(c.json, error)) << error;
    // Stops the test before back() reads a log without the expected warning, and also rules out a
    // second one.
    ASSERT_EQ(Log::Count(LogLevel::Warning), 1u);
    EXPECT_EQ(Log::Messages().back().text, c.warning);
  }
  // Looks at the scene left by the last case, so the tint case has to stay last; the object "A" of
  // the first case has no EveryKind. The missing alpha is filled in as 1, but the red of 2 is not
  // clamped.
  EXPECT_EQ(scene->Find("A")->GetComponent<EveryKind>()->tint, Color(2, 0, 0, 1)) << "kept as written";
}

// Both values are wrong on purpose. A failed base check does not stop the derived one, and the
// messages are joined by a line break in the order in which the checks ran.
TEST_F(AssetTest, BaseTypesCheckRunsBeforeTheDerivedOne) {
  std::string error;
  EXPECT_FALSE(Build(
      R"({"objects": [{"name": "G", "components": [{"type": "LongProbe", "fields": {"divider": 0, "reach": 0}}]}]})",
      error));
  EXPECT_EQ(error,
            "scenes/test.json: G \u203a LongProbe: field \"divider\": must be at least 1, is 0\n"
            "scenes/test.json: G \u203a LongProbe: field \"reach\": must be above 0");
}

// The good folder loads; its data assets and its spawner name each other, which validation points out.
TEST_F(AssetTest, ValidateEveryShippedFile) {
  // The loop is reported where it closes: Tuning starts loading and needs Spare, whose "next"
  // leads back to the unfinished Tuning, so the message stands at Spare. These are warnings, not
  // errors, since the values are still read and checked later.
  EXPECT_EQ(Lines(AssetDatabase::Get().Validate()),
            (std::vector<std::string>{
                "warning: good/data/Spare.json: Settings: field \"next\": data asset \"Tuning\" is still loading "
                "(files that name each other: data asset \"Tuning\" \u2192 data asset \"Spare\" \u2192 data asset "
                "\"Tuning\"), so its values are read and checked after this file's",
                "warning: good/templates/spawner.json: Spawner \u203a EveryKind: field \"prefab\": template "
                "\"spawner\" is still loading (it names itself), so its values are read and checked after this "
                "file's",
                "warning: good/data/Stock.json: Stock: field \"BaseCapacity\": is unusually large: 5000"}));
  EXPECT_EQ(Probe::creates, 0) << "validation builds scenes that never go live";
}

// One fault does not end the run: broken.json alone gives three errors, and the files after it are
// still checked. A scene file missing from the index is only a warning, while an index entry
// without its file is an error.
TEST_F(AssetTest, ValidateReportsEveryFaultOfEveryFile) {
  UseRoot("faulty");
  EXPECT_EQ(Lines(AssetDatabase::Get().Validate()),
            (std::vector<std::string>{
                "error: faulty/scenes/index.json: scene \"escape\": file \"../secret.json\" is not a plain file name",
                "error: faulty/scenes/index.json: scene \"nested\": file \"sub/level.json\" is not a plain file name",
                "error: faulty/scenes/index.json: scene \"ghost\": file \"ghost.json\" not found in faulty/scenes",
                "error: faulty/scenes/index.json: scene \"boot\" is listed twice",
                "error: faulty/scenes/broken.json: Vehicle \u203a Probe: unknown field \"colour\"",
                "error: faulty/scenes/broken.json: Vehicle \u203a Probe: field \"point\": no object "
                "\"Vehicle/Sucker/Point\"",
                "error: faulty/scenes/broken.json: Vehicle \u203a Probe: field \"divider\": expected int, got string",
                "warning: faulty/scenes/stray.json: not listed in faulty/scenes/index.json, so it can never be loaded",
                "error: faulty/templates/bad.json: Bad \u203a Probe: field \"point\": no object \"Missing\"",
                "error: faulty/data/Wrong.json: Stock: field \"BaseCapacity\": must be at least 1, is 0"}));
}

TEST_F(AssetTest, ValidateNamedFilesAndFolders) {
  const std::string root = FixtureRoot("faulty");
  // The faulty folder is not the assets root yet, so the message shows the full path. After
  // UseRoot below, the same folder is shortened to "faulty". The boot.json file adds no line
  // because nothing is wrong in it.
  EXPECT_EQ(Lines(AssetDatabase::Get().Validate({root + "/data/Wrong.json", root + "/scenes/boot.json"})),
            (std::vector<std::string>{"error: " + root +
                                      "/data/Wrong.json: Stock: field \"BaseCapacity\": must be at least 1, is 0"}))
      << "a file outside the assets folder is shown as named";
  UseRoot("faulty");
  // A file's kind comes from the folder it lies in, so secret.json directly under the root cannot
  // be checked. A missing file gives an error line of its own, and the results follow the order in
  // which the paths were named.
  EXPECT_EQ(Lines(AssetDatabase::Get().Validate({root + "/templates", root + "/nope.json", root + "/secret.json"})),
            (std::vector<std::string>{
                "error: faulty/templates/bad.json: Bad \u203a Probe: field \"point\": no object \"Missing\"",
                "error: faulty/nope.json: no such file",
                "error: faulty/secret.json: not in a scenes, templates or data folder, so its kind is unknown"}));
}

// A fault in a data asset is one message, at the asset, however many objects name it; a field whose
// value was refused raises no second message about the value it fell back to.
TEST_F(AssetTest, EachFaultIsReportedOnceAtItsFile) {
  UseRoot("refused");
  const std::vector<std::string> faults{
      "error: refused/data/Broken.json: Settings: field \"count\": expected int, got string",
      "error: refused/data/Twenty.json: Stock: field \"BaseCapacity\": expected int, got string"};
  // The exact match also shows that level.json, which names the broken asset, adds no line of its
  // own.
  EXPECT_EQ(Lines(AssetDatabase::Get().Validate()), faults);
  scene = std::make_unique<Scene>("level");
  std::string error;
  // Building the scene has to explain its own failure, so here the asset's message is repeated
  // behind the object and field that name it.
  EXPECT_FALSE(AssetDatabase::Get().BuildIndexedScene(*scene, "level", error));
  EXPECT_EQ(error,
            "refused/scenes/level.json: A \u203a EveryKind: field \"settings\": data asset \"Broken\" is refused: "
            "refused/data/Broken.json: Settings: field \"count\": expected int, got string")
      << "the scene says once why it is refused";
}

// Naming a folder checks every designer file beneath it, however deep; naming the assets folder
// checks what a plain validation does, and then the rest.
TEST_F(AssetTest, ValidateChecksEveryFileBeneathANamedFolder) {
  UseRoot("refused");
  const std::string root = FixtureRoot("refused");
  const std::string huge =
      "error: refused/deep/data/Huge.json: at line 1, column 46: number beyond the range of a double";
  // Huge.json appears only because a folder above it is named: the plain Validate call in the test
  // before this one, on the same root, does not list it.
  EXPECT_EQ(Lines(AssetDatabase::Get().Validate({root + "/deep"})), (std::vector<std::string>{huge}));
  EXPECT_EQ(Lines(AssetDatabase::Get().Validate({root})),
            (std::vector<std::string>{
                "error: refused/data/Broken.json: Settings: field \"count\": expected int, got string",
                "error: refused/data/Twenty.json: Stock: field \"BaseCapacity\": expected int, got string", huge}));
}

// Pointer and value are both compared: the same pointer shows that the loaded asset was not
// replaced, and the 99 shows that it was not filled again from its file.
TEST_F(AssetTest, ValidationLeavesTheRunsDataAssetsAlone) {
  DataAsset* run = AssetDatabase::Get().LoadDataAsset("Tuning");
  auto* settings = static_cast<Settings*>(run);
  settings->count = 99;  // a run's change, which validation must neither see nor undo
  AssetDatabase::Get().Validate();
  EXPECT_EQ(AssetDatabase::Get().LoadDataAsset("Tuning"), run);
  EXPECT_EQ(settings->count, 99);
}

}  // namespace
}  // namespace assets_test
