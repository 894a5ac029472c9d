#pragma once
#include "platform/scene/TypeInfo.h"

namespace platform {

// The easing curves a tween can follow, by the names designers write in the files ("OutQuad").
// Unset stands for the tween system's default easing (out-quad unless the game changes it).
enum class Ease {
  Unset,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The names of the easings for designer files.
const EnumInfo& DescribeEnum(Ease*);

}  // namespace platform
