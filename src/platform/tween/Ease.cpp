/*
 * Supplies the table that pairs each Ease value with its spelling, so that code handling enums
 * generically can go from one to the other.
 */
#include "platform/tween/Ease.h"

namespace platform {

// The pointer is unnamed and never read; its type alone selects this overload among the
// DescribeEnum functions, so a null Ease* serves as the argument.
const EnumInfo& DescribeEnum(Ease*) {
  // Built on the first call and shared by later ones. Each number is cast from its enumerator, so
  // OutQuad gives 6 today and follows the enum if that is reordered; a new enumerator still needs
  // its own row here, since nothing ties the table's length to the enum.
  static const EnumInfo info{{
      {"Unset", static_cast<int>(Ease::Unset)},           {"Linear", static_cast<int>(Ease::Linear)},
      {"InSine", static_cast<int>(Ease::InSine)},         {"OutSine", static_cast<int>(Ease::OutSine)},
      {"InOutSine", static_cast<int>(Ease::InOutSine)},   {"InQuad", static_cast<int>(Ease::InQuad)},
      {"OutQuad", static_cast<int>(Ease::OutQuad)},       {"InOutQuad", static_cast<int>(Ease::InOutQuad)},
      {"InCubic", static_cast<int>(Ease::InCubic)},       {"OutCubic", static_cast<int>(Ease::OutCubic)},
      {"InOutCubic", static_cast<int>(Ease::InOutCubic)}, {"InQuart", static_cast<int>(Ease::InQuart)},
      {"OutQuart", static_cast<int>(Ease::OutQuart)},     {"InOutQuart", static_cast<int>(Ease::InOutQuart)},
      {"InQuint", static_cast<int>(Ease::InQuint)},       {"OutQuint", static_cast<int>(Ease::OutQuint)},
      {"InOutQuint", static_cast<int>(Ease::InOutQuint)}, {"InExpo", static_cast<int>(Ease::InExpo)},
      {"OutExpo", static_cast<int>(Ease::OutExpo)},       {"InOutExpo", static_cast<int>(Ease::InOutExpo)},
      {"InCirc", static_cast<int>(Ease::InCirc)},         {"OutCirc", static_cast<int>(Ease::OutCirc)},
      {"InOutCirc", static_cast<int>(Ease::InOutCirc)},   {"InElastic", static_cast<int>(Ease::InElastic)},
      {"OutElastic", static_cast<int>(Ease::OutElastic)}, {"InOutElastic", static_cast<int>(Ease::InOutElastic)},
      {"InBack", static_cast<int>(Ease::InBack)},         {"OutBack", static_cast<int>(Ease::OutBack)},
      {"InOutBack", static_cast<int>(Ease::InOutBack)},   {"InBounce", static_cast<int>(Ease::InBounce)},
      {"OutBounce", static_cast<int>(Ease::OutBounce)},   {"InOutBounce", static_cast<int>(Ease::InOutBounce)},
  }};
  return info;
}

}  // namespace platform
