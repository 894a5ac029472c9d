#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a type's check of its designer-set values found, by field name. The loader turns each entry
// into one message naming the file, object, component and field.
class ValidationReport {
 public:
  enum class Severity { Warning, Error };
  struct Entry {
    Severity severity;
    std::string field;
    std::string text;
  };

  // The game cannot run with this value: the file is refused.
  void Error(std::string_view field, std::string_view text);
  // The value is doubtful but usable: validation reports it, the file still loads.
  void Warning(std::string_view field, std::string_view text);

  // Everything reported, in order.
  const std::vector<Entry>& Entries() const { return entries_; }
  // True when at least one error was reported.
  bool HasErrors() const;
  // Forgets all entries (the loader reuses one report).
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace platform
