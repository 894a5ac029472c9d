/*
 * Maps alignment names to enumerator values in a table found by overload on the pointer's type;
 * the pointer itself is never read.
 */
#include "platform/ui/TextAlignment.h"

namespace platform {

const EnumInfo& DescribeEnum(TextAlignment*) {
  // Built once, on the first call. The numbers must match the enum's declaration order, counted
  // from 0: Center is fifth, so 4.
  static const EnumInfo info{{{"TopLeft", 0},
                              {"Top", 1},
                              {"TopRight", 2},
                              {"Left", 3},
                              {"Center", 4},
                              {"Right", 5},
                              {"BottomLeft", 6},
                              {"Bottom", 7},
                              {"BottomRight", 8}}};
  return info;
}

}  // namespace platform
