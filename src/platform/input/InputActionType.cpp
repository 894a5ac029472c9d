/*
 * Maps action types and phases to fixed names. Neither switch has a default, so a value outside
 * the enumerators reaches the empty string at the end. The views refer to string literals and stay
 * valid.
 */
#include "platform/input/InputActionType.h"

namespace platform {

std::string_view InputActionTypeName(InputActionType type) {
  switch (type) {
    case InputActionType::Axis2:
      return "axis2";
    case InputActionType::Touch:
      return "touch";
    case InputActionType::Button:
      return "button";
  }
  return "";
}

std::string_view InputActionPhaseName(InputActionPhase phase) {
  switch (phase) {
    case InputActionPhase::None:
      return "None";
    case InputActionPhase::Started:
      return "Started";
    case InputActionPhase::Performed:
      return "Performed";
    case InputActionPhase::Canceled:
      return "Canceled";
  }
  return "";
}

}  // namespace platform
