// Level layout: the box and radial formations' points (Perlin jitter included) at hand-computed
// places, the spawners' copies, and the checks of these types' designer-set values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "CollectionTestKit.h"
#include "game/collection/BoxFormation.h"
#include "game/collection/FormationBase.h"
#include "game/collection/Pickables.h"
#include "game/collection/PickablesHolder.h"
#include "game/collection/PickablesHolderSpawner.h"
#include "game/collection/PickablesSettings.h"
#include "game/collection/RadialFormation.h"
#include "game/collection/Spawner.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ValidationReport.h"
#include "platform/math/Math.h"
#include "platform/random/Random.h"

using namespace collection_test;
using platform::Vec2;
using platform::Vec3i;
using testing_support::TestWorld;

namespace {

constexpr float kEps = 1e-4f;
constexpr float kPi = std::numbers::pi_v<float>;
// Used for the points at 45° and 135° on the unit circle.
const float kS = std::sqrt(0.5f);         // cos 45°
// Used for the points at 120° and 240°, where x is -0.5 and z is plus or minus this value.
const float kH = std::sqrt(3.0f) * 0.5f;  // sin 60°

// Walks the formation's lazy sequence to its end and keeps a copy of every point in the order they
// come, which the tests compare one by one.
std::vector<Vec3> Points(const game::FormationBase& f) {
  std::vector<Vec3> out;
  for (const Vec3& p : f.EvaluatePoints()) out.push_back(p);
  return out;
}

// A point as the formation must yield it: the hand-computed place, jittered by the noise at
// (x, z) times the frequency, then scaled.
Vec3 Jittered(const Vec3& base, float frequency, float spread) {
  // At frequency 0 every point samples the noise at the origin, 0.5. So (-1, 0, -1) becomes (-0.5,
  // 0, -0.5), and with a spread of 2 it ends at (-1, 0, -1). The same noise value is added to x
  // and z; y gets none.
  const float n = platform::Noise::Perlin(base.x * frequency, base.z * frequency);
  return (base + Vec3(n, 0, n)) * spread;
}

void ExpectPoints(const std::vector<Vec3>& actual, const std::vector<Vec3>& base, float frequency, float spread) {
  // Stops before the loop when the counts differ, as the loop indexes both lists by the length of
  // the expected one.
  ASSERT_EQ(actual.size(), base.size());
  for (std::size_t i = 0; i < base.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "point " << i);
    const Vec3 e = Jittered(base[i], frequency, spread);
    EXPECT_NEAR(actual[i].x, e.x, kEps);
    EXPECT_NEAR(actual[i].y, e.y, kEps);
    EXPECT_NEAR(actual[i].z, e.z, kEps);
  }
}

struct SpawnerTest : ::testing::Test {
  Assets assets;  // registers the game's types
  TestWorld world;

  template <class T>
  T* Make(std::string_view name = "Formation") {
    // Every call makes a new object for the component, so the cases of one test never share a
    // formation.
    return world.Create(name)->AddComponent<T>();
  }
  // The scene's roots made since `before` roots were there.
  std::vector<platform::SceneObject*> NewRoots(std::size_t before) {
    // Relies on new roots being added at the end of the list: whatever lies past the earlier count
    // was made since, in the order it was made. Take the count after creating the spawner's own
    // object, or that object is listed among the copies.
    const auto& roots = world.Scene().Roots();
    return {roots.begin() + static_cast<std::ptrdiff_t>(before), roots.end()};
  }
};

TEST_F(SpawnerTest, ThePlatformsNoiseIsOneHalfAtTheOriginSoEveryPointShiftsThereAtFrequency0) {
  EXPECT_FLOAT_EQ(platform::Noise::Perlin(0, 0), 0.5f);
  auto* box = Make<game::BoxFormation>();
  // The y of 7 plays no part: the noise is read at x and z alone and moves the point along those
  // two axes.
  EXPECT_EQ(box->GetNoise({3, 7, -2}), Vec3(0.5f, 0, 0.5f));
  SetField(*box, "_noise", 0.3f);
  const float n = platform::Noise::Perlin(3 * 0.3f, -2 * 0.3f);
  EXPECT_EQ(box->GetNoise({3, 7, -2}), Vec3(n, 0, n));
  // If both orders gave the same value, a formation that swapped the axes would pass unnoticed, so
  // the numbers are checked to be telling.
  EXPECT_NE(n, platform::Noise::Perlin(-2 * 0.3f, 3 * 0.3f)) << "the case tells x from z";
}

// A point lies at column minus half the width and row minus half the depth, with halves kept as
// fractions: a width of 5 runs from 0 - 2.5 = -2.5 to 4 - 2.5 = 1.5. Odd rows are moved along x by
// _nthOffset, and the noise is read at the moved place. A hollow box drops the points that are in
// neither the first or last column nor the first or last row.
TEST_F(SpawnerTest, BoxFormationYieldsColumnsOuterRowsInnerCentredByHalfTheCounts) {
  struct Case {
    const char* name;
    int width, depth;
    bool hollow;
    float nthOffset, noise, spread;
    std::vector<Vec3> base;  // before jitter and scale
  };
  // clang-format off
  const std::vector<Case> cases = {
      // name                                  width depth hollow nth   noise spread
      {"2 x 2",                                  2,    2,  false, 0,    0,    1,
       {{-1, 0, -1}, {-1, 0, 0}, {0, 0, -1}, {0, 0, 0}}},
      {"a row of 5 is not symmetric about 0",    5,    1,  false, 0,    0,    1,
       {{-2.5f, 0, -0.5f}, {-1.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {1.5f, 0, -0.5f}}},
      {"hollow 3 x 3: all but the centre",       3,    3,  true,  0,    0,    1,
       {{-1.5f, 0, -1.5f}, {-1.5f, 0, -0.5f}, {-1.5f, 0, 0.5f},
        {-0.5f, 0, -1.5f},                    {-0.5f, 0, 0.5f},
        {0.5f, 0, -1.5f},  {0.5f, 0, -0.5f},  {0.5f, 0, 0.5f}}},
      {"hollow 2 x 2: all four",                 2,    2,  true,  0,    0,    1,
       {{-1, 0, -1}, {-1, 0, 0}, {0, 0, -1}, {0, 0, 0}}},
      {"hollow 4 x 1: one row is all border",    4,    1,  true,  0,    0,    1,
       {{-2, 0, -0.5f}, {-1, 0, -0.5f}, {0, 0, -0.5f}, {1, 0, -0.5f}}},
      {"odd rows shifted by 0.5",                2,    4,  false, 0.5f, 0,    1,
       {{-1, 0, -2}, {-0.5f, 0, -1}, {-1, 0, 0}, {-0.5f, 0, 1},
        {0, 0, -2},  {0.5f, 0, -1},  {0, 0, 0},  {0.5f, 0, 1}}},
      {"spread 2 doubles the jitter too",        2,    2,  false, 0,    0,    2,
       {{-1, 0, -1}, {-1, 0, 0}, {0, 0, -1}, {0, 0, 0}}},
      {"noise at 0.3 per unit, scaled 1.5",      3,    2,  false, 0.25f, 0.3f, 1.5f,
       {{-1.5f, 0, -1}, {-1.25f, 0, 0}, {-0.5f, 0, -1}, {-0.25f, 0, 0}, {0.5f, 0, -1}, {0.75f, 0, 0}}},
      {"no columns",                             0,    4,  false, 0,    0,    1, {}},
      {"negative rows",                          3,   -1,  false, 0,    0,    1, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* box = Make<game::BoxFormation>();
    SetField(*box, "_unitWidth", c.width);
    SetField(*box, "_unitDepth", c.depth);
    SetField(*box, "_hollow", c.hollow);
    SetField(*box, "_nthOffset", c.nthOffset);
    SetField(*box, "_noise", c.noise);
    SetField(*box, "Spread", c.spread);
    // The expected list is the plain grid; the same frequency and spread that were set on the
    // formation are applied to it here, so the two must be kept alike.
    ExpectPoints(Points(*box), c.base, c.noise, c.spread);
  }

  // The first case in plain numbers: each point moved by the noise at the origin, 0.5.
  auto* box = Make<game::BoxFormation>();
  SetField(*box, "_unitWidth", 2);
  SetField(*box, "_unitDepth", 2);
  // Written out without the Jittered helper, so a mistake shared by the helper and the formation
  // would still show: -1 + 0.5 = -0.5 and 0 + 0.5 = 0.5.
  EXPECT_EQ(Points(*box), (std::vector<Vec3>{{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}}));
  // The designed defaults: 5 x 5, full.
  EXPECT_EQ(Points(*Make<game::BoxFormation>()).size(), 25u);
}

// Each ring gets the whole-number share of the points, 10 / 3 = 3, and what is left over is
// dropped; 2 / 3 = 0 gives no points at all. Within a ring the angle runs over the given number of
// turns, divided by the ring's points, so 4 points over half a turn stand at 0°, 45°, 90° and
// 135°. The radius grows by the multiplier per point and by _ringOffset per ring, and odd rings
// are turned by _nthOffset radians.
TEST_F(SpawnerTest, RadialFormationYieldsRingByRingFromPlusXTowardPlusZ) {
  struct Case {
    const char* name;
    int amount, rings;
    float radius, growth, rotations, ringOffset, nthOffset, noise, spread;
    std::vector<Vec3> base;
  };
  // clang-format off
  const std::vector<Case> cases = {
      // name                                   amount rings radius growth turns ringOffset nth  noise spread
      {"10 over 3 rings: 3 rings of 3, the remainder dropped",
                                                  10,    3,   1,     0,     1,    1,       0,     0,   1,
       {{1, 0, 0}, {-0.5f, 0, kH}, {-0.5f, 0, -kH},
        {2, 0, 0}, {-1, 0, 2 * kH}, {-1, 0, -2 * kH},
        {3, 0, 0}, {-1.5f, 0, 3 * kH}, {-1.5f, 0, -3 * kH}}},
      {"half a turn covers half a circle",        4,     1,   1,     0,     0.5f, 1,       0,     0,   1,
       {{1, 0, 0}, {kS, 0, kS}, {0, 0, 1}, {-kS, 0, kS}}},
      {"growing radius: a spiral",                4,     1,   1,     0.5f,  1,    1,       0,     0,   1,
       {{1, 0, 0}, {0, 0, 1.5f}, {-2, 0, 0}, {0, 0, -2.5f}}},
      {"odd rings turned a quarter, 0.5 apart",   4,     2,   1,     0,     1,    0.5f,  kPi / 2, 0,   1,
       {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1.5f}, {0, 0, -1.5f}}},
      {"noise at 0.7 per unit, spread 2",         4,     1,   1,     0,     1,    1,       0,   0.7f,  2,
       {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}}},
      {"fewer points than rings",                 2,     3,   1,     0,     1,    1,       0,     0,   1, {}},
      {"no rings",                                10,    0,   1,     0,     1,    1,       0,     0,   1, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* radial = Make<game::RadialFormation>();
    SetField(*radial, "_amount", c.amount);
    SetField(*radial, "_rings", c.rings);
    SetField(*radial, "_radius", c.radius);
    SetField(*radial, "_radiusGrowthMultiplier", c.growth);
    SetField(*radial, "_rotations", c.rotations);
    SetField(*radial, "_ringOffset", c.ringOffset);
    SetField(*radial, "_nthOffset", c.nthOffset);
    SetField(*radial, "_noise", c.noise);
    SetField(*radial, "Spread", c.spread);
    ExpectPoints(Points(*radial), c.base, c.noise, c.spread);
  }

  // The designed defaults: one ring of 10 on the unit circle, each moved by the origin's 0.5.
  const std::vector<Vec3> defaults = Points(*Make<game::RadialFormation>());
  ASSERT_EQ(defaults.size(), 10u);
  for (std::size_t j = 0; j < defaults.size(); ++j) {
    // Ten points on a full turn are 36° apart. The first lies at (1, 0) and ends at (1.5, 0.5)
    // after the shift.
    const float a = static_cast<float>(j) * 2 * kPi / 10;
    EXPECT_NEAR(defaults[j].x, std::cos(a) + 0.5f, kEps);
    EXPECT_NEAR(defaults[j].z, std::sin(a) + 0.5f, kEps);
  }
}

TEST_F(SpawnerTest, FormationPointsAreMadeOnlyAsTheLoopAsksForThem) {
  auto* box = Make<game::BoxFormation>();
  SetField(*box, "_unitWidth", 1);
  // A million rows would take long to build as a whole; the loop below takes three and leaves the
  // sequence unfinished.
  SetField(*box, "_unitDepth", 1000000);
  int taken = 0;
  for (const Vec3& p : box->EvaluatePoints()) {
    // The first z is 0 - 500000 + 0.5 = -499999.5. Floats of that size are about 0.03 apart, so
    // the usual tolerance would be too fine here.
    EXPECT_NEAR(p.z, static_cast<float>(taken) - 500000 + 0.5f, 0.1f);
    if (++taken == 3) break;
  }
  EXPECT_EQ(taken, 3);
}

// A template of one look, turned a quarter about y and placed away from the origin.
platform::TemplateRef MakeTemplate(TestWorld& w) {
  // Made in the template store and not in the scene, so the template itself never shows up among
  // the scene's roots. Its odd place and rotation make it plain which of them a copy takes over.
  platform::SceneObject* proto = w.World().TemplateStore().CreateObject("Rock");
  proto->GetTransform().SetPosition({100, 3, 0});
  proto->GetTransform().SetRotation(platform::math::Euler({0, 90, 0}));
  proto->AddComponent<platform::MeshRenderer>();
  return platform::TemplateRef{proto, "rock"};
}

void ExpectNearVec(const Vec3& a, const Vec3& e) {
  EXPECT_NEAR(a.x, e.x, kEps);
  EXPECT_NEAR(a.y, e.y, kEps);
  EXPECT_NEAR(a.z, e.z, kEps);
}

// A copy's place is the spawner's position plus the formation's point, with the spawner's rotation
// and scale ignored: the first point (-0.5, 0, -0.5) lands at (9.5, 1, 4.5). The copies are scene
// roots, not children of the spawner.
TEST_F(SpawnerTest, SpawnerCopiesTheTemplateOntoTheFormationsPointsWithTheTemplatesRotation) {
  const platform::TemplateRef rock = MakeTemplate(world);
  platform::SceneObject* o = world.Create("Spawner");
  o->GetTransform().SetPosition({10, 1, 5});
  o->GetTransform().SetRotation(platform::math::Euler({0, 45, 0}));  // not applied
  o->GetTransform().SetLocalScale({2, 2, 2});                        // not applied
  auto* box = o->AddComponent<game::BoxFormation>();
  SetField(*box, "_unitWidth", 2);
  SetField(*box, "_unitDepth", 2);
  auto* spawner = o->AddComponent<game::Spawner>();
  SetField(*spawner, "toSpawn", rock);

  const std::size_t before = world.Scene().Roots().size();
  spawner->Spawn();
  std::vector<platform::SceneObject*> copies = NewRoots(before);
  // The formation gives the same points on every walk, so they can be read again after the spawner
  // has used them, and the copies follow in the same order.
  const std::vector<Vec3> points = Points(*box);
  ASSERT_EQ(copies.size(), 4u);
  for (std::size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(copies[i]->GetTransform().Parent(), nullptr);
    ExpectNearVec(copies[i]->GetTransform().Position(), Vec3(10, 1, 5) + points[i]);
    // The template is turned by 90° and the spawner by 45°, so the angle tells whose rotation was
    // used; a sum of the two would be 135°.
    EXPECT_LT(platform::math::Angle(copies[i]->GetTransform().Rotation(), platform::math::Euler({0, 90, 0})), 0.01f);
    EXPECT_EQ(copies[i]->GetTransform().LocalScale(), Vec3(1, 1, 1));
    EXPECT_NE(copies[i]->GetComponent<platform::MeshRenderer>(), nullptr);
  }
  // Every call adds a full new set; the earlier copies stay.
  spawner->Spawn();
  EXPECT_EQ(NewRoots(before).size(), 8u);
  for (auto* c : copies) EXPECT_TRUE(c->IsAlive());

  // Without a template, or without a formation, nothing is copied.
  SetField(*spawner, "toSpawn", platform::TemplateRef{});
  spawner->Spawn();
  auto* lone = world.Create("Lone")->AddComponent<game::Spawner>();
  SetField(*lone, "toSpawn", rock);
  // Taken after the lone spawner's object was made, as that object is a root too and would
  // otherwise count as a copy.
  const std::size_t now = world.Scene().Roots().size();
  lone->Spawn();
  EXPECT_EQ(world.Scene().Roots().size(), now);
}

// The spawner works through the formation base, so it needs no change for another kind of
// formation. Six points over two rings give three on each.
TEST_F(SpawnerTest, SpawnerWorksWithARadialFormationToo) {
  const platform::TemplateRef rock = MakeTemplate(world);
  platform::SceneObject* o = world.Create("Spawner");
  o->GetTransform().SetPosition({0, 0, -4});
  auto* radial = o->AddComponent<game::RadialFormation>();
  SetField(*radial, "_amount", 6);
  SetField(*radial, "_rings", 2);
  SetField(*radial, "_radius", 2.0f);
  auto* spawner = o->AddComponent<game::Spawner>();
  SetField(*spawner, "toSpawn", rock);
  const std::size_t before = world.Scene().Roots().size();
  spawner->Spawn();
  const std::vector<platform::SceneObject*> copies = NewRoots(before);
  const std::vector<Vec3> points = Points(*radial);
  ASSERT_EQ(copies.size(), 6u);
  for (std::size_t i = 0; i < copies.size(); ++i) {
    ExpectNearVec(copies[i]->GetTransform().Position(), Vec3(0, 0, -4) + points[i]);
  }
}

// Layers are the outer loop, columns the middle one and rows the inner one. A copy stands at the
// origin plus index times offset on each axis: cell (1, 1, 2) lies at (5 + 1, 1 + 2, -2 + 6) = (6,
// 3, 4). A count of zero or less on any axis leaves nothing to copy.
TEST_F(SpawnerTest, PickablesHolderSpawnerFillsLayersThenColumnsThenRowsAlongTheWorldAxes) {
  struct Case {
    const char* name;
    Vec3i counts;
    std::vector<Vec3i> cells;  // (x index j, layer i, z index k), in the order of the copies
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"2 columns, 2 layers, 3 rows", {2, 2, 3},
       {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 0}, {1, 0, 1}, {1, 0, 2},     // layer 0
        {0, 1, 0}, {0, 1, 1}, {0, 1, 2}, {1, 1, 0}, {1, 1, 1}, {1, 1, 2}}},   // layer 1
      {"one",           {1, 1, 1}, {{0, 0, 0}}},
      {"no columns",    {0, 2, 2}, {}},
      {"no layers",     {2, 0, 2}, {}},
      {"negative rows", {2, 2, -1}, {}},
  };
  // clang-format on
  const platform::TemplateRef rock = MakeTemplate(world);
  // Three different steps, so that two swapped axes would put the copies in the wrong places.
  const Vec3 offset{1, 2, 3};
  const Vec3 origin{5, 1, -2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SceneObject* o = world.Create("Spawner");
    o->GetTransform().SetPosition(origin);
    o->GetTransform().SetRotation(platform::math::Euler({0, 30, 0}));  // not applied
    o->GetTransform().SetLocalScale({3, 3, 3});                        // not applied
    auto* spawner = o->AddComponent<game::PickablesHolderSpawner>();
    SetField(*spawner, "pickableToSpawn", rock);
    SetField(*spawner, "pickablesNumber", c.counts);
    SetField(*spawner, "pickableOffset", offset);
    const std::size_t before = world.Scene().Roots().size();
    spawner->Spawn();
    const std::vector<platform::SceneObject*> copies = NewRoots(before);
    ASSERT_EQ(copies.size(), c.cells.size());
    for (std::size_t n = 0; n < copies.size(); ++n) {
      SCOPED_TRACE(n);
      const Vec3i cell = c.cells[n];
      ExpectNearVec(copies[n]->GetTransform().Position(),
                    origin + Vec3(offset.x * static_cast<float>(cell.x), offset.y * static_cast<float>(cell.y),
                                  offset.z * static_cast<float>(cell.z)));
      // Unlike Spawner, this one does not take over the template's quarter turn.
      EXPECT_LT(platform::math::Angle(copies[n]->GetTransform().Rotation(), platform::math::Identity()), 0.01f)
          << "unrotated, whatever the template's rotation";
      EXPECT_EQ(copies[n]->GetTransform().Parent(), nullptr);
    }
    spawner->Spawn();
    // A second call adds another full set and keeps the first. For the cases without cells both
    // sides are 0.
    EXPECT_EQ(NewRoots(before).size(), 2 * c.cells.size());
  }
}

// Copies of a holder template gather their own parts, and each bursts on its own.
TEST_F(SpawnerTest, SpawnedHoldersEachBurstWithTheirOwnParts) {
  // The parts of the template and of all its copies point at this one object, so it has to live as
  // long as they fly.
  game::PickablesSettings settings;
  platform::Scene& store = world.World().TemplateStore();
  platform::SceneObject* proto = store.CreateObject("Holder");
  auto* box = proto->AddComponent<platform::BoxCollider>();
  box->SetIsTrigger(true);
  for (int i = 0; i < 2; ++i) {
    platform::SceneObject* part = store.CreateObject("Part", &proto->GetTransform());
    part->GetTransform().SetLocalPosition({0.3f * static_cast<float>(i), 0.4f, 0});
    // The settings are set on the template's part, and its copies carry the same reference.
    SetField(*part->AddComponent<game::Pickables>(), "settings", &settings);
  }
  proto->AddComponent<game::PickablesHolder>();

  platform::SceneObject* o = world.Create("Spawner");
  auto* spawner = o->AddComponent<game::PickablesHolderSpawner>();
  SetField(*spawner, "pickableToSpawn", platform::TemplateRef{proto, "holder"});
  SetField(*spawner, "pickablesNumber", Vec3i{3, 1, 1});
  // The three holders stand at x = 0, 4 and 8, far enough apart for a unit box to touch just one.
  SetField(*spawner, "pickableOffset", Vec3{4, 0, 0});
  const std::size_t before = world.Scene().Roots().size();
  spawner->Spawn();
  const std::vector<platform::SceneObject*> copies = NewRoots(before);
  ASSERT_EQ(copies.size(), 3u);
  std::vector<game::PickablesHolder*> holders;
  for (auto* c : copies) {
    holders.push_back(c->GetComponent<game::PickablesHolder>());
    // Checked before the parts are read through this pointer.
    ASSERT_NE(holders.back(), nullptr);
    ASSERT_EQ(holders.back()->Parts().size(), 2u);
    // Every copy must point at the parts below itself and not at those of the template or of a
    // sibling, or one touch would send the wrong parts flying.
    for (const auto& p : holders.back()->Parts()) EXPECT_TRUE(p->GetTransform().IsChildOf(c->GetTransform()));
    EXPECT_EQ(holders.back()->Collider.Get(), c->GetComponent<platform::Collider>());
  }

  platform::SceneObject* car = world.Create("Car");
  car->AddComponent<platform::KinematicBody>();
  platform::SceneObject* body = world.Create("Body", &car->GetTransform());
  body->SetTag("Loader");
  body->AddComponent<platform::BoxCollider>();
  // The car's box spans x from 3.5 to 4.5, so it meets the second holder alone.
  car->GetTransform().SetPosition({4, 0, 0});
  world.StepFrames(2);
  EXPECT_FALSE(holders[0]->IsTouched());
  EXPECT_TRUE(holders[1]->IsTouched());
  EXPECT_FALSE(holders[2]->IsTouched());
  // A sent part has a hop time above 0, while one that was never sent still reads 0. This shows
  // that the burst reached the touched holder's own parts and no others.
  EXPECT_GT(holders[1]->Parts()[0]->TimeToCollect(), 0.0f);
  EXPECT_EQ(holders[0]->Parts()[0]->TimeToCollect(), 0.0f);
}

// ---- designer-set values ----

// Every check of the object's type and its bases, as the file loader runs them.
std::vector<std::string> Faults(const platform::Referenceable& object) {
  platform::ValidationReport report;
  // Goes from the object's own type up through its bases, so a fault in the derived type is listed
  // before one in a base. Types without a check are passed over.
  for (const platform::TypeInfo* t = platform::TypeRegistry::Get().TypeOf(object); t; t = t->base) {
    if (t->validate) t->validate(object, report);
  }
  std::vector<std::string> out;
  for (const auto& e : report.Entries()) {
    // Gives "field: error" or "field: warning". A fault of the whole component has no field name
    // and reads ": error", as for a spawner without a formation.
    out.push_back(e.field + (e.severity == platform::ValidationReport::Severity::Error ? ": error" : ": warning"));
  }
  return out;
}
using FaultList = std::vector<std::string>;

TEST_F(SpawnerTest, ValuesThatWouldDivideByZeroOrNeverFinishAreRefused) {
  struct Case {
    const char* name;
    // A function and not an object, so that components are made only when their case runs.
    std::function<platform::Referenceable&()> make;
    FaultList faults;
  };
  // These stay in scope for the whole test because the cases below hand out references to them.
  game::PickablesSettings good, noDuration, shortest0, reversedNegative, noDistance, negativeDistance;
  // The hop takes half the drawn duration and the flight's rate is the distance divided by that
  // time, so a duration of 0 would divide by zero.
  SetField(noDuration, "collectDuration", Vec2(0, 0));
  SetField(shortest0, "collectDuration", Vec2(0, 0.8f));
  // The negative end comes second here, so a check that looked at the first value alone would let
  // it through.
  SetField(reversedNegative, "collectDuration", Vec2(0.5f, -0.1f));
  // The arrival test asks for a squared distance below the root of this value. No square is below
  // 0, so the part would never vanish.
  noDistance.PickedOnDistance = 0;
  // The root of a negative number is not a number, and every comparison with it is false, so such
  // a part would never arrive either.
  negativeDistance.PickedOnDistance = -1;
  const platform::TemplateRef rock = MakeTemplate(world);
  // The returned reference stays valid after the function ends, as the component belongs to the
  // test's world.
  auto radial = [&](int amount, int rings) -> platform::Referenceable& {
    auto* r = Make<game::RadialFormation>();
    SetField(*r, "_amount", amount);
    SetField(*r, "_rings", rings);
    return *r;
  };
  auto box = [&](int width, int depth, float noise) -> platform::Referenceable& {
    auto* b = Make<game::BoxFormation>();
    SetField(*b, "_unitWidth", width);
    SetField(*b, "_unitDepth", depth);
    SetField(*b, "_noise", noise);
    return *b;
  };
  auto spawner = [&](bool withTemplate, bool withFormation) -> platform::Referenceable& {
    platform::SceneObject* o = world.Create("Spawner");
    if (withFormation) o->AddComponent<game::BoxFormation>();
    auto* s = o->AddComponent<game::Spawner>();
    if (withTemplate) SetField(*s, "toSpawn", rock);
    return *s;
  };
  const std::vector<Case> cases = {
      {"settings as designed", [&]() -> platform::Referenceable& { return good; }, {}},
      {"durations of 0", [&]() -> platform::Referenceable& { return noDuration; }, {"collectDuration: error"}},
      {"a shortest duration of 0", [&]() -> platform::Referenceable& { return shortest0; }, {"collectDuration: error"}},
      {"a negative duration",
       [&]() -> platform::Referenceable& { return reversedNegative; },
       {"collectDuration: error"}},
      {"an arrival distance of 0",
       [&]() -> platform::Referenceable& { return noDistance; },
       {"PickedOnDistance: error"}},
      {"a negative arrival distance",
       [&]() -> platform::Referenceable& { return negativeDistance; },
       {"PickedOnDistance: error"}},
      {"a part without settings",
       [&]() -> platform::Referenceable& { return *Make<game::Pickables>(); },
       {"settings: warning"}},
      {"radial as designed", [&]() -> platform::Referenceable& { return radial(10, 1); }, {}},
      {"no rings", [&]() -> platform::Referenceable& { return radial(10, 0); }, {"_rings: error"}},
      {"negative rings", [&]() -> platform::Referenceable& { return radial(10, -2); }, {"_rings: error"}},
      {"fewer points than rings", [&]() -> platform::Referenceable& { return radial(2, 3); }, {"_amount: warning"}},
      {"box as designed", [&]() -> platform::Referenceable& { return box(5, 5, 0); }, {}},
      {"an empty box", [&]() -> platform::Referenceable& { return box(0, 5, 0); }, {"_unitWidth: warning"}},
      {"noise frequency above 1", [&]() -> platform::Referenceable& { return box(5, 5, 1.5f); }, {"_noise: warning"}},
      {"spawner as designed", [&]() -> platform::Referenceable& { return spawner(true, true); }, {}},
      {"spawner without a template",
       [&]() -> platform::Referenceable& { return spawner(false, true); },
       {"toSpawn: warning"}},
      {"spawner without a formation", [&]() -> platform::Referenceable& { return spawner(true, false); }, {": error"}},
      {"holder spawner without a template",
       [&]() -> platform::Referenceable& { return *Make<game::PickablesHolderSpawner>(); },
       {"pickableToSpawn: warning"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole list has to match, so an extra fault, a missing one or a wrong severity fails the
    // case as well.
    EXPECT_EQ(Faults(c.make()), c.faults);
  }
}

struct SpawnerFiles : SpawnerTest {
  // The asset database is shared by the whole process, so the root set here is undone after each
  // test; otherwise later tests would run against it.
  void SetUp() override { platform::AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR); }
  void TearDown() override { platform::AssetDatabase::Get().Reset(); }
  // Wraps the given objects in a scene document, so the cases hold only the objects themselves. On
  // failure it returns false and leaves the reason in error.
  bool Build(platform::Scene& into, const std::string& objects, std::string& error) {
    return platform::AssetDatabase::Get().BuildScene(into, "{\"objects\": [" + objects + "]}", "test.json", error);
  }
};

TEST_F(SpawnerFiles, TheShippedSettingsAndAWellWrittenLayoutLoad) {
  auto& db = platform::AssetDatabase::Get();
  // Every message is reported, warnings included, so the shipped file has to pass without a single
  // remark.
  for (const auto& m : db.Validate({std::string(DIG_ASSETS_DIR) + "/data/PickablesSettings.json"})) {
    ADD_FAILURE() << m.text;
  }
  auto* shipped = db.LoadDataAsset<game::PickablesSettings>("PickablesSettings");
  ASSERT_NE(shipped, nullptr);
  EXPECT_EQ(GetField<Vec2>(*shipped, "jumpPower"), Vec2(0.5f, 2.0f));
  EXPECT_EQ(GetField<Vec2>(*shipped, "collectDuration"), Vec2(0.1f, 0.8f));
  EXPECT_FLOAT_EQ(shipped->PickedOnDistance, 0.1f);

  // A bare scene of its own: the layout is only built and read, and no frames are run on it.
  platform::Scene scratch("scratch");
  std::string error;
  ASSERT_TRUE(Build(scratch, R"(
    {"name": "Ring", "components": [
      {"type": "RadialFormation", "fields": {"_noise": 0.2, "Spread": 1.5, "_amount": 12, "_radius": 2,
        "_radiusGrowthMultiplier": 0.1, "_rotations": 2, "_rings": 3, "_ringOffset": 1.5, "_nthOffset": 0.3}},
      {"type": "Spawner", "fields": {"toSpawn": null}}]},
    {"name": "Grid", "components": [
      {"type": "BoxFormation", "fields": {"_unitWidth": 4, "_unitDepth": 3, "_hollow": true, "_nthOffset": 0.5}},
      {"type": "Spawner"}]},
    {"name": "Holders", "components": [
      {"type": "PickablesHolderSpawner", "fields": {"pickablesNumber": [2, 1, 3], "pickableOffset": [1, 0.5, 2]}}]},
    {"name": "Layer", "components": [{"type": "PickablesHolderLayer"}], "children": [
      {"name": "Holder", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "PickablesHolder"}],
       "children": [{"name": "Part", "components": [{"type": "Pickables", "fields": {"settings": {"asset": "PickablesSettings"}}}]}]}]}
  )",
                    error))
      << error;
  auto* part = scratch.Find("Layer/Holder/Part")->GetComponent<game::Pickables>();
  // Compares pointers: the part has to refer to the very object that was loaded above, not to a
  // second copy with equal values.
  EXPECT_EQ(GetField<game::PickablesSettings*>(*part, "settings"), shipped);
  auto* ring = scratch.Find("Ring")->GetComponent<game::RadialFormation>();
  EXPECT_EQ(GetField<int>(*ring, "_rings"), 3);
  EXPECT_FLOAT_EQ(GetField<float>(*ring, "Spread"), 1.5f);
  // 12 points over 3 rings are 4 on each, with nothing dropped.
  EXPECT_EQ(Points(*ring).size(), 12u);
  // A 4 by 3 box has 12 places; the two inner columns of the middle row are left out, which leaves
  // 10.
  EXPECT_EQ(Points(*scratch.Find("Grid")->GetComponent<game::BoxFormation>()).size(), 10u);
}

// The message has to name the object, the component and, where there is one, the field with its
// limit and its value, so a designer can find the entry in the file.
TEST_F(SpawnerFiles, AFileWithAValueThatWouldDivideByZeroIsRefusedByName) {
  struct Case {
    const char* name;
    std::string objects;
    std::string message;
  };
  const Case cases[] = {
      {"no rings",
       R"({"name": "Ring", "components": [{"type": "RadialFormation", "fields": {"_rings": 0}}, {"type": "Spawner"}]})",
       "Ring › RadialFormation: field \"_rings\": must be at least 1, is 0"},
      {"a spawner without a formation", R"({"name": "Lone", "components": [{"type": "Spawner"}]})", "Lone › Spawner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Scene scratch("scratch");
    std::string error;
    EXPECT_FALSE(Build(scratch, c.objects, error));
    // Looks for the expected words anywhere in the message, so text around them may change freely.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // A data asset that would divide by zero is refused as a whole.
  std::vector<std::string> errors;
  const std::string dir = ::testing::TempDir() + "/pickables_settings_check/data";
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/PickablesSettings.json";
  {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // Only the lower end is 0. That is enough to refuse the file, since a draw could come out as
    // 0.
    std::fputs(R"({"type": "PickablesSettings", "fields": {"collectDuration": [0, 0.5]}})", f);
    // Closed before the file is validated, so that the text is written out in full by then.
    std::fclose(f);
  }
  for (const auto& m : platform::AssetDatabase::Get().Validate({path})) errors.push_back(m.text);
  // Without a message there is no first entry to read on the next line.
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("collectDuration"), std::string::npos) << errors[0];
  std::filesystem::remove_all(::testing::TempDir() + "/pickables_settings_check");
}

}  // namespace
