/*
 * Makes the production components known to the type system in a single call. The physics, render
 * and core types are registered first, because fields of the components refer to them, and the
 * components follow. Since the whole function may run more than once, each registration inside it
 * has to tolerate being repeated.
 */
#include "game/production/ProductionTypes.h"

#include "game/core/CoreTypes.h"
#include "game/production/BrickColoring.h"
#include "game/production/BrickPickup.h"
#include "game/production/BrickProductionTrigger.h"
#include "game/production/Bridge.h"
#include "game/production/BridgeBrick.h"
#include "game/production/CollectablesCollection.h"
#include "game/production/Loader.h"
#include "game/production/Money.h"
#include "game/production/MoneyProduction.h"
#include "game/production/PickableUnloading.h"
#include "game/production/Product.h"
#include "game/production/Production.h"
#include "game/production/Unloader.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void RegisterProductionTypes() {
  // The engine and core types these name in their fields: colliders, particles, animators, the inventory.
  platform::RegisterPhysicsTypes();
  platform::RegisterRenderTypes();
  RegisterCoreTypes();
  // Production and Unloader each list their designer-set fields in a static Describe; a field left
  // out there is not described to the type system.
  platform::Register<Unloader>();
  platform::Register<Product>();
  platform::Register<Production>();
  platform::Register<Money>();
  platform::Register<MoneyProduction>();
  platform::Register<BrickProductionTrigger>();
  platform::Register<PickableUnloading>();
  platform::Register<CollectablesCollection>();
  platform::Register<Loader>();
  platform::Register<BrickPickup>();
  platform::Register<BrickColoring>();
  platform::Register<BridgeBrick>();
  platform::Register<Bridge>();
}

}  // namespace game
