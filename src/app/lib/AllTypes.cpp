#include "app/lib/AllTypes.h"

#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

namespace app {

void RegisterAllTypes() {
  platform::RegisterRenderTypes();
  platform::RegisterUiTypes();
}

}  // namespace app
