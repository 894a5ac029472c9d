#pragma once
#include <string_view>

#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;
class ValidationReport;

// Gives the renderer on its object a blob shadow: a soft dark disc on the ground under it, as wide
// as the renderer, fading as it rises (the ground cue of a thing in the air). It marks the
// renderer's property block with "_BlobShadow" = strength when it is created, so the mark travels
// with the block however else the block is coloured later.
class BlobShadow : public Component {
 public:
  // The property of a renderer's block (or material) that the drawing reads as the darkness.
  static constexpr std::string_view kProperty = "_BlobShadow";

  // Describes the designer-set fields: strength.
  static void Describe(TypeBuilder<BlobShadow>& t);

  // Marks the renderer.
  void OnCreate() override;

  float Strength() const { return strength; }

 private:
  // A shadow that is no darker than nothing is a mistake in the file.
  void ValidateFields(ValidationReport& report) const;
  float strength = 0.6f;
};

}  // namespace platform
