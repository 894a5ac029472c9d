/*
 * Turns a touch phase into fixed text, with a value outside the enum falling past the switch to
 * read as "None".
 */
#include "platform/input/TouchRecord.h"

namespace platform {

std::string_view TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::None:
      return "None";
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
    case TouchPhase::Stationary:
      return "Stationary";
  }
  return "None";
}

}  // namespace platform
