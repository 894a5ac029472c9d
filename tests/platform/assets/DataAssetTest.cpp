/*
 * Checks how data assets are looked up by name and what their files may refer to. A lookup hands
 * back one shared object for the whole run, so the tests compare pointers rather than contents,
 * and a name that cannot be served gives null instead. Two assets may refer to each other in a
 * ring, while naming a scene object's component from an asset file is refused with a message.
 */
#include <gtest/gtest.h>

#include "AssetTestFixture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace assets_test {
namespace {

TEST_F(AssetTest, DataAssetIsLoadedOncePerRun) {
  DataAsset* first = AssetDatabase::Get().LoadDataAsset("Tuning");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AssetDatabase::Get().LoadDataAsset("Tuning"), first);
  // Across worlds too: data assets live for the run, not for a scene or a world.
  world.reset();
  // The reset above has to come first: make_unique builds the new world before the assignment
  // would destroy the old one, so both would exist at once.
  world = std::make_unique<testing_support::TestWorld>();
  EXPECT_EQ(AssetDatabase::Get().LoadDataAsset("Tuning"), first);
  std::string error;
  ASSERT_TRUE(Build(
      R"({"objects": [{"name": "A", "components": [{"type": "EveryKind", "fields": {"settings": {"asset": "Tuning"}}}]}]})",
      error))
      << error;
  EXPECT_EQ(scene->Find("A")->GetComponent<EveryKind>()->settings, first);
}

TEST_F(AssetTest, DataAssetsMayReferToEachOther) {
  auto* tuning = AssetDatabase::Get().LoadDataAsset<Settings>("Tuning");
  auto* spare = AssetDatabase::Get().LoadDataAsset<Settings>("Spare");
  ASSERT_NE(tuning, nullptr);
  ASSERT_NE(spare, nullptr);
  EXPECT_EQ(tuning->next, spare);
  EXPECT_EQ(spare->next, tuning);
  // Invoking the list held by one asset must act on the other, so the count is read on Spare and
  // not on Tuning.
  tuning->onReset.Invoke();
  EXPECT_EQ(spare->resets, 1);
}

TEST_F(AssetTest, UnknownOrWronglyTypedDataAssetIsNull) {
  EXPECT_EQ(AssetDatabase::Get().LoadDataAsset("Nope"), nullptr);
  EXPECT_EQ(Log::Count(LogLevel::Error, "no data asset \"Nope\""), 1u);
  // Tuning loads as Settings, so asking for it as Stock gives null rather than a miscast pointer.
  EXPECT_EQ(AssetDatabase::Get().LoadDataAsset<Stock>("Tuning"), nullptr);
  EXPECT_EQ(AssetDatabase::Get().LoadDataAsset("../data/Tuning"), nullptr);
}

// Data assets live outside scenes: a reference to a scene object has nothing to point at.
TEST_F(AssetTest, DataAssetFileRefusesSceneReferences) {
  std::string error;
  Scene store("store");
  SceneObject* proto = AssetDatabase::Get().BuildTemplate(store, R"({"name": "T", "components": [{"type": "Probe",
    "fields": {"onPing": [{"target": {"asset": "Tuning"}, "operation": "Reset", "component": "Settings"}]}}]})",
                                                          "t.json", error);
  EXPECT_EQ(proto, nullptr);
  EXPECT_EQ(error,
            "t.json: T \u203a Probe: field \"onPing[0]\": \"component\" names a component of a scene object, "
            "not of an asset");
}

}  // namespace
}  // namespace assets_test
