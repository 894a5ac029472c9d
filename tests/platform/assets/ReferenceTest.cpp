/*
 * Checks that references in scene and template files end at the right object, component or asset.
 * A reference inside a file is a path from that file's root objects or, in a template, from the
 * template's root, and it is resolved whatever the order of the objects. Instantiating a template
 * must turn its inner references towards the copy, while references to templates and data assets
 * stay shared for the run. Hooks run for live objects only, which the tests follow through the
 * count in Probe::creates.
 */
#include <gtest/gtest.h>

#include "AssetTestFixture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace assets_test {
namespace {

// The referrer comes before its target in one file and after it in the other: pass 2 must not care.
TEST_F(AssetTest, RefsResolveWhicheverComesFirstInTheFile) {
  // One path is used for two fields: point takes the transform of Vehicle/Tip and buddy its Probe.
  // The type of the field decides what the reference yields.
  const char* referrer = R"({"name": "Sucker", "components": [{"type": "Probe", "fields": {
      "point": {"ref": "Vehicle/Tip"}, "buddy": {"ref": "Vehicle/Tip"}, "holder": {"ref": "Vehicle"}}}]})";
  const char* target = R"({"name": "Vehicle", "children": [{"name": "Tip", "components": [{"type": "Probe"}]}]})";
  for (bool referrerFirst : {true, false}) {
    SCOPED_TRACE(referrerFirst ? "referrer first" : "target first");
    const std::string file = std::string(R"({"objects": [)") + (referrerFirst ? referrer : target) + ", " +
                             (referrerFirst ? target : referrer) + "]}";
    std::string error;
    ASSERT_TRUE(Build(file, error)) << error;
    auto* probe = scene->Find("Sucker")->GetComponent<Probe>();
    SceneObject* tip = scene->Find("Vehicle/Tip");
    EXPECT_EQ(probe->point.Get(), &tip->GetTransform());
    EXPECT_EQ(probe->buddy.Get(), tip->GetComponent<Probe>());
    EXPECT_EQ(probe->holder.Get(), scene->Find("Vehicle"));
  }
}

TEST_F(AssetTest, ComponentRefTakesTheFirstComponentOfTheFieldsType) {
  std::string error;
  // B starts with an EveryKind, which does not fit the field and has to be passed over, and ends
  // with an exact Probe that must lose to the earlier match.
  ASSERT_TRUE(Build(R"({"objects": [
    {"name": "A", "components": [{"type": "EveryKind", "fields": {"probe": {"ref": "B"}}}]},
    {"name": "B", "components": [{"type": "EveryKind"}, {"type": "LongProbe"}, {"type": "Probe"}]}
  ]})",
                    error))
      << error;
  // A LongProbe is a Probe, and it comes first.
  EXPECT_EQ(scene->Find("A")->GetComponent<EveryKind>()->probe.Get(), scene->Find("B")->GetComponent<LongProbe>());
}

TEST_F(AssetTest, TemplateCopiesReferToThemselvesNotToThePrototypeOrEachOther) {
  TemplateRef crate = AssetDatabase::Get().Template("crate");
  ASSERT_TRUE(crate);
  ASSERT_NE(crate.prototype->GetScene(), nullptr);
  EXPECT_FALSE(crate.prototype->GetScene()->IsLive()) << "prototypes live in a store that never goes live";
  EXPECT_EQ(crate.prototype->GetComponent<Probe>()->point.Get(),
            &crate.prototype->GetTransform().Find("Lid/Tip")->GetObject().GetTransform());
  EXPECT_EQ(Probe::creates, 0) << "prototypes never run hooks";

  World& w = world->World();
  SceneObject* one = w.Instantiate(crate, Vec3(1, 0, 0), math::Identity());
  SceneObject* two = w.Instantiate(crate, Vec3(2, 0, 0), math::Identity());
  for (SceneObject* copy : {one, two}) {
    auto* probe = copy->GetComponent<Probe>();
    SceneObject& lid = copy->GetTransform().Find("Lid")->GetObject();
    // Find starts at the copy's own transform, so a reference still aimed at the prototype or at
    // the other copy would give a different pointer.
    EXPECT_EQ(probe->point.Get(), copy->GetTransform().Find("Lid/Tip"));
    EXPECT_EQ(probe->buddy.Get(), lid.GetComponent<Probe>());
    EXPECT_EQ(probe->holder.Get(), copy);
    EXPECT_EQ(lid.GetComponent<Probe>()->buddy.Get(), probe) << "\"\" names the template's root";
  }
  // Two copies with two Probes each, one on the root and one on Lid, make four creates; the
  // prototype adds none.
  EXPECT_EQ(Probe::creates, 4);
}

// Templates live for the run, as the data assets that refer to them do: a prototype must not die
// with the world it was first asked for in.
TEST_F(AssetTest, TemplateIsBuiltOncePerRunAndOutlivesItsWorld) {
  SceneObject* first = AssetDatabase::Get().Template("crate").prototype;
  ASSERT_NE(first, nullptr);
  const std::size_t stored = first->GetScene()->ObjectCount();
  EXPECT_EQ(AssetDatabase::Get().Template("crate").prototype, first);
  EXPECT_EQ(first->GetScene()->ObjectCount(), stored);
  // A Ref can be asked after the world is gone whether its object still exists, which a raw
  // pointer cannot tell.
  Ref<SceneObject> alive(first);
  world.reset();  // one world at a time: the old one must be gone before the next is made
  world = std::make_unique<testing_support::TestWorld>();
  EXPECT_TRUE(alive) << "the prototype outlived the world";
  // Equal addresses alone would prove little, since a rebuilt prototype could land in freed
  // memory; together with the check on the Ref they show it is the same object.
  EXPECT_EQ(AssetDatabase::Get().Template("crate").prototype, first);
  EXPECT_NE(world->World().Instantiate(AssetDatabase::Get().Template("crate"), Vec3(0), math::Identity()), nullptr);
}

// A spawner that spawns its own kind: the template is found while its own file is still loading.
TEST_F(AssetTest, TemplateMayNameItself) {
  TemplateRef spawner = AssetDatabase::Get().Template("spawner");
  ASSERT_TRUE(spawner);
  EXPECT_EQ(spawner.prototype->GetComponent<EveryKind>()->prefab.prototype, spawner.prototype);
  SceneObject* copy = world->World().Instantiate(spawner, Vec3(0), math::Identity());
  auto* c = copy->GetComponent<EveryKind>();
  // The two fields behave differently when copied: prefab names a template and keeps pointing at
  // the prototype, while self names an object within the template and moves to the copy.
  EXPECT_EQ(c->prefab.prototype, spawner.prototype) << "copies spawn from the template, not from themselves";
  EXPECT_EQ(c->self.Get(), copy);
}

TEST_F(AssetTest, IndexedSceneLoadsIntoTheWorldAndRunsHooksOnlyThen) {
  AssetDatabase::Get().RegisterScenes(world->World());
  ASSERT_TRUE(world->World().LoadSceneNow("level"));
  Scene& s = world->World().ActiveScene();
  SceneObject* post = s.Find("Yard/Post");
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->Tag(), "Loader");
  EXPECT_EQ(post->Layer(), 3);
  EXPECT_EQ(s.Find("Spawner")->GetTransform().Position(), Vec3(0, 1, 0));
  EXPECT_EQ(post->GetComponent<Probe>()->holder.Get(), s.Find("Yard"));
  // RegisterScenes alone starts nothing; the one create comes from the Probe on Post when the
  // scene is loaded.
  EXPECT_EQ(Probe::creates, 1);
  // The data asset the scene names is the run's one.
  EXPECT_EQ(s.Find("Spawner")->GetComponent<EveryKind>()->settings, AssetDatabase::Get().LoadDataAsset("Tuning"));
}

TEST_F(AssetTest, ObjectKeysSetTheObject) {
  std::string error;
  ASSERT_TRUE(Build(R"({"objects": [{"name": "A", "tag": "Player", "layer": 31, "active": false,
    "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [{"type": "Probe", "enabled": false}]}]})",
                    error))
      << error;
  SceneObject* a = scene->Find("A");
  EXPECT_EQ(a->Tag(), "Player");
  // 31 is the highest layer accepted, as the range is 0 to 31.
  EXPECT_EQ(a->Layer(), 31);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(a->GetTransform().LocalPosition(), Vec3(1, 2, 3));
  // The rotation is written as Euler angles in degrees and compared by the angle between the two
  // rotations, because the conversion rounds and exact equality could fail.
  EXPECT_LT(math::Angle(a->GetTransform().LocalRotation(), math::Euler(Vec3(0, 90, 0))), 1e-3f);
  EXPECT_EQ(a->GetTransform().LocalScale(), Vec3(2, 2, 2));
  EXPECT_FALSE(a->GetComponent<Probe>()->Enabled());
}

}  // namespace
}  // namespace assets_test
