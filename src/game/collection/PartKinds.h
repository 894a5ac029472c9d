#pragma once

namespace platform {
class Component;
}  // namespace platform

namespace game {

// What a component is to a layer setting up its pieces, remembered per exact type: a level has
// thousands of pieces of a few parts each, and asking every part about each class in turn was most
// of a layer's set-up.
struct PartKinds {
  enum : unsigned {
    kColoring = 1u << 0,   // CollectableColoring
    kPiece = 1u << 1,      // Collectable
    kChunk = 1u << 2,      // Pickable
    kDiamond = 1u << 3,    // Diamond
    kParticles = 1u << 4,  // platform::ParticleSystem
    kLook = 1u << 5,       // platform::MeshRenderer
  };
  // The kinds the component is of (classes derived from them count).
  static unsigned Of(const platform::Component& c);
};

}  // namespace game
