#pragma once
#include "platform/scene/Calls.h"

namespace game {

// What an upgrade button does when clicked: the designer-wired list of argument-less calls
// (targets and their operations, called in list order). It is the platform's call list as it is,
// so level files wire it like any button's "Clicked".
using ButtonClicked = platform::Calls<>;

}  // namespace game
