#pragma once

namespace game {

// Registers the production and building types (stations, the brick yard and its bricks, the money
// pile and its bundles, the vehicle's unloader), so designer files can name them. Safe to call
// more than once.
void RegisterProductionTypes();

}  // namespace game
