/*
 * Drives a vehicle into and out of a trigger volume and reads back the colour that the volume's
 * component writes to one renderer's property block. The fixture builds the scene and wires the
 * component while its object is inactive, and each case then makes its own vehicle with a chosen
 * tag and stack. Moves are made by setting the root's position, and a frame must be stepped before
 * the result is read. A second renderer on the same material shows whether a change leaks beyond
 * the chosen block.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/CoreTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/player/TransparentTrigger.h"
#include "game/production/Loader.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

using namespace platform;
using game::TransparentTrigger;
using testing_support::TestWorld;

namespace {

using testing_support::SetField;

const Color kSeeThrough{1, 1, 1, 0.3f};
const Color kFull{1, 1, 1, 1};
// Differs from both fade colours, so a write to the shared material would show up in the
// comparison.
const Color kMaterialColor{0.4f, 0.6f, 0.2f, 1};
const Vec3 kParked{0, 0, 0};
// The volume is centred here and 4 wide, so it spans x from 8 to 12 and a vehicle parked at x 0
// stands outside it.
const Vec3 kBehindTheRock{10, 0, 0};

// On false, out is left untouched, so callers read the colour only where one is expected.
bool BlockColor(const Renderer& r, Color& out) {
  MaterialPropertyBlock block;
  r.GetPropertyBlock(block);
  if (!block.HasColor("_BaseColor")) return false;
  out = block.GetColor("_BaseColor");
  return true;
}

// A rock and its twin of one material, and a trigger volume behind the rock that fades it; a
// vehicle driven about by code, whose collider's tag and carried stack each case chooses.
struct TransparentTriggerTest : ::testing::Test {
  TestWorld world{0.02f};
  Material rock;
  MeshRenderer* block = nullptr;
  MeshRenderer* twin = nullptr;
  TransparentTrigger* trigger = nullptr;

  TransparentTriggerTest() {
    game::RegisterCoreTypes();
    game::RegisterPlayerTypes();
    RegisterPhysicsTypes();
    rock.SetColor(kMaterialColor);
    block = world.Create("Rock")->AddComponent<MeshRenderer>();
    block->SetSharedMaterial(&rock);
    twin = world.Create("OtherRock")->AddComponent<MeshRenderer>();
    twin->SetSharedMaterial(&rock);

    SceneObject* volume = world.Create("FadeVolume");
    volume->GetTransform().SetPosition(kBehindTheRock);
    // Kept inactive until the fields are set, so the component never goes live half configured.
    volume->SetActive(false);
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize({4, 4, 4});
    box->SetIsTrigger(true);
    trigger = volume->AddComponent<TransparentTrigger>();
    SetField(*trigger, "transparentBlock", Ref<Renderer>(block));
    SetField(*trigger, "transparentColor", kSeeThrough);
    SetField(*trigger, "fullColor", kFull);
    volume->SetActive(true);
  }

  // The tag and the stack sit on the child that has the collider, while the body that moves is on
  // the root.
  SceneObject* Vehicle(std::string_view tag, bool carriesStack) {
    SceneObject* root = world.Create("Vehicle");
    root->GetTransform().SetPosition(kParked);
    root->AddComponent<KinematicBody>();
    SceneObject* collider = world.Create("LoaderCollider", &root->GetTransform());
    collider->SetTag(tag);
    collider->AddComponent<BoxCollider>();
    if (carriesStack) collider->AddComponent<game::Loader>();
    return root;
  }
};

TEST_F(TransparentTriggerTest, OnlyTheVehicleFadesTheBlockWhileInsideAndRestoresItOnLeaving) {
  struct Case {
    const char* tag;
    bool carriesStack;
    bool fades;
  };
  // Only the first row has both the tag and the stack; each of the others lacks at least one.
  const Case cases[] = {
      {"Loader", true, true},
      {"Loader", false, false},  // tagged, but not the vehicle's stack
      {"Player", true, false},
      {"Sucker", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tag << (c.carriesStack ? " with" : " without") << " a carried stack");
    // The renderer is shared by all rows, so the full colour left by the first one must be cleared
    // or the later rows would find it.
    block->SetPropertyBlock(MaterialPropertyBlock{});
    SceneObject* vehicle = Vehicle(c.tag, c.carriesStack);
    world.StepFrames(1);
    EXPECT_FALSE(block->HasPropertyBlock());

    vehicle->GetTransform().SetPosition(kBehindTheRock);
    world.StepFrames(1);
    Color color;
    EXPECT_EQ(BlockColor(*block, color), c.fades);
    if (c.fades) {
      EXPECT_EQ(color, kSeeThrough);
    }
    world.StepFrames(3);  // staying inside changes nothing

    vehicle->GetTransform().SetPosition(kParked);
    world.StepFrames(1);
    // Leaving writes the full colour into the block instead of removing it, so a faded block still
    // holds a colour here.
    EXPECT_EQ(BlockColor(*block, color), c.fades);
    if (c.fades) {
      EXPECT_EQ(color, kFull);
    }
    // Only the designated renderer's block; never the shared material.
    EXPECT_FALSE(twin->HasPropertyBlock());
    EXPECT_EQ(rock.Color(), kMaterialColor);
    world.World().Destroy(vehicle);
    world.StepFrames(1);
  }
}

TEST_F(TransparentTriggerTest, DesignerFieldsAndTheirChecks) {
  EXPECT_EQ(TransparentTrigger::LOADER, "Loader");
  const TypeInfo* t = TypeRegistry::Get().Find("TransparentTrigger");
  ASSERT_NE(t, nullptr);
  std::vector<std::string> names;
  for (const FieldInfo& f : t->fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"transparentBlock", "transparentColor", "fullColor"}));

  SceneObject* o = world.Create("Unset");
  o->SetActive(false);
  auto* unset = o->AddComponent<TransparentTrigger>();
  ValidationReport report;
  t->validate(*unset, report);
  // Stops the test on a different count, since the next line indexes the first entry.
  ASSERT_EQ(report.Entries().size(), 1u);
  EXPECT_EQ(report.Entries()[0].field, "transparentBlock");
  // Without a block the volume is harmless.
  o->SetActive(true);
  o->AddComponent<BoxCollider>()->SetIsTrigger(true);
  // This vehicle has the tag and stack that fade a block in the other test, and running the frames
  // to the end is the whole check.
  SceneObject* vehicle = Vehicle("Loader", true);
  (void)vehicle;
  world.StepFrames(2);
}

}  // namespace
