#include "platform/physics/KinematicBody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace platform {

void KinematicBody::Describe(TypeBuilder<KinematicBody>& t) { (void)t; }

// The marker counts from its creation to its destruction, enabled or not: colliders below it
// registered before it (earlier on the object, or when it is added later) become moving now.
void KinematicBody::OnCreate() { World::Current().GetSystem<PhysicsWorld>().BodyChanged_(*this); }

void KinematicBody::OnDestroy() {
  if (PhysicsWorld* pw = World::Current().FindSystem<PhysicsWorld>()) pw->BodyChanged_(*this);
}

}  // namespace platform
