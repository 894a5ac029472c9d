/*
 * Checks that badly set up production parts are refused, with messages naming the object, the
 * component and the field. There are two routes: Build() sends scene text through the asset
 * database and returns the error text, while Faults() runs a type's validate function on a
 * component made in code. Both depend on the fixture, which registers the types and sets the asset
 * root beforehand. Several scene files here leave the brick and bundle templates unset, so those
 * tests judge the error text rather than success or failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProductionTestKit.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/Scene.h"

using namespace production_test;
using testing_support::TestWorld;

namespace {

// The type's check of designer-set values, as the file loader runs it.
std::vector<std::string> Faults(const platform::Referenceable& object) {
  platform::ValidationReport report;
  // The lookup finds the type only after RegisterTypes() has run, which the fixture's SetUp takes
  // care of.
  const platform::TypeInfo* type = platform::TypeRegistry::Get().TypeOf(object);
  EXPECT_NE(type, nullptr);
  // A missing type has already failed the test above; the guard just avoids following a null
  // pointer. A type without a validate function gives an empty list, the same as an object with no
  // faults.
  if (type && type->validate) type->validate(object, report);
  std::vector<std::string> out;
  for (const auto& e : report.Entries()) {
    // Each entry becomes text such as "product: error". Callers compare whole lists, so the order
    // in which a type reports its faults matters too.
    out.push_back(e.field + (e.severity == platform::ValidationReport::Severity::Error ? ": error" : ": warning"));
  }
  return out;
}
using FaultList = std::vector<std::string>;

// Builds a scene file's text as the game loads it, into a scene that never goes live.
bool Build(const std::string& objects, std::string& error) {
  // The scene is destroyed on return, so the error text and the result are all that callers can
  // look at.
  platform::Scene scratch("scratch");
  // Callers pass only the comma-separated objects; the enclosing braces and the "objects" array
  // are added here.
  return platform::AssetDatabase::Get().BuildScene(scratch, "{\"objects\": [" + objects + "]}", "test.json", error);
}

struct ProductionValidation : ::testing::Test {
  void SetUp() override {
    RegisterTypes();
    // The scenes refer to the asset "Inventory" by name, and the root tells the database where to
    // look for it.
    platform::AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  }
  // The database is one shared instance, so it is reset to keep one test's root and loaded assets
  // out of the next.
  void TearDown() override { platform::AssetDatabase::Get().Reset(); }
};

TEST_F(ProductionValidation, AFileWithAValueThatWouldDivideByZeroIsRefusedByName) {
  // A yard, a pile and the three stations, all wired; each case spoils one value.
  const std::string points = R"({"name": "Start"}, {"name": "End"})";
  // The arguments are pasted in as raw JSON, so "0" becomes a number and "[0, 2]" an array. The
  // divider goes into both draining stations, the layout into the yard alone; the pile keeps a
  // sound one.
  auto scene = [&](const std::string& divider, const std::string& dirt, const std::string& layout) {
    return points + R"(,
      {"name": "Yard", "components": [{"type": "Production", "fields": {
        "moneyLayout": )" +
           layout + R"(, "startProductionPoint": {"ref": "Start"}, "endOfProductionLine": {"ref": "End"}}}]},
      {"name": "Pile", "components": [{"type": "MoneyProduction", "fields": {
        "moneyLayout": [2, 2], "startProductionPoint": {"ref": "Start"}, "endOfProductionLine": {"ref": "End"}}}]},
      {"name": "BrickStation", "components": [{"type": "BrickProductionTrigger", "fields": {
        "unloaderTag": "Loader", "inventory": {"asset": "Inventory"}, "production": {"ref": "Yard"},
        "dirtNeededForBrick": )" +
           dirt + R"(}}]},
      {"name": "Simple", "components": [{"type": "PickableUnloading", "fields": {
        "unloaderTag": "Loader", "inventory": {"asset": "Inventory"}, "production": {"ref": "Yard"},
        "productionDivider": )" +
           divider + R"(}}]},
      {"name": "MoneyStation", "components": [{"type": "CollectablesCollection", "fields": {
        "inventory": {"asset": "Inventory"}, "moneyProduction": {"ref": "Pile"}, "productionDivider": )" +
           divider + R"(}}]})";
  };
  struct Case {
    const char* name;
    std::string divider, dirt, layout;
    std::vector<std::string> messages;  // each must appear in the refusal
  };
  // The sound values are 100, 10 and [3, 2], and each case departs from them in one argument. A
  // divider of 0 reaches two stations, so that case expects two messages.
  const Case cases[] = {
      {"a divider of 0",
       "0",
       "10",
       "[3, 2]",
       {"Simple › PickableUnloading: field \"productionDivider\": must be at least 1, is 0",
        "MoneyStation › CollectablesCollection: field \"productionDivider\": must be at least 1, is 0"}},
      {"a negative divider", "-3", "10", "[3, 2]", {"field \"productionDivider\": must be at least 1, is -3"}},
      {"no load for a brick",
       "100",
       "0",
       "[3, 2]",
       {"BrickStation › BrickProductionTrigger: field \"dirtNeededForBrick\": must be at least 1, is 0"}},
      {"rows of no places", "100", "10", "[0, 2]", {"Yard › Production: field \"moneyLayout\": must be at least 1"}},
      {"layers of no rows",
       "100",
       "10",
       "[3, 0]",
       {"field \"moneyLayout\": must be at least 1 in both parts, is (3, 0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    std::string error;
    // The unset templates are errors too, so the refusal by itself proves little. The messages
    // searched for below show that the spoiled value was noticed.
    EXPECT_FALSE(Build(scene(c.divider, c.dirt, c.layout), error));
    for (const std::string& m : c.messages) EXPECT_NE(error.find(m), std::string::npos) << error;
  }
}

TEST_F(ProductionValidation, APoolMadeAheadIsRefusedWhenNegativeOrBeyondWhatCouldPlay) {
  // Yard and pile get the same field text, with the count at its very end, so one value tests both
  // components.
  auto scene = [](const std::string& count) {
    const std::string grid = R"("moneyLayout": [2, 2], "startProductionPoint": {"ref": "Start"},
        "endOfProductionLine": {"ref": "End"}, "prewarmCount": )" +
                             count;
    return R"({"name": "Start"}, {"name": "End"},
      {"name": "Yard", "components": [{"type": "Production", "fields": {)" +
           grid + R"(}}]},
      {"name": "Pile", "components": [{"type": "MoneyProduction", "fields": {)" +
           grid + "}}]}";
  };
  struct Case {
    std::string count;
    std::vector<std::string> messages;  // each must appear in the refusal; none when empty
  };
  // The limit is 100000 objects, and 100001 is the first count beyond it. Zero is accepted and
  // means that nothing is made ahead.
  const Case cases[] = {
      {"0", {}},
      {"228", {}},
      {"-1",
       {"Yard › Production: field \"prewarmCount\": must not be negative, is -1: it is how many bricks the yard "
        "makes before play",
        "Pile › MoneyProduction: field \"prewarmCount\": must not be negative, is -1: it is how many bundles the "
        "pile makes before play"}},
      {"100001",
       {"Yard › Production: field \"prewarmCount\": is 100001, which would make more than 100000 objects",
        "Pile › MoneyProduction: field \"prewarmCount\": is 100001, which would make more than 100000 objects"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("prewarmCount " + c.count);
    TestWorld w;
    std::string error;
    // The result is ignored because the build fails for want of templates whatever the count is.
    Build(scene(c.count), error);
    // Only the missing templates are wrong in this file when the count is sound.
    EXPECT_EQ(error.find("prewarmCount") == std::string::npos, c.messages.empty()) << error;
    for (const std::string& m : c.messages) EXPECT_NE(error.find(m), std::string::npos) << error;
  }
}

TEST_F(ProductionValidation, EachPartRefusesWhatItCouldNotWorkWithout) {
  TestWorld w;
  game::Inventory inventory;
  auto* yard = w.Create("Yard")->AddComponent<game::Production>();
  auto* pile = w.Create("Pile")->AddComponent<game::MoneyProduction>();
  // The components are fresh, so the list names the fields that have no usable default. The
  // parentheses keep its commas from splitting the macro's arguments.
  EXPECT_EQ(Faults(*yard), (FaultList{"product: error", "moneyLayout: error", "startProductionPoint: error",
                                      "endOfProductionLine: error"}));
  EXPECT_EQ(Faults(*pile), (FaultList{"money: error", "moneyLayout: error", "startProductionPoint: error",
                                      "endOfProductionLine: error"}));

  // Templates whose copies could not be collected.
  platform::SceneObject* plain = w.World().TemplateStore().CreateObject("Plain");
  // This template is set but has no Product or Money component, so it gets past the check for an
  // unset field and has to fail the one on its content.
  SetField(*yard, "product", platform::TemplateRef{plain, "plain"});
  SetField(*pile, "money", platform::TemplateRef{plain, "plain"});
  SetField(*yard, "moneyLayout", Vec2i{3, 2});
  SetField(*pile, "moneyLayout", Vec2i{1, 1});
  // One transform serves as start and end for both components: the check asks that the points are
  // set, not that they differ.
  platform::Ref<platform::Transform> point(&yard->GetTransform());
  // The casts give both pointers the same type, without which the braced list could not be looped
  // over.
  for (platform::Referenceable* grid :
       {static_cast<platform::Referenceable*>(yard), static_cast<platform::Referenceable*>(pile)}) {
    SetField(*grid, "startProductionPoint", point);
    SetField(*grid, "endOfProductionLine", point);
  }
  // Only the template fault is left, which shows that the layout and both points are now accepted.
  EXPECT_EQ(Faults(*yard), (FaultList{"product: error"}));
  EXPECT_EQ(Faults(*pile), (FaultList{"money: error"}));
  SetField(*yard, "product", MakeBrickTemplate(w));
  SetField(*pile, "money", MakeMoneyTemplate(w, inventory));
  EXPECT_EQ(Faults(*yard), FaultList{});
  EXPECT_EQ(Faults(*pile), FaultList{});

  EXPECT_EQ(Faults(*w.Create("Bundle")->AddComponent<game::Money>()), (FaultList{"inventory: error"}));
  EXPECT_EQ(Faults(*w.Create("Brick")->AddComponent<game::Product>()), FaultList{});
  // For the three stations only the missing references are reported, so their default divider and
  // brick amount pass the check.
  EXPECT_EQ(Faults(*w.Create("A")->AddComponent<game::BrickProductionTrigger>()),
            (FaultList{"inventory: error", "production: error"}));
  EXPECT_EQ(Faults(*w.Create("B")->AddComponent<game::PickableUnloading>()),
            (FaultList{"inventory: error", "production: error"}));
  EXPECT_EQ(Faults(*w.Create("C")->AddComponent<game::CollectablesCollection>()),
            (FaultList{"inventory: error", "moneyProduction: error"}));
}

TEST_F(ProductionValidation, AWellWiredFileLoads) {
  TestWorld w;
  // "Simple" refers to "Yard", which comes later in the list, so references may point forward. The
  // unloader's "particle" names its own object and has to find the ParticleSystem sitting beside
  // it.
  const std::string objects = R"({"name": "Start"}, {"name": "End"},
      {"name": "Pile", "components": [{"type": "MoneyProduction", "fields": {
        "moneyLayout": [2, 2], "startProductionPoint": {"ref": "Start"}, "endOfProductionLine": {"ref": "End"},
        "centerOffset": [0, 0, 1], "offset": [1, 0.5, 1], "productionDuration": 0.8}}]},
      {"name": "MoneyStation", "components": [{"type": "CollectablesCollection", "fields": {
        "inventory": {"asset": "Inventory"}, "moneyProduction": {"ref": "Pile"}, "productionDivider": 100}}]},
      {"name": "Simple", "components": [{"type": "PickableUnloading", "fields": {
        "unloaderTag": "Loader", "inventory": {"asset": "Inventory"}, "production": {"ref": "Yard"}}}]},
      {"name": "Yard", "components": [{"type": "Production", "fields": {"moneyLayout": [3, 2],
        "rotation": [0, 90, 0], "startProductionPoint": {"ref": "Start"}, "endOfProductionLine": {"ref": "End"}}}]},
      {"name": "Vehicle", "tag": "Loader", "components": [{"type": "ParticleSystem"},
        {"type": "Unloader", "fields": {"particle": {"ref": "Vehicle"}}}]})";
  std::string error;
  Build(objects, error);
  // Only the yard's brick template is missing (no template file is needed for this check).
  EXPECT_NE(error.find("Yard › Production: field \"product\": is not set"), std::string::npos) << error;
  // An object's name appears in the error text when something about it is refused, so its absence
  // means that its fields and references were accepted.
  EXPECT_EQ(error.find("MoneyStation"), std::string::npos) << error;
  EXPECT_EQ(error.find("Simple"), std::string::npos) << error;
  EXPECT_EQ(error.find("Vehicle"), std::string::npos) << error;
}

}  // namespace
