/*
 * Builds interface scenes from JSON text and checks that field values reach the components and
 * that a tap reaches a wired operation. Tests go through Load, which builds the scene in the
 * fixture's TestWorld and leaves any message in error. One test reads a working panel back and
 * taps its button, the other expects bad values to fail with a telling message. The asset database
 * and resource loaders are shared instances, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ResourceLoaders.h"
#include "platform/log/Log.h"
#include "platform/render/Display.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTypes.h"
#include "support/TestWorld.h"

namespace platform {
namespace ui_file_test {

// Stands in for the upgrade handler's wired operation.
class Shop : public Component {
 public:
  static void Describe(TypeBuilder<Shop>& t);
  void UpgradeSpeed() { ++speed; }
  int speed = 0;
};

// The button's "Clicked" entry in the JSON names this operation, so the strings must match.
void Shop::Describe(TypeBuilder<Shop>& t) { t.Operation("UpgradeSpeed", &Shop::UpgradeSpeed); }

}  // namespace ui_file_test

namespace {

using ui_file_test::Shop;

class UiDesignerFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Display::SetSize({540, 960});
    RegisterUiTypes();
    // Registering a second time must leave the types usable, as both tests load them afterwards.
    RegisterUiTypes();
    Register<Shop>();
    AssetDatabase::Get().Reset();
    AssetDatabase::Get().SetRoot(std::string(DIG_ASSETS_DIR) + "/../tests/platform/ui/fixtures", "fixtures");
    world = std::make_unique<testing_support::TestWorld>();
  }
  void TearDown() override {
    // The world goes first, so its scene is gone before the assets and the loader cache are
    // cleared.
    world.reset();
    AssetDatabase::Get().Reset();
    ResourceLoaders::Get().ClearCache();
  }
  // Returns false unless the callback ran and BuildScene succeeded. The callback writes to a local
  // by reference, so it has to run before LoadScene returns.
  bool Load(const std::string& json) {
    bool built = false;
    world->LoadScene("ui",
                     [&](Scene& s) { built = AssetDatabase::Get().BuildScene(s, json, "scenes/ui.json", error); });
    return built;
  }
  std::unique_ptr<testing_support::TestWorld> world;
  std::string error;
};

TEST_F(UiDesignerFileTest, AnUpgradePanelFromAFileTakesClicks) {
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Shop", "components": [{"type": "Shop"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"sortOrder": 2}}], "children": [
      {"name": "SpeedButton", "position": [270, 300, 0], "components": [
        {"type": "UiRect", "fields": {"size": [200, 80], "anchorMin": [0.5, 0], "anchorMax": [0.5, 0]}},
        {"type": "UiImage", "fields": {"color": "#33CC33", "cornerRadius": 12, "sprite": "button"}},
        {"type": "UiButton", "fields": {"Clicked": [{"target": {"ref": "Shop"}, "operation": "UpgradeSpeed"}]}}],
       "children": [
        {"name": "Cost", "components": [
          {"type": "UiText", "fields": {"text": "15k", "fontSize": 28, "alignment": "TopLeft", "raycastTarget": false}}]}]}]}
  ]})"))
      << error;
  SceneObject* button = world->Scene().Find("Canvas/SpeedButton");
  ASSERT_NE(button, nullptr);
  auto* image = button->GetComponent<UiImage>();
  EXPECT_EQ(image->CornerRadius(), 12);
  EXPECT_EQ(image->Sprite(), "button");
  EXPECT_EQ(image->Rect()->Size(), Vec2(200, 80));
  auto* cost = world->Scene().Find("Canvas/SpeedButton/Cost")->GetComponent<UiText>();
  EXPECT_EQ(cost->Text(), "15k");
  EXPECT_EQ(cost->Alignment(), TextAlignment::TopLeft);
  EXPECT_FALSE(cost->RaycastTarget());
  EXPECT_EQ(world->Scene().Find("Canvas")->GetComponent<Canvas>()->SortOrder(), 2);
  world->StepFrames(1);
  // Read only after a frame has been stepped; "15k" has three characters.
  EXPECT_EQ(cost->CharacterCount(), 3);

  PointerEvent tap;
  // The button's centre. The label under it in the tree has raycastTarget off, so the tap meets
  // the button's own image.
  tap.position = {270, 300};
  UiEventSystem::Current()->PointerDown(tap);
  UiEventSystem::Current()->PointerUp(tap);
  EXPECT_EQ(world->Scene().Find("Shop")->GetComponent<Shop>()->speed, 1);
}

TEST_F(UiDesignerFileTest, BadInterfaceValuesAreFaults) {
  Log::SetMuted(true);
  // Each row breaks one rule, such as a zero reference width or an anchorMin x of 1 beyond an
  // anchorMax x of 0. The expected text is the quoted field name, or for the alignment the bad
  // value itself.
  struct Case {
    const char* component;
    const char* expect;
  } cases[] = {
      {R"({"type": "Canvas", "fields": {"referenceSize": [0, 960]}})", "\"referenceSize\""},
      {R"({"type": "UiText", "fields": {"fontSize": 0}})", "\"fontSize\""},
      {R"({"type": "UiText", "fields": {"alignment": "Middle"}})", "Middle"},
      {R"({"type": "UiImage", "fields": {"cornerRadius": -2}})", "\"cornerRadius\""},
      {R"({"type": "UiRect", "fields": {"anchorMin": [1, 0], "anchorMax": [0, 1]}})", "\"anchorMin\""},
  };
  for (const Case& c : cases) {
    // Cleared so that a message left by an earlier row can't satisfy this one.
    error.clear();
    EXPECT_FALSE(Load(std::string(R"({"objects": [{"name": "E", "components": [)") + c.component + "]}]}"))
        << c.component;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace platform
