// Fuzzes opening a save file: any bytes as the file at the save path, then what the game does
// with it (read every key, save the whole state in one batch, read it back). Whatever the file
// held, the save just made must read back exactly.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/log/Log.h"
#include "platform/save/SqliteSaveStore.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own, in memory where there is /dev/shm.
const fs::path& Folder() {
  static const fs::path folder = [] {
    platform::Log::SetMuted(true);
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path dir = base / ("digbridge-fuzz-save-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = Folder();
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);
  const std::string path = (dir / "save.db").string();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  platform::Log::Clear();
  bool onDisk = false;
  {
    platform::SqliteSaveStore store(path);
    store.Init();
    for (const platform::SaveStore::Entry& e : store.Entries()) {
      (void)store.GetInt(e.key);
      (void)store.GetString(e.key);
    }
    {
      platform::SaveStore::Batch batch(store);
      store.SetInt("Speed", 1);
      store.SetInt("Capacity", 2);
      store.SetInt("Power", 3);
      store.SetInt("money", 400);
      store.SetInt("Progress", 1);
      store.SetString("Scene", "level_02");
    }
    if (store.GetInt("money") != 400 || store.GetString("Scene") != "level_02") std::abort();
    onDisk = !store.InMemoryOnly();
  }
  if (!onDisk) return 0;
  // The next run finds that save.
  platform::SqliteSaveStore reopened(path);
  if (reopened.GetInt("Capacity") != 2) std::abort();
  return 0;
}
