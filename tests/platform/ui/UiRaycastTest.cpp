#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

class Box : public UiGraphic {};

TEST(UiRaycastSmokeTest, FindsAnElementUnderThePoint) {
  testing_support::TestWorld world;
  SceneObject* root = world.Create("Canvas");
  root->AddComponent<Canvas>();
  SceneObject* e = world.Create("E", &root->GetTransform());
  e->GetTransform().SetLocalPosition(Vec3(100, 100, 0));
  auto* g = e->AddComponent<Box>();
  g->Rect()->SetSize(Vec2(50, 50));
  std::vector<UiHit> hits;
  PointerEvent p;
  p.position = Vec2(110, 90);
  UiEventSystem::Current()->RaycastAll(p, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].graphic, g);
  hits.clear();
  p.position = Vec2(130, 90);
  UiEventSystem::Current()->RaycastAll(p, hits);
  EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace platform
