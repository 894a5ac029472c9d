#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/CoreTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/player/TransparentBlockingView.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

using namespace platform;
using game::TransparentBlockingView;
using testing_support::TestWorld;

namespace {

using testing_support::SetField;

constexpr int kScenery = 8;  // the layer of the scenery that may hide the vehicle
const Color kSeeThrough{1, 1, 1, 0.3f};
const Color kFull{1, 1, 1, 1};
const Color kMaterialColor{0.4f, 0.6f, 0.2f, 1};

// The colour the renderer's own block holds, or none.
bool BlockColor(const Renderer& r, Color& out) {
  MaterialPropertyBlock block;
  r.GetPropertyBlock(block);
  if (!block.HasColor("_BaseColor")) return false;
  out = block.GetColor("_BaseColor");
  return true;
}

// The main camera 10 up and 10 back from the vehicle at the origin, looking at it, and the view
// component; walls are added on the line between them.
struct TransparentBlockingViewTest : ::testing::Test {
  TestWorld world{0.02f};
  Material rock;  // shared by every wall
  SceneObject* camera = nullptr;
  SceneObject* vehicle = nullptr;
  TransparentBlockingView* view = nullptr;

  TransparentBlockingViewTest() {
    game::RegisterCoreTypes();
    game::RegisterPlayerTypes();
    RegisterPhysicsTypes();
    rock.SetColor(kMaterialColor);
    camera = world.Create("Camera");
    camera->SetTag(Camera::kMainCameraTag);
    camera->GetTransform().SetPosition({0, 10, -10});
    camera->AddComponent<Camera>();
    vehicle = world.Create("Vehicle");
  }

  // The view with the designer's values, made live now.
  void MakeView(int mask = 1 << kScenery) {
    SceneObject* o = world.Create("View");
    o->SetActive(false);
    view = o->AddComponent<TransparentBlockingView>();
    SetField(*view, "loader", Ref<Transform>(&vehicle->GetTransform()));
    SetField(*view, "layerToEffect", mask);
    SetField(*view, "transparentColor", kSeeThrough);
    SetField(*view, "fullColor", kFull);
    o->SetActive(true);
  }

  // A solid wall across the line of sight at `fraction` of the way from the camera to the vehicle.
  SceneObject* Wall(const std::string& name, float fraction, bool withRenderer = true, int layer = kScenery) {
    SceneObject* w = world.Create(name);
    w->SetLayer(layer);
    w->GetTransform().SetPosition(Vec3(0, 10, -10) * (1.0f - fraction));
    if (withRenderer) w->AddComponent<MeshRenderer>()->SetSharedMaterial(&rock);
    w->AddComponent<BoxCollider>()->SetSize({4, 4, 0.5f});
    return w;
  }
};

TEST_F(TransparentBlockingViewTest, ABlockedViewFadesTheBlockersRendererAndAClearOneRestoresIt) {
  SceneObject* wall = Wall("Wall", 0.5f);
  // Another renderer of the same material, out of the line of sight.
  SceneObject* twin = world.Create("Twin");
  twin->GetTransform().SetPosition({30, 0, 0});
  auto* twinRenderer = twin->AddComponent<MeshRenderer>();
  twinRenderer->SetSharedMaterial(&rock);
  MakeView();

  world.StepFrames(1);
  EXPECT_TRUE(view->Transparent());
  auto* renderer = wall->GetComponent<MeshRenderer>();
  EXPECT_EQ(view->TransparentBlock(), renderer);
  Color c;
  ASSERT_TRUE(BlockColor(*renderer, c));
  EXPECT_EQ(c, kSeeThrough);
  // Only that renderer's own block: the material and its other users keep their colour.
  EXPECT_EQ(rock.Color(), kMaterialColor);
  EXPECT_FALSE(twinRenderer->HasPropertyBlock());

  wall->GetComponent<BoxCollider>()->SetEnabled(false);  // out of the way
  world.StepFrames(1);
  EXPECT_FALSE(view->Transparent());
  ASSERT_TRUE(BlockColor(*renderer, c));
  EXPECT_EQ(c, kFull);

  wall->GetComponent<BoxCollider>()->SetEnabled(true);
  world.StepFrames(1);
  ASSERT_TRUE(BlockColor(*renderer, c));
  EXPECT_EQ(c, kSeeThrough);
  EXPECT_EQ(rock.Color(), kMaterialColor);
}

TEST_F(TransparentBlockingViewTest, ColoursAreWrittenOnlyWhenTheStateChanges) {
  SceneObject* wall = Wall("Wall", 0.5f);
  MakeView();
  world.StepFrames(1);
  auto* renderer = wall->GetComponent<MeshRenderer>();
  // Another part of the game colours the block meanwhile; a steady view leaves that alone.
  MaterialPropertyBlock other;
  other.SetColor("_BaseColor", Color{1, 0, 0, 1});
  renderer->SetPropertyBlock(other);
  world.StepFrames(5);
  Color c;
  ASSERT_TRUE(BlockColor(*renderer, c));
  EXPECT_EQ(c, (Color{1, 0, 0, 1}));
}

TEST_F(TransparentBlockingViewTest, TheFirstBlockersRendererStaysTheOneRecoloured) {
  SceneObject* first = Wall("First", 0.5f);
  MakeView();
  world.StepFrames(1);
  first->GetComponent<BoxCollider>()->SetEnabled(false);
  world.StepFrames(1);
  SceneObject* second = Wall("Second", 0.3f);
  world.StepFrames(1);
  EXPECT_TRUE(view->Transparent());
  Color c;
  ASSERT_TRUE(BlockColor(*first->GetComponent<MeshRenderer>(), c));
  EXPECT_EQ(c, kSeeThrough);
  EXPECT_FALSE(second->GetComponent<MeshRenderer>()->HasPropertyBlock());
}

TEST_F(TransparentBlockingViewTest, ABlockerWithoutARendererLeavesTheViewClearAndIsAskedAgainNextStep) {
  SceneObject* wall = Wall("Bare", 0.5f, /*withRenderer=*/false);
  MakeView();
  world.StepFrames(3);
  EXPECT_FALSE(view->Transparent());
  EXPECT_EQ(view->TransparentBlock(), nullptr);

  auto* late = wall->AddComponent<MeshRenderer>();
  world.StepFrames(1);
  EXPECT_TRUE(view->Transparent());
  EXPECT_EQ(view->TransparentBlock(), late);
}

TEST_F(TransparentBlockingViewTest, OnlyTheDesignersLayersBlockTheView) {
  struct Case {
    int wallLayer;
    int mask;
    bool blocked;
  };
  const Case cases[] = {
      {kScenery, 1 << kScenery, true},
      {3, 1 << kScenery, false},
      {3, (1 << 3) | (1 << kScenery), true},
      {3, -1, true},  // every layer
      {kScenery, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "wall on layer " << c.wallLayer << ", mask " << c.mask);
    SceneObject* wall = Wall("Wall", 0.5f, true, c.wallLayer);
    MakeView(c.mask);
    world.StepFrames(1);
    EXPECT_EQ(view->Transparent(), c.blocked);
    world.World().Destroy(wall);
    world.World().Destroy(&view->GetObject());
    world.StepFrames(1);
  }
}

TEST_F(TransparentBlockingViewTest, TheRayKeepsTheLengthOfTheFirstFrame) {
  Wall("NearTheVehicle", 0.9f);
  MakeView();
  world.StepFrames(1);
  EXPECT_NEAR(view->Distance(), glm::length(Vec3(0, 10, -10)), 1e-4f);
  EXPECT_TRUE(view->Transparent());
  // Twice as far back: the ray of the first frame's length no longer reaches the wall.
  camera->GetTransform().SetPosition({0, 20, -20});
  world.StepFrames(1);
  EXPECT_FALSE(view->Transparent());
  EXPECT_NEAR(view->Distance(), glm::length(Vec3(0, 10, -10)), 1e-4f);
}

TEST_F(TransparentBlockingViewTest, TheRayFollowsTheVehicle) {
  SceneObject* wall = Wall("Wall", 0.5f);
  MakeView();
  world.StepFrames(1);
  ASSERT_TRUE(view->Transparent());
  vehicle->GetTransform().SetPosition({8, 0, 0});  // the wall no longer stands in the way
  world.StepFrames(1);
  EXPECT_FALSE(view->Transparent());
  Color c;
  ASSERT_TRUE(BlockColor(*wall->GetComponent<MeshRenderer>(), c));
  EXPECT_EQ(c, kFull);
}

TEST_F(TransparentBlockingViewTest, AFadedBlockThatIsDestroyedLetsTheNextBlockerBeFound) {
  SceneObject* first = Wall("First", 0.5f);
  MakeView();
  world.StepFrames(1);
  ASSERT_TRUE(view->Transparent());
  world.World().Destroy(first);
  world.StepFrames(1);  // the view is clear, and there is nothing left to restore
  EXPECT_FALSE(view->Transparent());
  SceneObject* second = Wall("Second", 0.5f);
  world.StepFrames(1);
  EXPECT_TRUE(view->Transparent());
  EXPECT_EQ(view->TransparentBlock(), second->GetComponent<MeshRenderer>());
}

TEST_F(TransparentBlockingViewTest, WithoutACameraNothingHappensUntilThereIsOne) {
  world.World().Destroy(camera);
  Wall("Wall", 0.5f);
  MakeView();
  world.StepFrames(3);
  EXPECT_FALSE(view->Transparent());
  // The length is taken from the first step that has a camera.
  SceneObject* late = world.Create("LateCamera");
  late->SetTag(Camera::kMainCameraTag);
  late->GetTransform().SetPosition({0, 10, -10});
  late->AddComponent<Camera>();
  world.StepFrames(1);
  EXPECT_NEAR(view->Distance(), glm::length(Vec3(0, 10, -10)), 1e-4f);
  EXPECT_TRUE(view->Transparent());
}

TEST_F(TransparentBlockingViewTest, DesignerFieldsAndTheirChecks) {
  const TypeInfo* t = TypeRegistry::Get().Find("TransparentBlockingView");
  ASSERT_NE(t, nullptr);
  std::vector<std::string> names;
  for (const FieldInfo& f : t->fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"loader", "layerToEffect", "transparentColor", "fullColor"}));

  SceneObject* o = world.Create("Unset");
  o->SetActive(false);
  auto* unset = o->AddComponent<TransparentBlockingView>();
  ValidationReport report;
  t->validate(*unset, report);
  std::vector<std::string> faults;
  for (const auto& e : report.Entries()) faults.push_back(e.field);
  EXPECT_EQ(faults, (std::vector<std::string>{"loader", "layerToEffect"}));
}

}  // namespace
