#include <gtest/gtest.h>

#include <vector>

#include "app/lib/DigGrid.h"
#include "game/collection/Collectable.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "support/TestWorld.h"

namespace {

// The grid finds the same nearest piece as looking at every one, wherever the vehicle stands (in
// the field, at its edge, far outside), over pieces spread thin and packed close, with dug pieces
// and skipped ones left out; and again once the closed ones open.
TEST(DigGridTest, FindsTheNearestPieceAsAFullScanWould) {
  struct Case {
    const char* name;
    float spread;  // pieces lie within +-spread on x and z
    float cell;
  };
  const Case cases[] = {{"a small field", 6, 2}, {"a large field", 120, 2}, {"cells larger than the field", 3, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestWorld world;
    platform::Random::InitState(7);
    std::vector<game::Collectable*> pieces;
    std::vector<app::DigGrid::Entry> entries;
    for (int i = 0; i < 400; ++i) {
      platform::SceneObject* o = world.Create("Piece");
      o->GetTransform().SetPosition(platform::Vec3(platform::Random::Range(-c.spread, c.spread), -0.1f,
                                                   platform::Random::Range(-c.spread, c.spread)));
      game::Collectable* piece = o->AddComponent<game::Collectable>();
      if (i % 5 != 0) piece->Activate();  // every fifth piece's layer is still closed
      pieces.push_back(piece);
      entries.push_back({piece, nullptr});
    }
    world.StepFrames(1);
    app::DigGrid grid;
    grid.Build(entries, c.cell);
    auto skip = [&](const app::DigGrid::Entry& e) { return e.piece.Get() == pieces[1]; };
    // Then the closed layer opens: the grid, woken, looks again where it saw closed pieces only.
    for (bool opened : {false, true}) {
      SCOPED_TRACE(opened ? "after the layer opened" : "one layer closed");
      if (opened) {
        for (game::Collectable* p : pieces) {
          if (!p->IsOpen()) p->Activate();
        }
        grid.Wake();
      }
      for (int q = 0; q < 200; ++q) {
        const platform::Vec3 from(platform::Random::Range(-2 * c.spread, 2 * c.spread), 0,
                                  platform::Random::Range(-2 * c.spread, 2 * c.spread));
        float best = -1;
        for (game::Collectable* p : pieces) {
          if (!p->IsOpen() || p == pieces[1]) continue;
          const platform::Vec3 d = p->GetTransform().Position() - from;
          const float d2 = d.x * d.x + d.z * d.z;
          if (best < 0 || d2 < best) best = d2;
        }
        platform::Vec3 at;
        ASSERT_NE(grid.Nearest(from, skip, at), nullptr);
        const platform::Vec3 d = at - from;
        EXPECT_FLOAT_EQ(d.x * d.x + d.z * d.z, best) << "query " << q;
      }
    }
  }
}

}  // namespace
