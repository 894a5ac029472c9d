#include "game/collection/CollectionTypes.h"

#include "game/collection/CapacityFullParticles.h"
#include "game/collection/CapacityLiquidVizual.h"
#include "game/collection/CapacityVisualizer.h"
#include "game/collection/Collectable.h"
#include "game/collection/CollectableColoring.h"
#include "game/collection/Diamond.h"
#include "game/collection/DiamondSettings.h"
#include "game/collection/LiquidController.h"
#include "game/collection/Pickable.h"
#include "game/collection/Sucker.h"
#include "game/collection/SuckingParticles.h"
#include "game/collection/CollectableLayer.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void RegisterCollectionTypes() {
  // The engine types these name in their fields: colliders, renderers, particles, curves.
  platform::RegisterPhysicsTypes();
  platform::RegisterRenderTypes();
  platform::Register<DiamondSettings>();
  platform::Register<Diamond>();
  platform::Register<CollectableColoring>();
  platform::Register<Pickable>();
  platform::Register<Collectable>();
  platform::Register<Sucker>();
  platform::Register<CollectableLayer>();
  platform::Register<CapacityVisualizer>();
  platform::Register<LiquidController>();
  platform::Register<CapacityLiquidVizual>();
  platform::Register<SuckingParticles>();
  platform::Register<CapacityFullParticles>();
}

}  // namespace game
