// Pickables holders and their layers, touched by a vehicle collider that really drives into them:
// real colliders, real trigger reports, fixed frames of 0.02 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CollectionTestKit.h"
#include "game/collection/Pickables.h"
#include "game/collection/PickablesHolder.h"
#include "game/collection/PickablesHolderLayer.h"
#include "game/collection/PickablesSettings.h"
#include "game/core/Helper.h"
#include "support/alloc/CountingAllocator.h"

using namespace collection_test;
using testing_support::TestWorld;

namespace {

// Counts an event's raises and notes what the holder looked like at each.
class Heard : public platform::Component {
 public:
  int count = 0;
  bool colliderWasOn = false;
  // Starts true and is only ever cleared, so a single unsent part at any raise leaves it false. It
  // also reads true when nothing was raised or the holder has no parts, so it means something only
  // together with count.
  bool partsWereCollected = true;
  // Stays null when the listener is put on a layer; OnHeard then counts the raise and looks at
  // nothing else.
  game::PickablesHolder* holder = nullptr;
  void Listen(game::PickablesHolder& h) {
    holder = &h;
    h.OnCollected.Add<&Heard::OnHeard>(this);
  }
  void Listen(game::PickablesHolderLayer& l) { l.CleanedLayer.Add<&Heard::OnHeard>(this); }
  // Reads the holder while the event is being raised, which is how the tests check the order of
  // steps inside a burst. colliderWasOn holds the state at the latest raise, while
  // partsWereCollected gathers over all raises. A part that was never sent has a TimeToCollect of
  // 0; Collect sets it to half the drawn duration, which is above 0 for the settings used here.
  void OnHeard() {
    ++count;
    if (!holder) return;
    colliderWasOn = holder->Collider && holder->Collider->Enabled();
    for (const auto& p : holder->Parts()) {
      if (p && p->TimeToCollect() <= 0) partsWereCollected = false;
    }
  }
};

// Plain pointers into the scene that MakeHolder filled; the scene owns the objects. The parts are
// in creation order, which for these holders is also their order in the hierarchy.
struct Holder {
  platform::SceneObject* object = nullptr;
  game::PickablesHolder* holder = nullptr;
  platform::BoxCollider* box = nullptr;
  std::vector<game::Pickables*> parts;
};

// A part: a small look with a Pickables.
game::Pickables* MakePart(platform::Scene& s, platform::Transform* parent, const Vec3& local,
                          game::PickablesSettings* settings) {
  platform::SceneObject* o = s.CreateObject("Part", parent);
  o->GetTransform().SetLocalPosition(local);
  o->AddComponent<platform::MeshRenderer>();
  auto* p = o->AddComponent<game::Pickables>();
  // The part keeps this pointer, so the settings object has to outlive its flight. With null the
  // field is left alone and the part flies on the default ranges.
  if (settings) SetField(*p, "settings", settings);
  return p;
}

// A holder at `at` with a unit box (a trigger as authored, unless told) and `parts` parts around it.
Holder MakeHolder(platform::Scene& s, const Vec3& at, int parts, game::PickablesSettings* settings,
                  platform::Transform* parent = nullptr, bool trigger = true) {
  Holder h;
  h.object = s.CreateObject("Holder", parent);
  h.object->GetTransform().SetPosition(at);
  h.box = h.object->AddComponent<platform::BoxCollider>();
  h.box->SetIsTrigger(trigger);
  for (int i = 0; i < parts; ++i) {
    // Parts stand 0.2 apart along x, starting at -0.3: three of them lie at -0.3, -0.1 and 0.1.
    // They have no collider, so the car can touch nothing but the holder's box.
    h.parts.push_back(MakePart(s, &h.object->GetTransform(), {0.2f * static_cast<float>(i) - 0.3f, 0.3f, 0}, settings));
  }
  // Added last, so the box and the parts are already in place whenever the holder looks for them.
  h.holder = h.object->AddComponent<game::PickablesHolder>();
  return h;
}

// A kinematic body with a tagged unit box, parked far away.
struct Car {
  platform::SceneObject* root = nullptr;
  // The tag goes on this child and not on the root that carries the body, so a holder that looked
  // at the body's object instead of the touching collider's would not recognise the car.
  platform::SceneObject* colliderObject = nullptr;
  platform::BoxCollider* box = nullptr;
  void MoveTo(const Vec3& at) { root->GetTransform().SetPosition(at); }
};
// The holders here stand at z = 0, so a unit box at z = -60 overlaps none of them, and driving
// back from here is a fresh entry.
const Vec3 kFar{0, 0, -60};

Car MakeCar(platform::Scene& s, std::string_view tag, const Vec3& at = kFar) {
  Car c;
  c.root = s.CreateObject("Car");
  c.root->GetTransform().SetPosition(at);
  c.root->AddComponent<platform::KinematicBody>();
  c.colliderObject = s.CreateObject("Body", &c.root->GetTransform());
  c.colliderObject->SetTag(tag);
  c.box = c.colliderObject->AddComponent<platform::BoxCollider>();
  return c;
}

struct HolderTest : ::testing::Test {
  // Members are built in this order, so the types are registered before the world is made.
  Assets assets;  // registers the game's types
  TestWorld world;
  game::PickablesSettings settings;
  int loads = 0;

  // Builds the scene with `build` and makes it live, as a level load does.
  template <class F>
  void Load(F build) {
    // The counter gives every load its own scene name, holders_1, holders_2 and so on, because
    // several tests load a fresh scene for each of their cases.
    world.LoadScene("holders_" + std::to_string(++loads), [&](platform::Scene& s) { build(s); });
    world.StepFrames(1);
  }
  // The car jumps to the place in one go, without sweeping through what lies between, and the
  // frames that follow let physics report the overlap. Two frames are 0.04 s, less than the
  // shortest default hop of 0.05 s.
  void Drive(Car& car, const Vec3& at, int frames = 2) {
    car.MoveTo(at);
    world.StepFrames(frames);
  }
  // A part that arrived is switched off, not destroyed, so its pointer can still be read. An empty
  // list counts as all gone.
  bool AllGone(const std::vector<game::Pickables*>& parts) {
    for (auto* p : parts) {
      if (p->GetObject().ActiveSelf()) return false;
    }
    return true;
  }
};

// Each tag gets a new scene, so a burst in one case cannot leak into the next. The "loader" case
// shows that the tag is compared with its capital letter.
TEST_F(HolderTest, OnlyTheVehiclesColliderBurstsAHolderAndItsPartsFlyToThatCollider) {
  struct Case {
    const char* tag;
    bool bursts;
  };
  for (const Case& c : {Case{"Loader", true}, Case{"Player", false}, Case{"Untagged", false}, Case{"loader", false}}) {
    SCOPED_TRACE(c.tag);
    Holder h;
    Car car;
    Heard* heard = nullptr;
    Load([&](platform::Scene& s) {
      h = MakeHolder(s, {0, 0, 0}, 3, &settings);
      car = MakeCar(s, c.tag);
      heard = s.CreateObject("Listener")->AddComponent<Heard>();
    });
    heard->Listen(*h.holder);
    // The car's box then spans x from 0 to 1 and the holder's from -0.5 to 0.5, so they overlap by
    // half a unit.
    Drive(car, {0.5f, 0, 0});
    EXPECT_EQ(heard->count, c.bursts ? 1 : 0);
    EXPECT_EQ(h.box->Enabled(), !c.bursts);
    EXPECT_EQ(h.holder->IsTouched(), c.bursts);
    if (!c.bursts) {
      for (auto* p : h.parts) EXPECT_EQ(p->TimeToCollect(), 0.0f);
      continue;
    }
    // The collider went off and every part was sent on its way before the event was raised.
    EXPECT_FALSE(heard->colliderWasOn);
    EXPECT_TRUE(heard->partsWereCollected);
    // The car drives on; the parts follow its collider and vanish near where it is then.
    std::vector<bool> gone(h.parts.size(), false);
    // At most 100 frames, or 2 s, in which the car moves 0.05 a frame. The longest default hop
    // takes 0.4 s, or 20 frames, which leaves the rest for homing. A part that never arrives ends
    // the loop here and fails the check after it.
    for (int i = 0; i < 100 && !AllGone(h.parts); ++i) {
      car.MoveTo(car.root->GetTransform().Position() + Vec3(0.05f, 0, 0));
      world.StepFrames(1);
      const Vec3 at = car.colliderObject->GetTransform().Position();
      for (std::size_t k = 0; k < h.parts.size(); ++k) {
        // Each part is measured once, in the very frame it vanished; later the car has moved on
        // and the distance would no longer tell anything.
        if (gone[k] || h.parts[k]->GetObject().ActiveSelf()) continue;
        gone[k] = true;
        // A part vanishes when its squared distance is below the root of PickedOnDistance: with
        // 0.1 that is 0.316, or about 0.56 units. The bound of 0.6 leaves a little room above
        // that.
        EXPECT_LT(glm::distance(h.parts[k]->GetTransform().Position(), at), 0.6f);
      }
    }
    EXPECT_TRUE(AllGone(h.parts));
  }
}

TEST_F(HolderTest, AHolderBurstsOnceHoweverItIsTouchedAgain) {
  struct Case {
    const char* name;
    bool secondCar;       // a second tagged collider enters in the same step
    bool colliderBackOn;  // someone switches the holder's collider back on before the car returns
  };
  const Case cases[] = {
      {"driving out and back in", false, false},
      {"the collider switched back on", false, true},
      {"two vehicle colliders in one step", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Holder h;
    Car car, other;
    Heard* heard = nullptr;
    Load([&](platform::Scene& s) {
      h = MakeHolder(s, {0, 0, 0}, 2, &settings);
      car = MakeCar(s, game::PickablesHolder::LOADER);
      other = MakeCar(s, game::PickablesHolder::LOADER, {0, 0, 60});
      heard = s.CreateObject("Listener")->AddComponent<Heard>();
    });
    heard->Listen(*h.holder);
    // Only moved, not stepped: the frames run by the next Drive see both cars at once. This one
    // spans -1 to 0 and the other 0 to 1, so both overlap the holder's box in the same step.
    if (c.secondCar) other.MoveTo({-0.5f, 0, 0});
    Drive(car, {0.5f, 0, 0});
    ASSERT_EQ(heard->count, 1);
    // The hop time is drawn at random on every Collect, so a second send would almost surely
    // change it. An unchanged value therefore shows that the parts were sent once.
    const float drawn = h.parts[0]->TimeToCollect();
    Drive(car, kFar);
    // Done while the first car is away, so its return is a new entry into a live trigger. A
    // switched-off collider alone would not stop a second burst here; the holder has to remember
    // that it was touched.
    if (c.colliderBackOn) h.box->SetEnabled(true);
    Drive(car, {0.5f, 0, 0});
    Drive(car, kFar);
    Drive(car, {0.5f, 0, 0});
    EXPECT_EQ(heard->count, 1);
    EXPECT_EQ(h.parts[0]->TimeToCollect(), drawn) << "the parts were not sent again";
  }
}

TEST_F(HolderTest, AHolderWithoutPartsStillSwitchesOffAndReportsTheTouch) {
  Holder h;
  Car car;
  Heard* heard = nullptr;
  Load([&](platform::Scene& s) {
    h = MakeHolder(s, {0, 0, 0}, 0, &settings);
    car = MakeCar(s, "Loader");
    heard = s.CreateObject("Listener")->AddComponent<Heard>();
  });
  heard->Listen(*h.holder);
  EXPECT_TRUE(h.holder->Parts().empty());
  Drive(car, {0, 0, 0});
  EXPECT_EQ(heard->count, 1);
  EXPECT_FALSE(h.box->Enabled());
}

// The order is depth first: the part on the holder itself, then the first child, that child's own
// child, and only then the next sibling. The part under the inactive object is skipped although
// its own object was never switched off.
TEST_F(HolderTest, TheHolderTakesItsOwnColliderAndThePartsOnItAndItsActiveDescendantsInHierarchyOrder) {
  Holder h;
  game::Pickables *own = nullptr, *first = nullptr, *deep = nullptr, *hidden = nullptr, *last = nullptr;
  Load([&](platform::Scene& s) {
    platform::SceneObject* o = s.CreateObject("Holder");
    own = o->AddComponent<game::Pickables>();
    first = MakePart(s, &o->GetTransform(), {0, 0, 0}, &settings);
    deep = MakePart(s, &first->GetTransform(), {0, 0, 0}, &settings);
    platform::SceneObject* off = s.CreateObject("Off", &o->GetTransform());
    off->SetActive(false);
    hidden = MakePart(s, &off->GetTransform(), {0, 0, 0}, &settings);
    last = MakePart(s, &o->GetTransform(), {0, 0, 0}, &settings);
    h.box = o->AddComponent<platform::BoxCollider>();
    h.holder = o->AddComponent<game::PickablesHolder>();
  });
  std::vector<game::Pickables*> parts;
  for (const auto& p : h.holder->Parts()) parts.push_back(p.Get());
  EXPECT_EQ(parts, (std::vector<game::Pickables*>{own, first, deep, last}));
  EXPECT_EQ(h.holder->Collider.Get(), h.box);
  (void)hidden;

  const Color c{0.1f, 0.9f, 0.3f, 1};
  h.holder->SetPickableColor(c);
  // The holder's own part is left out because its object has no renderer to read a colour from.
  for (auto* p : {first, deep, last}) EXPECT_EQ(game::Helper::GetColor(p->GetTransform()), c);
  EXPECT_NE(game::Helper::GetColor(hidden->GetTransform()), c) << "not one of the holder's parts";
}

TEST_F(HolderTest, SpawnGivesBareDirectChildrenAPartAndLeavesTheOthersAlone) {
  platform::SceneObject *holderObject = nullptr, *bare = nullptr, *withPart = nullptr, *withCollider = nullptr,
                        *grandchild = nullptr, *inactive = nullptr;
  game::Pickables* existing = nullptr;
  game::PickablesHolder* holder = nullptr;
  Car car;
  Load([&](platform::Scene& s) {
    holderObject = s.CreateObject("Holder");
    holderObject->AddComponent<platform::BoxCollider>()->SetIsTrigger(true);
    bare = s.CreateObject("Bare", &holderObject->GetTransform());
    bare->AddComponent<platform::MeshRenderer>();
    bare->GetTransform().SetLocalPosition({0, 0.5f, 0});
    existing = MakePart(s, &holderObject->GetTransform(), {0.3f, 0.5f, 0}, &settings);
    withPart = &existing->GetObject();
    withCollider = s.CreateObject("Lid", &holderObject->GetTransform());
    withCollider->AddComponent<platform::SphereCollider>();
    grandchild = s.CreateObject("Deep", &bare->GetTransform());
    inactive = s.CreateObject("Off", &holderObject->GetTransform());
    inactive->SetActive(false);
    holder = holderObject->AddComponent<game::PickablesHolder>();
    car = MakeCar(s, "Loader");
  });
  ASSERT_EQ(holder->Parts().size(), 1u);

  holder->Spawn();
  auto count = [](platform::SceneObject* o) {
    std::vector<game::Pickables*> found;
    // Lists every Pickables on the object, so a second one added by mistake shows up, which
    // fetching a single component would hide.
    o->GetComponents(found);
    return found.size();
  };
  EXPECT_EQ(count(bare), 1u);
  EXPECT_EQ(count(withPart), 1u);
  EXPECT_EQ(withPart->GetComponent<game::Pickables>(), existing);
  EXPECT_EQ(count(withCollider), 0u);
  EXPECT_EQ(count(grandchild), 0u) << "direct children only";
  EXPECT_EQ(count(inactive), 1u);
  // The new part on the active child joins the holder; the one under the inactive child does not,
  // as it would not have on creation.
  ASSERT_EQ(holder->Parts().size(), 2u);
  // The new part is found at index 1 although its object was created before the one that already
  // had a part: Spawn appends to the list and does not sort it into hierarchy order.
  EXPECT_EQ(holder->Parts()[1].Get(), bare->GetComponent<game::Pickables>());

  holder->Spawn();  // every child has a part now, or a collider
  EXPECT_EQ(count(bare), 1u);
  EXPECT_EQ(count(inactive), 1u);
  EXPECT_EQ(holder->Parts().size(), 2u);

  // The spawned part has no settings of its own and bursts with the holder on the defaults.
  Drive(car, {0, 0, 0});
  game::Pickables* spawned = bare->GetComponent<game::Pickables>();
  // The default duration lies between 0.1 and 0.8 and the hop takes half of it, hence 0.05 to 0.4.
  EXPECT_GE(spawned->TimeToCollect(), 0.05f);
  EXPECT_LE(spawned->TimeToCollect(), 0.4f);
  for (int i = 0; i < 100 && bare->ActiveSelf(); ++i) world.StepFrames(1);
  EXPECT_FALSE(bare->ActiveSelf());
  EXPECT_FALSE(withPart->ActiveSelf());
}

struct LayerRig {
  game::PickablesHolderLayer* layer = nullptr;
  std::vector<Holder> holders;  // the layer's three, in hierarchy order
  Holder outside;               // under an inactive object in the layer: not the layer's
  Car car;
  Heard* cleaned = nullptr;
};

TEST_F(HolderTest, ALayerMakesItsHoldersSolidUntilEnabledAndReportsCleanedOnceWhenAllAreTouched) {
  struct Case {
    const char* name;
    int inits;
  };
  for (const Case& c : {Case{"initialised once", 1}, Case{"initialised twice", 2}}) {
    SCOPED_TRACE(c.name);
    LayerRig r;
    Load([&](platform::Scene& s) {
      platform::SceneObject* root = s.CreateObject("Layer");
      r.holders.push_back(MakeHolder(s, {0, 0, 0}, 2, &settings, &root->GetTransform()));
      platform::SceneObject* group = s.CreateObject("Group", &root->GetTransform());
      // This holder sits one level deeper, so the layer has to search all its descendants and not
      // just its direct children. The holders stand 5 apart, so the car's unit box touches one at
      // a time.
      r.holders.push_back(MakeHolder(s, {5, 0, 0}, 2, &settings, &group->GetTransform()));
      r.holders.push_back(MakeHolder(s, {10, 0, 0}, 1, &settings, &root->GetTransform()));
      platform::SceneObject* off = s.CreateObject("Off", &root->GetTransform());
      off->SetActive(false);
      r.outside = MakeHolder(s, {15, 0, 0}, 1, &settings, &off->GetTransform());
      r.layer = root->AddComponent<game::PickablesHolderLayer>();
      r.car = MakeCar(s, "Loader");
      r.cleaned = s.CreateObject("Listener")->AddComponent<Heard>();
    });
    r.cleaned->Listen(*r.layer);
    ASSERT_EQ(r.layer->Holders().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(r.layer->Holders()[i].Get(), r.holders[i].holder);

    const Color color{0.8f, 0.2f, 0.1f, 1};
    // A second Init must not subscribe to the holders again: each touch would then count twice,
    // and the count after the first holder would read 2 instead of 1.
    for (int i = 0; i < c.inits; ++i) r.layer->Init(color);
    for (const Holder& h : r.holders) {
      EXPECT_FALSE(h.box->IsTrigger());
      for (auto* p : h.parts) EXPECT_EQ(game::Helper::GetColor(p->GetTransform()), color);
    }
    // Solid: driving into them touches nothing.
    Drive(r.car, {0, 0, 0});
    // The car leaves before the layer is enabled, so the first touch below is a real entry and not
    // an overlap left from the solid phase.
    Drive(r.car, kFar);
    EXPECT_FALSE(r.holders[0].holder->IsTouched());

    r.layer->EnableLayer();
    for (const Holder& h : r.holders) EXPECT_TRUE(h.box->IsTrigger());
    for (std::size_t i = 0; i < 3; ++i) {
      Drive(r.car, r.holders[i].object->GetTransform().Position());
      EXPECT_EQ(r.layer->CollectedCount(), static_cast<int>(i) + 1) << "each touch counts once";
      EXPECT_EQ(r.cleaned->count, i == 2 ? 1 : 0);
    }
    Drive(r.car, kFar);
    // Returning to a holder that was already touched must neither raise the count nor report the
    // layer as cleaned again.
    Drive(r.car, r.holders[2].object->GetTransform().Position());
    EXPECT_EQ(r.cleaned->count, 1);
    EXPECT_EQ(r.outside.box->IsTrigger(), true) << "a holder outside the layer is left as authored";
  }
}

TEST_F(HolderTest, AnEmptyLayerHasNothingToSetUpAndIsNeverCleaned) {
  game::PickablesHolderLayer* layer = nullptr;
  Load([&](platform::Scene& s) { layer = s.CreateObject("Layer")->AddComponent<game::PickablesHolderLayer>(); });
  layer->Init(Color::White());
  layer->EnableLayer();
  EXPECT_TRUE(layer->Holders().empty());
  EXPECT_EQ(layer->CollectedCount(), 0);
}

// Looks at the frame and physics lists only. Running tasks, such as a part's homing, are kept
// elsewhere, so callers check the scheduler's count as well.
bool HasStepWork(const platform::Component& c) { return c.Life_().inFrameList || c.Life_().inPhysicsList; }

// Levels hold many holders: a waiting one costs nothing per frame, and bursting one allocates
// nothing once the first burst has warmed the pools.
TEST_F(HolderTest, WaitingHoldersCostNothingAndABurstAllocatesNothingOnceWarm) {
  // The warm-up holder's parts all hop for the same time, so its flights all run at once: more
  // at a time than any later holder will have.
  game::PickablesSettings together;
  // With both ends equal the draw has one outcome: every hop lasts 0.3 s, so all eight warm-up
  // parts start homing together. The later holders have four parts each.
  SetField(together, "collectDuration", platform::Vec2(0.6f, 0.6f));
  LayerRig r;
  Load([&](platform::Scene& s) {
    platform::SceneObject* root = s.CreateObject("Layer");
    for (int i = 0; i < 4; ++i) {
      r.holders.push_back(MakeHolder(s, {5.0f * static_cast<float>(i), 0, 0}, i == 0 ? 8 : 4,
                                     i == 0 ? &together : &settings, &root->GetTransform()));
    }
    r.layer = root->AddComponent<game::PickablesHolderLayer>();
    r.car = MakeCar(s, "Loader");
    r.cleaned = s.CreateObject("Listener")->AddComponent<Heard>();
  });
  r.cleaned->Listen(*r.layer);
  r.layer->Init(Color::White());
  r.layer->EnableLayer();
  world.StepFrames(2);
  EXPECT_FALSE(HasStepWork(*r.layer));
  for (const Holder& h : r.holders) {
    EXPECT_FALSE(HasStepWork(*h.holder));
    for (auto* p : h.parts) EXPECT_FALSE(HasStepWork(*p));
  }
  EXPECT_EQ(world.World().Tasks().Count(), 0u);

  // Warm-up: the first holder burst and its parts all the way in.
  Drive(r.car, r.holders[0].object->GetTransform().Position(), 60);
  ASSERT_TRUE(AllGone(r.holders[0].parts));
  for (std::size_t i = 1; i < r.holders.size(); ++i) {
    SCOPED_TRACE(i);
    // Opened after the trace above, so that the trace's own allocation is not counted. It covers
    // the touch, the hops and the flights, 60 frames or 1.2 s in all.
    testing_support::AllocationScope scope;
    Drive(r.car, r.holders[i].object->GetTransform().Position(), 60);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_TRUE(AllGone(r.holders[i].parts));
  }
  EXPECT_EQ(r.cleaned->count, 1);
  EXPECT_EQ(world.World().Tasks().Count(), 0u);
}

// The level set-up reaches these by name, as its files wire them.
TEST_F(HolderTest, TheSetUpOperationsAreRegisteredByName) {
  LayerRig r;
  Load([&](platform::Scene& s) {
    platform::SceneObject* root = s.CreateObject("Layer");
    r.holders.push_back(MakeHolder(s, {0, 0, 0}, 1, &settings, &root->GetTransform()));
    // A child without a part or a collider, so that Spawn has something to equip; the holder then
    // goes from one part to two.
    s.CreateObject("Bare", &r.holders[0].object->GetTransform());
    r.layer = root->AddComponent<game::PickablesHolderLayer>();
  });
  const platform::TypeInfo* layerType = platform::TypeRegistry::Get().Find("PickablesHolderLayer");
  const platform::TypeInfo* holderType = platform::TypeRegistry::Get().Find("PickablesHolder");
  ASSERT_NE(layerType, nullptr);
  ASSERT_NE(holderType, nullptr);
  ASSERT_NE(layerType->FindOperation("Init"), nullptr);
  ASSERT_NE(layerType->FindOperation("EnableLayer"), nullptr);
  ASSERT_NE(holderType->FindOperation("Spawn"), nullptr);
  ASSERT_NE(holderType->FindOperation("SetPickableColor"), nullptr);

  Color color{0, 0, 1, 1};
  // Operations take their arguments as an array of pointers to the values, so the colour has to
  // stay alive during the call. Those without arguments are given null.
  void* args[] = {&color};
  layerType->FindOperation("Init")->invoke(r.layer, args);
  EXPECT_FALSE(r.holders[0].box->IsTrigger());
  EXPECT_EQ(game::Helper::GetColor(r.holders[0].parts[0]->GetTransform()), color);
  layerType->FindOperation("EnableLayer")->invoke(r.layer, nullptr);
  EXPECT_TRUE(r.holders[0].box->IsTrigger());
  holderType->FindOperation("Spawn")->invoke(r.holders[0].holder, nullptr);
  EXPECT_EQ(r.holders[0].holder->Parts().size(), 2u);
}

}  // namespace
