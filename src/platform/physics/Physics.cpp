/*
 * Static entry points that forward each ray query to the current world's PhysicsWorld, holding no
 * state of their own.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace platform {

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit) {
  // Goes through World::Current(), not CurrentOrNull(), so call it only while a world is current.
  return World::Current().GetSystem<PhysicsWorld>().Raycast(origin, direction, maxDistance, layerMask, hit);
}

int Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                        std::vector<RaycastHit>& hits) {
  return World::Current().GetSystem<PhysicsWorld>().RaycastAll(origin, direction, maxDistance, layerMask, hits);
}

}  // namespace platform
