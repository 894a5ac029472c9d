#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace platform {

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
    struct Entry {
      const std::type_info* type = nullptr;
      std::ptrdiff_t offset = 0;
    };
    constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;
    // Open addressing on the type's address (Fibonacci hashing), a short probe: a type that finds no
    // room there is simply cast every time.
    constexpr std::size_t kSlots = 64, kProbe = 8;
    static thread_local Entry seen[kSlots];
    const std::type_info* type = &typeid(*from);
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type));
    const std::size_t home = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 58);
    Entry* e = nullptr;
    for (std::size_t i = 0; i < kProbe; ++i) {
      Entry& slot = seen[(home + i) % kSlots];
      if (slot.type == type || !slot.type) {
        e = &slot;
        break;
      }
    }
    if (!e || e->type != type) {
      T* to = dynamic_cast<T*>(from);
      if (!e) return to;
      e->type = type;
      e->offset = to ? reinterpret_cast<const char*>(to) - reinterpret_cast<const char*>(from) : kNotOne;
    }
    if (e->offset == kNotOne) return nullptr;
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(from) + e->offset);
  }
}

}  // namespace platform
