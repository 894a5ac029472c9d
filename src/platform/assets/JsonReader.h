#pragma once
// The reader of designer files' JSON. Only the designer-file loader and its tools include this
// header: it brings in the JSON library.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The reader skips spaces and copies strings sixteen bytes at a time where the processor allows.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/document.h>

#include "platform/assets/AssetMessage.h"

namespace platform {

using JsonValue = rapidjson::Value;

// One designer file read into a compact tree: every value of the file in one pooled block, strings
// in the document's own copy of the text, keys and values in the file's order (duplicates kept, the
// first one found by name). Memory stays proportional to the file; reading recurses at most
// kMaxDepth levels, and freeing does not recurse at all.
class JsonDocument {
 public:
  // Arrays and objects may nest this deep; deeper files are refused (a scene object takes two
  // levels: the object and its "children").
  static constexpr int kMaxDepth = 256;

  // Reads text; false with one message "<display>: <what> at line L, column C: <why>" when it is not
  // JSON, nests deeper than kMaxDepth or holds a number beyond the range of a double.
  bool Parse(std::string_view text, const std::string& display, std::vector<AssetMessage>& messages);
  // The file's top value (null until a Parse succeeds).
  const JsonValue& Root() const { return doc_; }

 private:
  // The file's text, read in place: the tree's strings point into it.
  std::string text_;
  rapidjson::Document doc_;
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

}  // namespace json
}  // namespace platform
