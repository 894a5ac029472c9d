/*
 * One call registers both the single guide line and the component that switches several.
 */
#include "game/ui/IndicatorTypes.h"

#include "game/ui/Indicator.h"
#include "game/ui/Indicators.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void RegisterIndicatorTypes() {
  platform::Register<Indicator>();
  platform::Register<Indicators>();
}

}  // namespace game
