#pragma once
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Collider;
class MeshRenderer;
class ParticleSystem;
class SceneObject;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class CollectableLayer;
class Diamond;
class Pickable;

// One diggable piece of a layer. It stays as authored (solid, as a rule) until its layer opens;
// then its collider is a trigger, and the vehicle driving into it breaks it: its look goes off,
// its particles play in the layer colour, its chunk is released and its diamond, if any, jumps.
class Collectable : public platform::Component {
 public:
  // Tag of the vehicle's collider.
  static constexpr std::string_view LOADER = "Loader";

  // The diamond its layer placed in this piece, or none.
  platform::Ref<game::Diamond> Diamond;

  static void Describe(platform::TypeBuilder<Collectable>& t);

  // Level start, while the piece is shown and before its diamond is placed: takes the piece's
  // parts and gives its particles the colour.
  void Init(const platform::Color& color);
  // Level start, once the layer has hidden its pieces: the chunk notes its layer and hides.
  void PrepareChunk(CollectableLayer& collectableLayer);
  // The layer opens: the collider becomes a trigger and the chunk's object comes on.
  void Activate();

  // True once its layer has opened it.
  bool IsOpen() const { return open; }
  // True once the vehicle has broken it.
  bool IsBroken() const { return broken; }

  void OnTriggerEnter(platform::Collider& other) override;

 private:
  void Break();
  // One walk of the piece and its switched-on descendants in hierarchy order: particles, looks and
  // the first chunk.
  void TakeParts(const platform::SceneObject& object);
  // A piece without a chunk could never be counted, so its layer could never be cleared.
  void ValidateFields(platform::ValidationReport& report) const;

  std::vector<platform::Ref<platform::ParticleSystem>> particles;
  std::vector<platform::Ref<platform::MeshRenderer>> meshRenderers;
  platform::Ref<platform::Collider> collider;
  platform::Ref<game::Pickable> pickable;
  bool open = false;
  bool broken = false;
};

}  // namespace game
