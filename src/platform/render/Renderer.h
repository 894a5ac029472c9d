#pragma once
#include <cstdint>

#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Component.h"

namespace platform {

class Material;
class RenderSystem;
template <class T>
class TypeBuilder;

// Base of everything drawn. It draws while enabled and on an active object, with its shared
// material and, on top of it, its own property block. Reading the block gives a copy; writing a
// block changes this renderer only, never the material or other renderers that share it.
class Renderer : public Component {
 public:
  // What a renderer draws, so the front end can sort them without casts.
  enum class Kind : std::uint8_t { Mesh, Line, Other };

  // Describes the designer-set fields.
  static void Describe(TypeBuilder<Renderer>& t);

  // The material shared with every renderer that names it (null: the front end's default).
  Material* SharedMaterial() const { return material; }
  void SetSharedMaterial(Material* m) { material = m; }

  // Copies this renderer's property block into `out` (an empty block if none was set).
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  // Replaces this renderer's property block with a copy of `block`; an empty block removes it.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  // True when the renderer's block holds at least one property.
  bool HasPropertyBlock() const { return !block_.IsEmpty(); }
  // The block as stored, for reading without a copy (the front end).
  const MaterialPropertyBlock& PropertyBlock() const { return block_; }

  // The kind of drawing.
  Kind RendererKind() const { return kind_; }
  // True while it would be drawn: enabled and on an object active in the hierarchy.
  bool IsVisible() const { return registryIndex_ >= 0; }

  // Joins the drawn set (subclasses overriding these call them).
  void OnEnable() override;
  // Leaves the drawn set.
  void OnDisable() override;

  // Engine side: the renderer's place in its render system's list.
  int RegistryIndex_() const { return registryIndex_; }
  void SetRegistryIndex_(int i) { registryIndex_ = i; }

 protected:
  explicit Renderer(Kind kind) : kind_(kind) {}

  Material* material = nullptr;

 private:
  MaterialPropertyBlock block_;
  RenderSystem* system_ = nullptr;
  int registryIndex_ = -1;
  Kind kind_;
};

}  // namespace platform
