/*
 * Registers the physics component types in one call, the collider base ahead of its shapes.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Collider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void RegisterPhysicsTypes() {
  // Collider is abstract and is listed for its own Describe, which holds isTrigger and center.
  Register<Collider>();
  Register<BoxCollider>();
  Register<SphereCollider>();
  Register<CapsuleCollider>();
  Register<CharacterBody>();
  Register<KinematicBody>();
}

}  // namespace platform
