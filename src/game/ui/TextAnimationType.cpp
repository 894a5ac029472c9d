/*
 * Gives the animation types their names for designer files, from one table built on the first call
 * and reused afterwards.
 */
#include "game/ui/TextAnimationType.h"

namespace game {

const platform::EnumInfo& DescribeEnum(TextAnimationType*) {
  static const platform::EnumInfo info{{
      {"Offset", static_cast<int>(TextAnimationType::Offset)},
      {"Rotation", static_cast<int>(TextAnimationType::Rotation)},
      {"Scale", static_cast<int>(TextAnimationType::Scale)},
  }};
  return info;
}

}  // namespace game
