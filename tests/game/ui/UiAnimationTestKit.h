#pragma once
// A portrait interface built by code for the animation tests: a canvas with elements on it,
// clicks through the interface's pointer service, and designer-style field access.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "game/ui/UiAnimationTypes.h"
#include "platform/render/Display.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTypes.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

namespace ui_animation_test {

using platform::Vec2;
using platform::Vec3;

using testing_support::GetField;
using testing_support::SetField;

// A world of 0.02 s frames with a 540 x 960 canvas.
struct UiWorld {
  testing_support::TestWorld world{0.02f};
  platform::SceneObject* canvas = nullptr;

  UiWorld() {
    platform::Display::SetSize({540, 960});
    platform::RegisterUiTypes();
    game::RegisterUiAnimationTypes();
    canvas = world.Create("Canvas");
    canvas->AddComponent<platform::Canvas>();
  }

  // An element on the canvas centred at `at`, of `size`, not yet live: the caller adds its
  // components and sets their fields, then calls SetActive(true), as a file load does.
  platform::SceneObject* Element(std::string_view name, const Vec2& at = {270, 480}, const Vec2& size = {100, 100}) {
    platform::SceneObject* o = world.Create(name, &canvas->GetTransform());
    o->GetTransform().SetLocalPosition({at.x, at.y, 0});
    o->SetActive(false);
    o->AddComponent<platform::UiRect>()->SetSize(size);
    return o;
  }

  // A press and a release at the point: a click on whatever takes clicks there.
  void Click(const Vec2& at = {270, 480}) {
    platform::UiEventSystem* ui = platform::UiEventSystem::Current();
    platform::PointerEvent p;
    p.position = at;
    p.pressPosition = at;
    ui->PointerDown(p);
    ui->PointerUp(p);
  }
};

}  // namespace ui_animation_test
