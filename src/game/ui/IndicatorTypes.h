#pragma once

namespace game {

// Registers the guide lines (Indicator, Indicators), so designer files can name them. Safe to call
// more than once.
void RegisterIndicatorTypes();

}  // namespace game
