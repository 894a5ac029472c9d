#include "platform/ui/UiTypes.h"

#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRect.h"

namespace platform {

void RegisterUiTypes() {
  RegisterRenderTypes();
  Register<UiRect>();
  Register<UiGraphic>();
  Register<Canvas>();
}

}  // namespace platform
