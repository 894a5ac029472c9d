// Counts heap allocations made through operator new while a test asks for it, to show that the
// interface's per-touch and per-refresh operations allocate nothing once warmed up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/render/Display.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "support/TestWorld.h"
#include "support/alloc/CountingAllocator.h"

namespace platform {
namespace {

struct ClickSink {
  int clicks = 0;
  int rebuilt = 0;
  void OnClick() { ++clicks; }
  void OnRebuilt(int) { ++rebuilt; }
};

TEST(UiFramePathAllocationTest, TouchesClicksAndTextRefreshesAllocateNothing) {
  Display::SetSize({540, 960});
  testing_support::TestWorld world;
  SceneObject* root = world.Create("Canvas");
  root->AddComponent<Canvas>();
  for (int i = 0; i < 20; ++i) {
    SceneObject* o = world.Create("Tile", &root->GetTransform());
    o->GetTransform().SetLocalPosition({static_cast<float>(20 + 25 * i), 480, 0});
    o->AddComponent<UiImage>()->Rect()->SetSize({40, 40});
  }
  SceneObject* b = world.Create("Button", &root->GetTransform());
  b->GetTransform().SetLocalPosition({270, 200, 0});
  b->AddComponent<UiImage>()->Rect()->SetSize({200, 80});
  auto* button = b->AddComponent<UiButton>();
  SceneObject* label = world.Create("Money", &b->GetTransform());
  auto* text = label->AddComponent<UiText>();
  ClickSink sink;
  button->ClickedEvent.Add<&ClickSink::OnClick>(&sink);
  text->GeometryRebuilt.Add<&ClickSink::OnRebuilt>(&sink);

  UiEventSystem& es = *UiEventSystem::Current();
  TextBuilder money(20);
  std::vector<UiHit> hits;
  hits.reserve(32);
  auto refresh = [&](int i) {
    // The money display: build the text in the owned buffer, hand it over.
    money.Clear();
    if (i % 2) {
      money.AppendFixed(static_cast<double>(static_cast<float>(12345 + i) / 1000.0f), 2).Append('k');
    } else {
      money.Append(9000 + i);
    }
    text->SetText(money);
    // A touch begins: is it over the interface? Then a click on the button.
    hits.clear();
    PointerEvent p;
    p.position = {static_cast<float>(20 + (i % 20) * 25), 480};
    es.RaycastAll(p, hits);
    (void)es.IsPointerOverElement(p.position);
    p.position = {270, 200};
    es.PointerDown(p);
    es.PointerUp(p);
    es.OnLateFrame();  // rebuilds the text, raises its notification
  };
  for (int i = 0; i < 10; ++i) refresh(i);
  testing_support::AllocationScope allocations;
  for (int i = 10; i < 40; ++i) refresh(i);
  const std::size_t allocated = allocations.Count();
  EXPECT_EQ(allocated, 0u);
  EXPECT_EQ(sink.clicks, 40);
  EXPECT_EQ(sink.rebuilt, 40);  // every refresh changed the text (the first one with its first layout)
}

}  // namespace
}  // namespace platform
