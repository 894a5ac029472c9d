#include "app/lib/StateDump.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/lib/LevelStats.h"
#include "game/core/GameManager.h"
#include "game/core/Inventory.h"
#include "game/core/UpgradeHandler.h"
#include "game/production/Bridge.h"
#include "game/production/Loader.h"
#include "game/production/Money.h"
#include "game/production/MoneyProduction.h"
#include "game/production/Production.h"
#include "game/ui/JoysticVizualizer.h"
#include "game/ui/MoneyGui.h"
#include "game/ui/UpgradesGui.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/save/SaveStore.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/UiRect.h"

namespace app {

using Json = nlohmann::ordered_json;

namespace {

// The first component of a kind in the running scene, switched off or not.
template <class T>
T* FindInScene(platform::World& world) {
  for (platform::SceneObject* root : world.ActiveScene().Roots()) {
    if (T* c = root->GetComponentInChildren<T>(true)) return c;
  }
  return nullptr;
}

// The interface as the player sees it on the screen in force: each top-level element's rectangle
// [x, y, w, h] in pixels from the bottom left, and where the vehicle is on the screen. The upgrade
// panel's rectangle is where it stands open, also while it is shrunk away.
void CaptureUi(platform::World& world, Json& j) {
  Json rects = Json::object();
  auto rectOf = [](const platform::Component* c) {
    const platform::UiRect* r = c ? c->GetComponent<platform::UiRect>() : nullptr;
    if (!r) return Json();
    const platform::Vec2 lo = r->ScreenMin(), hi = r->ScreenMax();
    return Json::array({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
  };
  if (auto* money = FindInScene<game::MoneyGui>(world)) rects["money"] = rectOf(money);
  if (auto* panel = FindInScene<game::UpgradesGui>(world)) rects["upgradePanel"] = rectOf(panel);
  if (auto* joystick = FindInScene<game::JoysticVizualizer>(world)) rects["joystick"] = rectOf(joystick);
  if (rects.empty()) return;
  Json ui;
  ui["screen"] = Json::array({platform::Display::Size().x, platform::Display::Size().y});
  ui["rects"] = rects;
  const platform::Camera* camera = platform::Camera::Main();
  if (auto* vehicle = FindInScene<game::Loader>(world); vehicle && camera) {
    const platform::Vec3 at = camera->WorldToScreenPoint(vehicle->GetTransform().Position());
    ui["vehicleScreen"] = Json::array({at.x, at.y});
  }
  j["ui"] = ui;
}

}  // namespace

// Sections of the game part, one function each (in the order they appear in the file): add a
// section as a function beside these and call it from CaptureGame.
namespace {

// The level's state, once a level's game manager exists.
void CaptureLevel(Json& j) {
  game::GameManager* manager = game::GameManager::Instance();
  if (!manager) return;
  platform::AssetDatabase& db = platform::AssetDatabase::Get();
  if (auto* inventory = db.LoadDataAsset<game::Inventory>("Inventory")) {
    j["inventory"] = {
        {"Collected", inventory->Collected()}, {"Money", inventory->Money()}, {"Capacity", inventory->Capacity()}};
  }
  if (auto* upgrades = db.LoadDataAsset<game::UpgradeHandler>("UpgradeHandler")) {
    j["upgrades"] = {{"Speed", upgrades->SpeedUpgradeLevel()},
                     {"Capacity", upgrades->CapacityUpgradeLevel()},
                     {"Power", upgrades->PowerUpgradeLevel()}};
  }
  j["layers"] = {{"currentIndex", manager->CurrentIndex()}, {"count", manager->LayerCount()}};
}

// The bridge, the carried stack (and where the vehicle is), the yard and the money pile.
void CaptureProduction(platform::World& world, Json& j) {
  if (auto* bridge = FindInScene<game::Bridge>(world)) {
    j["bridge"] = {{"progressIndex", bridge->ProgressIndex()},
                   {"bricks", bridge->BrickCount()},
                   {"complete", bridge->IsComplete()}};
  }
  if (auto* loader = FindInScene<game::Loader>(world)) {
    j["stack"] = loader->CarriedCount();
    // Where the vehicle is (its carried stack rides on it): drives and replays are checked by it.
    const platform::Vec3 p = loader->GetTransform().Position();
    j["vehicle"] = {p.x, p.y, p.z};
  }
  if (auto* yard = FindInScene<game::Production>(world)) {
    int n = 0;
    for (const game::ProductPlace& p : yard->ProductPlaces) n += p.Populated ? 1 : 0;
    j["yard"] = n;
  }
  if (auto* pile = FindInScene<game::MoneyProduction>(world)) {
    int n = 0;
    for (const auto& m : pile->MoneyPool()) n += m && m->GetObject().ActiveInHierarchy() ? 1 : 0;
    j["pile"] = n;
  }
}

}  // namespace

void StateDump::CaptureGame(platform::World& world) {
  Json j;
  j["scene"] = world.ActiveSceneName();
  j["frame"] = world.FrameIndex();
  j["time"] = platform::Time::CurrentTime();
  j["levelsCompleted"] = levelsCompleted_;
  CaptureLevel(j);
  CaptureProduction(world, j);
  CaptureUi(world, j);
  game_ = j.dump();
}

std::string StateDump::Summary() const {
  const Json g = game_.empty() ? Json::object() : Json::parse(game_);
  auto number = [&g](const char* object, const char* key) {
    return g.contains(object) && g[object].is_object() ? g[object].value(key, 0) : 0;
  };
  const double seconds = g.contains("time") && g["time"].is_number() ? g["time"].get<double>() : 0.0;
  const std::string scene = g.contains("scene") && g["scene"].is_string() ? g["scene"].get<std::string>() : "";
  char line[256];
  std::snprintf(line, sizeof line,
                "%.0f s played, now in %s: %d levels completed, money %d, upgrades speed %d, capacity %d, power %d",
                seconds, scene.c_str(), levelsCompleted_, number("inventory", "Money"), number("upgrades", "Speed"),
                number("upgrades", "Capacity"), number("upgrades", "Power"));
  return line;
}

void StateDump::CaptureStore(platform::SaveStore& store) {
  Json s = Json::object();
  for (const platform::SaveStore::Entry& e : store.Entries()) {
    if (e.isInt) {
      s[e.key] = e.intValue;
    } else {
      s[e.key] = e.text;
    }
  }
  store_ = s.dump();
}

void StateDump::CaptureLevelStats(const LevelStats& stats) {
  Json list = Json::array();
  for (const LevelStats::Entry& e : stats.Completed()) {
    list.push_back({{"scene", e.scene},
                    {"seconds", e.seconds},
                    {"moneyEarned", e.moneyEarned},
                    {"moneySpent", e.moneySpent},
                    {"upgradesBought", e.upgradesBought},
                    {"bricksDelivered", e.bricksDelivered}});
  }
  levelStats_ = list.dump();
}

std::string StateDump::Text() const {
  Json j = game_.empty() ? Json::object() : Json::parse(game_);
  if (!levelStats_.empty()) j["levelStats"] = Json::parse(levelStats_);
  if (!store_.empty()) j["store"] = Json::parse(store_);
  return j.dump(2) + "\n";
}

bool StateDump::Write(const std::string& path, std::string& error) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write the dump to \"" + path + "\"";
    return false;
  }
  out << Text();
  if (!out) {
    error = "writing the dump to \"" + path + "\" failed";
    return false;
  }
  return true;
}

}  // namespace app
