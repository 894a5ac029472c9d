#pragma once
#include "platform/scene/TypeInfo.h"

namespace game {

// Which property of each character a text animator moves.
enum class TextAnimationType : int {
  Offset = 0,    // its position offset
  Rotation = 1,  // its rotation
  Scale = 2,     // its scale
};

// The names of the animation types for designer files.
const platform::EnumInfo& DescribeEnum(TextAnimationType*);

}  // namespace game
