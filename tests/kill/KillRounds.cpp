#include "KillRounds.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string_view>

#include "support/Process.h"

namespace kill_rounds {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing_support::ReadFile;

const char* const kKeys[] = {"Speed", "Capacity", "Power", "money", "Progress", "Scene"};

// A run of the game with its output lines readable as they come (stdbuf makes them line-buffered)
// and its errors in a file.
struct Run {
  pid_t pid = -1;
  int out = -1;

  Run(const std::vector<std::string>& args, const std::string& errors) {
    // Everything is made before the fork: the chains run in threads, and a child of a threaded
    // process may only call what is safe in a signal handler until it execs.
    std::vector<std::string> words = {"stdbuf", "-oL"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // stdbuf works by preloading a library, which a sanitizer build's runtime must be told to allow.
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
      if (std::string_view(*e).rfind("ASAN_OPTIONS=", 0) != 0) variables.emplace_back(*e);
    }
    const char* asan = getenv("ASAN_OPTIONS");
    variables.push_back("ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":verify_asan_link_order=0");
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(fds[1], STDOUT_FILENO);
      const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, STDERR_FILENO);
      execvpe("stdbuf", argv.data(), envp.data());
      _exit(127);
    }
    close(fds[1]);
    out = fds[0];
  }
  ~Run() {
    if (out >= 0) close(out);
  }
  // Waits for the process; its wait status.
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
};

// What the store holds, read the way an outside tool would, changing nothing.
struct Stored {
  bool exists = false;
  std::string integrity;
  std::map<std::string, std::string> values;  // key -> value as text
  std::map<std::string, bool> isInt;
};

Stored ReadStore(const std::string& path) {
  Stored stored;
  if (!fs::exists(path)) return stored;
  stored.exists = true;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    stored.integrity = sqlite3_errmsg(db);
    sqlite3_close(db);
    return stored;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    stored.integrity = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  } else {
    stored.integrity = sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  statement = nullptr;
  // A store created but killed before its table was made holds nothing yet.
  if (sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM save_entries", -1, &statement, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      const bool isInt = sqlite3_column_type(statement, 1) == SQLITE_INTEGER;
      const unsigned char* text = sqlite3_column_text(statement, isInt ? 1 : 2);
      stored.values[key] = text ? reinterpret_cast<const char*>(text) : "";
      stored.isInt[key] = isInt;
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return stored;
}

// Empty when the store is whole and sane; else what is wrong.
std::string CheckStore(const Stored& s, const std::vector<std::string>& levels) {
  if (s.integrity != "ok") return "integrity check: " + s.integrity;
  for (const char* key : kKeys) {
    if (!s.values.count(key)) return std::string("key \"") + key + "\" missing: a torn or lost save";
  }
  if (s.values.size() != 6) return std::to_string(s.values.size()) + " keys instead of six";
  for (const char* key : {"Speed", "Capacity", "Power", "money", "Progress"}) {
    if (!s.isInt.at(key)) return std::string("key \"") + key + "\" is not an integer";
    const long long v = std::stoll(s.values.at(key));
    const long long top = std::string(key) == "money" ? INT_MAX : std::string(key) == "Progress" ? 64 : 10000;
    if (v < 0 || v > top) return std::string("key \"") + key + "\" holds " + s.values.at(key);
  }
  if (s.isInt.at("Scene") || std::find(levels.begin(), levels.end(), s.values.at("Scene")) == levels.end()) {
    return "\"Scene\" names no level: " + s.values.at("Scene");
  }
  return {};
}

// Starts the game on the save for a few frames: it must come back where the save says, without
// a word about the save.
std::string CheckResume(const Options& o, const std::string& save, const Stored& s) {
  const std::string dump = o.folder + "/resume.json", errors = o.folder + "/resume.err";
  Run run({o.game, "--headless", "--frames", "3", "--save", save, "--dump", dump}, errors);
  char buffer[4096];
  while (read(run.out, buffer, sizeof buffer) > 0) {
  }
  const int status = run.Wait();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the next start failed: " + ReadFile(errors);
  const std::string said = ReadFile(errors);
  if (said.find("save") != std::string::npos) return "the next start complained: " + said;
  const nlohmann::json d = nlohmann::json::parse(ReadFile(dump), nullptr, false);
  if (d.is_discarded()) return "the next start wrote no dump";
  auto number = [&](const char* object, const char* key) { return d.contains(object) ? d[object].value(key, -1) : -1; };
  const int layers = number("layers", "count");
  const int progress = std::min(std::stoi(s.values.at("Progress")), std::max(layers, 0));
  if (d.value("scene", "") != s.values.at("Scene") || number("inventory", "Money") != std::stoi(s.values.at("money")) ||
      number("upgrades", "Speed") != std::stoi(s.values.at("Speed")) ||
      number("upgrades", "Capacity") != std::stoi(s.values.at("Capacity")) ||
      number("upgrades", "Power") != std::stoi(s.values.at("Power")) || number("layers", "currentIndex") != progress) {
    return "the next start did not resume the save: " + d.dump();
  }
  return {};
}

}  // namespace

void Counts::Add(const Counts& other) {
  rounds += other.rounds;
  for (int i = 0; i < 3; ++i) killed[i] += other.killed[i];
  endedFirst += other.endedFirst;
  nothingSavedYet += other.nothingSavedYet;
  resumed += other.resumed;
  faults.insert(faults.end(), other.faults.begin(), other.faults.end());
}

std::string Counts::Summary() const {
  char line[256];
  std::snprintf(line, sizeof line,
                "%d rounds: killed %d in play, %d at a level change, %d in a quit's save; %d ended before the "
                "kill; %d before a first save; %d resumed; %zu faults",
                rounds, killed[0], killed[1], killed[2], endedFirst, nothingSavedYet, resumed, faults.size());
  return line;
}

Counts RunChain(const Options& o) {
  Counts counts;
  std::mt19937_64 random(o.seed);
  const std::string save = o.folder + "/save.db";
  // A save to begin with: the game saves only when a level ends, on a pause and on quit, so a
  // chain without one would mostly check that nothing was saved yet.
  if (!fs::exists(save)) {
    Run first({o.game, "--headless", "--autoplay", "--seconds", "5", "--save", save}, o.folder + "/play.err");
    char buffer[4096];
    while (read(first.out, buffer, sizeof buffer) > 0) {
    }
    first.Wait();
  }
  bool everSaved = fs::exists(save);
  for (int round = 0; round < o.rounds; ++round) {
    const auto moment = static_cast<Moment>(round % 3);
    const std::string seed = std::to_string(o.seed * 1000 + static_cast<std::uint64_t>(round));
    // A level takes a couple of minutes of play from its start (the bridge is not saved), so the
    // runs aimed at a level change are long enough to finish one; those aimed at the quit short.
    const double length = moment == Moment::LevelChange ? 3 * o.seconds
                          : moment == Moment::QuitSave  ? o.seconds / 3
                                                        : o.seconds;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", length);
    Run run({o.game, "--headless", "--autoplay", "--seconds", seconds, "--save", save, "--seed", seed},
            o.folder + "/play.err");
    std::uniform_real_distribution<double> within(0.0, 1.0);
    using Seconds = std::chrono::duration<double>;
    std::optional<Clock::time_point> killAt;
    if (moment == Moment::Play)
      killAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(Seconds(0.4 * within(random)));
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(60);
    std::string pending;
    bool exited = false, killed = false;
    while (!exited && !killed) {
      const Clock::time_point now = Clock::now();
      if (now >= giveUp) {
        counts.faults.push_back("round " + std::to_string(round) + ": the game hung");
        kill(run.pid, SIGKILL);
        break;
      }
      if (killAt && now >= *killAt) {
        kill(run.pid, SIGKILL);
        killed = true;
        break;
      }
      const auto wait =
          killAt ? std::max<long long>(0, std::chrono::duration_cast<std::chrono::microseconds>(*killAt - now).count())
                 : 100000;
      pollfd p{run.out, POLLIN, 0};
      // poll counts in milliseconds: below one, spin.
      if (poll(&p, 1, static_cast<int>(wait / 1000)) > 0) {
        char buffer[4096];
        const ssize_t got = read(run.out, buffer, sizeof buffer);
        if (got <= 0) {
          exited = true;
          break;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; !killAt && (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
          const std::string line = pending.substr(0, end);
          // The autopilot waits out a completed level's end show; the run's last line comes just
          // before it quits, which saves.
          const double window = moment == Moment::LevelChange && line.find(" wait ") != std::string::npos ? 0.04
                                : moment == Moment::QuitSave && line.rfind("digbridge: ", 0) == 0         ? 0.004
                                                                                                          : -1;
          if (window >= 0)
            killAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(Seconds(window * within(random)));
        }
        if (pending.size() > 65536) pending.clear();
      }
    }
    const int status = run.Wait();
    ++counts.rounds;
    if (killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      ++counts.killed[static_cast<int>(moment)];
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      ++counts.endedFirst;
    } else if (!killed) {
      counts.faults.push_back("round " + std::to_string(round) +
                              ": the game failed: " + ReadFile(o.folder + "/play.err"));
    } else {
      ++counts.endedFirst;  // the kill came as it was exiting
    }

    const Stored stored = ReadStore(save);
    if (!everSaved && stored.values.empty() && (!stored.exists || stored.integrity == "ok")) {
      ++counts.nothingSavedYet;
      continue;
    }
    std::string fault = CheckStore(stored, o.levels);
    if (fault.empty()) fault = CheckResume(o, save, stored);
    if (!fault.empty()) {
      counts.faults.push_back("round " + std::to_string(round) + ": " + fault);
      // Keep the evidence and go on from a fresh save.
      std::error_code ec;
      fs::rename(save, save + ".fault-" + std::to_string(round), ec);
      everSaved = false;
      continue;
    }
    everSaved = true;
    ++counts.resumed;
  }
  return counts;
}

std::vector<std::string> LevelsOf(const std::string& assetsFolder) {
  std::vector<std::string> levels;
  const nlohmann::json index = nlohmann::json::parse(ReadFile(assetsFolder + "/scenes/index.json"), nullptr, false);
  if (index.is_discarded() || !index.contains("scenes")) return levels;
  for (const nlohmann::json& scene : index["scenes"]) {
    const std::string name = scene.value("name", "");
    if (!name.empty() && name != "boot") levels.push_back(name);
  }
  return levels;
}

}  // namespace kill_rounds
