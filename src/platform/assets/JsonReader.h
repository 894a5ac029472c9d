#pragma once
// The reader of designer files' JSON and the tree it reads them into (the JSON library it falls back
// on stays inside JsonReader.cpp).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetMessage.h"

namespace platform {

struct JsonMember;

// One value of a read file: 16 bytes, its elements or members contiguous elsewhere in the document's
// block. Whole numbers are 64-bit integers when they fit one (as written: no fraction or exponent),
// any other number a double.
class JsonValue {
 public:
  using SizeType = std::uint32_t;
  enum class Kind : std::uint8_t { Null, False, True, Int, Uint, Double, String, Array, Object };

  // A range over an array's elements, for range-for.
  struct Elements {
    const JsonValue* first;
    const JsonValue* last;
    const JsonValue* begin() const { return first; }
    const JsonValue* end() const { return last; }
  };

  JsonValue() : u_(0), size_(0), kind_(Kind::Null) {}

  Kind GetKind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsBool() const { return kind_ == Kind::False || kind_ == Kind::True; }
  bool IsNumber() const { return kind_ == Kind::Int || kind_ == Kind::Uint || kind_ == Kind::Double; }
  // A whole number from -2^63 to 2^63 - 1.
  bool IsInt64() const { return kind_ == Kind::Int; }
  // A whole number from 0 to 2^64 - 1.
  bool IsUint64() const { return kind_ == Kind::Uint || (kind_ == Kind::Int && i_ >= 0); }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsArray() const { return kind_ == Kind::Array; }
  bool IsObject() const { return kind_ == Kind::Object; }

  bool GetBool() const { return kind_ == Kind::True; }
  std::int64_t GetInt64() const { return i_; }
  std::uint64_t GetUint64() const { return u_; }
  // Any number, whole ones converted.
  double GetDouble() const {
    return kind_ == Kind::Double ? d_ : kind_ == Kind::Int ? static_cast<double>(i_) : static_cast<double>(u_);
  }
  // A string's bytes (zero-terminated; a "\u0000" in the file is a zero inside).
  const char* GetString() const { return s_; }
  SizeType GetStringLength() const { return size_; }

  // An array's elements.
  SizeType Size() const { return size_; }
  const JsonValue& operator[](SizeType i) const { return elements_[i]; }
  Elements GetArray() const { return {elements_, elements_ + size_}; }

  // An object's members in file order.
  SizeType MemberCount() const { return size_; }
  inline const JsonMember* MemberBegin() const;
  inline const JsonMember* MemberEnd() const;

 private:
  friend class JsonTreeBuilder;

  union {
    std::int64_t i_;
    std::uint64_t u_;
    double d_;
    const char* s_;
    const JsonValue* elements_;
    const JsonMember* members_;
  };
  SizeType size_;  // of a string, array or object
  Kind kind_;
};

struct JsonMember {
  JsonValue name;
  JsonValue value;
};

inline const JsonMember* JsonValue::MemberBegin() const { return members_; }
inline const JsonMember* JsonValue::MemberEnd() const { return members_ + size_; }

// One designer file read into a compact tree: every value of the file in a few large blocks, strings
// in the document's own copy of the text, keys and values in the file's order (duplicates kept, the
// first one found by name). Memory stays proportional to the file; reading recurses at most
// kMaxDepth levels, and freeing does not recurse at all.
class JsonDocument {
 public:
  // Arrays and objects may nest this deep; deeper files are refused (a scene object takes two
  // levels: the object and its "children").
  static constexpr int kMaxDepth = 256;

  JsonDocument();
  ~JsonDocument();
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  // Reads text; false with one message "<display>: <what> at line L, column C: <why>" when it is not
  // JSON, nests deeper than kMaxDepth or holds a number beyond the range of a double.
  bool Parse(std::string_view text, const std::string& display, std::vector<AssetMessage>& messages);
  // The same with the JSON library's reader alone: what Parse falls back on for any text its own reader
  // does not take (so that every fault is told as the library finds it). Tests compare the two.
  bool ParseWithLibrary(std::string_view text, const std::string& display, std::vector<AssetMessage>& messages);
  // The file's top value (null until a Parse succeeds).
  const JsonValue& Root() const { return root_; }

 private:
  friend class JsonTreeBuilder;

  // Starts over with a fresh copy of text and no values.
  void Reset(std::string_view text);

  // The file's text, read in place: the tree's strings point into it.
  std::string text_;
  JsonValue root_;
  // The tree's elements and members, written once each as their array or object closes: in blocks of
  // one size, which go on to the next document, and blocks of their own for the longest arrays and objects.
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::vector<std::unique_ptr<std::byte[]>> largeBlocks_;
};

namespace json {

// The single member of that name, or null (first one when the file repeats it).
const JsonValue* Find(const JsonValue& object, std::string_view key);
// The text of a string value.
inline std::string_view Text(const JsonValue& v) { return {v.GetString(), v.GetStringLength()}; }
inline std::string String(const JsonValue& v) { return {v.GetString(), v.GetStringLength()}; }
// A whole number (as written: no fraction or exponent) that fits a 64-bit integer.
inline bool IsInteger(const JsonValue& v) { return v.IsInt64() || v.IsUint64(); }
// The JSON kind of a value as messages name it: "null", "bool", "int", "float", "string", "array", "object".
const char* KindOf(const JsonValue& v);
// ", got <kind>" (", got array of N" for arrays), for "expected ..." messages.
std::string Got(const JsonValue& v);
// Whether two trees hold the same: kinds, numbers to the bit, strings, members and elements in order.
bool Identical(const JsonValue& a, const JsonValue& b);

}  // namespace json
}  // namespace platform
