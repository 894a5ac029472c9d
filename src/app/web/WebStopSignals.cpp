// A page has no process signals: it is left through pagehide, which runs the quit (WebMain.cpp).
#include "app/lib/StopSignals.h"

namespace app {

void StopSignals::Install() {}

bool StopSignals::Requested() { return false; }

void StopSignals::Finished() {}

}  // namespace app
