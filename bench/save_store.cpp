// Cost of the game manager's save (six keys) on the SQLite store: one batch against six
// separate autocommits, each of which syncs the log on its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"
#include "platform/save/SqliteSaveStore.h"

namespace {

using platform::SaveStore;
using platform::SqliteSaveStore;

// A save file in a fresh directory under /tmp, removed afterwards.
class BenchFile {
 public:
  BenchFile() {
    char pattern[] = "/tmp/digbridge-bench-XXXXXX";
    if (mkdtemp(pattern)) dir_ = pattern;
  }
  ~BenchFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path() const { return dir_ + "/save.db"; }

 private:
  std::string dir_;
};

void WriteSave(SaveStore& s, int n) {
  s.SetInt("Speed", n % 7);
  s.SetInt("Capacity", n % 5);
  s.SetInt("Power", n % 3);
  s.SetInt("money", n);
  s.SetInt("Progress", n % 4);
  s.SetString("Scene", n % 2 ? "level_01" : "level_02");
}

void BM_SaveBatched(benchmark::State& state) {
  platform::Log::SetMuted(true);
  BenchFile file;
  SqliteSaveStore store(file.Path());
  store.Init();
  int n = 0;
  for (auto _ : state) {
    SaveStore::Batch batch(store);
    WriteSave(store, ++n);
  }
}
BENCHMARK(BM_SaveBatched)->Unit(benchmark::kMicrosecond);

void BM_SaveAutocommit(benchmark::State& state) {
  platform::Log::SetMuted(true);
  BenchFile file;
  SqliteSaveStore store(file.Path());
  store.Init();
  int n = 0;
  for (auto _ : state) WriteSave(store, ++n);
}
BENCHMARK(BM_SaveAutocommit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
