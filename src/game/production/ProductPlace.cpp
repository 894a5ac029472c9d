/*
 * Makes a place at a fixed position, with no brick in it yet.
 */
#include "game/production/ProductPlace.h"

#include "game/production/Product.h"

namespace game {

ProductPlace::ProductPlace(const platform::Vec3& position) : Position(position) {}

}  // namespace game
