/*
 * Checks how a LineRenderer stores its points and in which space it reports them. The count has to
 * be set first, either directly or through SetPositions, because writing a point does not grow the
 * list.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/render/LineRenderer.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

TEST(LineRendererTest, PointsAreSetByIndexWithinTheCount) {
  testing_support::TestWorld world;
  auto* line = world.Create("Indicator")->AddComponent<LineRenderer>();
  EXPECT_EQ(line->PositionCount(), 0);
  line->SetPositionCount(2);
  line->SetPosition(0, {1, 2, 3});
  line->SetPosition(1, {4, 5, 6});
  EXPECT_EQ(line->GetPosition(1), Vec3(4, 5, 6));
  line->SetPosition(2, {9, 9, 9});  // outside: refused with an error
  line->SetPosition(-1, {9, 9, 9});
  // Counted before the read of point 5 below, so these two errors belong to the two refused
  // writes.
  EXPECT_EQ(Log::Count(LogLevel::Error), 2u);
  EXPECT_EQ(line->PositionCount(), 2);
  // Reading outside the range gives the zero vector.
  EXPECT_EQ(line->GetPosition(5), Vec3(0, 0, 0));
  line->SetPositionCount(3);
  EXPECT_EQ(line->GetPosition(0), Vec3(1, 2, 3)) << "growing keeps the old points";
  EXPECT_EQ(line->GetPosition(2), Vec3(0, 0, 0));
  // A negative count is treated as zero and empties the line.
  line->SetPositionCount(-4);
  EXPECT_EQ(line->PositionCount(), 0);
}

TEST(LineRendererTest, LocalPointsFollowTheObject) {
  testing_support::TestWorld world;
  SceneObject* o = world.Create("Line");
  auto* line = o->AddComponent<LineRenderer>();
  const Vec3 pts[] = {{0, 0, 0}, {1, 0, 0}};
  line->SetPositions(pts, 2);
  EXPECT_EQ(line->WorldPosition(1), Vec3(1, 0, 0));
  o->GetTransform().SetPosition({10, 0, 0});
  EXPECT_EQ(line->WorldPosition(1), Vec3(1, 0, 0)) << "world points stay put";
  line->SetUseWorldSpace(false);
  // The same stored point (1, 0, 0) is now taken as local, so the object's position of (10, 0, 0)
  // is added to it.
  EXPECT_EQ(line->WorldPosition(1), Vec3(11, 0, 0));
}

}  // namespace
}  // namespace platform
