#pragma once
#include "platform/scene/TypeInfo.h"

namespace platform {

// How a looping tween or sequence starts its next loop.
enum class LoopType {
  Restart,      // from the start value again
  Yoyo,         // back and forth: every second loop plays backwards
  Incremental,  // each loop carries on from where the last one ended, by the same change
};

// The names of the loop types for designer files.
const EnumInfo& DescribeEnum(LoopType*);

}  // namespace platform
