#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetTestTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetMessage.h"
#include "platform/assets/ResourceLoaders.h"
#include "platform/log/Log.h"
#include "support/TestWorld.h"

namespace assets_test {

// The designer-file tests' fixture folders: good/ loads cleanly, faulty/ holds one of each fault.
inline std::string FixtureRoot(const std::string& which) {
  return std::string(DIG_ASSETS_DIR) + "/../tests/platform/assets/fixtures/" + which;
}

// A test world over the good fixture folder, with the run's caches emptied before and after.
class AssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    Probe::creates = 0;
    UseRoot("good");
  }
  void TearDown() override {
    scene.reset();
    world.reset();
    AssetDatabase::Get().Reset();
    ResourceLoaders::Get().ClearCache();
  }
  void UseRoot(const std::string& which) {
    world.reset();
    AssetDatabase::Get().Reset();
    ResourceLoaders::Get().ClearCache();
    AssetDatabase::Get().SetRoot(FixtureRoot(which), which);
    world = std::make_unique<testing_support::TestWorld>();
  }
  // Builds scene text into the active scene's place: a fresh scene owned by the test.
  bool Build(const std::string& json, std::string& error, const std::string& display = "scenes/test.json") {
    scene = std::make_unique<Scene>("test");
    return AssetDatabase::Get().BuildScene(*scene, json, display, error);
  }
  static std::vector<std::string> Lines(const std::vector<AssetMessage>& messages) {
    std::vector<std::string> out;
    for (const AssetMessage& m : messages) out.push_back(m.Line());
    return out;
  }

  std::unique_ptr<testing_support::TestWorld> world;
  std::unique_ptr<Scene> scene;
};

}  // namespace assets_test
