/*
 * Ties batches to scopes and holds the process-wide pointer to the active store.
 */
#include "platform/save/SaveStore.h"

namespace platform {
namespace {

SaveStore* activeStore = nullptr;

}  // namespace

SaveStore::Batch::Batch(SaveStore& store) : store_(store) { store_.BeginBatch(); }

// Runs on early returns too, so every begin gets its end.
SaveStore::Batch::~Batch() { store_.EndBatch(); }

SaveStore* SaveStore::Active() { return activeStore; }

void SaveStore::SetActive(SaveStore* store) { activeStore = store; }

}  // namespace platform
