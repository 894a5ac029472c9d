/*
 * Hands the collection classes to the engine one by one, after the engine's own physics and render
 * types. The list is explicit, so a new component or settings asset of this group needs its own
 * line before designer files can name it.
 */
#include "game/collection/CollectionTypes.h"

#include "game/collection/BoxFormation.h"
#include "game/collection/CapacityFullParticles.h"
#include "game/collection/CapacityLiquidVizual.h"
#include "game/collection/CapacityVisualizer.h"
#include "game/collection/Collectable.h"
#include "game/collection/CollectableColoring.h"
#include "game/collection/CollectableLayer.h"
#include "game/collection/Diamond.h"
#include "game/collection/DiamondSettings.h"
#include "game/collection/LiquidController.h"
#include "game/collection/LoadParticles.h"
#include "game/collection/Pickable.h"
#include "game/collection/Pickables.h"
#include "game/collection/PickablesHolder.h"
#include "game/collection/PickablesHolderLayer.h"
#include "game/collection/PickablesHolderSpawner.h"
#include "game/collection/PickablesSettings.h"
#include "game/collection/RadialFormation.h"
#include "game/collection/Spawner.h"
#include "game/collection/Sucker.h"
#include "game/collection/SuckingParticles.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

// Has to run before a designer file that names one of these types is read.
void RegisterCollectionTypes() {
  // The engine types these name in their fields: colliders, renderers, particles, curves.
  platform::RegisterPhysicsTypes();
  platform::RegisterRenderTypes();
  // The settings asset goes ahead of Diamond, whose settings field points to it.
  platform::Register<DiamondSettings>();
  platform::Register<Diamond>();
  platform::Register<CollectableColoring>();
  platform::Register<Pickable>();
  // Collectable follows Diamond and Pickable, the two game classes it holds references to.
  platform::Register<Collectable>();
  platform::Register<Sucker>();
  platform::Register<CollectableLayer>();
  platform::Register<CapacityVisualizer>();
  platform::Register<LiquidController>();
  platform::Register<CapacityLiquidVizual>();
  // Shared base of the next two effects, holding their upgrades and inventory fields. Its
  // constructor is protected, so only a derived effect can be built.
  platform::Register<LoadParticles>();
  platform::Register<SuckingParticles>();
  platform::Register<CapacityFullParticles>();
  platform::Register<PickablesSettings>();
  platform::Register<Pickables>();
  platform::Register<PickablesHolder>();
  platform::Register<PickablesHolderLayer>();
  platform::Register<PickablesHolderSpawner>();
  platform::Register<BoxFormation>();
  platform::Register<RadialFormation>();
  platform::Register<Spawner>();
}

}  // namespace game
