// What is drawn is what is solid: while the autopilot plays each shipped level, no part of the
// vehicle's drawn body enters the drawn volume of a building (stations, sheds, the gate, fences
// and rails), for a new player's loader and for one grown by six levels of every upgrade. Checked every frame on
// the meshes' boxes, turned with their objects.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/AllTypes.h"
#include "app/lib/Autopilot.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/InputDevices.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "support/Process.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

// A mesh's box in the world: centre, three axes (unit) and half-sizes along them.
struct Box {
  Vec3 center;
  std::array<Vec3, 3> axis;
  Vec3 half;
  Vec3 lo, hi;  // its axis-aligned bounds, for the quick test
};

Box BoxOf(const MeshRenderer& r) {
  const Bounds local = r.GetMesh()->GetBounds();
  const Mat4& m = r.GetTransform().LocalToWorld();
  Box b;
  b.center = Vec3(m * glm::vec4(local.center, 1.0f));
  Vec3 reach(0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    const Vec3 column = Vec3(m[i]) * local.extents[i];
    const float len = glm::length(column);
    b.axis[static_cast<std::size_t>(i)] = len > 1e-6f ? column / len : Vec3(i == 0, i == 1, i == 2);
    b.half[i] = len;
    reach += glm::abs(column);
  }
  b.lo = b.center - reach;
  b.hi = b.center + reach;
  return b;
}

bool BoundsApart(const Box& a, const Box& b, float slack) {
  for (int k = 0; k < 3; ++k) {
    if (a.lo[k] > b.hi[k] - slack || b.lo[k] > a.hi[k] - slack) return true;
  }
  return false;
}

// Separating axes: the two boxes overlap by more than `slack` along every axis that could part them.
bool Overlap(const Box& a, const Box& b, float slack) {
  if (BoundsApart(a, b, slack)) return false;
  std::array<Vec3, 15> axes;
  std::size_t n = 0;
  for (const Vec3& u : a.axis) axes[n++] = u;
  for (const Vec3& v : b.axis) axes[n++] = v;
  for (const Vec3& u : a.axis) {
    for (const Vec3& v : b.axis) {
      const Vec3 c = glm::cross(u, v);
      if (glm::length(c) > 1e-4f) axes[n++] = glm::normalize(c);
    }
  }
  const Vec3 d = b.center - a.center;
  for (std::size_t k = 0; k < n; ++k) {
    const Vec3& axis = axes[k];
    float ra = 0, rb = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      ra += a.half[static_cast<int>(i)] * std::abs(glm::dot(a.axis[i], axis));
      rb += b.half[static_cast<int>(i)] * std::abs(glm::dot(b.axis[i], axis));
    }
    if (std::abs(glm::dot(d, axis)) > ra + rb - slack) return false;
  }
  return true;
}

std::string PathOf(const SceneObject& o) {
  std::string p = o.Name();
  for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent()) p = t->GetObject().Name() + "/" + p;
  return p;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The buildings: what the vehicle must never enter.
bool IsBuilding(const std::string& path) {
  static constexpr std::string_view kBuildings[] = {"BrickStation/Hopper/",
                                                    "BrickStation/Sign/",
                                                    "MoneyStation/Kiosk/",
                                                    "ChuteStation/Chute/",
                                                    "Sheds/",
                                                    "Crossing/Gate/",
                                                    "Fences/",
                                                    "Crossing/Shore",
                                                    "UpgradeZone/Post"};
  for (std::string_view b : kBuildings) {
    if (StartsWith(path, b)) return true;
  }
  return false;
}

std::vector<std::string> ShippedLevels() {
  const auto index =
      nlohmann::json::parse(testing_support::ReadFile(std::string(DIG_ASSETS_DIR) + "/scenes/index.json"));
  std::vector<std::string> out;
  for (const auto& e : index["scenes"]) {
    if (e["name"] != "boot") out.push_back(e["name"]);
  }
  return out;
}

TEST(VehicleCollisionTest, TheVehicleNeverEntersABuildingWhileTheAutopilotPlaysEachLevelForFiveMinutes) {
  app::RegisterAllTypes();
  AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  constexpr float kSlack = 0.03f;  // touching is fine; sinking in is not
  // A new player's small loader, and one grown by six levels of every upgrade.
  for (int upgrades : {0, 6}) {
    for (const std::string& level : ShippedLevels()) {
      SCOPED_TRACE(level + ", every upgrade at level " + std::to_string(upgrades));
      testing_support::TestWorld tw(1.0f / 60.0f);
      for (const char* key : {"Speed", "Capacity", "Power"}) tw.Store().SetInt(key, upgrades);
      AssetDatabase::Get().RegisterScenes(tw.World());
      ASSERT_TRUE(tw.World().LoadSceneNow(level));
      SceneObject* vehicle = nullptr;
      for (SceneObject* root : tw.Scene().Roots()) {
        if (root->Name() == "Vehicle") vehicle = root;
      }
      ASSERT_NE(vehicle, nullptr);
      std::vector<MeshRenderer*> all, body;
      for (SceneObject* root : tw.Scene().Roots()) root->GetComponentsInChildren(all, true);
      vehicle->GetComponentsInChildren(body, true);
      // The buildings stand still: their boxes are taken once.
      std::vector<MeshRenderer*> buildings;
      std::vector<Box> built;
      for (MeshRenderer* r : all) {
        if (r->GetMesh() && IsBuilding(PathOf(r->GetObject()))) {
          buildings.push_back(r);
          built.push_back(BoxOf(*r));
        }
      }
      ASSERT_FALSE(buildings.empty());

      app::Autopilot pilot;
      pilot.Start(tw.World().GetSystem<InputDevices>());
      int hits = 0;
      std::set<std::size_t> entered;  // each building reported once, at its first entry
      std::string report;
      std::vector<Box> parts;
      std::vector<const MeshRenderer*> drawn;
      // Five minutes, or until the level is done and the next one loads.
      for (int frame = 0; frame < 60 * 300; ++frame) {
        tw.StepFrames(1);
        if (tw.World().ActiveSceneName() != level) break;
        parts.clear();
        drawn.clear();
        Box whole;
        whole.lo = Vec3(1e9f);
        whole.hi = Vec3(-1e9f);
        for (MeshRenderer* part : body) {
          if (!part->GetMesh() || !part->IsActiveAndEnabled()) continue;
          parts.push_back(BoxOf(*part));
          drawn.push_back(part);
          whole.lo = glm::min(whole.lo, parts.back().lo);
          whole.hi = glm::max(whole.hi, parts.back().hi);
        }
        for (std::size_t b = 0; b < buildings.size(); ++b) {
          if (BoundsApart(whole, built[b], kSlack) || !buildings[b]->IsActiveAndEnabled()) continue;
          for (std::size_t i = 0; i < parts.size(); ++i) {
            if (!Overlap(parts[i], built[b], kSlack)) continue;
            ++hits;
            if (entered.insert(b).second) {
              report += "\n  " + PathOf(drawn[i]->GetObject()) + " in " + PathOf(buildings[b]->GetObject()) + " at " +
                        std::to_string(frame / 60.0f) + " s";
            }
          }
        }
      }
      pilot.Stop();
      EXPECT_EQ(hits, 0) << "frames with a part inside, first entries:" << report;
    }
  }
}

}  // namespace
