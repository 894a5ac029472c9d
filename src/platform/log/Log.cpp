/*
 * Funnels the level methods into one Write that echoes a line to stderr and then stores it in a
 * bounded history, which the reading, counting and clearing methods share through State.
 */
#include "platform/log/Log.h"

#include <cstdio>

namespace platform {
namespace {

constexpr std::size_t kKeep = 1000;

struct LogState {
  std::vector<LogMessage> messages;
  bool muted = false;
};

// Built on first use, so logging during static initialisation still finds a constructed state.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (!s.muted) {
    // A string_view need not end in a null, hence the explicit length.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
  // Drops the oldest line before adding, so the list stays within kKeep; muted lines are stored
  // too.
  if (s.messages.size() >= kKeep) s.messages.erase(s.messages.begin());
  s.messages.push_back({level, std::string(text)});
}

const std::vector<LogMessage>& Log::Messages() { return State().messages; }

std::size_t Log::Count(LogLevel level, std::string_view contains) {
  std::size_t n = 0;
  for (const LogMessage& m : State().messages) {
    if (m.level == level && (contains.empty() || m.text.find(contains) != std::string::npos)) ++n;
  }
  return n;
}

void Log::Clear() { State().messages.clear(); }
void Log::SetMuted(bool muted) { State().muted = muted; }

}  // namespace platform
