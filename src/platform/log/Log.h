#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// One logged line, as kept for tests and tools.
struct LogMessage {
  LogLevel level;
  std::string text;
};

// The engine's logger. Messages go to stderr (unless muted) and are kept in memory so tests can read them.
class Log {
 public:
  // Logs an informational line.
  static void Info(std::string_view text);
  // Logs a warning.
  static void Warning(std::string_view text);
  // Logs an error.
  static void Error(std::string_view text);
  // Logs at the given level.
  static void Write(LogLevel level, std::string_view text);

  // Every message kept since the last Clear (at most the newest 1000).
  static const std::vector<LogMessage>& Messages();
  // Number of kept messages of a level that contain the text (empty text: all of that level).
  static std::size_t Count(LogLevel level, std::string_view contains = {});
  // Forgets the kept messages.
  static void Clear();
  // Stops (true) or resumes (false) echoing to stderr; tests mute to keep output readable.
  static void SetMuted(bool muted);
};

}  // namespace platform
