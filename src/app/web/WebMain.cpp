// The browser build's entry: the page calls one game frame per display refresh.
#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/CommandLine.h"
#include "app/lib/GameSession.h"
#include "platform/frontend/web/SyncingSaveStore.h"
#include "platform/frontend/web/WebFrontend.h"
#include "platform/save/SaveStore.h"

namespace {

// The save file lives in the folder the page keeps in IndexedDB (mounted before main runs).
constexpr const char* kSavePath = "/save/save.db";
// Where the finished run's dump goes, for the page to read after the world is gone.
constexpr const char* kFinalDump = "/tmp/digbridge-dump.json";

app::GameSession* gSession = nullptr;
std::unique_ptr<platform::SyncingSaveStore> gSynced;
int gSteps = 1;
bool gFinished = false;
std::string gDump;

EM_JS(void, dig_copy_saves, (), {
  if (Module.digCopySaves) Module.digCopySaves();
});

EM_JS(void, dig_fail, (const char* text), {
  if (Module.digFail) Module.digFail(UTF8ToString(text));
});

EM_JS(void, dig_finished, (int code), {
  if (Module.digFinished) Module.digFinished(code);
});

// The save folder's copy in IndexedDB (the page ends it through dig_saves_copied).
class IndexedDbCopier final : public platform::SyncingSaveStore::Copier {
 public:
  void StartCopy() override { dig_copy_saves(); }
};
IndexedDbCopier gCopier;

void FinishRun() {
  if (gFinished || !gSession) return;
  gFinished = true;
  emscripten_cancel_main_loop();
  const int code = gSession->Finish();
  gSynced.reset();
  dig_finished(code);
}

void Tick() {
  auto* window = static_cast<platform::WebFrontend*>(gSession->Window());
  // Tests may run several fixed frames per refresh; only the last one draws.
  for (int i = 0; i < gSteps; ++i) {
    if (window) window->SetDrawing(i == gSteps - 1);
    if (!gSession->Frame()) {
      FinishRun();
      return;
    }
  }
}

}  // namespace

namespace platform {

std::unique_ptr<GameFrontend> MakeFrontend() { return std::make_unique<WebFrontend>(); }

}  // namespace platform

extern "C" {

// The state as --dump writes it: taken now while the game runs, else the finished run's.
EMSCRIPTEN_KEEPALIVE const char* dig_dump() {
  if (gSession && !gFinished) {
    gDump = gSession->DumpText();
  } else {
    std::ifstream in(kFinalDump);
    std::stringstream text;
    text << in.rdbuf();
    gDump = text.str();
  }
  if (gDump.empty()) gDump = "{}";
  return gDump.c_str();
}

// The page is going away: quit hooks run and everything that saves on quit saves.
EMSCRIPTEN_KEEPALIVE void dig_quit() { FinishRun(); }

// The page's copy of the saves ended: `error` is empty when it went through.
EMSCRIPTEN_KEEPALIVE void dig_saves_copied(const char* error) {
  if (gSynced) gSynced->CopyEnded(error ? error : "");
}

// For tests: durable writes of the save store so far, copies to IndexedDB that went through and
// that failed, and whether a copy runs (or waits).
EMSCRIPTEN_KEEPALIVE int dig_save_writes() { return gSynced ? gSynced->Writes() : 0; }
EMSCRIPTEN_KEEPALIVE int dig_save_copies() { return gSynced ? gSynced->Copies() : 0; }
EMSCRIPTEN_KEEPALIVE int dig_save_failed_copies() { return gSynced ? gSynced->FailedCopies() : 0; }
EMSCRIPTEN_KEEPALIVE int dig_save_copying() { return gSynced && gSynced->Copying() ? 1 : 0; }
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<app::Options> options = app::ParseCommandLine(args, error);
  if (!options || options->validate) {
    dig_fail(("The address asks for something the game cannot do: " + error).c_str());
    return 2;
  }
  options->savePath = kSavePath;
  options->dumpPath = kFinalDump;
  gSteps = EM_ASM_INT({ return Module.digSteps || 1; });
  gSession = new app::GameSession(*options);  // lives as long as the page
  if (!gSession->Start()) {
    gSession->Finish();
    dig_fail("The game could not start: see the browser's console for why.");
    return 1;
  }
  if (platform::SaveStore* store = platform::SaveStore::Active()) {
    gSynced = std::make_unique<platform::SyncingSaveStore>(*store, gCopier);
    platform::SaveStore::SetActive(gSynced.get());
  }
  emscripten_set_main_loop(&Tick, 0, false);
  return 0;
}
