#pragma once
#include "platform/scene/TypeInfo.h"

namespace platform {

// Where a text sits in its rectangle.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// The names designers write ("TopLeft" ... "BottomRight").
const EnumInfo& DescribeEnum(TextAlignment*);

}  // namespace platform
