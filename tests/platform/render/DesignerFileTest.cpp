/*
 * Checks that scene text written by designers becomes working drawing components, and that bad
 * text is refused with a message naming the culprit. Each test passes JSON to Load, which builds
 * it through AssetDatabase as the live scene, then looks objects up by path and reads or runs
 * their components. The asset database and the resource cache are global, so the fixture resets
 * them around every test. The last test goes one step further and clones a loaded object to see
 * where its references lead.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ResourceLoaders.h"
#include "platform/log/Log.h"
#include "platform/render/AnimationCurve.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"

namespace platform {
namespace render_test {

// A game-side component with a designer-drawn curve, as the suction has.
class CurveUser : public Component {
 public:
  // Lists the fields that scene text may set; the component has to be registered before a file can
  // name it as a type.
  static void Describe(TypeBuilder<CurveUser>& t);
  AnimationCurve SuckingCurve;
};

// The string is the key used in the JSON, so it must match the scene text below letter for letter.
void CurveUser::Describe(TypeBuilder<CurveUser>& t) { t.Field("SuckingCurve", &CurveUser::SuckingCurve); }

}  // namespace render_test

namespace {

using render_test::CurveUser;

class DesignerFileTest : public ::testing::Test {
 protected:
  // The types are registered and the global asset state is cleared and pointed at the fixtures
  // before the world exists, so nothing left by an earlier test can reach a scene.
  void SetUp() override {
    RegisterRenderTypes();
    Register<CurveUser>();
    AssetDatabase::Get().Reset();
    ResourceLoaders::Get().ClearCache();
    // The fixtures are found relative to the game's asset directory, by going up one level and
    // down into the tests.
    AssetDatabase::Get().SetRoot(std::string(DIG_ASSETS_DIR) + "/../tests/platform/render/fixtures", "fixtures");
    world = std::make_unique<testing_support::TestWorld>();
  }
  // The world goes first, while the assets that its components point at still exist.
  void TearDown() override {
    world.reset();
    AssetDatabase::Get().Reset();
    ResourceLoaders::Get().ClearCache();
  }
  // Loads scene text as the live scene; false with the loader's faults in `error`.
  bool Load(const std::string& json) {
    // Starts as false so that a build which is not reached counts as a failure. The callback
    // writes to it by reference while the scene is loading.
    bool built = false;
    world->LoadScene("test",
                     [&](Scene& s) { built = AssetDatabase::Get().BuildScene(s, json, "scenes/test.json", error); });
    return built;
  }
  template <class T>
  T* Find(const char* path) {
    // Gives null both when the path leads to no object and when the object lacks the component.
    SceneObject* o = world->Scene().Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  std::unique_ptr<testing_support::TestWorld> world;
  std::string error;
};

TEST_F(DesignerFileTest, DrawingComponentsReadTheirFields) {
  // One scene covers many field kinds: numbers, colours, nested lists, assets and references.
  // "Piece" refers to "Killer", which stands later in the list, so references must be resolved
  // after all objects have been made.
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "farClip": 300}}]},
    {"name": "Track", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube", "material": {"asset": "TrackMaterial"}}}]},
    {"name": "Other", "components": [{"type": "MeshRenderer", "fields": {"mesh": {"resource": "capsule"}, "material": {"asset": "TrackMaterial"}}}]},
    {"name": "Piece", "components": [{"type": "ParticleSystem", "fields": {
      "playOnEnable": false, "startColor": "#FF0000", "looping": false,
      "bursts": [{"time": 0, "count": 5}], "collisionEnabled": true, "collisionPlanes": [{"ref": "Killer"}]}}]},
    {"name": "Killer"},
    {"name": "Worker", "children": [{"name": "Legs"}], "components": [{"type": "Animator", "fields": {
      "motions": [{"parameter": "sit", "target": {"ref": "Worker/Legs"}, "position": [0, -0.5, 0], "speed": 0}]}}]},
    {"name": "EndCam", "components": [{"type": "VirtualCamera", "fields": {"priority": 20, "follow": {"ref": "Worker"}, "followOffset": [0, 5, -5], "blendDuration": 1.5}}]},
    {"name": "Suction", "components": [{"type": "CurveUser", "fields": {"SuckingCurve": {"keys": [
      {"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]}}}]}
  ]})"))
      << error;

  EXPECT_EQ(Camera::Main()->FieldOfView(), 50);
  EXPECT_EQ(Camera::Main()->FarClip(), 300);

  auto* track = Find<MeshRenderer>("Track");
  auto* other = Find<MeshRenderer>("Other");
  ASSERT_NE(track, nullptr);
  // A mesh may be written as a plain name, as for "Track", or as an object with a "resource" key,
  // as for "Other"; both lead to the shared built-in.
  EXPECT_EQ(track->GetMesh(), Mesh::Builtin("cube"));
  EXPECT_EQ(other->GetMesh(), Mesh::Builtin("capsule"));
  Material* mat = track->SharedMaterial();
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(other->SharedMaterial(), mat) << "one material object for every renderer naming it";
  EXPECT_EQ(mat->Shader(), "unlit");
  EXPECT_EQ(mat->MainTexture(), "tracks");
  EXPECT_EQ(mat->MainTextureOffset(), Vec2(0, 0.5f));
  EXPECT_EQ(mat->MainTextureScale(), Vec2(1, 4));
  // A colour byte of 128 is read as 128 / 255, about 0.502, and not as one half.
  EXPECT_NEAR(mat->Color().r, 128 / 255.0f, 1e-6f);

  auto* piece = Find<ParticleSystem>("Piece");
  ASSERT_NE(piece, nullptr);
  // Because "playOnEnable" is false the system is still idle after loading, so the burst counted
  // below comes from the explicit Play().
  EXPECT_FALSE(piece->IsPlaying());
  EXPECT_TRUE(piece->CollisionEnabled());
  EXPECT_EQ(piece->GetPlane(0), &world->Scene().Find("Killer")->GetTransform());
  piece->Play();
  world->StepFrames(1);
  // The burst is due at time 0, so a single frame is enough to emit all five particles.
  EXPECT_EQ(piece->ParticleCount(), 5);
  // "#FF0000" gives no alpha, which is read as fully opaque.
  EXPECT_EQ(piece->Particles()[0].color, Color(1, 0, 0, 1));

  auto* animator = Find<Animator>("Worker");
  animator->SetBool(Animator::StringToHash("sit"), true);
  world->StepFrames(1);
  // With speed 0 the motion is complete after one frame, and since the legs rest at the origin
  // their position equals the offset exactly.
  EXPECT_EQ(world->Scene().Find("Worker/Legs")->GetTransform().LocalPosition(), Vec3(0, -0.5f, 0));

  auto* end = Find<VirtualCamera>("EndCam");
  EXPECT_EQ(end->Priority(), 20);
  EXPECT_EQ(end->Follow(), &world->Scene().Find("Worker")->GetTransform());
  EXPECT_EQ(end->BlendDuration(), 1.5f);

  auto* suction = Find<CurveUser>("Suction");
  // Two keys from (0, 0) to (1, 1) with all tangents 1 describe a straight line, so the value
  // equals the time. Tangents lost in loading would bend the curve, and 0.25 would no longer map
  // to 0.25.
  EXPECT_NEAR(suction->SuckingCurve.Evaluate(0.25f), 0.25f, 1e-6f);
}

TEST_F(DesignerFileTest, AnUnknownMeshIsAFaultOfTheFile) {
  Log::SetMuted(true);
  EXPECT_FALSE(Load(
      R"({"objects": [{"name": "Brick", "components": [{"type": "MeshRenderer", "fields": {"mesh": "brik"}}]}]})"));
  // The message has to quote the misspelt name so that a designer can find it in the file.
  EXPECT_NE(error.find("brik"), std::string::npos) << error;
}

TEST_F(DesignerFileTest, ValuesTheGameCannotRunWithRefuseTheFile) {
  Log::SetMuted(true);
  // Pairs a component with one bad value and the path of the field that the error must name.
  // Entries of a list are named with their index, as in "bursts[0].count".
  struct Case {
    const char* component;
    const char* field;
  } cases[] = {
      {R"({"type": "Camera", "fields": {"fieldOfView": 0}})", "fieldOfView"},
      {R"({"type": "Camera", "fields": {"nearClip": 5, "farClip": 5}})", "farClip"},
      {R"({"type": "ParticleSystem", "fields": {"maxParticles": -1}})", "maxParticles"},
      {R"({"type": "ParticleSystem", "fields": {"bursts": [{"time": 0, "count": -3}]}})", "bursts[0].count"},
      {R"({"type": "VirtualCamera", "fields": {"blendDuration": -1}})", "blendDuration"},
      {R"({"type": "Animator", "fields": {"motions": [{"parameter": ""}]}})", "motions[0].parameter"},
      {R"({"type": "LineRenderer", "fields": {"width": -0.5}})", "width"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a match can come only from the load that follows.
    error.clear();
    EXPECT_FALSE(Load(std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}"))
        << c.component;
    // The quotes are part of the search, so the full path must appear as written and not merely as
    // a piece of a longer name.
    EXPECT_NE(error.find(std::string("\"") + c.field + "\""), std::string::npos) << error;
  }
  // Doubtful values only warn: the scene still loads.
  EXPECT_TRUE(Load(R"({"objects": [{"name": "Thing", "components": [
    {"type": "ParticleSystem", "fields": {"duration": 0, "shapeAngle": 120}},
    {"type": "Animator", "fields": {"motions": [{"parameter": "move"}]}}]}]})"))
      << error;
}

TEST_F(DesignerFileTest, CopiesOfATemplateAimTheirMotionsAndPlanesIntoTheCopy) {
  // The references are written as paths from the scene's root, "Piece/Killer" and "Piece/Chunk",
  // and both lead to children of the object that will be copied.
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Piece", "children": [{"name": "Chunk"}, {"name": "Killer"}], "components": [
      {"type": "ParticleSystem", "fields": {"playOnEnable": false, "collisionPlanes": [{"ref": "Piece/Killer"}]}},
      {"type": "Animator", "fields": {"motions": [{"parameter": "sit", "target": {"ref": "Piece/Chunk"}}]}}]}
  ]})"))
      << error;
  SceneObject* original = world->Scene().Find("Piece");
  // After this the scene holds two objects with each child name, so the checks below compare
  // transforms by address and search from the copy's own transform.
  SceneObject* copy = world->World().Instantiate(*original, Vec3(5, 0, 0), math::Identity());
  ASSERT_NE(copy, nullptr);
  // A plain copy of the reference would still point at the original's child, and the copy's
  // particles would then collide with a plane somewhere else.
  EXPECT_EQ(copy->GetComponent<ParticleSystem>()->GetPlane(0), copy->GetTransform().Find("Killer"));
  EXPECT_EQ(copy->GetComponent<Animator>()->Motions()[0].target.Get(), copy->GetTransform().Find("Chunk"));
}

}  // namespace
}  // namespace platform
