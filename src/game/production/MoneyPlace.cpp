/*
 * Makes a money pile's place at a given position, with no bundle yet.
 */
#include "game/production/MoneyPlace.h"

#include "game/production/Money.h"

namespace game {

MoneyPlace::MoneyPlace(const platform::Vec3& position) : Position(position) {}

}  // namespace game
