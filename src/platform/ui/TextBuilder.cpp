#include "platform/ui/TextBuilder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace platform {

TextBuilder& TextBuilder::Append(long long value) {
  char digits[24];
  const auto res = std::to_chars(digits, digits + sizeof digits, value);
  buffer_.append(digits, res.ptr);
  return *this;
}

TextBuilder& TextBuilder::AppendFixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  if (!std::isfinite(value)) {
    buffer_.append(std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity"));
    return *this;
  }
  // Printing rounds exact ties to even ("10.12" for 10.125); the game's formats round them away
  // from zero ("10.13"). Print the exact value with spare digits and round by hand. to_chars never
  // looks at the machine's locale, so the separator is always '.'.
  char exact[400];
  const auto [end, ec] = std::to_chars(exact, exact + sizeof exact, value, std::chars_format::fixed, 60);
  const int n = ec == std::errc() ? static_cast<int>(end - exact) : 0;
  if (n <= 0) {
    char simple[400];
    const auto [e2, ec2] = std::to_chars(simple, simple + sizeof simple, value, std::chars_format::fixed, decimals);
    if (ec2 == std::errc()) buffer_.append(simple, static_cast<std::size_t>(e2 - simple));
    return *this;
  }
  std::string_view s(exact, static_cast<std::size_t>(n));
  const bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  const std::size_t point = s.find('.');
  // Digits kept: the integer part and `decimals` fraction digits, as one run of digits.
  char digits[400];
  std::size_t count = 0;
  for (std::size_t i = 0; i < point; ++i) digits[count++] = s[i];
  for (int i = 0; i < decimals; ++i) digits[count++] = s[point + 1 + static_cast<std::size_t>(i)];
  if (s[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
    // Carry up the run.
    std::size_t i = count;
    while (i > 0) {
      --i;
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
      if (i == 0) {
        // All nines: one more integer digit.
        for (std::size_t j = count; j > 0; --j) digits[j] = digits[j - 1];
        digits[0] = '1';
        ++count;
        break;
      }
    }
  }
  const std::size_t intCount = count - static_cast<std::size_t>(decimals);
  bool allZero = true;
  for (std::size_t i = 0; i < count; ++i) allZero = allZero && digits[i] == '0';
  if (negative && !allZero) buffer_.push_back('-');
  buffer_.append(digits, intCount);
  if (decimals > 0) {
    buffer_.push_back('.');
    buffer_.append(digits + intCount, static_cast<std::size_t>(decimals));
  }
  return *this;
}

}  // namespace platform
