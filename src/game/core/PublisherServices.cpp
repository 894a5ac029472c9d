/*
 * Keeps a process-wide count of Setup calls, and does nothing else.
 */
#include "game/core/PublisherServices.h"

namespace game {

int PublisherServices::setupCount = 0;

void PublisherServices::Setup() { ++setupCount; }

}  // namespace game
