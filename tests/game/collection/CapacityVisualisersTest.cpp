/*
 * Checks that the displays of the vehicle's load (debris chunks, a liquid tank and two particle
 * effects) follow the inventory's load and capacity. The helpers build each display in a test
 * world and wire it to a shared Assets. A test then changes the inventory or the upgrades, and
 * reads the result from what is drawn or played: the renderers' enabled flags, the renderer's
 * property block, the particle systems' playing state. The displays answer to changes and do not
 * read the state they find when enabled, so a test must make them before it sets the load it wants
 * shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CollectionTestKit.h"
#include "support/alloc/CountingAllocator.h"

using testing_support::AllocationScope;
#include "game/collection/CapacityFullParticles.h"
#include "game/collection/CapacityLiquidVizual.h"
#include "game/collection/CapacityVisualizer.h"
#include "game/collection/LiquidController.h"
#include "game/collection/SuckingParticles.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

using namespace collection_test;
using testing_support::TestWorld;

namespace {

using game::LiquidController;

// An object, switched off while its components are added and wired, so that they are enabled (and
// subscribe) with their fields set, as a scene load does it.
template <class Wire>
platform::SceneObject* Wired(TestWorld& w, std::string_view name, Wire wire, platform::Transform* parent = nullptr) {
  platform::SceneObject* o = w.Create(name, parent);
  o->SetActive(false);
  wire(*o);
  o->SetActive(true);
  return o;
}

// The vehicle's debris: `count` mesh renderers below the visualiser's object.
struct Debris {
  // Borrowed pointers: the objects live in the test world, so a Debris is of use only as long as
  // that world.
  game::CapacityVisualizer* visualizer = nullptr;
  std::vector<platform::MeshRenderer*> renderers;  // in hierarchy order
  // Counts each renderer's own enabled flag, the switch the visualiser flips, so it says how many
  // show but not which.
  int Shown() const {
    int n = 0;
    for (auto* r : renderers) n += r->Enabled() ? 1 : 0;
    return n;
  }
  // True when exactly the first `n` show.
  bool ShowsFirst(int n) const {
    // Each flag is checked both ways, so gaps and extras fail. With four chunks and n = 2 the
    // flags must be on, on, off, off; off, on, on, off also counts two in Shown() but fails here.
    for (std::size_t i = 0; i < renderers.size(); ++i) {
      if (renderers[i]->Enabled() != (static_cast<int>(i) < n)) return false;
    }
    return true;
  }
};

Debris MakeDebris(TestWorld& w, Assets& assets, int count) {
  Debris d;
  platform::SceneObject* root = w.Create("Debris");
  // Inactive until the chunks exist and the inventory is set, so that the visualiser is first
  // enabled with both in place.
  root->SetActive(false);
  for (int i = 0; i < count; ++i) {
    d.renderers.push_back(w.Create("Chunk", &root->GetTransform())->AddComponent<platform::MeshRenderer>());
  }
  d.visualizer = root->AddComponent<game::CapacityVisualizer>();
  SetField(*d.visualizer, "inventory", &assets.inventory);
  root->SetActive(true);
  return d;
}

// The tank: a renderer with the liquid controller and the visualiser that drives it.
struct Tank {
  // The controller and the visualiser sit on the renderer's own object; the tests read the
  // renderer for what is drawn and the controller for what it reports.
  platform::MeshRenderer* renderer = nullptr;
  LiquidController* liquid = nullptr;
  game::CapacityLiquidVizual* vizual = nullptr;
  // Fetches the renderer's block anew on each call, so Drawn() and Fill() give the values set at
  // that moment and not the controller's own idea of them.
  platform::MaterialPropertyBlock Block() const {
    platform::MaterialPropertyBlock b;
    renderer->GetPropertyBlock(b);
    return b;
  }
  platform::Color Drawn(std::string_view property) const { return Block().GetColor(property); }
  float Fill() const { return Block().GetFloat(LiquidController::LIQUID_FILL); }
};

Tank MakeTank(TestWorld& w, Assets& assets) {
  Tank t;
  Wired(w, "Tank", [&](platform::SceneObject& o) {
    t.renderer = o.AddComponent<platform::MeshRenderer>();
    t.liquid = o.AddComponent<LiquidController>();
    t.vizual = o.AddComponent<game::CapacityLiquidVizual>();
    // Only the inventory is wired by hand. The visualiser finds the liquid controller without a
    // field being set for it.
    SetField(*t.vizual, "inventory", &assets.inventory);
  });
  return t;
}

struct Effects {
  // The particle systems are kept, not the components that drive them; a test that needs a driver
  // gets it from the system's object.
  platform::ParticleSystem* sucking = nullptr;
  platform::ParticleSystem* full = nullptr;
};

// Both load effects, each on its own object; `sucking` and `full` are their authored start-up.
Effects MakeEffects(TestWorld& w, Assets& assets, bool sucking, bool full) {
  Effects e;
  Wired(w, "SuckingEffect", [&](platform::SceneObject& o) {
    e.sucking = o.AddComponent<platform::ParticleSystem>();
    // Set while the object is still inactive, because the system decides whether to play when
    // Wired switches the object on.
    SetField(*e.sucking, "playOnEnable", sucking);
    auto* c = o.AddComponent<game::SuckingParticles>();
    // Two sources are wired because the balance of load and capacity can tip from either side: a
    // new load through the inventory, a new capacity through the upgrades.
    SetField(*c, "upgrades", &assets.upgrades);
    SetField(*c, "inventory", &assets.inventory);
  });
  Wired(w, "FullEffect", [&](platform::SceneObject& o) {
    e.full = o.AddComponent<platform::ParticleSystem>();
    SetField(*e.full, "playOnEnable", full);
    auto* c = o.AddComponent<game::CapacityFullParticles>();
    SetField(*c, "upgrades", &assets.upgrades);
    SetField(*c, "inventory", &assets.inventory);
  });
  return e;
}

struct CapacityVisualisersTest : ::testing::Test {
  // Declared before the world so that it is destroyed after it: components unsubscribe from this
  // inventory as the world goes down. The tests that build their own pair per case keep the same
  // order.
  Assets assets;
  TestWorld world;
};

TEST_F(CapacityVisualisersTest, DebrisShowsInStepsOfTheLoadsShareOfTheCapacity) {
  struct Case {
    int debris, capacity, load;
    int shown;
  };
  // The expected count is load * debris / capacity, rounded down and held at the number of debris:
  // 5 of 7 with 4 chunks is 20 / 7, so 2 show. Loads 3, 6 and 9 of 30 land exactly on a step,
  // where a share rounded slightly low would lose a chunk. In the last case the product is
  // 20000000000, too large for a 32-bit int.
  const Case cases[] = {
      {10, 30, 2, 0},   {10, 30, 3, 1},
      {10, 30, 29, 9},  {10, 30, 30, 10},
      {10, 30, 31, 10}, {10, 30, 0, 0},
      {10, 30, 15, 5},  {4, 7, 5, 2},
      {4, 7, 6, 3},     {1, 1, 1, 1},
      {3, 20, 19, 2},   {10, 30, 6, 2},
      {10, 30, 9, 3},   {10, 30, 2000000000, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.debris) + " debris, load " + std::to_string(c.load) + " of " +
                 std::to_string(c.capacity));
    // A fresh inventory and world for each case, so that no load, capacity or subscriber carries
    // over from the one before.
    Assets a;
    TestWorld w;
    Debris d = MakeDebris(w, a, c.debris);
    // Mesh renderers start enabled, so a count of zero shows that the visualiser itself hid them.
    EXPECT_EQ(d.Shown(), 0) << "hidden when made";
    // The capacity goes first, so that the load set next is measured against this case's value.
    a.inventory.SetCapacity(c.capacity);
    a.inventory.SetCollected(c.load);
    EXPECT_TRUE(d.ShowsFirst(c.shown)) << d.Shown() << " shown";
  }
}

TEST_F(CapacityVisualisersTest, DebrisIsTakenFromTheObjectAndItsActiveDescendantsInHierarchyOrder) {
  platform::SceneObject* root = world.Create("Debris");
  root->SetActive(false);
  // Filled depth first: the root's own renderer, A, A's child A1, then B. At load 3 a
  // breadth-first walk would show B and leave A1 hidden.
  std::vector<platform::MeshRenderer*> order;
  order.push_back(root->AddComponent<platform::MeshRenderer>());
  platform::SceneObject* a = world.Create("A", &root->GetTransform());
  order.push_back(a->AddComponent<platform::MeshRenderer>());
  order.push_back(world.Create("A1", &a->GetTransform())->AddComponent<platform::MeshRenderer>());
  order.push_back(world.Create("B", &root->GetTransform())->AddComponent<platform::MeshRenderer>());
  platform::SceneObject* off = world.Create("Off", &root->GetTransform());
  auto* offRenderer = off->AddComponent<platform::MeshRenderer>();
  // Switched off before the root goes live, so the visualiser does not find it when it gathers its
  // debris. The renderer's own flag stays on.
  off->SetActive(false);
  auto* v = root->AddComponent<game::CapacityVisualizer>();
  SetField(*v, "inventory", &assets.inventory);
  root->SetActive(true);
  for (auto* r : order) EXPECT_FALSE(r->Enabled());

  // Four debris and a capacity of four make each unit of load show exactly one more chunk.
  assets.inventory.SetCapacity(4);
  for (int load = 0; load <= 4; ++load) {
    SCOPED_TRACE(load);
    assets.inventory.SetCollected(load);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)]->Enabled(), i < load) << i;
    EXPECT_TRUE(offRenderer->Enabled()) << "not one of the debris";
  }
}

TEST_F(CapacityVisualisersTest, DebrisFollowsTheLoadOnlyWhileEnabled) {
  Debris d = MakeDebris(world, assets, 4);
  assets.inventory.SetCapacity(4);
  d.visualizer->SetEnabled(false);
  assets.inventory.SetCollected(3);
  EXPECT_EQ(d.Shown(), 0);
  d.visualizer->SetEnabled(true);
  EXPECT_EQ(d.Shown(), 0) << "enabling shows nothing until the next change";
  // Differs from the missed load of 3, so the two chunks shown can come only from this change.
  assets.inventory.SetCollected(2);
  EXPECT_TRUE(d.ShowsFirst(2));

  // A visualiser without debris has nothing to show, whatever the load.
  MakeDebris(world, assets, 0);
  // Both visualisers share this inventory, so this change reaches the empty one too. The first
  // must still show all four.
  assets.inventory.SetCollected(4);
  EXPECT_TRUE(d.ShowsFirst(4));
}

TEST_F(CapacityVisualisersTest, TheLiquidFillsWithTheLoadInTheCurrentLayersColour) {
  LevelPlan plan;
  plan.layers = {Pieces(1), Pieces(1)};
  LoadLevel(world, assets, plan);
  Tank t = MakeTank(world, assets);
  // The tank takes the layer's colour during this frame, before any change of the load.
  world.StepFrames(1);
  const Color layer0 = kLayerColors[0];
  for (std::string_view p :
       {LiquidController::COLOR_LIQUID, LiquidController::COLOR_FRESNEL, LiquidController::COLOR_SURFACE}) {
    EXPECT_EQ(t.Drawn(p), layer0) << p;
  }
  EXPECT_EQ(t.Fill(), 0.0f);
  EXPECT_EQ(t.liquid->Color(), layer0);

  struct Case {
    int load, capacity;
    float fill;
  };
  // The fill is the plain quotient and is not held at 1: 30 of 20 gives 1.5. The case of 1 of 3
  // would come out as 0 in integer division.
  const Case cases[] = {{5, 20, 0.25f}, {20, 20, 1.0f}, {30, 20, 1.5f}, {1, 3, 1.0f / 3.0f}, {0, 20, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.load) + " of " + std::to_string(c.capacity));
    assets.inventory.SetCapacity(c.capacity);
    assets.inventory.SetCollected(c.load);
    EXPECT_FLOAT_EQ(t.Fill(), c.fill);
    EXPECT_FLOAT_EQ(t.liquid->LiquidFill(), c.fill);
  }
}

TEST_F(CapacityVisualisersTest, TheTankStartsEmptyInTheLayersColourWhateverTheLoad) {
  LoadLevel(world, assets, LevelPlan{});
  // Half of the default capacity of 20. A tank that read the load on starting would show 0.5.
  assets.inventory.SetCollected(10);
  Tank t = MakeTank(world, assets);
  world.StepFrames(1);
  EXPECT_EQ(t.Fill(), 0.0f);
  EXPECT_EQ(t.Drawn(LiquidController::COLOR_SURFACE), kLayerColors[0]);
}

// Notes the tank's colour at every change of the load, after the tank has had it.
class TankWatcher : public platform::Component {
 public:
  game::Inventory* inventory = nullptr;
  LiquidController* liquid = nullptr;
  std::vector<Color> seen;
  void Watch(game::Inventory& i, LiquidController& l) {
    inventory = &i;
    liquid = &l;
    // Handlers must run in the order they were added for this to note the new colour, so call it
    // after the tank is made. Call it once per watcher, as OnDestroy unsubscribes only from the
    // last inventory.
    i.CollectedChanged.Add<&TankWatcher::Seen>(this);
  }
  void OnDestroy() override {
    // The inventory outlives the world and must not keep a handler to a destroyed component. The
    // pointer is null if Watch never ran.
    if (inventory) inventory->CollectedChanged.Remove<&TankWatcher::Seen>(this);
  }
  void Seen() { seen.push_back(liquid->GetColor()); }
};

TEST_F(CapacityVisualisersTest, TheLastChunkOfALayerPoursInTheNextLayersColourAtOnce) {
  platform::Register<TankWatcher>();
  LevelPlan plan;
  plan.layers = {Pieces(2), Pieces(1)};
  Level level = LoadLevel(world, assets, plan);
  Tank t = MakeTank(world, assets);
  auto* watcher = world.Create("Watcher")->AddComponent<TankWatcher>();
  watcher->Watch(assets.inventory, *t.liquid);
  world.StepFrames(1);

  // Drives to each piece in turn and gives it a second to be collected. Each piece must raise one
  // change, since the watcher's list is compared whole.
  for (const Piece& p : level[0].pieces) {
    Visit(world, level.vehicle, p.Position());
    world.Simulate(1.0f);
  }
  ASSERT_EQ(assets.inventory.Collected(), 2);
  // The first chunk in layer 0's colour; the layer's last one already in layer 1's.
  EXPECT_EQ(watcher->seen, (std::vector<Color>{kLayerColors[0], kLayerColors[1]}));
  EXPECT_EQ(t.Drawn(LiquidController::COLOR_FRESNEL), kLayerColors[1]);
  EXPECT_FLOAT_EQ(t.Fill(), 2.0f / 20.0f);
}

TEST_F(CapacityVisualisersTest, WithoutAGameManagerTheLiquidKeepsItsColourAndStillFills) {
  Tank t = MakeTank(world, assets);
  // No level is loaded here, so nothing supplies a layer colour, and the frame that follows must
  // leave this one alone.
  t.liquid->SetColor({0.2f, 0.3f, 0.4f, 1});
  world.StepFrames(1);
  assets.inventory.SetCollected(10);
  EXPECT_EQ(t.liquid->GetColor(), Color(0.2f, 0.3f, 0.4f, 1));
  EXPECT_FLOAT_EQ(t.Fill(), 0.5f);
}

TEST_F(CapacityVisualisersTest, AControllerNeverGivenAColourReportsTheLiquidColourItDraws) {
  const Color inBlock{0.1f, 0.2f, 0.3f, 1};
  const Color inMaterial{0.7f, 0.6f, 0.5f, 1};
  struct Case {
    const char* name;
    bool block, material;
    Color expected;
  };
  // The sources are tried in order: block, material, default. The first case sets both block and
  // material to show that the block wins.
  const Case cases[] = {
      {"its block's", true, true, inBlock},
      {"its material's when the block has none", false, true, inMaterial},
      {"the block's default without either", false, false, Color::White()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    platform::Material material;
    if (c.material) material.MutableProperties().SetColor(LiquidController::COLOR_LIQUID, inMaterial);
    LiquidController* liquid = nullptr;
    platform::MeshRenderer* renderer = nullptr;
    Wired(w, "Tank", [&](platform::SceneObject& o) {
      renderer = o.AddComponent<platform::MeshRenderer>();
      renderer->SetSharedMaterial(&material);
      liquid = o.AddComponent<LiquidController>();
    });
    // Set after the controller was enabled, so the controller can report this colour only by
    // looking it up when first asked.
    if (c.block) {
      platform::MaterialPropertyBlock b;
      b.SetColor(LiquidController::COLOR_LIQUID, inBlock);
      renderer->SetPropertyBlock(b);
    }
    EXPECT_EQ(liquid->GetColor(), c.expected);
    EXPECT_EQ(liquid->Color(), c.expected);
    // Once known, it is kept: the controller is the liquid's only painter.
    platform::MaterialPropertyBlock other;
    other.SetColor(LiquidController::COLOR_LIQUID, Color(0, 1, 0, 1));
    renderer->SetPropertyBlock(other);
    EXPECT_EQ(liquid->GetColor(), c.expected);
    // A colour set wins.
    liquid->SetColor({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(liquid->GetColor(), Color(0.5f, 0, 0.5f, 1));
  }
}

TEST_F(CapacityVisualisersTest, TheLiquidsWritesKeepTheRestOfTheRenderersBlock) {
  LiquidController* liquid = nullptr;
  platform::MeshRenderer* renderer = nullptr;
  Wired(world, "Tank", [&](platform::SceneObject& o) {
    renderer = o.AddComponent<platform::MeshRenderer>();
    liquid = o.AddComponent<LiquidController>();
  });
  // Two properties the controller knows nothing of. Its writes must add to the renderer's present
  // block, as a block made afresh would drop both.
  platform::MaterialPropertyBlock b;
  b.SetColor("_BaseColor", Color(1, 0, 0, 1));
  b.SetFloat("Wobble", 0.25f);
  renderer->SetPropertyBlock(b);
  liquid->SetLiquidFill(0.75f);
  liquid->SetColor({0, 0, 1, 1});
  renderer->GetPropertyBlock(b);
  EXPECT_EQ(b.GetColor("_BaseColor"), Color(1, 0, 0, 1));
  EXPECT_EQ(b.GetFloat("Wobble"), 0.25f);
  EXPECT_EQ(b.GetFloat(LiquidController::LIQUID_FILL), 0.75f);
  EXPECT_EQ(liquid->LiquidFill(), 0.75f);
  EXPECT_EQ(b.GetColor(LiquidController::COLOR_LIQUID), Color(0, 0, 1, 1));
  EXPECT_EQ(b.GetColor(LiquidController::COLOR_FRESNEL), Color(0, 0, 1, 1));
  EXPECT_EQ(b.GetColor(LiquidController::COLOR_SURFACE), Color(0, 0, 1, 1));
}

TEST_F(CapacityVisualisersTest, SuctionPlaysWhileThereIsRoomAndTheFullLoadEffectWhileThereIsNone) {
  struct Case {
    const char* name;
    int load, capacity;
    bool suckingBefore, fullBefore;
  };
  // The start-up states are right in some cases and wrong in others, so the effects must be
  // started, stopped and left alone as needed.
  const Case cases[] = {
      {"empty", 0, 20, false, true},
      {"room left", 19, 20, false, false},
      {"full", 20, 20, true, false},
      {"above capacity", 25, 20, true, true},
      {"room, already right", 5, 20, true, false},
      {"full, already right", 20, 20, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Assets a;
    TestWorld w;
    Effects e = MakeEffects(w, a, c.suckingBefore, c.fullBefore);
    a.inventory.SetCapacity(c.capacity);
    a.inventory.SetCollected(c.load);
    // A load equal to the capacity already counts as full: 19 of 20 leaves room, 20 and 25 do not.
    const bool full = c.load >= c.capacity;
    EXPECT_EQ(e.sucking->IsPlaying(), !full);
    EXPECT_EQ(e.full->IsPlaying(), full);
  }
}

TEST_F(CapacityVisualisersTest, TheEffectsKeepTheirStartUpSettingUntilTheFirstChange) {
  assets.inventory.SetCollected(20);  // full before they exist
  Effects e = MakeEffects(world, assets, true, false);
  world.StepFrames(2);
  EXPECT_TRUE(e.sucking->IsPlaying());
  EXPECT_FALSE(e.full->IsPlaying());
  // The same value again still announces a change, and that is what brings the effects into line.
  assets.inventory.SetCollected(20);
  EXPECT_FALSE(e.sucking->IsPlaying());
  EXPECT_TRUE(e.full->IsPlaying());
}

TEST_F(CapacityVisualisersTest, ACapacityUpgradeAboveAFullLoadSwapsTheEffects) {
  // One upgrade takes the capacity from 20 to 20 * 1.5 = 30, so a load of 20 leaves room again.
  // The test sets no new load afterwards: the upgrade alone must swap the effects.
  SetField(assets.upgrades, "capacityUpgradeValuePerLevel", 1.5f);
  assets.inventory.SetMoney(100000);
  Effects e = MakeEffects(world, assets, true, false);
  assets.inventory.SetCollected(20);
  ASSERT_TRUE(e.full->IsPlaying());
  ASSERT_FALSE(e.sucking->IsPlaying());
  assets.upgrades.UpgradeCapacity();
  ASSERT_EQ(assets.inventory.Capacity(), 30);
  EXPECT_FALSE(e.full->IsPlaying());
  EXPECT_TRUE(e.sucking->IsPlaying());
}

TEST_F(CapacityVisualisersTest, UnloadingToNothingEmptiesEveryDisplayAndRestartsTheSuction) {
  LoadLevel(world, assets, LevelPlan{});
  Debris d = MakeDebris(world, assets, 5);
  Tank t = MakeTank(world, assets);
  Effects e = MakeEffects(world, assets, true, false);
  world.StepFrames(1);
  assets.inventory.SetCollected(20);
  ASSERT_EQ(d.Shown(), 5);
  ASSERT_FLOAT_EQ(t.Fill(), 1.0f);
  ASSERT_TRUE(e.full->IsPlaying());
  // A station drains the load a step per frame.
  for (int load = 20; load > 0; load -= 3) {
    // The loads asked for are 17, 14, 11, 8, 5, 2 and then -1. The last step overshoots, and the
    // inventory must hold the load at 0.
    assets.inventory.SetCollected(load - 3);
    world.StepFrames(1);
  }
  EXPECT_EQ(assets.inventory.Collected(), 0);
  EXPECT_EQ(d.Shown(), 0);
  EXPECT_EQ(t.Fill(), 0.0f);
  EXPECT_TRUE(e.sucking->IsPlaying());
  EXPECT_FALSE(e.full->IsPlaying());
}

TEST_F(CapacityVisualisersTest, DisabledVisualisersStopListeningAndDoNotCatchUpWhenEnabled) {
  LoadLevel(world, assets, LevelPlan{});
  Tank t = MakeTank(world, assets);
  Effects e = MakeEffects(world, assets, true, false);
  world.StepFrames(1);
  t.vizual->SetEnabled(false);
  // Only the driving component is switched off; the particle system stays enabled and keeps the
  // state it was in.
  e.sucking->GetObject().GetComponent<game::SuckingParticles>()->SetEnabled(false);
  e.full->GetObject().GetComponent<game::CapacityFullParticles>()->SetEnabled(false);
  assets.inventory.SetCollected(20);
  EXPECT_EQ(t.Fill(), 0.0f);
  EXPECT_TRUE(e.sucking->IsPlaying());
  EXPECT_FALSE(e.full->IsPlaying());
  t.vizual->SetEnabled(true);
  e.sucking->GetObject().GetComponent<game::SuckingParticles>()->SetEnabled(true);
  EXPECT_EQ(t.Fill(), 0.0f);
  EXPECT_TRUE(e.sucking->IsPlaying());
  // Repeats the load that was missed. The tank and the suction, enabled again, now act on it; the
  // full-load effect's driver was left off on purpose.
  assets.inventory.SetCollected(20);
  EXPECT_FLOAT_EQ(t.Fill(), 1.0f);
  EXPECT_FALSE(e.sucking->IsPlaying());
  EXPECT_FALSE(e.full->IsPlaying()) << "still switched off";
}

TEST_F(CapacityVisualisersTest, ChangesOfTheLoadAllocateNothingOnceWarm) {
  LoadLevel(world, assets, LevelPlan{});
  Debris d = MakeDebris(world, assets, 10);
  Tank t = MakeTank(world, assets);
  Effects e = MakeEffects(world, assets, false, false);
  world.StepFrames(1);
  // Runs past the capacity of 20, so both effects have been started and one-time allocations are
  // made before counting begins.
  for (int load = 0; load <= 25; ++load) assets.inventory.SetCollected(load);  // warm-up
  assets.inventory.SetCollected(0);
  AllocationScope scope;
  for (int round = 0; round < 3; ++round) {
    // Each round crosses the full mark upwards and then downwards, so the measured stretch
    // includes both swaps of the effects.
    for (int load = 0; load <= 25; ++load) assets.inventory.SetCollected(load);
    for (int load = 25; load >= 0; --load) assets.inventory.SetCollected(load);
  }
  // Read before the checks below, because Fill() builds a property block of its own while the
  // scope is still open.
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(d.Shown(), 0);
  EXPECT_EQ(t.Fill(), 0.0f);
  EXPECT_TRUE(e.sucking->IsPlaying());
}

}  // namespace
