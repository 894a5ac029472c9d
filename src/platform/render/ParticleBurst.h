#pragma once

namespace platform {

template <class T>
class TypeBuilder;

// A designer-set burst of a particle system: `count` particles at once, `time` seconds into
// each cycle.
struct ParticleBurst {
  float time = 0;
  int count = 10;

  // Describes the fields designers write.
  static void Describe(TypeBuilder<ParticleBurst>& t);
};

}  // namespace platform
