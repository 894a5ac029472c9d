// The vehicle's carried stack on its own: places under a turned holder, settling, last in first out,
// and the two events the guide lines listen to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProductionTestKit.h"
#include "game/production/Loader.h"
#include "game/production/LoaderPlace.h"
#include "platform/assets/ValidationReport.h"
#include "platform/tween/Ease.h"
#include "support/alloc/CountingAllocator.h"

using namespace production_test;
using platform::Transform;
using testing_support::TestWorld;

namespace {

// Counts the stack's events and notes what the stack held when Collected came.
class StackListener : public platform::Component {
 public:
  game::Loader* loader = nullptr;
  int collected = 0;
  int unloads = 0;
  std::vector<int> carriedAtCollected;
  std::vector<bool> settlingStartedInPlace;  // the newest brick already sat under its place

  void Listen(game::Loader& l) {
    loader = &l;
    l.Collected.Add<&StackListener::OnCollected>(this);
    l.Unload.Add<&StackListener::OnUnload>(this);
  }
  void OnDestroy() override {
    if (!loader) return;
    loader->Collected.Remove<&StackListener::OnCollected>(this);
    loader->Unload.Remove<&StackListener::OnUnload>(this);
  }
  void OnCollected() {
    ++collected;
    carriedAtCollected.push_back(loader->CarriedCount());
    const int top = loader->CarriedCount() - 1;
    const game::LoaderPlace& place = loader->Places()[static_cast<std::size_t>(top)];
    settlingStartedInPlace.push_back(place.Item && place.Item->Parent() == place.Place.Get() &&
                                     place.SettleMove.IsActive());
  }
  void OnUnload() { ++unloads; }
};

struct StackSetup {
  Vec3 holderAt{5, 1, -2};
  Vec3 holderTurn{0, 90, 0};
  Vec3 centerOffset{0.5f, 1, 0};
  Vec3 offset{1, 0.5f, 2};
  Vec3 rotation{0, 0, 30};
  Vec2i layout{2, 2};
  float duration = 0.5f;
  int prewarm = 0;  // places made on the first frame
};

// A stack whose holder stands turned in the world, and loose bricks lying about for it to take.
struct StackFixture : ::testing::Test {
  TestWorld tw;
  platform::SceneObject* holder = nullptr;
  game::Loader* loader = nullptr;
  StackListener* listener = nullptr;

  void Build(const StackSetup& setup = {}) {
    RegisterTypes();  // the game's production types, the stack among them
    platform::Register<StackListener>();
    tw.LoadScene("stack", [&](platform::Scene& s) {
      platform::SceneObject* vehicle = s.CreateObject("Vehicle");
      holder = s.CreateObject("Holder", &vehicle->GetTransform());
      holder->GetTransform().SetPosition(setup.holderAt);
      holder->GetTransform().SetEulerAngles(setup.holderTurn);
      loader = vehicle->AddComponent<game::Loader>();
      SetField(*loader, "holder", platform::Ref<Transform>(&holder->GetTransform()));
      SetField(*loader, "centerOffset", setup.centerOffset);
      SetField(*loader, "offset", setup.offset);
      SetField(*loader, "rotation", setup.rotation);
      SetField(*loader, "layout", setup.layout);
      SetField(*loader, "loadAnimationDuration", setup.duration);
      SetField(*loader, "loadAnimationType", platform::Ease::Linear);
      SetField(*loader, "prewarmCount", setup.prewarm);
      listener = vehicle->AddComponent<StackListener>();
    });
    listener->Listen(*loader);
    tw.StepFrames(1);
  }

  Transform& LooseBrick(const Vec3& at) {
    platform::SceneObject* o = tw.Create("Brick");
    o->GetTransform().SetPosition(at);
    o->GetTransform().SetEulerAngles({10, 20, 0});
    return o->GetTransform();
  }

  Transform* PlaceOf(int i) const { return loader->Places()[static_cast<std::size_t>(i)].Place.Get(); }
  Transform* ItemOf(int i) const { return loader->Places()[static_cast<std::size_t>(i)].Item.Get(); }
};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(StackFixture, PlacesFillLayersAlongTheHoldersAxesAndTurnWithIt) {
  Build();
  for (int i = 0; i < 5; ++i) loader->CollectItem(LooseBrick({0, 0, 0}));
  ASSERT_EQ(loader->Places().size(), 5u);

  // Layout (2, 2): columns along the holder's x, rows along its z, then a new layer up its y.
  struct Case {
    int place;
    Vec3 local;
  };
  const Case cases[] = {
      {0, {0.5f, 1, 0}}, {1, {1.5f, 1, 0}}, {2, {0.5f, 1, 2}}, {3, {1.5f, 1, 2}}, {4, {0.5f, 1.5f, 0}},
  };
  const Transform& h = holder->GetTransform();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    Transform* place = PlaceOf(c.place);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->Parent(), &h);
    ExpectNear(place->LocalPosition(), c.local);
    ExpectNear(place->Position(), h.TransformPoint(c.local));
    EXPECT_LT(platform::math::Angle(place->LocalRotation(), platform::math::Euler({0, 0, 30})), 0.01f);
  }
  // The holder is turned a quarter about y: its x runs along the world's -z.
  ExpectNear(PlaceOf(1)->Position() - PlaceOf(0)->Position(), {0, 0, -1});

  // Driving the vehicle moves the whole stack.
  holder->GetTransform().SetPosition({0, 0, 0});
  ExpectNear(PlaceOf(4)->Position(), h.TransformPoint({0.5f, 1.5f, 0}));
}

TEST_F(StackFixture, AStackMadeAheadHasItsPlacesFromTheFirstFrameAndFillsThemWithoutAllocating) {
  StackSetup setup;
  setup.prewarm = 6;
  Build(setup);
  ASSERT_EQ(loader->Places().size(), 6u);
  EXPECT_EQ(loader->CarriedCount(), 0);
  ExpectNear(PlaceOf(5)->LocalPosition(), {1.5f, 1.5f, 0});  // column 1 of layer 1, as if made later

  std::vector<Transform*> bricks;
  for (int i = 0; i < 7; ++i) bricks.push_back(&LooseBrick({0, 0, 0}));
  loader->CollectItem(*bricks[0]);          // the world's tween service comes to be here
  listener->carriedAtCollected.reserve(8);  // the test's own notes
  listener->settlingStartedInPlace.reserve(8);
  {
    testing_support::AllocationScope scope;
    for (int i = 1; i < 6; ++i) loader->CollectItem(*bricks[static_cast<std::size_t>(i)]);
    tw.StepFrames(30);
    EXPECT_EQ(scope.Count(), 0u);
  }
  EXPECT_EQ(loader->CarriedCount(), 6);
  loader->CollectItem(*bricks[6]);  // beyond them the stack grows as before
  EXPECT_EQ(loader->Places().size(), 7u);
  EXPECT_EQ(ItemOf(6), bricks[6]);
}

TEST_F(StackFixture, BricksSettleIntoTheirPlacesAndTheLastInIsTheFirstOut) {
  Build();
  Transform* bricks[3];
  for (int i = 0; i < 3; ++i) {
    bricks[i] = &LooseBrick({-3.0f * static_cast<float>(i), 0, 4});
    const Vec3 world = bricks[i]->Position();
    loader->CollectItem(*bricks[i]);
    // It joins its place where it lies, and only then settles.
    EXPECT_EQ(bricks[i]->Parent(), PlaceOf(i));
    ExpectNear(bricks[i]->Position(), world);
  }
  tw.Simulate(0.6f);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(bricks[i]->LocalPosition(), {0, 0, 0});
    EXPECT_LT(platform::math::Angle(bricks[i]->LocalRotation(), platform::math::Identity()), 0.01f);
  }

  // Places 0, 1, 2 filled: the top comes out first, and the next brick in takes its place again.
  EXPECT_EQ(loader->Load(), bricks[2]);
  EXPECT_EQ(loader->CarriedCount(), 2);
  EXPECT_EQ(bricks[2]->Parent(), PlaceOf(2));  // taking a brick does not move it
  Transform& fresh = LooseBrick({9, 0, 9});
  loader->CollectItem(fresh);
  EXPECT_EQ(ItemOf(2), &fresh);
  EXPECT_EQ(loader->Places().size(), 3u);

  std::vector<Transform*> out;
  while (Transform* t = loader->Load()) out.push_back(t);
  EXPECT_EQ(out, (std::vector<Transform*>{&fresh, bricks[1], bricks[0]}));
  EXPECT_EQ(loader->CarriedCount(), 0);
}

TEST_F(StackFixture, CollectedComesOncePerBrickInItsPlaceAndUnloadOnEveryRequest) {
  Build();
  for (int i = 0; i < 3; ++i) loader->CollectItem(LooseBrick({0, 0, static_cast<float>(i)}));
  EXPECT_EQ(listener->collected, 3);
  EXPECT_EQ(listener->carriedAtCollected, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(listener->settlingStartedInPlace, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(listener->unloads, 0);

  for (int i = 0; i < 5; ++i) loader->Load();  // three bricks, then two requests of an empty stack
  EXPECT_EQ(listener->unloads, 5);
  EXPECT_EQ(listener->collected, 3);
  EXPECT_EQ(loader->Load(), nullptr);
  EXPECT_EQ(listener->unloads, 6);
}

TEST_F(StackFixture, ABrickTakenOutWhileSettlingStaysWhereItWasTaken) {
  // Whoever takes a brick moves it alone: its settling must not drag it back towards its place.
  StackSetup setup;
  setup.duration = 1.0f;
  Build(setup);
  Transform& brick = LooseBrick({-6, 0, 6});
  loader->CollectItem(brick);
  tw.Simulate(0.3f);
  ASSERT_EQ(loader->Load(), &brick);
  const Vec3 taken = brick.Position();
  ASSERT_GT(glm::length(brick.LocalPosition()), 0.1f) << "still on its way into the place";
  tw.Simulate(1.0f);
  ExpectNear(brick.Position(), taken);
}

TEST_F(StackFixture, AStackWhoseHolderIsGoneKeepsItsBricksOnTheVehicle) {
  Build();
  platform::Destroy(holder);
  Transform& brick = LooseBrick({0, 0, 0});
  loader->CollectItem(brick);
  EXPECT_EQ(brick.Parent()->Parent(), &loader->GetTransform());
}

// The type's check of designer-set values, as the file loader runs it.
std::vector<std::string> Faults(const platform::Referenceable& object) {
  platform::ValidationReport report;
  const platform::TypeInfo* type = platform::TypeRegistry::Get().TypeOf(object);
  EXPECT_NE(type, nullptr);
  if (type && type->validate) type->validate(object, report);
  std::vector<std::string> out;
  for (const auto& e : report.Entries()) {
    out.push_back(e.field + (e.severity == platform::ValidationReport::Severity::Error ? ": error" : ": warning"));
  }
  return out;
}

TEST_F(StackFixture, ALayoutThatCouldNotBeLaidOutAMissingHolderOrANegativePrewarmIsRefused) {
  Build();
  struct Case {
    Vec2i layout;
    bool holder;
    int prewarm;
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {{2, 2}, true, 0, {}},
      {{1, 1}, true, 64, {}},
      {{0, 2}, true, 0, {"layout: error"}},
      {{2, 0}, true, 0, {"layout: error"}},
      {{-1, 3}, true, 0, {"layout: error"}},
      {{2, 2}, false, 0, {"holder: error"}},
      {{2, 2}, true, -1, {"prewarmCount: error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layout.x << "x" << c.layout.y << (c.holder ? "" : " without holder")
                                    << " prewarm " << c.prewarm);
    SetField(*loader, "layout", c.layout);
    SetField(*loader, "holder",
             c.holder ? platform::Ref<Transform>(&holder->GetTransform()) : platform::Ref<Transform>());
    SetField(*loader, "prewarmCount", c.prewarm);
    EXPECT_EQ(Faults(*loader), c.faults);
  }
}

}  // namespace
