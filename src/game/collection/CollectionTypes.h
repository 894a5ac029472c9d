#pragma once

namespace game {

// Registers the digging and collection types (layers, pieces, chunks, the sucker, diamonds and
// their settings), so designer files can name them. Safe to call more than once.
void RegisterCollectionTypes();

}  // namespace game
