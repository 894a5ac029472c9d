#pragma once
// The table of plain kinds of designer value: numbers, texts, vectors, rotations, colours. Each row
// names the C++ field type, its ValueKind, its name in messages, how the files write it and the
// largest magnitude of one part. The type builder, the designer-file loader and the field writer
// read this table alone: adding a plain kind is adding its row (and a notation, if it is written in
// a way no other kind is). References, records, lists and calls have shapes of their own.
#include <cstddef>
#include <string>
#include <type_traits>

#include "platform/math/Math.h"

namespace platform {

// How a file writes a value of the kind.
enum class Notation {
  Bool,          // true / false
  Int,           // a whole number
  Number,        // any number
  Text,          // a string
  Numbers,       // an array of `parts` numbers
  Integers,      // an array of `parts` whole numbers
  EulerDegrees,  // an array of 3 numbers: Euler degrees
  Colour,        // [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA"
};

// X(C++ type, ValueKind, name in messages, notation, parts, largest magnitude of a part)
#define DIG_PLAIN_FIELD_KINDS(X)                                    \
  X(bool, Bool, "bool", Bool, 1, 1.0)                               \
  X(int, Int, "int", Int, 1, 2147483647.0)                          \
  X(float, Float, "float", Number, 1, 3.4028234663852886e38)        \
  X(double, Double, "double", Number, 1, 1.7976931348623157e308)    \
  X(std::string, String, "string", Text, 1, 0.0)                    \
  X(Vec2, Vec2, "Vec2", Numbers, 2, 3.4028234663852886e38)          \
  X(Vec3, Vec3, "Vec3", Numbers, 3, 3.4028234663852886e38)          \
  X(Vec4, Vec4, "Vec4", Numbers, 4, 3.4028234663852886e38)          \
  X(Vec2i, Vec2i, "Vec2i", Integers, 2, 2147483647.0)               \
  X(Vec3i, Vec3i, "Vec3i", Integers, 3, 2147483647.0)               \
  X(Quat, Quat, "rotation", EulerDegrees, 3, 3.4028234663852886e38) \
  X(Color, Color, "Color", Colour, 4, 3.4028234663852886e38)

// A plain kind as the loader and the writer see it: a value is up to four numbers (or a text).
struct PlainKind {
  const char* name;
  Notation notation;
  std::size_t parts;
  double limit;  // the largest magnitude of one part the C++ type holds
  // The value's parts as numbers, and back (texts: unused).
  void (*get)(const void* field, double* parts);
  void (*set)(void* field, const double* parts);
};

namespace detail {

// The parts of a value of each plain type as doubles.
template <class T>
struct Parts {
  static void Get(const void* f, double* n) {
    if constexpr (std::is_arithmetic_v<T>) {
      n[0] = static_cast<double>(*static_cast<const T*>(f));
    } else if constexpr (std::is_same_v<T, Quat>) {
      const Vec3 e = math::EulerAngles(*static_cast<const Quat*>(f));
      for (int i = 0; i < 3; ++i) n[i] = e[i];
    } else if constexpr (std::is_same_v<T, Color>) {
      const Color& c = *static_cast<const Color*>(f);
      n[0] = c.r, n[1] = c.g, n[2] = c.b, n[3] = c.a;
    } else if constexpr (!std::is_same_v<T, std::string>) {
      const T& v = *static_cast<const T*>(f);
      for (int i = 0; i < T::length(); ++i) n[i] = static_cast<double>(v[i]);
    }
  }
  static void Set(void* f, const double* n) {
    if constexpr (std::is_same_v<T, bool>) {
      *static_cast<T*>(f) = n[0] != 0;
    } else if constexpr (std::is_arithmetic_v<T>) {
      *static_cast<T*>(f) = static_cast<T>(n[0]);
    } else if constexpr (std::is_same_v<T, Quat>) {
      *static_cast<Quat*>(f) =
          math::Euler(Vec3(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])));
    } else if constexpr (std::is_same_v<T, Color>) {
      *static_cast<Color*>(f) =
          Color(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]), static_cast<float>(n[3]));
    } else if constexpr (!std::is_same_v<T, std::string>) {
      T& v = *static_cast<T*>(f);
      for (int i = 0; i < T::length(); ++i) v[i] = static_cast<typename T::value_type>(n[i]);
    }
  }
};

}  // namespace detail

// The row of a C++ field type, or null when it is not a plain kind.
template <class T>
const PlainKind* PlainKindOf() {
#define DIG_PLAIN_ROW(Type, Kind, Name, Note, N, Limit)                                                               \
  if constexpr (std::is_same_v<T, Type>) {                                                                            \
    static const PlainKind row{Name, Notation::Note, N, Limit, &detail::Parts<Type>::Get, &detail::Parts<Type>::Set}; \
    return &row;                                                                                                      \
  } else
  DIG_PLAIN_FIELD_KINDS(DIG_PLAIN_ROW) { return nullptr; }
#undef DIG_PLAIN_ROW
}

// True when T is a plain kind of the table.
template <class T>
constexpr bool IsPlainKind() {
#define DIG_PLAIN_IS(Type, Kind, Name, Note, N, Limit) std::is_same_v<T, Type> ||
  return DIG_PLAIN_FIELD_KINDS(DIG_PLAIN_IS) false;
#undef DIG_PLAIN_IS
}

}  // namespace platform
