// The shipped levels as designers hand them over: every level shows the way with its guide lines,
// every kind of game component stands in some scene or template, no money pile ever grows out of
// the vehicle's reach, and the autopilot plays from an empty store through every level in order
// and back to the first.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/AllTypes.h"
#include "game/core/GameManager.h"
#include "game/production/Money.h"
#include "game/production/MoneyProduction.h"
#include "game/ui/Indicator.h"
#include "game/ui/Indicators.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "support/Process.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace platform;

Json ReadJson(const fs::path& p) { return Json::parse(testing_support::ReadFile(p.string())); }

// The levels of the scene index, in its order (the boot scene is not a level).
std::vector<std::string> ShippedLevels() {
  std::vector<std::string> out;
  const Json index = ReadJson(fs::path(DIG_ASSETS_DIR) / "scenes" / "index.json");
  for (const Json& e : index["scenes"]) {
    if (e["name"] != "boot") out.push_back(e["name"]);
  }
  return out;
}

template <class T>
T* Find(Scene& scene) {
  for (SceneObject* root : scene.Roots()) {
    if (T* c = root->GetComponentInChildren<T>(true)) return c;
  }
  return nullptr;
}

void CollectTypes(const Json& o, std::set<std::string>& out) {
  if (o.is_object()) {
    if (o.contains("type") && o["type"].is_string()) {
      out.insert(o["type"].get<std::string>());
    }
    for (const auto& [k, v] : o.items()) CollectTypes(v, out);
  } else if (o.is_array()) {
    for (const Json& v : o) CollectTypes(v, out);
  }
}

struct ShippedContentTest : ::testing::Test {
  void SetUp() override {
    app::RegisterAllTypes();
    AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  }
};

TEST_F(ShippedContentTest, TheIndexListsAtLeastEightLevelsEachLeadingToTheNextAndTheLastBackToTheFirst) {
  const std::vector<std::string> levels = ShippedLevels();
  ASSERT_GE(levels.size(), 8u);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]);
    const Json scene = ReadJson(fs::path(DIG_ASSETS_DIR) / "scenes" / (levels[i] + ".json"));
    std::string next;
    for (const Json& o : scene["objects"]) {
      for (const Json& c : o.value("components", Json::array())) {
        if (c["type"] == "GameManager") next = c["fields"]["NextLevel"]["sceneName"];
      }
    }
    EXPECT_EQ(next, levels[(i + 1) % levels.size()]);
  }
}

TEST_F(ShippedContentTest, EveryLevelHoldsItsThreeGuideLinesFromTheVehicle) {
  for (const std::string& level : ShippedLevels()) {
    SCOPED_TRACE(level);
    testing_support::TestWorld tw(1.0f / 60.0f);
    AssetDatabase::Get().RegisterScenes(tw.World());
    ASSERT_TRUE(tw.World().LoadSceneNow(level));
    tw.StepFrames(2);
    game::Indicators* guides = Find<game::Indicators>(tw.Scene());
    ASSERT_NE(guides, nullptr);
    std::vector<game::Indicator*> lines;
    for (SceneObject* root : tw.Scene().Roots()) root->GetComponentsInChildren(lines, true);
    ASSERT_EQ(lines.size(), 3u);
    SceneObject* vehicle = nullptr;
    for (SceneObject* root : tw.Scene().Roots()) {
      if (root->Name() == "Vehicle") vehicle = root;
    }
    ASSERT_NE(vehicle, nullptr);
    const Vec3 start = vehicle->GetTransform().Position();
    for (game::Indicator* line : lines) {
      SCOPED_TRACE(line->GetObject().Name());
      // Laid on the first frame from the vehicle to somewhere else, then hidden until the game
      // shows it.
      EXPECT_FALSE(line->GetObject().ActiveSelf());
      const LineRenderer* drawn = line->GetComponent<LineRenderer>();
      ASSERT_NE(drawn, nullptr);
      ASSERT_EQ(drawn->PositionCount(), 2);
      const Vec3 from = drawn->GetPosition(0), to = drawn->GetPosition(1);
      EXPECT_LT(glm::length(Vec3(from.x - start.x, 0, from.z - start.z)), 0.5f);
      EXPECT_GT(glm::length(Vec3(to.x - from.x, 0, to.z - from.z)), 3.0f);
    }
  }
}

TEST_F(ShippedContentTest, EveryGameComponentTypeStandsInSomeShippedSceneOrTemplate) {
  // The game's own types are the classes of its namespace (in the compiler's name of the type).
  auto isGame = [](const TypeInfo& t) { return std::string_view(t.type.name()).substr(0, 6) == "N4game"; };
  std::set<std::string> placed;
  for (const char* folder : {"scenes", "templates"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(DIG_ASSETS_DIR) / folder)) {
      if (entry.path().extension() == ".json") CollectTypes(ReadJson(entry.path()), placed);
    }
  }
  int gameTypes = 0;
  for (const TypeInfo* t : TypeRegistry::Get().All()) {
    // Abstract bases cannot stand anywhere; their kinds are checked through the concrete ones.
    if (t->category != TypeCategory::Component || !t->create || !isGame(*t)) continue;
    ++gameTypes;
    EXPECT_TRUE(placed.count(t->name)) << t->name << " is in no shipped scene or template";
  }
  EXPECT_GT(gameTypes, 40) << "the game's own component types were not told from the engine's";
}

// A sale makes up to twice the divider's count of bundles at once, and a pile nobody empties keeps
// growing: however high it is, driving under it collects every bundle.
TEST_F(ShippedContentTest, EveryBundleOfAPileIsCollectedByDrivingOverItHoweverHighItGrew) {
  const int amounts[] = {1, 125, 600};
  for (const std::string& level : ShippedLevels()) {
    for (int bundles : amounts) {
      SCOPED_TRACE(level + ", " + std::to_string(bundles) + " bundles");
      testing_support::TestWorld tw(1.0f / 60.0f);
      AssetDatabase::Get().RegisterScenes(tw.World());
      ASSERT_TRUE(tw.World().LoadSceneNow(level));
      tw.StepFrames(2);
      game::MoneyProduction* pile = Find<game::MoneyProduction>(tw.Scene());
      ASSERT_NE(pile, nullptr);
      SceneObject* vehicle = nullptr;
      for (SceneObject* root : tw.Scene().Roots()) {
        if (root->Name() == "Vehicle") vehicle = root;
      }
      ASSERT_NE(vehicle, nullptr);
      for (int made = 0; made < bundles; made += 10) {
        for (int i = made; i < std::min(bundles, made + 10); ++i) pile->ProduceMoney(1);
        tw.StepFrames(1);
      }
      tw.Simulate(2.0f);  // every bundle has landed on its place
      auto standing = [&] {
        std::vector<Vec3> at;
        for (const auto& m : pile->MoneyPool()) {
          if (m && m->GetObject().ActiveInHierarchy()) at.push_back(m->GetTransform().Position());
        }
        return at;
      };
      const std::vector<Vec3> before = standing();
      ASSERT_EQ(static_cast<int>(before.size()), bundles);
      float top = 0;
      for (const Vec3& p : before) {
        top = std::max(top, p.y);
        vehicle->GetTransform().SetPosition(Vec3(p.x, 0.05f, p.z));
        tw.StepFrames(2);
      }
      EXPECT_TRUE(standing().empty()) << standing().size() << " bundles left, the pile reached " << top;
    }
  }
}

TEST_F(ShippedContentTest, TheAutopilotPlaysFromAnEmptyStoreThroughEveryLevelInOrderAndBackToTheFirst) {
  char tmpl[] = "/tmp/digbridge-chain-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  const fs::path dump = dir / "dump.json";
  const testing_support::CommandResult r =
      testing_support::RunCommand(std::string(DIG_BINARY) + " --headless --autoplay --seconds 2400 --save " +
                                  (dir / "save.db").string() + " --dump " + dump.string());
  ASSERT_EQ(r.code, 0) << r.out;
  const Json d = ReadJson(dump);
  fs::remove_all(dir);
  const std::vector<std::string> levels = ShippedLevels();
  const Json& stats = d["levelStats"];
  ASSERT_GE(stats.size(), levels.size()) << d.dump(1);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]);
    EXPECT_EQ(stats[i]["scene"], levels[i]);
    EXPECT_EQ(stats[i]["bricksDelivered"].get<int>() > 0, true);
  }
  // After the last level the chain starts over.
  const std::string after = stats.size() > levels.size() ? stats[levels.size()]["scene"] : d["scene"];
  EXPECT_EQ(after, levels.front());
}

}  // namespace
