/*
 * Runs the validation callbacks that component types register and compares the outcome with an
 * exact, ordered list of faults. Check finds the callback through the type registry and Faults
 * flattens the report to strings, so a missing, extra or reordered entry fails the comparison. The
 * component tests build objects with the shared kit, then spoil a value or a reference and check
 * again. The last test instead reads the real settings file through the process-wide asset
 * database.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CollectionTestKit.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetMessage.h"
#include "platform/assets/ValidationReport.h"

using namespace collection_test;
using testing_support::TestWorld;

namespace {

// The type's check of designer-set values, as the file loader runs it.
platform::ValidationReport Check(const platform::Referenceable& object) {
  platform::ValidationReport report;
  const platform::TypeInfo* type = platform::TypeRegistry::Get().TypeOf(object);
  EXPECT_NE(type, nullptr);
  // A type registered without a validate callback gives an empty report, which a caller cannot
  // tell from a valid object.
  if (type && type->validate) type->validate(object, report);
  return report;
}

// "field: severity" of every entry, for comparing with a case's expectation.
std::vector<std::string> Faults(const platform::ValidationReport& report) {
  std::vector<std::string> out;
  for (const auto& e : report.Entries()) {
    out.push_back(e.field + (e.severity == platform::ValidationReport::Severity::Error ? ": error" : ": warning"));
  }
  return out;
}

using Faultlist = std::vector<std::string>;

struct ValidationTest : ::testing::Test {
  Assets assets;
  TestWorld world;
};

TEST_F(ValidationTest, TheSuckerRefusesValuesThatWouldStrandCapturedChunks) {
  platform::AnimationCurve shortCurve = platform::AnimationCurve::Linear(0, 0, 1, 0.8f);
  platform::AnimationCurve unsorted;
  // The key listed last is the one at time 0 with value 0, while the key at time 1 holds 1.
  // Expecting no fault here means the curve's end has to be judged by time, not by list position.
  unsorted.keys = {{1, 1, 0, 0}, {0, 0, 0, 0}};
  struct Case {
    const char* name;
    bool point;
    float speed;
    platform::AnimationCurve curve;
    Faultlist faults;
  };
  // The curve's end has a tolerance: 0.9995 passes and 0.8 does not. The speed has to be above
  // zero, as 0 is refused just like -1.
  const Case cases[] = {
      {"as designed", true, 2.0f, platform::AnimationCurve::Linear(0, 0, 1, 1), {}},
      {"keys listed out of order", true, 2.0f, unsorted, {}},
      {"ending a hair below 1", true, 2.0f, platform::AnimationCurve::Linear(0, 0, 1, 0.9995f), {}},
      {"no suction point", false, 2.0f, platform::AnimationCurve::Linear(0, 0, 1, 1), {"SuckPoint: error"}},
      {"standing still", true, 0.0f, platform::AnimationCurve::Linear(0, 0, 1, 1), {"SuckSpeed: error"}},
      {"going backwards", true, -1.0f, platform::AnimationCurve::Linear(0, 0, 1, 1), {"SuckSpeed: error"}},
      {"a curve without keys", true, 2.0f, platform::AnimationCurve{}, {"SuckingCurve: error"}},
      {"a curve stopping short", true, 2.0f, shortCurve, {"SuckingCurve: error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vehicle v = MakeVehicle(world.Scene(), kParked, c.speed, c.curve);
    // The kit builds the vehicle with a suction point, so the missing one has to be made
    // afterwards, before the check runs.
    if (!c.point) v.sucker->SuckPoint = nullptr;
    EXPECT_EQ(Faults(Check(*v.sucker)), c.faults);
  }
}

TEST_F(ValidationTest, PiecesChunksDiamondsAndLayersNeedWhatTheirLayerNeedsToClear) {
  Layer layer = MakeLayer(world.Scene(), Pieces(1), 0, assets);
  Piece& p = layer.pieces[0];
  EXPECT_EQ(Faults(Check(*p.collectable)), Faultlist{});
  EXPECT_EQ(Faults(Check(*p.chunk)), Faultlist{});
  EXPECT_EQ(Faults(Check(*layer.layer)), Faultlist{});

  // A chunk without its collider or inventory could never be captured or counted.
  SetField(*p.chunk, "collider", platform::Ref<platform::Collider>());
  SetField(*p.chunk, "inventory", static_cast<game::Inventory*>(nullptr));
  EXPECT_EQ(Faults(Check(*p.chunk)), (Faultlist{"collider: error", "inventory: error"}));

  // A chunk only under a switched-off object is not one the piece will find.
  p.chunkObject->SetActive(false);
  // An entry with an empty field name flattens to ": error", a fault of the component as a whole.
  // The chunk still lacks its collider and inventory here, but this check looks at the piece, so
  // those two faults do not show up.
  EXPECT_EQ(Faults(Check(*p.collectable)), Faultlist{": error"});
  p.chunkObject->SetActive(true);

  // A layer's diamond template has to be a diamond; a layer without pieces can never clear.
  platform::SceneObject* notADiamond = world.World().TemplateStore().CreateObject("Rock");
  SetField(*layer.layer, "diamond", platform::TemplateRef{notADiamond, "rock"});
  EXPECT_EQ(Faults(Check(*layer.layer)), Faultlist{"diamond: error"});
  SetField(*layer.layer, "diamond", MakeDiamondTemplate(world, assets));
  EXPECT_EQ(Faults(Check(*layer.layer)), Faultlist{});
  auto* empty = world.Create("EmptyLayer")->AddComponent<game::CollectableLayer>();
  // This is a warning and not an error, unlike the other faults in this test.
  EXPECT_EQ(Faults(Check(*empty)), Faultlist{": warning"});

  auto* diamond = world.Create("Diamond")->AddComponent<game::Diamond>();
  EXPECT_EQ(Faults(Check(*diamond)), (Faultlist{"inventory: error", "settings: error"}));
}

TEST_F(ValidationTest, TheShippedDiamondSettingsLoadWithTheDesignedJump) {
  auto& db = platform::AssetDatabase::Get();
  db.SetRoot(DIG_ASSETS_DIR);
  for (const auto& m : db.Validate({std::string(DIG_ASSETS_DIR) + "/data/DiamondSettings.json"}))
    ADD_FAILURE() << m.text;
  auto* settings = db.LoadDataAsset<game::DiamondSettings>("DiamondSettings");
  ASSERT_NE(settings, nullptr);
  EXPECT_FLOAT_EQ(settings->animationDuration, 0.5f);
  EXPECT_FLOAT_EQ(settings->animationHeight, 2.0f);
  EXPECT_EQ(settings->animationType, platform::Ease::OutBounce);
  db.Reset();
}

}  // namespace
