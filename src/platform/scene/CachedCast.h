#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace platform {

// A value that depends only on an object's exact type, worked out once per type by `make` and
// remembered in a table per Tag: open addressing on the type's address (Fibonacci hashing), a short
// probe; a type that finds no room there is worked out every time.
template <class Tag, class V, class Make>
V PerExactType(const std::type_info& type, Make&& make) {
  struct Entry {
    const std::type_info* type = nullptr;
    V value{};
  };
  constexpr std::size_t kSlots = 64, kProbe = 8;
  static thread_local Entry seen[kSlots];
  const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&type));
  const std::size_t home = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 58);
  for (std::size_t i = 0; i < kProbe; ++i) {
    Entry& slot = seen[(home + i) % kSlots];
    if (slot.type == &type) return slot.value;
    if (!slot.type) {
      slot = {&type, make()};
      return slot.value;
    }
  }
  return make();
}

template <class T, class From>
struct CastTag {};

// dynamic_cast<T*>(from), remembered per exact type of *from. Whether the cast succeeds, and by how
// much it moves the pointer, depends only on the object's exact type, while the library's cast walks
// the class tree and compares type names as strings on the way: setting a level's pieces up asked
// it about twenty-five times per piece, a sixth of a large level's loading time.
template <class T, class From>
T* CachedCast(From* from) {
  static_assert(std::is_polymorphic_v<From>);
  if constexpr (std::is_base_of_v<T, From>) {
    return from;
  } else {
    if (!from) return nullptr;
    constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;
    const std::ptrdiff_t offset = PerExactType<CastTag<T, From>, std::ptrdiff_t>(typeid(*from), [from] {
      T* to = dynamic_cast<T*>(from);
      return to ? reinterpret_cast<const char*>(to) - reinterpret_cast<const char*>(from) : kNotOne;
    });
    if (offset == kNotOne) return nullptr;
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(from) + offset);
  }
}

}  // namespace platform
