// Included ahead of every source of the browser build: what the browser tool chain's C and C++
// libraries lack of what the desktop's have. Nothing here changes what the code means.
#pragma once

#ifdef __cplusplus
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

// Renaming without replacing needs a Linux call the browser's file system does not have; callers
// fall back to checking first (ENOSYS), as on file systems without the flag.
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
inline int renameat2(int, const char*, int, const char*, unsigned) {
  errno = ENOSYS;
  return -1;
}
#endif

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// Floating-point <charconv> (the library has the integer forms only), on the C library's exact
// printf and correctly rounded strtod.
namespace std {

template <class T>
inline T __dig_strto(const char* text, char** end) {
  if constexpr (is_same_v<T, float>) {
    return strtof(text, end);  // straight to float: no rounding twice
  } else {
    return strtod(text, end);
  }
}

template <class T>
inline to_chars_result __dig_print(char* first, char* last, const char* format, int precision, T value) {
  char buf[512];
  const int n = snprintf(buf, sizeof buf, format, precision, static_cast<double>(value));
  if (n < 0 || n >= static_cast<int>(sizeof buf) || n > last - first) return {last, errc::value_too_large};
  memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, errc{}};
}

// The shortest form that reads back as the same value.
template <class T>
inline to_chars_result __dig_shortest(char* first, char* last, T value, bool scientific) {
  char buf[64];
  for (int precision = 1; precision <= 17; ++precision) {
    snprintf(buf, sizeof buf, scientific ? "%.*e" : "%.*g", precision - (scientific ? 1 : 0),
             static_cast<double>(value));
    if (__dig_strto<T>(buf, nullptr) == value) break;
  }
  const size_t n = strlen(buf);
  if (n > static_cast<size_t>(last - first)) return {last, errc::value_too_large};
  memcpy(first, buf, n);
  return {first + n, errc{}};
}

inline const char* __dig_format(chars_format fmt) {
  switch (fmt) {
    case chars_format::fixed:
      return "%.*f";
    case chars_format::scientific:
      return "%.*e";
    default:
      return "%.*g";
  }
}

inline to_chars_result to_chars(char* first, char* last, float value) {
  return __dig_shortest(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return __dig_shortest(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
  return __dig_shortest(first, last, value, fmt == chars_format::scientific);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
  return __dig_shortest(first, last, value, fmt == chars_format::scientific);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
  return __dig_print(first, last, __dig_format(fmt), precision, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
  return __dig_print(first, last, __dig_format(fmt), precision, value);
}

template <class T>
inline from_chars_result __dig_read(const char* first, const char* last, T& value) {
  // Like from_chars: no leading blanks or plus sign, no hexadecimal prefix.
  const char* p = first;
  if (p < last && *p == '-') ++p;
  if (p == last ||
      !(isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
    return {first, errc::invalid_argument};
  if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) last = p + 1;
  char buf[512];
  const size_t n =
      static_cast<size_t>(last - first) < sizeof buf - 1 ? static_cast<size_t>(last - first) : sizeof buf - 1;
  memcpy(buf, first, n);
  buf[n] = 0;
  char* end = nullptr;
  errno = 0;
  const T v = __dig_strto<T>(buf, &end);
  if (end == buf) return {first, errc::invalid_argument};
  if (errno == ERANGE) return {first + (end - buf), errc::result_out_of_range};
  value = v;
  return {first + (end - buf), errc{}};
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return __dig_read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return __dig_read(first, last, value);
}

}  // namespace std
#endif
