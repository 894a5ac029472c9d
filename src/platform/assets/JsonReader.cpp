#include "platform/assets/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include <rapidjson/error/error.h>
#include <rapidjson/reader.h>

namespace platform {
namespace {

// Recursive, a third faster than the library's iterative reader: the depth limit below stops it
// long before the stack could run out (a few hundred bytes a level). In place: strings are unescaped
// where they stand in the document's copy of the text. Numbers come as their text and are converted here
// (std::from_chars: the nearest double, as written; the library's own conversion misreads a zero with an exponent,
// "0e39").
constexpr unsigned kParseFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
// Text with a byte of 0x80 or above is checked to be UTF-8 as it is read, which is several times
// slower than reading; designer files are almost always plain ASCII, so that is looked at first.
constexpr unsigned kCheckedParseFlags = kParseFlags | rapidjson::kParseValidateEncodingFlag;

bool PlainAscii(std::string_view text) {
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    any |= word;
  }
  for (; i < text.size(); ++i) any |= static_cast<unsigned char>(text[i]);
  return (any & 0x8080808080808080ull) == 0;
}

// Whether a number beyond a double's range is too large (else it is too small, and reads as zero):
// the decimal magnitude of its digits plus its exponent.
bool TooLarge(const char* s, const char* end) {
  long magnitude = 0;
  bool fraction = false, significant = false;
  const char* p = s;
  for (; p < end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      fraction = true;
    } else if (*p >= '0' && *p <= '9') {
      if (*p != '0') significant = true;
      if (!fraction && significant) ++magnitude;
      if (fraction && !significant) --magnitude;
    }
  }
  long exponent = 0;
  bool negative = false;
  for (++p; p < end; ++p) {
    if (*p == '-') negative = true;
    if (*p >= '0' && *p <= '9' && exponent < 100000000) exponent = exponent * 10 + (*p - '0');
  }
  return magnitude + (negative ? -exponent : exponent) > 0;
}

// Passes the reader's events on to the document, refusing arrays and objects nested too deep.
struct DepthLimit {
  rapidjson::Document& doc;
  int depth = 0;
  bool tooDeep = false;
  bool numberTooBig = false;

  bool Null() { return doc.Null(); }
  bool Bool(bool b) { return doc.Bool(b); }
  bool Int(int i) { return doc.Int(i); }
  bool Uint(unsigned u) { return doc.Uint(u); }
  bool Int64(std::int64_t i) { return doc.Int64(i); }
  bool Uint64(std::uint64_t u) { return doc.Uint64(u); }
  bool Double(double d) { return doc.Double(d); }
  // A whole number as a 64-bit integer when it fits one, else (and any other number) as a double.
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    const char* end = s + n;
    if (std::find_if(s, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
      std::int64_t i = 0;
      if (auto r = std::from_chars(s, end, i); r.ec == std::errc() && r.ptr == end) return doc.Int64(i);
      std::uint64_t u = 0;
      if (auto r = std::from_chars(s, end, u); r.ec == std::errc() && r.ptr == end) return doc.Uint64(u);
    }
    double d = 0;
    const auto r = std::from_chars(s, end, d);
    if (r.ec == std::errc::result_out_of_range) {
      if (TooLarge(s, end)) return (numberTooBig = true, false);
      d = *s == '-' ? -0.0 : 0.0;
    } else if (r.ec != std::errc() || r.ptr != end) {
      return (numberTooBig = true, false);
    }
    return doc.Double(d);
  }
  bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
  bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
  bool StartObject() { return Enter() && doc.StartObject(); }
  bool EndObject(rapidjson::SizeType n) { return --depth, doc.EndObject(n); }
  bool StartArray() { return Enter() && doc.StartArray(); }
  bool EndArray(rapidjson::SizeType n) { return --depth, doc.EndArray(n); }

  bool Enter() {
    if (++depth <= JsonDocument::kMaxDepth) return true;
    tooDeep = true;
    return false;
  }
};

// Why the reader stopped, as the designer reads it.
std::string Why(rapidjson::ParseErrorCode code, bool atEnd, bool tooDeep) {
  using E = rapidjson::ParseErrorCode;
  if (tooDeep) return "nested deeper than " + std::to_string(JsonDocument::kMaxDepth) + " levels of arrays and objects";
  if (code == E::kParseErrorNumberTooBig || code == E::kParseErrorTermination) {
    return "number beyond the range of a double";
  }
  if (atEnd) return "unexpected end of input";
  switch (code) {
    case E::kParseErrorDocumentRootNotSingular:
      return "unexpected text after the end of the file's value";
    case E::kParseErrorObjectMissName:
      return "expected a key in quotes";
    case E::kParseErrorObjectMissColon:
      return "expected ':' after a key";
    case E::kParseErrorObjectMissCommaOrCurlyBracket:
      return "expected ',' or '}'";
    case E::kParseErrorArrayMissCommaOrSquareBracket:
      return "expected ',' or ']'";
    case E::kParseErrorStringUnicodeEscapeInvalidHex:
    case E::kParseErrorStringUnicodeSurrogateInvalid:
    case E::kParseErrorStringEscapeInvalid:
      return "invalid escape in a string";
    case E::kParseErrorStringMissQuotationMark:
      return "a string without its closing quote";
    case E::kParseErrorStringInvalidEncoding:
      return "text that is not UTF-8";
    case E::kParseErrorNumberMissFraction:
      return "a number without digits after its '.'";
    case E::kParseErrorNumberMissExponent:
      return "a number without digits in its exponent";
    default:
      return "expected a value (a number, a string, true, false, null, an array or an object)";
  }
}

}  // namespace

bool JsonDocument::Parse(std::string_view text, const std::string& display, std::vector<AssetMessage>& messages) {
  rapidjson::ParseResult result;
  bool tooDeep = false;
  bool numberTooBig = false;
  // The reader stops at the first zero byte and reads ahead in blocks of sixteen; a zero inside the
  // text is an error it reports where it stands, as the library cannot tell it from the end.
  text_.assign(text.data(), text.size());
  text_.append(16, '\0');
  const bool ascii = PlainAscii(text);
  auto read = [&](rapidjson::Document& d) {
    rapidjson::InsituStringStream in(text_.data());
    DepthLimit handler{d};
    rapidjson::Reader reader;
    result = ascii ? reader.Parse<kParseFlags>(in, handler) : reader.Parse<kCheckedParseFlags>(in, handler);
    tooDeep = handler.tooDeep;
    numberTooBig = handler.numberTooBig;
    return !result.IsError();
  };
  doc_.Populate(read);
  if (!result.IsError()) return true;
  doc_.SetNull();
  std::size_t at = std::min(result.Offset(), text.size());
  if (tooDeep && at > 0) --at;  // the reader has taken the bracket one level too deep: point at it
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  std::string why = Why(result.Code(), at >= text.size(), tooDeep);
  const bool syntax = !tooDeep && !numberTooBig && result.Code() != rapidjson::kParseErrorNumberTooBig;
  if (syntax && at < text.size() && text[at] > ' ' && text[at] < 127) {
    why = std::string("unexpected '") + text[at] + "'; " + why;
  }
  messages.push_back({true, display + ": " + (syntax ? "syntax error at" : "at") + " line " + std::to_string(line) +
                                ", column " + std::to_string(at - lineStart + 1) + ": " + why});
  return false;
}

namespace json {

const JsonValue* Find(const JsonValue& object, std::string_view key) {
  for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
    if (Text(it->name) == key) return &it->value;
  }
  return nullptr;
}

const char* KindOf(const JsonValue& v) {
  switch (v.GetType()) {
    case rapidjson::kNullType:
      return "null";
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
      return "bool";
    case rapidjson::kNumberType:
      return IsInteger(v) ? "int" : "float";
    case rapidjson::kStringType:
      return "string";
    case rapidjson::kArrayType:
      return "array";
    default:
      return "object";
  }
}

std::string Got(const JsonValue& v) {
  if (v.IsArray()) return ", got array of " + std::to_string(v.Size());
  return std::string(", got ") + KindOf(v);
}

}  // namespace json
}  // namespace platform
