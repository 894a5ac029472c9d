#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A reusable character buffer for interface texts (money amounts, level numbers): cleared and
// refilled on each refresh, it keeps its storage, so after it has grown once no refresh
// allocates. Hand it to UiText::SetText.
class TextBuilder {
 public:
  // An empty builder with room for `capacity` characters.
  explicit TextBuilder(std::size_t capacity = 16) { buffer_.reserve(capacity); }

  // Empties the text (the storage stays).
  TextBuilder& Clear() {
    buffer_.clear();
    return *this;
  }
  // Appends characters.
  TextBuilder& Append(std::string_view text) {
    buffer_.append(text);
    return *this;
  }
  TextBuilder& Append(char c) {
    buffer_.push_back(c);
    return *this;
  }
  // Appends an integer in decimal ("-12").
  TextBuilder& Append(int value) { return Append(static_cast<long long>(value)); }
  TextBuilder& Append(long long value);
  // Appends a number with exactly `decimals` digits after the point ("15.50" for 15.5 and 2),
  // rounded half away from zero from the number's exact value; no digit grouping, '.' as point.
  TextBuilder& AppendFixed(double value, int decimals);

  // The characters (not terminated) and their number.
  const char* Data() const { return buffer_.data(); }
  std::size_t Size() const { return buffer_.size(); }
  std::size_t Capacity() const { return buffer_.capacity(); }
  bool Empty() const { return buffer_.empty(); }
  // The text as a view (valid until the builder changes).
  std::string_view View() const { return buffer_; }
  bool operator==(std::string_view text) const { return View() == text; }

 private:
  std::string buffer_;
};

}  // namespace platform
