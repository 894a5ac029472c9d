#include "platform/assets/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
// The library's reader skips spaces and copies strings sixteen bytes at a time too.
#if !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#endif
#include <rapidjson/error/error.h>
#include <rapidjson/reader.h>

namespace platform {
namespace {

// The text copy ends in this many zero bytes: every look ahead (sixteen bytes of a string at once, the
// letters of "false", the hex digits of an escape) stays inside the copy, and the first zero stops it.
constexpr std::size_t kPadding = 16;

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

// The tree's blocks: a run of values larger than one gets a block of its own.
constexpr std::size_t kBlockSize = 64 * 1024;
// Blocks kept for the next file: 32 MB, the tree of a level of 15k pieces. None under AddressSanitizer,
// which then catches a value used after its document is gone.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kKeptBlocks = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kKeptBlocks = 0;
#else
constexpr std::size_t kKeptBlocks = 512;
#endif
#else
constexpr std::size_t kKeptBlocks = 512;
#endif

// The blocks of trees read before, kept for the next file. A level's tree is megabytes; given back to
// the C library, it mostly goes back to the system, and the next level's tree then faults in page by
// page, which costs more than reading the file.
struct BlockCache {
  std::mutex mutex;
  std::vector<std::unique_ptr<std::byte[]>> blocks;

  static BlockCache& Get() {
    static BlockCache* cache = new BlockCache;  // never destroyed: documents may outlive statics
    return *cache;
  }
  std::unique_ptr<std::byte[]> Take() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      if (!blocks.empty()) {
        std::unique_ptr<std::byte[]> b = std::move(blocks.back());
        blocks.pop_back();
        return b;
      }
    }
    return std::unique_ptr<std::byte[]>(new std::byte[kBlockSize]);
  }
  void Keep(std::vector<std::unique_ptr<std::byte[]>>& used) {
    const std::lock_guard<std::mutex> lock(mutex);
    for (auto& b : used) {
      if (blocks.size() == kKeptBlocks) break;
      blocks.push_back(std::move(b));
    }
    used.clear();
  }
};

}  // namespace

// Gathers the values of a file as they are read, children before their parent: a value waits on a
// stack until its array or object closes, which then moves its elements (or key and value pairs) into
// the document's blocks in one piece.
class JsonTreeBuilder {
 public:
  using Kind = JsonValue::Kind;
  using SizeType = JsonValue::SizeType;

  explicit JsonTreeBuilder(JsonDocument& doc)
      : doc_(doc), stack_(256), top_(stack_.data()), limit_(top_ + stack_.size()) {}

  void Null() { Push(Kind::Null, 0); }
  void Bool(bool b) { Push(b ? Kind::True : Kind::False, 0); }
  void Int(std::int64_t i) { Push(Kind::Int, 0).i_ = i; }
  void Uint(std::uint64_t u) { Push(Kind::Uint, 0).u_ = u; }
  void Double(double d) { Push(Kind::Double, 0).d_ = d; }
  void String(const char* s, std::size_t n) { Push(Kind::String, static_cast<SizeType>(n)).s_ = s; }
  // The last n values become an array.
  void EndArray(SizeType n) {
    const JsonValue* elements = static_cast<const JsonValue*>(Move(n));
    Push(Kind::Array, n).elements_ = elements;
  }
  // The last n pairs of values (key, value) become an object.
  void EndObject(SizeType n) {
    const JsonMember* members = static_cast<const JsonMember*>(Move(2 * std::size_t{n}));
    Push(Kind::Object, n).members_ = members;
  }
  // A whole number as a 64-bit integer when it fits one, else (and any other number) as a double; false
  // when the number is beyond a double's range (one too small reads as zero).
  bool Number(const char* s, const char* end) {
    if (std::find_if(s, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
      std::int64_t i = 0;
      if (auto r = std::from_chars(s, end, i); r.ec == std::errc() && r.ptr == end) return Int(i), true;
      std::uint64_t u = 0;
      if (auto r = std::from_chars(s, end, u); r.ec == std::errc() && r.ptr == end) return Uint(u), true;
    }
    double d = 0;
    const auto r = std::from_chars(s, end, d);
    if (r.ec == std::errc::result_out_of_range) {
      if (TooLarge(s, end)) return false;
      d = *s == '-' ? -0.0 : 0.0;
    } else if (r.ec != std::errc() || r.ptr != end) {
      return false;
    }
    Double(d);
    return true;
  }

  // The one value left when the file's value has closed.
  const JsonValue& Root() const { return top_[-1]; }

 private:
  JsonValue& Push(Kind kind, SizeType size) {
    if (top_ == limit_) Grow();
    JsonValue& v = *top_++;
    v.kind_ = kind;
    v.size_ = size;
    return v;
  }

  void Grow() {
    const std::size_t used = stack_.size();
    stack_.resize(2 * used);
    top_ = stack_.data() + used;
    limit_ = stack_.data() + stack_.size();
  }

  // Moves the last count values off the stack into a block.
  void* Move(std::size_t count) {
    const std::size_t bytes = count * sizeof(JsonValue);
    if (bytes > static_cast<std::size_t>(blockEnd_ - free_)) NewBlock(bytes);
    std::byte* const to = free_;
    free_ += bytes;
    top_ -= count;
#if defined(__SSE2__)
    // Most are a few values: sixteen bytes at a time beats a call.
    const std::byte* const from = reinterpret_cast<const std::byte*>(top_);
    for (std::size_t i = 0; i < bytes; i += 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    }
#else
    std::memcpy(to, top_, bytes);
#endif
    return to;
  }

  void NewBlock(std::size_t atLeast) {
    std::vector<std::unique_ptr<std::byte[]>>& blocks = atLeast > kBlockSize ? doc_.largeBlocks_ : doc_.blocks_;
    blocks.push_back(atLeast > kBlockSize ? std::unique_ptr<std::byte[]>(new std::byte[atLeast])
                                          : BlockCache::Get().Take());
    free_ = blocks.back().get();
    blockEnd_ = free_ + std::max(atLeast, kBlockSize);
  }

  JsonDocument& doc_;
  std::vector<JsonValue> stack_;
  JsonValue* top_;
  JsonValue* limit_;
  std::byte* free_ = nullptr;
  std::byte* blockEnd_ = nullptr;
};

namespace {

using SizeType = JsonValue::SizeType;

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The length of the UTF-8 sequence starting at s (2 to 4 bytes), or 0 when it is not one: no overlong
// forms, no UTF-16 surrogates, nothing beyond U+10FFFF.
int Utf8Length(const unsigned char* s) {
  const unsigned c = s[0];
  auto tail = [](unsigned char b) { return (b & 0xC0) == 0x80; };
  if (c < 0xC2) return 0;
  if (c < 0xE0) return tail(s[1]) ? 2 : 0;
  if (c < 0xF0) {
    const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    return s[1] >= lo && s[1] <= hi && tail(s[2]) ? 3 : 0;
  }
  if (c < 0xF5) {
    const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    return s[1] >= lo && s[1] <= hi && tail(s[2]) && tail(s[3]) ? 4 : 0;
  }
  return 0;
}

// Four hex digits as a number, or -1.
long Hex4(const char* s) {
  long v = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = s[i];
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
      d = (c | 0x20) - 'a' + 10;
    } else {
      return -1;
    }
    v = v * 16 + d;
  }
  return v;
}

#define DIG_INLINE inline __attribute__((always_inline))
#define DIG_OUTLINE __attribute__((noinline))

// Reads the text of a designer file straight into the tree: recursive descent over the padded copy,
// strings unescaped where they stand. It takes exactly the JSON the library's reader takes, or less:
// whatever it refuses (a fault, or a rare shape such as a number of hundreds of digits) goes to the
// library, which tells the fault as designers know it. Most numbers are exact here (a whole number of up
// to 18 digits, or up to 2^53 scaled by a power of ten a double holds exactly); the rest are converted
// as the library's path converts them. Each step takes the place it reads from and gives back where it
// stopped, or null for a fault.
class FastReader {
 public:
  FastReader(JsonDocument& doc, char* text, std::size_t size) : out_(doc), text_(text), end_(text + size) {}

  bool Read() {
    char* p = Value(Space(text_));
    return p && Space(p) == end_;
  }
  const JsonValue& Root() const { return out_.Root(); }

 private:
  static DIG_INLINE char* Space(char* p) {
    if (*p > ' ') return p;  // mostly: a value, or one space before it
    if (*p == ' ' && p[1] > ' ') return p + 1;
    while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
    return p;
  }

  // Past the ':' after a key and the spaces around it (mostly none before, one after); null without it.
  static DIG_INLINE char* Colon(char* p) {
    if (p[0] == ':' && p[1] == ' ' && p[2] > ' ') return p + 2;
    p = Space(p);
    return *p == ':' ? Space(p + 1) : nullptr;
  }

  // Past a ',' and the spaces after it (mostly one).
  static DIG_INLINE char* AfterComma(char* p) { return p[1] == ' ' && p[2] > ' ' ? p + 2 : Space(p + 1); }

  // Arrays and objects are calls; strings, numbers and words are read in the loop that meets them.
  DIG_INLINE char* Value(char* p) {
    switch (*p) {
      case '{':
        return Object(p);
      case '[':
        return Array(p);
      case '"':
        return String(p);
      case 't':
        return Word(p, "true", 4) ? (out_.Bool(true), p + 4) : nullptr;
      case 'f':
        return Word(p, "false", 5) ? (out_.Bool(false), p + 5) : nullptr;
      case 'n':
        return Word(p, "null", 4) ? (out_.Null(), p + 4) : nullptr;
      default:
        return *p == '-' || IsDigit(*p) ? Number(p) : nullptr;
    }
  }

  static DIG_INLINE bool Word(const char* p, const char* word, std::size_t n) { return std::memcmp(p, word, n) == 0; }

  DIG_OUTLINE char* Object(char* p) {
    if (++depth_ > JsonDocument::kMaxDepth) return nullptr;
    p = Space(p + 1);
    SizeType n = 0;
    if (*p != '}') {
      for (;;) {
        if (*p != '"' || !(p = String(p)) || !(p = Colon(p)) || !(p = Value(p))) return nullptr;
        ++n;
        p = Space(p);
        if (*p == '}') break;
        if (*p != ',') return nullptr;
        p = AfterComma(p);
      }
    }
    --depth_;
    out_.EndObject(n);
    return p + 1;
  }

  DIG_OUTLINE char* Array(char* p) {
    if (++depth_ > JsonDocument::kMaxDepth) return nullptr;
    p = Space(p + 1);
    SizeType n = 0;
    if (*p != ']') {
      for (;;) {
        if (!(p = Value(p))) return nullptr;
        ++n;
        p = Space(p);
        if (*p == ']') break;
        if (*p != ',') return nullptr;
        p = AfterComma(p);
      }
    }
    --depth_;
    out_.EndArray(n);
    return p + 1;
  }

  // The next of the bytes that end or interrupt a plain run of a string: '"', '\\', a control
  // character (a zero among them: the text's end) or one of 0x80 and above.
  static DIG_INLINE char* NextSpecial(char* p) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), belowSpace = _mm_set1_epi8(' ' - 1);
    for (;; p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      // The plain bytes: from ' ' to 0x7F (signed: 0x80 and above are below), neither '"' nor '\\'.
      const __m128i plain = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                             _mm_cmpgt_epi8(v, belowSpace));
      if (const int special = _mm_movemask_epi8(plain) ^ 0xFFFF)
        return p + __builtin_ctz(static_cast<unsigned>(special));
    }
#else
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    for (;; p += 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      auto zeroIn = [](std::uint64_t x) { return (x - ones) & ~x & highs; };
      // '"' or '\\', below ' ', or 0x80 and above.
      if (zeroIn(w ^ (ones * '"')) | zeroIn(w ^ (ones * '\\')) | ((w - ones * ' ') & ~w & highs) | (w & highs)) {
        for (;; ++p) {
          const unsigned char c = static_cast<unsigned char>(*p);
          if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) return p;
        }
      }
    }
#endif
  }

  // p at the opening quote.
  DIG_INLINE char* String(char* p) {
    char* const start = p + 1;
    p = NextSpecial(start);
    if (*p != '"') return StringRest(start, p);
    *p = '\0';
    out_.String(start, static_cast<std::size_t>(p - start));
    return p + 1;
  }

  // A string from its first escape, control character or byte of 0x80 and above.
  DIG_OUTLINE char* StringRest(char* start, char* p) {
    for (;;) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (c == '"') {
        *p = '\0';
        out_.String(start, static_cast<std::size_t>(p - start));
        return p + 1;
      }
      if (c == '\\') return Escaped(start, p);
      if (c < 0x80) return nullptr;
      const int n = Utf8Length(reinterpret_cast<const unsigned char*>(p));
      if (n == 0) return nullptr;
      p = NextSpecial(p + n);
    }
  }

  // The rest of a string from its first escape: written back over itself, never longer than read.
  char* Escaped(char* start, char* p) {
    char* w = p;
    for (;;) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (c == '"') {
        *w = '\0';
        out_.String(start, static_cast<std::size_t>(w - start));
        return p + 1;
      }
      if (c < 0x20) return nullptr;
      if (c >= 0x80) {
        const int n = Utf8Length(reinterpret_cast<const unsigned char*>(p));
        if (n == 0) return nullptr;
        for (int i = 0; i < n; ++i) *w++ = *p++;
        continue;
      }
      if (c != '\\') {
        *w++ = *p++;
        continue;
      }
      switch (p[1]) {
        case '"':
        case '\\':
        case '/':
          *w++ = p[1];
          break;
        case 'b':
          *w++ = '\b';
          break;
        case 'f':
          *w++ = '\f';
          break;
        case 'n':
          *w++ = '\n';
          break;
        case 'r':
          *w++ = '\r';
          break;
        case 't':
          *w++ = '\t';
          break;
        case 'u': {
          long code = Hex4(p + 2);
          if (code < 0) return nullptr;
          if (code >= 0xD800 && code <= 0xDBFF) {
            // The first half of a pair written as UTF-16: the second must follow.
            const long low = p[6] == '\\' && p[7] == 'u' ? Hex4(p + 8) : -1;
            if (low < 0xDC00 || low > 0xDFFF) return nullptr;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            p += 6;
          }
          w = Utf8(w, static_cast<unsigned long>(code));
          p += 4;
          break;
        }
        default:
          return nullptr;
      }
      p += 2;
    }
  }

  static char* Utf8(char* w, unsigned long code) {
    auto put = [&w](unsigned long b) { *w++ = static_cast<char>(b); };
    if (code < 0x80) {
      put(code);
    } else if (code < 0x800) {
      put(0xC0 | (code >> 6));
      put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      put(0xE0 | (code >> 12));
      put(0x80 | ((code >> 6) & 0x3F));
      put(0x80 | (code & 0x3F));
    } else {
      put(0xF0 | (code >> 18));
      put(0x80 | ((code >> 12) & 0x3F));
      put(0x80 | ((code >> 6) & 0x3F));
      put(0x80 | (code & 0x3F));
    }
    return w;
  }

  // The usual number (at most 18 digits, a fraction perhaps, no exponent) where it is met; any other
  // from its start again, out of line.
  DIG_INLINE char* Number(char* const start) {
    char* p = start + (*start == '-');
    const char* const digits = p;
    std::uint64_t mantissa = 0;
    if (*p == '0') {
      ++p;
    } else {
      while (IsDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    }
    const std::size_t wholeDigits = static_cast<std::size_t>(p - digits);
    std::size_t fractionDigits = 0;
    if (*p == '.') {
      const char* const fraction = ++p;
      while (IsDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
      fractionDigits = static_cast<std::size_t>(p - fraction);
      if (fractionDigits == 0) return nullptr;
    }
    if (wholeDigits == 0 || wholeDigits + fractionDigits > 15 || (*p | 0x20) == 'e') return OtherNumber(start);
    // Below 10^15 < 2^53, scaled by at most 10^-14: exact, or one rounding of two exact doubles.
    const auto i = static_cast<std::int64_t>(mantissa);
    if (fractionDigits == 0) {
      out_.Int(*start == '-' ? -i : i);
    } else {
      const double d = static_cast<double>(i) / kExactPowers[fractionDigits];
      out_.Double(*start == '-' ? -d : d);
    }
    return p;
  }

  DIG_OUTLINE char* OtherNumber(char* const start) {
    char* p = start;
    const bool negative = *p == '-';
    p += negative;
    std::uint64_t mantissa = 0;
    const char* const digits = p;
    if (*p == '0') {
      ++p;
    } else if (IsDigit(*p)) {
      do mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
      while (IsDigit(*p));
    } else {
      return nullptr;
    }
    const std::size_t wholeDigits = static_cast<std::size_t>(p - digits);
    std::size_t fractionDigits = 0;
    bool whole = true;
    long exponent = 0;
    if (*p == '.') {
      whole = false;
      const char* const fraction = ++p;
      if (!IsDigit(*p)) return nullptr;
      do mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
      while (IsDigit(*p));
      fractionDigits = static_cast<std::size_t>(p - fraction);
    }
    if ((*p | 0x20) == 'e') {
      whole = false;
      ++p;
      const bool down = *p == '-';
      if (*p == '+' || *p == '-') ++p;
      if (!IsDigit(*p)) return nullptr;
      long e = 0;
      do e = std::min(e * 10 + (*p++ - '0'), 100000L);
      while (IsDigit(*p));
      // The library's reader refuses a large exponent by itself: it tells that fault.
      if (!down && e > 308) return nullptr;
      exponent = down ? -e : e;
    }
    // Beyond this the library's reader may refuse the number by itself.
    if (wholeDigits > 300) return nullptr;
    const std::size_t allDigits = wholeDigits + fractionDigits;
    if (allDigits <= 19) {  // the mantissa holds every digit
      if (whole && allDigits <= 18) {
        const auto i = static_cast<std::int64_t>(mantissa);
        out_.Int(negative ? -i : i);
        return p;
      }
      const long scale = exponent - static_cast<long>(fractionDigits);
      if (!whole && (mantissa == 0 || (mantissa <= (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22))) {
        // One rounding of two exact doubles: the nearest double, as from_chars finds it.
        double d = static_cast<double>(mantissa);
        if (mantissa != 0) d = scale < 0 ? d / kExactPowers[-scale] : d * kExactPowers[scale];
        out_.Double(negative ? -d : d);
        return p;
      }
    }
    return out_.Number(start, p) ? p : nullptr;
  }

  JsonTreeBuilder out_;
  char* const text_;
  char* const end_;
  int depth_ = 0;
};

#undef DIG_INLINE
#undef DIG_OUTLINE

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

// The library's reader, in place: strings are unescaped where they stand in the document's copy of the
// text. Numbers come as their text and are converted as the tree builder converts them (std::from_chars:
// the nearest double, as written; the library's own conversion misreads a zero with an exponent, "0e39").
constexpr unsigned kParseFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
// Text with a byte of 0x80 or above is checked to be UTF-8 as it is read.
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

// Passes the library reader's events on to the tree, refusing arrays and objects nested too deep.
struct DepthLimit {
  JsonTreeBuilder& out;
  int depth = 0;
  bool tooDeep = false;
  bool numberTooBig = false;

  bool Null() { return out.Null(), true; }
  bool Bool(bool b) { return out.Bool(b), true; }
  bool Int(int i) { return out.Int(i), true; }
  bool Uint(unsigned u) { return out.Int(u), true; }
  bool Int64(std::int64_t i) { return out.Int(i), true; }
  bool Uint64(std::uint64_t u) { return out.Uint(u), true; }
  bool Double(double d) { return out.Double(d), true; }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    if (out.Number(s, s + n)) return true;
    numberTooBig = true;
    return false;
  }
  bool String(const char* s, rapidjson::SizeType n, bool) { return out.String(s, n), true; }
  bool Key(const char* s, rapidjson::SizeType n, bool) { return out.String(s, n), true; }
  bool StartObject() { return Enter(); }
  bool EndObject(rapidjson::SizeType n) { return --depth, out.EndObject(n), true; }
  bool StartArray() { return Enter(); }
  bool EndArray(rapidjson::SizeType n) { return --depth, out.EndArray(n), true; }

  bool Enter() {
    if (++depth <= JsonDocument::kMaxDepth) return true;
    tooDeep = true;
    return false;
  }
};

}  // namespace

JsonDocument::JsonDocument() = default;
JsonDocument::~JsonDocument() { BlockCache::Get().Keep(blocks_); }

void JsonDocument::Reset(std::string_view text) {
  root_ = JsonValue();
  BlockCache::Get().Keep(blocks_);
  largeBlocks_.clear();
  text_.clear();
  text_.reserve(text.size() + kPadding);
  text_.append(text);
  text_.append(kPadding, '\0');
}

bool JsonDocument::Parse(std::string_view text, const std::string& display, std::vector<AssetMessage>& messages) {
  // Counts of elements and lengths of strings are 32-bit, as in the library.
  if (text.size() < std::numeric_limits<SizeType>::max()) {
    Reset(text);
    FastReader reader(*this, text_.data(), text.size());
    if (reader.Read()) {
      root_ = reader.Root();
      return true;
    }
  }
  return ParseWithLibrary(text, display, messages);
}

bool JsonDocument::ParseWithLibrary(std::string_view text, const std::string& display,
                                    std::vector<AssetMessage>& messages) {
  // The library's reader stops at the first zero byte and reads ahead in blocks of sixteen; a zero
  // inside the text is an error it reports where it stands, as the library cannot tell it from the end.
  Reset(text);
  JsonTreeBuilder out(*this);
  rapidjson::InsituStringStream in(text_.data());
  DepthLimit handler{out};
  rapidjson::Reader reader;
  rapidjson::ParseResult result =
      PlainAscii(text) ? reader.Parse<kParseFlags>(in, handler) : reader.Parse<kCheckedParseFlags>(in, handler);
  // It takes a zero after the file's value for the end: the text after it would be lost unseen.
  if (!result.IsError() && in.Tell() < text.size())
    result.Set(rapidjson::kParseErrorDocumentRootNotSingular, in.Tell());
  if (!result.IsError()) {
    root_ = out.Root();
    return true;
  }
  const bool tooDeep = handler.tooDeep;
  const bool numberTooBig = handler.numberTooBig;
  Reset({});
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
  switch (v.GetKind()) {
    case JsonValue::Kind::Null:
      return "null";
    case JsonValue::Kind::False:
    case JsonValue::Kind::True:
      return "bool";
    case JsonValue::Kind::Int:
    case JsonValue::Kind::Uint:
      return "int";
    case JsonValue::Kind::Double:
      return "float";
    case JsonValue::Kind::String:
      return "string";
    case JsonValue::Kind::Array:
      return "array";
    default:
      return "object";
  }
}

std::string Got(const JsonValue& v) {
  if (v.IsArray()) return ", got array of " + std::to_string(v.Size());
  return std::string(", got ") + KindOf(v);
}

bool Identical(const JsonValue& a, const JsonValue& b) {
  if (a.GetKind() != b.GetKind()) return false;
  switch (a.GetKind()) {
    case JsonValue::Kind::Int:
    case JsonValue::Kind::Uint:
      return a.GetUint64() == b.GetUint64();
    case JsonValue::Kind::Double: {
      const double x = a.GetDouble(), y = b.GetDouble();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case JsonValue::Kind::String:
      return Text(a) == Text(b);
    case JsonValue::Kind::Array:
      if (a.Size() != b.Size()) return false;
      for (SizeType i = 0; i < a.Size(); ++i) {
        if (!Identical(a[i], b[i])) return false;
      }
      return true;
    case JsonValue::Kind::Object:
      if (a.MemberCount() != b.MemberCount()) return false;
      for (SizeType i = 0; i < a.MemberCount(); ++i) {
        const JsonMember &x = a.MemberBegin()[i], &y = b.MemberBegin()[i];
        if (!Identical(x.name, y.name) || !Identical(x.value, y.value)) return false;
      }
      return true;
    default:
      return true;
  }
}

}  // namespace json
}  // namespace platform
