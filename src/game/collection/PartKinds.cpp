/*
 * Sorts a component into kinds with one bit each, so a walk over many parts can test bits instead
 * of casting.
 */
#include "game/collection/PartKinds.h"

#include <typeinfo>

#include "game/collection/Collectable.h"
#include "game/collection/CollectableColoring.h"
#include "game/collection/Diamond.h"
#include "game/collection/Pickable.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/CachedCast.h"

namespace game {

unsigned PartKinds::Of(const platform::Component& c) {
  // The answer is kept under the component's exact type, so it may depend only on the class, not
  // on this object's state.
  return platform::PerExactType<PartKinds, unsigned>(typeid(c), [&c] {
    unsigned kinds = 0;
    // Separate tests, not a chain: a class matching both of the first two would get 1 | 2 = 3.
    if (dynamic_cast<const CollectableColoring*>(&c)) kinds |= kColoring;
    if (dynamic_cast<const Collectable*>(&c)) kinds |= kPiece;
    if (dynamic_cast<const Pickable*>(&c)) kinds |= kChunk;
    if (dynamic_cast<const Diamond*>(&c)) kinds |= kDiamond;
    if (dynamic_cast<const platform::ParticleSystem*>(&c)) kinds |= kParticles;
    if (dynamic_cast<const platform::MeshRenderer*>(&c)) kinds |= kLook;
    return kinds;
  });
}

}  // namespace game
