/*
 * Registers the render types first, then the interface types one by one. UiGraphic comes before
 * UiImage and UiText, whose descriptions name it as their base, and a new describable interface
 * type needs its line here.
 */
#include "platform/ui/UiTypes.h"

#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiOrientationLayout.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiWorldAnchor.h"

namespace platform {

void RegisterUiTypes() {
  RegisterRenderTypes();
  Register<UiRect>();
  Register<UiGraphic>();
  Register<UiImage>();
  Register<UiText>();
  Register<UiButton>();
  Register<Canvas>();
  Register<UiOrientationLayout>();
  Register<UiWorldAnchor>();
}

}  // namespace platform
