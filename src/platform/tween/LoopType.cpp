/*
 * Builds one static table on first use, pairing each loop type's name with its integer value.
 */
#include "platform/tween/LoopType.h"

namespace platform {

const EnumInfo& DescribeEnum(LoopType*) {
  static const EnumInfo info{{
      {"Restart", static_cast<int>(LoopType::Restart)},
      {"Yoyo", static_cast<int>(LoopType::Yoyo)},
      {"Incremental", static_cast<int>(LoopType::Incremental)},
  }};
  return info;
}

}  // namespace platform
