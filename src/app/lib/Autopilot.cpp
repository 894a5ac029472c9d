#include "app/lib/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/collection/Collectable.h"
#include "game/collection/CollectableLayer.h"
#include "game/collection/Pickable.h"
#include "game/collection/PickablesHolder.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/Inventory.h"
#include "game/core/UpgradeHandler.h"
#include "game/player/MovementController.h"
#include "game/player/VehicleController.h"
#include "game/production/BrickPickup.h"
#include "game/production/BrickProductionTrigger.h"
#include "game/production/Bridge.h"
#include "game/production/CollectablesCollection.h"
#include "game/production/Loader.h"
#include "game/production/Money.h"
#include "game/production/MoneyProduction.h"
#include "game/production/PickableUnloading.h"
#include "game/production/Production.h"
#include "game/ui/UpgradeButton.h"
#include "game/ui/UpgradesGui.h"
#include "game/upgrades/UpgradeTrigger.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/InputDevices.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Calls.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/UiRect.h"

namespace app {
namespace {

constexpr float kDragPixels = 100.0f;  // a full-length drag: full speed
constexpr float kArrive = 0.6f;        // close enough to a piece or a spot (world units)
constexpr double kStuckSeconds = 2.5;  // no progress for this long: back off and turn
constexpr double kUnstickSeconds = 0.8;
constexpr float kProgress = 0.4f;  // moving this far counts as progress

float FlatDistanceSqr(const platform::Vec3& a, const platform::Vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

template <class T>
void Collect(const platform::Scene& scene, std::vector<platform::Ref<T>>& out) {
  out.clear();
  std::vector<T*> found;
  for (platform::SceneObject* root : scene.Roots()) root->GetComponentsInChildren(found, true);
  out.reserve(found.size());
  for (T* c : found) out.emplace_back(c);
}

template <class T>
platform::Ref<T> FindFirst(const platform::Scene& scene) {
  for (platform::SceneObject* root : scene.Roots()) {
    if (T* c = root->GetComponentInChildren<T>(true)) return platform::Ref<T>(c);
  }
  return {};
}

platform::SceneObject* FindTagged(platform::SceneObject& o, std::string_view tag) {
  if (o.CompareTag(tag)) return &o;
  for (platform::Transform* c : o.GetTransform().Children()) {
    if (platform::SceneObject* f = FindTagged(c->GetObject(), tag)) return f;
  }
  return nullptr;
}

}  // namespace

const char* Autopilot::GoalName(Goal g) {
  switch (g) {
    case Goal::Idle:
      return "wait";
    case Goal::Dig:
      return "dig";
    case Goal::UnloadBricks:
      return "unload at the brick station";
    case Goal::UnloadMoney:
      return "unload at the money station";
    case Goal::Fetch:
      return "fetch bricks from the yard";
    case Goal::Deliver:
      return "deliver bricks to the bridge";
    case Goal::CollectMoney:
      return "collect money";
    case Goal::Upgrade:
      return "buy an upgrade";
    case Goal::Burst:
      return "burst a holder";
    case Goal::Board:
      return "board the vehicle";
    case Goal::Unstick:
      return "back off";
  }
  return "?";
}

void Autopilot::Start(platform::InputDevices& devices) {
  devices_ = &devices;
  devices.AddSource(*this);
}

void Autopilot::Stop() {
  if (devices_) devices_->RemoveSource(*this);
  devices_ = nullptr;
}

void Autopilot::Refresh(platform::Scene& scene) {
  // Once per scene: the level's pieces, chunks, stations and the vehicle never change identity.
  scene_ = &scene;
  sceneFrames_ = 0;
  std::printf("autopilot %7.1fs  scene %s\n", platform::Time::CurrentTime(), scene.Name().c_str());
  goal_ = Goal::Idle;
  fingerDown_ = false;
  vehicle_ = nullptr;
  for (platform::SceneObject* root : scene.Roots()) {
    if (platform::SceneObject* v = FindTagged(*root, "Loader")) {
      vehicle_ = v;
      break;
    }
  }
  inventory_ = platform::AssetDatabase::Get().LoadDataAsset<game::Inventory>("Inventory");
  std::vector<DigGrid::Entry> dig;
  std::vector<platform::Ref<game::Collectable>> pieces;
  std::vector<platform::Ref<game::Pickable>> chunks;
  Collect(scene, pieces);
  Collect(scene, chunks);
  for (const auto& piece : pieces)
    dig.push_back({piece, piece->GetObject().GetComponentInChildren<game::Pickable>(true)});
  // Chunks of no piece (loose ones) are dug alone.
  for (const auto& chunk : chunks) {
    bool owned = false;
    for (const platform::Transform* t = chunk->GetTransform().Parent(); t && !owned; t = t->Parent()) {
      owned = t->GetObject().GetComponent<game::Collectable>() != nullptr;
    }
    if (!owned) dig.push_back({nullptr, chunk});
  }
  grid_.Build(std::move(dig));
  Collect(scene, layers_);
  digVolume_ = vehicle_ ? vehicle_->GetComponent<platform::BoxCollider>() : nullptr;
  // How high above the ground the money collector (the vehicle's part tagged "Player") reaches.
  collectorReach_ = 1.4f;
  body_ = nullptr;
  if (vehicle_) {
    platform::Transform* parent = vehicle_->GetTransform().Parent();
    body_ = parent ? &parent->GetObject() : vehicle_.Get();
  }
  if (platform::SceneObject* p = body_ ? FindTagged(*body_, game::Money::PLAYER) : nullptr) {
    const platform::Transform& t = p->GetTransform();
    const float scaleY = t.LossyScale().y;
    if (const auto* sphere = p->GetComponent<platform::SphereCollider>()) {
      collectorReach_ = t.TransformPoint(sphere->Center()).y - t.Position().y + sphere->Radius() * scaleY;
    } else if (const auto* box = p->GetComponent<platform::BoxCollider>()) {
      collectorReach_ = t.TransformPoint(box->Center()).y - t.Position().y + box->Size().y * 0.5f * scaleY;
    }
  }
  mustLeave_.clear();
  // Listed when a layer opens, while the game plays: room for every entry now.
  mustLeave_.reserve(grid_.Entries().size());
  seenLayer_ = -1;
  openedLayers_ = -1;
  nearestFrame_ = -1;
  nearestEntry_ = dwellEntry_ = {};
  // A level that starts on foot: a worker (tagged "Player", with a movement controller of its own)
  // walks into the vehicle's boarding volume first.
  boarding_ = FindFirst<game::VehicleController>(scene);
  worker_ = nullptr;
  std::vector<platform::Ref<game::MovementController>> walkers;
  Collect(scene, walkers);
  for (const auto& w : walkers) {
    if (w->GetObject().CompareTag(game::VehicleController::PLAYER) && &w->GetObject() != body_.Get()) {
      worker_ = w;
      break;
    }
  }
  // Brick stations of either kind (a plain one, or one that makes a brick a step).
  brickStations_.clear();
  std::vector<platform::Ref<game::BrickProductionTrigger>> bricks;
  std::vector<platform::Ref<game::PickableUnloading>> plain;
  Collect(scene, bricks);
  Collect(scene, plain);
  for (const auto& b : bricks) brickStations_.emplace_back(b.Get());
  for (const auto& b : plain) brickStations_.emplace_back(b.Get());
  dirtPerBrick_ = bricks.empty() ? 1 : bricks.front()->DirtNeededForBrick();
  moneyStation_ = FindFirst<game::CollectablesCollection>(scene);
  yard_ = FindFirst<game::Production>(scene);
  pickup_ = FindFirst<game::BrickPickup>(scene);
  loader_ = FindFirst<game::Loader>(scene);
  bridge_ = FindFirst<game::Bridge>(scene);
  pile_ = FindFirst<game::MoneyProduction>(scene);
  upgradeZone_ = FindFirst<game::UpgradeTrigger>(scene);
  panel_ = FindFirst<game::UpgradesGui>(scene);
  Collect(scene, buttons_);
  upgrades_ = platform::AssetDatabase::Get().LoadDataAsset<game::UpgradeHandler>("UpgradeHandler");
  tapFrames_ = 0;
  holders_.clear();
  holdersLeft_.clear();
  holderTarget_ = nullptr;
  lastProgressTime_ = platform::Time::CurrentTime();
  if (vehicle_) lastProgressPos_ = vehicle_->GetTransform().Position();
}

bool Autopilot::InDiggingVolume(const platform::Vec3& p, float margin) const {
  const platform::BoxCollider* box = digVolume_.Get();
  if (!box) return false;
  const platform::Vec3 local = box->GetTransform().InverseTransformPoint(p) - box->Center();
  const platform::Vec3 half = box->Size() * 0.5f + platform::Vec3(margin);
  return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

bool Autopilot::MustLeave(const DigGrid::Entry& e) const {
  return std::find(mustLeave_.begin(), mustLeave_.end(), e) != mustLeave_.end();
}

void Autopilot::TrackWhatMustBeLeft(double now, bool digHere) {
  // A piece is a metre across and a fifth high; the margins make "inside" generous and "left"
  // certain.
  constexpr float kInside = 0.6f, kLeft = 0.9f;
  constexpr double kDwellSeconds = 1.0;  // a fresh entry digs within a physics step
  game::GameManager* gm = game::GameManager::Instance();
  const int layer = gm ? gm->CurrentIndex() : -1;
  if (layer != seenLayer_) {
    seenLayer_ = layer;
    for (const DigGrid::Entry& e : grid_.Entries()) {
      const game::Collectable* p = e.piece.Get();
      if (p && p->IsOpen() && !p->IsBroken() && InDiggingVolume(p->GetTransform().Position(), kInside)) {
        mustLeave_.push_back(e);
      }
    }
  }
  if (!digHere) {
    dwellEntry_ = {};
  } else if (!(dwellEntry_ == nearestEntry_)) {
    dwellEntry_ = nearestEntry_;
    dwellSince_ = now;
  } else if (now - dwellSince_ > kDwellSeconds && !MustLeave(dwellEntry_)) {
    mustLeave_.push_back(dwellEntry_);
    nearestFrame_ = -1;  // look again, without it
  }
  std::erase_if(mustLeave_, [&](const DigGrid::Entry& e) {
    platform::Vec3 spot;
    return DigGrid::Done(e) || !DigGrid::DigSpot(e, spot) || !InDiggingVolume(spot, kLeft);
  });
}

Autopilot::Target Autopilot::NearestDiggable() {
  if (nearestFrame_ == sceneFrames_) return nearest_;
  nearestFrame_ = sceneFrames_;
  // Pieces open a layer at a time (at the level's start, then each time one is cleared), and a
  // layer never closes again.
  int opened = 0;
  for (const auto& layer : layers_) opened += layer && layer->IsOpen() ? 1 : 0;
  if (opened != openedLayers_) {
    openedLayers_ = opened;
    grid_.Wake();
  }
  const platform::Vec3 from = vehicle_->GetTransform().Position();
  nearest_ = {};
  nearestEntry_ = {};
  if (const DigGrid::Entry* e = grid_.Nearest(
          from, [&](const DigGrid::Entry& x) { return MustLeave(x); }, nearest_.position)) {
    nearest_.valid = true;
    nearestEntry_ = *e;
  } else if (!mustLeave_.empty()) {
    // Only what the vehicle must leave is left: drive off it, the way the vehicle faces.
    nearest_.valid = true;
    nearest_.position = from + vehicle_->GetTransform().Forward() * 3.0f;
  }
  return nearest_;
}

bool Autopilot::OnFoot() const {
  const game::VehicleController* v = boarding_.Get();
  const game::MovementController* w = worker_.Get();
  return v && w && !v->Worker() && w->IsActiveAndEnabled();
}

bool Autopilot::Arrived(Goal goal, const Target& target, const platform::Vec3& at) const {
  if (!target.valid) return true;
  if (goal == Goal::Board) return false;  // on until seated
  if (goal == Goal::Dig && (nearestEntry_.piece || nearestEntry_.chunk)) return InDiggingVolume(target.position, 0.15f);
  return FlatDistanceSqr(at, target.position) <= kArrive * kArrive;
}

int Autopilot::DirtLeftToDig() const {
  int n = 0;
  for (const DigGrid::Entry& e : grid_.Entries()) n += DigGrid::Done(e) ? 0 : 1;
  return n;
}

int Autopilot::YardBricks() const {
  int n = 0;
  if (yard_) {
    for (const game::ProductPlace& p : yard_->ProductPlaces) n += p.Populated ? 1 : 0;
  }
  return n;
}

int Autopilot::BricksNeeded() const {
  // The bridge is complete once all its bricks but one are built.
  return bridge_ && !bridge_->IsComplete() ? bridge_->BrickCount() - bridge_->ProgressIndex() : 0;
}

bool Autopilot::WithinReach(const game::Money& bundle) const {
  if (!bundle.GetObject().ActiveInHierarchy()) return false;
  // A bundle high on the pile is out of reach of the vehicle's collector standing beside it.
  const platform::BoxCollider* box = bundle.GetComponent<platform::BoxCollider>();
  const float halfHeight = box ? box->Size().y * box->GetTransform().LossyScale().y * 0.5f : 0.0f;
  return bundle.GetTransform().Position().y - halfHeight <= pile_->GetTransform().Position().y + collectorReach_;
}

bool Autopilot::PileHasMoney() const {
  if (!pile_) return false;
  // Every bundle on the pile holds a place; the pool also keeps the many switched off.
  for (const game::MoneyPlace& place : pile_->MoneyPlaces()) {
    if (const game::Money* m = place.Populated.Get(); m && WithinReach(*m)) return true;
  }
  return false;
}

game::UpgradeButton* Autopilot::AffordableUpgrade() const {
  if (!upgrades_ || !inventory_ || !upgradeZone_) return nullptr;
  // Each button's wired purchase names the upgrade it buys.
  game::UpgradeButton* best = nullptr;
  int bestCost = 0;
  for (const auto& b : buttons_) {
    if (!b) continue;
    for (const auto& e : b->Clicked.Entries()) {
      if (!e.operation) continue;
      int level = -1;
      if (e.operation->name == "UpgradeSpeed") level = upgrades_->SpeedUpgradeLevel();
      if (e.operation->name == "UpgradeCapacity") level = upgrades_->CapacityUpgradeLevel();
      if (e.operation->name == "UpgradePower") level = upgrades_->PowerUpgradeLevel();
      if (level < 0) continue;
      const int cost = upgrades_->GetCost(level);
      if (cost <= inventory_->Money() && (!best || cost < bestCost)) {
        best = b.Get();
        bestCost = cost;
      }
    }
  }
  return best;
}

Autopilot::Goal Autopilot::Choose() {
  game::GameManager* gm = game::GameManager::Instance();
  if (!gm || !inventory_ || !vehicle_) return Goal::Idle;
  if (bridge_ && bridge_->IsComplete()) return Goal::Idle;  // the level end's show
  const int needed = BricksNeeded();
  const int carried = loader_ ? loader_->CarriedCount() : 0;
  const int yard = YardBricks();
  const int load = inventory_->Collected();
  const bool layersLeft = gm->CurrentIndex() < gm->LayerCount();
  const bool full = load >= inventory_->Capacity();
  const bool nothingToDig = !layersLeft || !NearestDiggable().valid;

  // Finish what was started: a station drains until the load is gone, a pickup until the yard is
  // empty, a delivery until the stack is.
  if (goal_ == Goal::UnloadBricks || goal_ == Goal::UnloadMoney) {
    if (load > 0) return goal_;
  }
  if (goal_ == Goal::Upgrade && AffordableUpgrade()) return goal_;
  if (goal_ == Goal::Fetch && yard > 0 && carried < needed) return goal_;
  // The brick the bridge has taken from the stack is still on the vehicle until it jumps: leaving
  // now would put it back on the stack.
  if (goal_ == Goal::Deliver && needed > 0 && (carried > 0 || (bridge_ && bridge_->Loading()))) return goal_;

  if (carried > 0 && needed > 0 && (carried >= needed || yard == 0)) return Goal::Deliver;
  if (yard > 0 && carried < needed && pickup_) return Goal::Fetch;
  if (AffordableUpgrade() && load == 0) return Goal::Upgrade;
  if (PileHasMoney() && load == 0) return Goal::CollectMoney;
  if (load > 0 && (full || nothingToDig)) {
    // Bricks while the bridge still needs more than the yard and the stack hold, but every third
    // load is sold for money, as a player saving for an upgrade would; money otherwise.
    // Never sell what the bridge still needs: the dirt left to dig must make the missing bricks,
    // twice over (chunks flying now join this load, and a station's last brick takes a part load).
    const int missingDirt = (needed - yard - carried) * dirtPerBrick_;
    const bool saving = moneyStation_ && upgradeZone_ && unloads_ % 3 == 2 && DirtLeftToDig() >= 2 * missingDirt;
    const bool brickStation = !brickStations_.empty();
    if (brickStation && needed > yard + carried && !saving) return Goal::UnloadBricks;
    if (moneyStation_) return Goal::UnloadMoney;
    if (brickStation) return Goal::UnloadBricks;
  }
  if (PileHasMoney() && (nothingToDig || full)) return Goal::CollectMoney;
  // A holder close by is worth the detour while digging; any holder when there is nothing else.
  constexpr float kDetour = 4.0f;
  if (goal_ == Goal::Burst && HolderWithin(-1).valid && !full) return goal_;
  if (!full && carried == 0 && HolderWithin(kDetour).valid) return Goal::Burst;
  if (layersLeft && !full && !nothingToDig) return Goal::Dig;
  if (PileHasMoney()) return Goal::CollectMoney;
  if (HolderWithin(-1).valid) return Goal::Burst;
  return Goal::Idle;
}

Autopilot::Target Autopilot::HolderWithin(float reach) {
  Target best;
  float bestD = 0;
  const platform::Vec3 from = vehicle_->GetTransform().Position();
  for (const auto& ref : holders_) {
    const game::PickablesHolder* h = ref.Get();
    if (!h || h->IsTouched() || !h->GetObject().ActiveInHierarchy()) continue;
    const platform::Collider* c = h->Collider.Get();
    if (!c || !c->IsTrigger() || !c->IsActiveAndEnabled()) continue;  // not touchable yet
    if (std::find(holdersLeft_.begin(), holdersLeft_.end(), ref) != holdersLeft_.end()) continue;
    const platform::Vec3 p = c->GetTransform().TransformPoint(c->Center());
    const float d = FlatDistanceSqr(from, p);
    if ((reach < 0 || d <= reach * reach) && (!best.valid || d < bestD)) {
      best = {true, p};
      bestD = d;
      holderTarget_ = ref;
    }
  }
  return best;
}

Autopilot::Target Autopilot::Nearest(const std::vector<platform::Ref<platform::Component>>& places) const {
  Target best;
  float bestD = 0;
  const platform::Vec3 from = vehicle_->GetTransform().Position();
  for (const auto& place : places) {
    if (!place || !place->IsActiveAndEnabled()) continue;
    const platform::Vec3 p = place->GetTransform().Position();
    const float d = FlatDistanceSqr(from, p);
    if (!best.valid || d < bestD) {
      best = {true, p};
      bestD = d;
    }
  }
  return best;
}

Autopilot::Target Autopilot::TargetOf(Goal goal) {
  auto at = [](const auto& ref) {
    Target t;
    if (ref) {
      t.valid = true;
      t.position = ref->GetTransform().Position();
    }
    return t;
  };
  switch (goal) {
    case Goal::Dig:
      return NearestDiggable();
    case Goal::UnloadBricks:
      return Nearest(brickStations_);
    case Goal::UnloadMoney:
      return at(moneyStation_);
    case Goal::Fetch:
      return at(pickup_);
    case Goal::Deliver:
      return at(bridge_);
    case Goal::Upgrade:
      return at(upgradeZone_);
    case Goal::Burst:
      return HolderWithin(-1);
    case Goal::Board: {
      const platform::BoxCollider* box = boarding_->GetComponent<platform::BoxCollider>();
      const platform::Transform& t = boarding_->GetTransform();
      return {true, box ? t.TransformPoint(box->Center()) : t.Position()};
    }
    case Goal::CollectMoney: {
      Target best;
      float bestD = 0;
      const platform::Vec3 from = vehicle_->GetTransform().Position();
      for (const auto& m : pile_->MoneyPool()) {
        if (!m || !WithinReach(*m)) continue;
        const float d = FlatDistanceSqr(from, m->GetTransform().Position());
        if (!best.valid || d < bestD) {
          best.valid = true;
          best.position = m->GetTransform().Position();
          bestD = d;
        }
      }
      return best;
    }
    default:
      return {};
  }
}

void Autopilot::Announce(Goal goal) {
  if (goal == goal_) return;
  if (goal == Goal::UnloadBricks || goal == Goal::UnloadMoney) ++unloads_;
  if (goal != Goal::Upgrade) tapFrames_ = 0;
  goal_ = goal;
  game::GameManager* gm = game::GameManager::Instance();
  std::printf("autopilot %7.1fs  %-30s layer %d/%d  load %d/%d  money %d\n", platform::Time::CurrentTime(),
              GoalName(goal), gm ? gm->CurrentIndex() : 0, gm ? gm->LayerCount() : 0,
              inventory_ ? inventory_->Collected() : 0, inventory_ ? inventory_->Capacity() : 0,
              inventory_ ? inventory_->Money() : 0);
  std::fflush(stdout);
}

void Autopilot::Steer(platform::InputDevices& devices, const platform::Transform& mover, const Target& target,
                      bool arrived) {
  if (!fingerDown_) {
    // Put the finger down where no interface is (an open panel would swallow the whole touch).
    static constexpr platform::Vec2 kSpots[] = {{270, 300}, {270, 520}, {120, 700}, {420, 700}, {270, 150}};
    for (const platform::Vec2& spot : kSpots) {
      fingerStart_ = spot;
      if (!game::Helper::IsOverUi(spot)) break;
    }
    devices.TouchBegan(0, fingerStart_);
    fingerDown_ = true;
    return;
  }
  platform::Vec2 drag(0, 0);
  if (target.valid && !arrived) {
    const platform::Transform& vehicle = mover;
    const platform::Vec3 at = vehicle.Position();
    float dx = target.position.x - at.x, dz = target.position.z - at.z;
    float len = std::sqrt(dx * dx + dz * dz);
    if (len < 0.05f) {
      // Right above or below it: on, the way the vehicle faces (over the edge, into the pit).
      dx = vehicle.Forward().x;
      dz = vehicle.Forward().z;
      len = std::max(1e-3f, std::sqrt(dx * dx + dz * dz));
    }
    // Slow down near the goal so the vehicle stops on it instead of circling it.
    const float speed = len > 2.0f ? 1.0f : std::max(0.35f, len / 2.0f);
    drag = platform::Vec2(dx / len, dz / len) * (kDragPixels * speed);
  }
  devices.TouchMoved(0, fingerStart_ + drag);
}

void Autopilot::TapUpgrade(platform::InputDevices& devices, game::UpgradeButton& button) {
  // Lift the driving finger, give the panel time to grow open, then tap the button's middle: a
  // touch that starts on the interface never drives.
  if (fingerDown_) {
    devices.TouchEnded(0, fingerStart_);
    fingerDown_ = false;
    tapFrames_ = 0;
    return;
  }
  ++tapFrames_;
  platform::UiRect* rect = button.GetComponent<platform::UiRect>();
  if (!rect) return;
  const platform::Vec2 at = (rect->ScreenMin() + rect->ScreenMax()) * 0.5f;
  const int open = 60;  // the panel's opening animation, with room to spare
  if (tapFrames_ == open) devices.TouchBegan(0, at);
  if (tapFrames_ == open + 2) {
    devices.TouchEnded(0, at);
    tapFrames_ = open / 2;  // a second purchase, if still affordable, after a short pause
  }
}

void Autopilot::Feed(platform::InputDevices& devices) {
  platform::World* world = platform::World::CurrentOrNull();
  if (!world) return;
  platform::Scene& scene = world->ActiveScene();
  if (&scene != scene_) Refresh(scene);
  ++sceneFrames_;
  // Holders are made by the level's set-up on its first frames.
  if (sceneFrames_ == 2 || sceneFrames_ == 60) Collect(scene, holders_);
  if (!vehicle_) return;
  const double now = platform::Time::CurrentTime();
  const bool onFoot = OnFoot();
  const platform::Transform& mover = onFoot ? worker_->GetTransform() : vehicle_->GetTransform();
  const platform::Vec3 at = mover.Position();

  Goal goal = onFoot ? Goal::Board : Choose();
  Target target = TargetOf(goal);
  if (goal != Goal::Idle && !target.valid) goal = Goal::Idle;
  const bool arrived = Arrived(goal, target, at);
  TrackWhatMustBeLeft(now, goal == Goal::Dig && arrived);
  if (goal != Goal::Burst || !arrived) {
    holderSince_ = now;
  } else if (now - holderSince_ > 2.0 && holderTarget_) {
    holdersLeft_.push_back(holderTarget_);
  }

  // Unstick: when driving but not getting anywhere, back off in a new direction for a moment.
  const bool driving = target.valid && !arrived;
  if (!driving || FlatDistanceSqr(at, lastProgressPos_) > kProgress * kProgress) {
    lastProgressPos_ = at;
    lastProgressTime_ = now;
  } else if (now - lastProgressTime_ > kStuckSeconds && now >= unstickUntil_) {
    ++unstickCount_;
    const float angle = 2.39996323f * static_cast<float>(unstickCount_);  // golden angle: new ways out
    unstickDir_ = platform::Vec3(std::cos(angle), 0, std::sin(angle));
    unstickUntil_ = now + kUnstickSeconds;
    lastProgressTime_ = now;
  }
  if (now < unstickUntil_) {
    goal = Goal::Unstick;
    target.valid = true;
    target.position = at + unstickDir_ * 5.0f;
  }
  Announce(goal);
  if (goal == Goal::Idle) target.valid = false;
  if (goal == Goal::Upgrade && !driving) {
    if (game::UpgradeButton* button = AffordableUpgrade()) {
      TapUpgrade(devices, *button);
      return;
    }
  }
  Steer(devices, mover, target, goal == Goal::Unstick ? false : arrived);
}

}  // namespace app
