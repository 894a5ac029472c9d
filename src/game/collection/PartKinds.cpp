#include "game/collection/PartKinds.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "game/collection/Collectable.h"
#include "game/collection/CollectableColoring.h"
#include "game/collection/Diamond.h"
#include "game/collection/Pickable.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace game {

unsigned PartKinds::Of(const platform::Component& c) {
  // Open addressing on the type's address, as CachedCast does; a type that finds no room is asked
  // every time.
  struct Entry {
    const std::type_info* type = nullptr;
    unsigned kinds = 0;
  };
  constexpr std::size_t kSlots = 64, kProbe = 8;
  static thread_local Entry seen[kSlots];
  const std::type_info* type = &typeid(c);
  const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type));
  const auto home = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 58);
  Entry* room = nullptr;
  for (std::size_t i = 0; i < kProbe; ++i) {
    Entry& slot = seen[(home + i) % kSlots];
    if (slot.type == type) return slot.kinds;
    if (!slot.type) {
      room = &slot;
      break;
    }
  }
  unsigned kinds = 0;
  if (dynamic_cast<const CollectableColoring*>(&c)) kinds |= kColoring;
  if (dynamic_cast<const Collectable*>(&c)) kinds |= kPiece;
  if (dynamic_cast<const Pickable*>(&c)) kinds |= kChunk;
  if (dynamic_cast<const Diamond*>(&c)) kinds |= kDiamond;
  if (dynamic_cast<const platform::ParticleSystem*>(&c)) kinds |= kParticles;
  if (dynamic_cast<const platform::MeshRenderer*>(&c)) kinds |= kLook;
  if (room) *room = {type, kinds};
  return kinds;
}

}  // namespace game
