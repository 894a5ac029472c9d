/*
 * Checks which scenes the index makes loadable and how it reports bad entries. A name works only
 * as a key into the index and never as a path, and a faulty entry is dropped with one message
 * while the good ones stay. The world learns the names through RegisterScenes, whereas
 * BuildIndexedScene asks the database directly, so both ways are tried.
 */
#include <gtest/gtest.h>

#include "AssetTestFixture.h"
#include "platform/assets/AssetIndex.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

namespace assets_test {
namespace {

TEST_F(AssetTest, OnlyListedScenesCanBeLoadedByName) {
  World& w = world->World();
  AssetDatabase::Get().RegisterScenes(w);
  EXPECT_EQ(w.Scenes().Names(), (std::vector<std::string>{"boot", "level"}));
  Scene s("x");
  // Names that are files on disk, or lead to them, are still only names.
  for (const char* name : {"../boot", "boot.json", "scenes/boot", "index", "missing", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(w.LoadScene(name));
    std::string error;
    EXPECT_FALSE(AssetDatabase::Get().BuildIndexedScene(s, name, error));
    EXPECT_EQ(error, "no scene \"" + std::string(name) + "\" in good/scenes/index.json");
  }
  // The six refusals all used the same scene, so a build that added objects before failing would
  // show up here.
  EXPECT_EQ(s.ObjectCount(), 0u);
}

TEST_F(AssetTest, IndexRefusesEntriesThatAreNotPlainListedFiles) {
  UseRoot("faulty");
  const AssetIndex& index = AssetDatabase::Get().Index();
  EXPECT_EQ(Lines(index.Messages()),
            (std::vector<std::string>{
                "error: faulty/scenes/index.json: scene \"escape\": file \"../secret.json\" is not a plain file name",
                "error: faulty/scenes/index.json: scene \"nested\": file \"sub/level.json\" is not a plain file name",
                "error: faulty/scenes/index.json: scene \"ghost\": file \"ghost.json\" not found in faulty/scenes",
                "error: faulty/scenes/index.json: scene \"boot\" is listed twice"}));
  // The second listing of boot is reported and the first one kept. The scene named broken stays
  // too, because its faults lie in its content, which the index does not report.
  ASSERT_EQ(index.Scenes().size(), 2u);
  EXPECT_EQ(index.Scenes()[0].name, "boot");
  EXPECT_EQ(index.Scenes()[0].display, "faulty/scenes/boot.json");
  EXPECT_EQ(index.Scenes()[1].name, "broken");
  EXPECT_EQ(index.FindScene("escape"), nullptr);
  ASSERT_EQ(index.UnlistedScenes().size(), 1u);
  EXPECT_EQ(index.UnlistedScenes()[0].name, "stray");
}

TEST(AssetIndexTest, PlainFileNames) {
  for (const char* ok : {"boot.json", "level_01.json", "a.b.json"}) EXPECT_TRUE(AssetIndex::IsPlainFileName(ok)) << ok;
  // A backslash is refused like a slash, even where the file system would allow it in a name.
  for (const char* bad : {"", ".", "..", "../x.json", "a/b.json", "a\\b.json", "..json", "/etc/passwd"}) {
    EXPECT_FALSE(AssetIndex::IsPlainFileName(bad)) << bad;
  }
}

TEST_F(AssetTest, MissingIndexIsOneFault) {
  AssetDatabase::Get().SetRoot(FixtureRoot("nowhere"), "nowhere");
  EXPECT_EQ(Lines(AssetDatabase::Get().Index().Messages()),
            (std::vector<std::string>{"error: nowhere/scenes/index.json: missing: no scene can be loaded"}));
  EXPECT_TRUE(AssetDatabase::Get().Index().Templates().empty());
}

}  // namespace
}  // namespace assets_test
