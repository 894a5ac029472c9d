/*
 * Holds the game's JSON reader against the reader of the JSON library it builds on. For good text
 * both must accept it and give identical trees, tried on chosen edge cases and on every JSON file
 * in the assets folder. For bad text both must refuse, and the game's reader must give one fixed
 * message with its position. Further tests pin down number kinds, repeated keys, and that a tree
 * survives while other documents reuse freed memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/JsonReader.h"

namespace platform {
namespace {

using namespace std::string_literals;

// Reads text with the reader the game uses and with the JSON library's reader alone, and checks that
// both accept it and hold the same tree.
void ExpectBothReadTheSame(const std::string& text) {
  JsonDocument ours, library;
  std::vector<AssetMessage> messages;
  // ASSERT leaves only this helper, so the callers' loops go on with the next text. The check for
  // an empty list keeps the failure output from indexing a message that is not there.
  ASSERT_TRUE(ours.Parse(text, "t.json", messages)) << (messages.empty() ? "" : messages[0].text);
  ASSERT_TRUE(library.ParseWithLibrary(text, "t.json", messages)) << messages[0].text;
  EXPECT_TRUE(json::Identical(ours.Root(), library.Root()));
}

TEST(JsonReaderTest, ReadsEveryShapeOfValueAsTheLibraryDoes) {
  // The texts sit on the borders where a reader changes its method. 9223372036854775807 is the
  // largest signed 64-bit integer, 18446744073709551615 the largest unsigned one, and one more
  // than that needs a double. 9007199254740993 is 2^53 + 1, the first whole number a double cannot
  // hold, so it must be rounded. The last entry nests exactly 256 arrays, the deepest that is
  // accepted; the refusal test below tries 257.
  const std::vector<std::string> texts = {
      // whole numbers: 64-bit integers while they fit, then doubles
      "[0, -0, 7, -7, 123456789012345, 999999999999999999, -999999999999999999]",
      "[9223372036854775807, -9223372036854775808, 9223372036854775808, 18446744073709551615]",
      "[18446744073709551616, -9223372036854775809, 123456789012345678901234]",
      // fractions and exponents around the exact cases (2^53 mantissas, powers of ten up to 22)
      "[0.1, -0.5, 0.30000000000000004, 1.7976931348623157e308, 2.2250738585072014e-308, 4.9e-324]",
      "[9007199254740993.0, 9007199254740992e22, 9007199254740993e-22, 1e22, 1e23, 1e-22, 1e-23]",
      "[0e39, 0.0e5, -0E-400, 1e-400, -1e-400, 0.000000000000000000001, 12.500000000000000000001]",
      "[1E+2, 1e-0, 1.0, 100000000000000000000000000000000000000000000000000000000000, 1.5e308]",
      // strings: escapes, UTF-8 as written and escaped, a pair of UTF-16 halves, a lone second half
      R"(["", "plain", "a \"quoted\" \\ word \/ \b\f\n\r\t", "\u0041\u00e9\u20ac\ud83d\ude00", "\udc00", "a\u0000b"])",
      "[\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\", \"\xF4\x8F\xBF\xBF\", \"sixteen bytes and more, \\n then "
      "more\"]",
      // objects: file order, duplicates kept, empty ones, keys needing escapes
      R"({"b": 1, "a": 2, "b": 3, "": {}, "e\u0301": [], "n": null, "t": true, "f": false})",
      // spaces of every kind, scalar roots
      " \t\r\n{ \"a\" :\n\t[ 1 ,2 , \r\n 3 ] } \n",
      "42",
      "\"alone\"",
      "null",
      "-1.5e-7",
      std::string(256, '[') + std::string(256, ']'),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    ExpectBothReadTheSame(text);
  }
}

TEST(JsonReaderTest, ReadsEveryShippedFileAsTheLibraryDoes) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DIG_ASSETS_DIR)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    // Binary mode hands over the bytes as they are stored, with no translation of line ends.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ExpectBothReadTheSame(text.str());
    ++files;
  }
  // Without this check an empty folder would pass with nothing compared.
  EXPECT_GT(files, 0);
}

TEST(JsonReaderTest, NumbersKeepTheirKindAndValue) {
  JsonDocument doc;
  std::vector<AssetMessage> messages;
  ASSERT_TRUE(doc.Parse("[9223372036854775807, 18446744073709551615, 18446744073709551616, -0, -0.0, 0e39, 2.5, 1e2]",
                        "t.json", messages));
  const JsonValue& a = doc.Root();
  ASSERT_EQ(a.Size(), 8u);
  EXPECT_TRUE(a[0].IsInt64());
  EXPECT_EQ(a[0].GetInt64(), INT64_MAX);
  // One past the signed range up to 2^64 - 1 is kept as an unsigned integer, so code that asks
  // only for IsInt64 will not see such a value as whole.
  EXPECT_TRUE(!a[1].IsInt64() && a[1].IsUint64());
  EXPECT_EQ(a[1].GetUint64(), UINT64_MAX);
  EXPECT_STREQ(json::KindOf(a[2]), "float");
  // This is 2^64, which a double holds exactly, so the comparison needs no tolerance.
  EXPECT_EQ(a[2].GetDouble(), 18446744073709551616.0);
  // Without a fraction or an exponent, -0 is an integer and loses its sign.
  EXPECT_STREQ(json::KindOf(a[3]), "int");
  EXPECT_EQ(a[3].GetInt64(), 0);
  // The sign bit is read directly because -0.0 == 0.0 is true and would not show a lost sign.
  EXPECT_TRUE(std::signbit(a[4].GetDouble()));
  EXPECT_STREQ(json::KindOf(a[5]), "float");
  EXPECT_EQ(a[5].GetDouble(), 0.0);
  EXPECT_EQ(a[6].GetDouble(), 2.5);
  // An exponent makes a number a float even when its value is whole: 1e2 is a float of 100.
  EXPECT_STREQ(json::KindOf(a[7]), "float");
  EXPECT_EQ(a[7].GetDouble(), 100.0);
}

TEST(JsonReaderTest, KeysKeepTheirOrderAndTheFirstOfARepeatedOneIsFound) {
  JsonDocument doc;
  std::vector<AssetMessage> messages;
  ASSERT_TRUE(doc.Parse(R"({"b": 1, "a": "x\ty", "b": 3})", "t.json", messages));
  std::vector<std::string> keys;
  for (auto it = doc.Root().MemberBegin(); it != doc.Root().MemberEnd(); ++it) keys.push_back(json::String(it->name));
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "b"}));
  // The value is 1 and not 3: a search stops at the first match, although the later duplicate
  // stays in the tree.
  EXPECT_EQ(json::Find(doc.Root(), "b")->GetInt64(), 1);
  // In the raw string above, the backslash and t are two characters of JSON; the expected text
  // holds the single tab they stand for.
  EXPECT_EQ(json::Text(*json::Find(doc.Root(), "a")), "x\ty");
  EXPECT_EQ(json::Find(doc.Root(), "c"), nullptr);
}

// The blocks of a tree go on to the next document only when its own is gone.
TEST(JsonReaderTest, ATreeStaysAsReadWhileOthersAreReadAndFreed) {
  // 20000 small objects make the tree large. The closing 0 takes up the comma left by the loop and
  // brings the array to 20001 elements.
  std::string big = "[";
  for (int i = 0; i < 20000; ++i) big += "{\"n\": " + std::to_string(i) + "}, ";
  big += "0]";
  std::vector<AssetMessage> messages;
  JsonDocument kept;
  ASSERT_TRUE(kept.Parse(big, "t.json", messages));
  // The inner document is destroyed at the end of each round, so later rounds can be given its
  // memory while the kept tree is still alive.
  for (int round = 0; round < 3; ++round) {
    JsonDocument other;
    // The values -1 and -2 occur nowhere in the big text, so they would stand out if they turned
    // up in the kept tree.
    ASSERT_TRUE(other.Parse(R"([{"n": -1}, {"n": -2}])", "t.json", messages));
    ASSERT_TRUE(other.Parse(big, "t.json", messages));  // read again: the first tree's blocks are reused
  }
  const JsonValue& a = kept.Root();
  ASSERT_EQ(a.Size(), 20001u);
  for (JsonValue::SizeType i = 0; i < 20000; ++i) ASSERT_EQ(json::Find(a[i], "n")->GetInt64(), i);
}

// Every fault is told as the library's reader tells it, with its line and column.
TEST(JsonReaderTest, RefusesWhatTheLibraryRefusesWithItsMessage) {
  struct Case {
    std::string text;
    std::string message;
  };
  // This ending is shared by the cases where a value should start but does not.
  const std::string kNoValue = "expected a value (a number, a string, true, false, null, an array or an object)";
  // Positions count from 1, and running out of input is placed one past the last character: five
  // characters of [1, 2 give column 6. A number out of range is placed at its start, a number cut
  // short at the character that stops it. Only printable characters are quoted in the message. The
  // UTF-8 cases are an overlong form, an encoded surrogate, a code point above U+10FFFF and a
  // sequence cut short. The s suffix keeps the zero bytes, where a plain literal would end at the
  // first one.
  const std::vector<Case> cases = {
      {"", "t.json: syntax error at line 1, column 1: unexpected end of input"},
      {"{\"a\": 1,\n \"b\" 2}", "t.json: syntax error at line 2, column 6: unexpected '2'; expected ':' after a key"},
      {"[1, 2", "t.json: syntax error at line 1, column 6: unexpected end of input"},
      {"[01]", "t.json: syntax error at line 1, column 3: unexpected '1'; expected ',' or ']'"},
      {"[1.]", "t.json: syntax error at line 1, column 4: unexpected ']'; a number without digits after its '.'"},
      {"[1e]", "t.json: syntax error at line 1, column 4: unexpected ']'; a number without digits in its exponent"},
      {"[-]", "t.json: syntax error at line 1, column 3: unexpected ']'; " + kNoValue},
      {"[1e400]", "t.json: at line 1, column 2: number beyond the range of a double"},
      {"[0e400]", "t.json: at line 1, column 2: number beyond the range of a double"},
      {"[1] x",
       "t.json: syntax error at line 1, column 5: unexpected 'x'; unexpected text after the end of the file's value"},
      {"[tru]", "t.json: syntax error at line 1, column 5: unexpected ']'; " + kNoValue},
      {"\"open", "t.json: syntax error at line 1, column 6: unexpected end of input"},
      {"[\"a\x01\"]", "t.json: syntax error at line 1, column 4: invalid escape in a string"},
      {R"(["\x"])", "t.json: syntax error at line 1, column 3: unexpected '\\'; invalid escape in a string"},
      {R"(["\u12G4"])", "t.json: syntax error at line 1, column 3: unexpected '\\'; invalid escape in a string"},
      {R"(["\ud800"])", "t.json: syntax error at line 1, column 3: unexpected '\\'; invalid escape in a string"},
      {R"(["\ud800\u0041"])", "t.json: syntax error at line 1, column 3: unexpected '\\'; invalid escape in a string"},
      {"[\"\xC0\x80\"]", "t.json: syntax error at line 1, column 3: text that is not UTF-8"},
      {"[\"\xED\xA0\x80\"]", "t.json: syntax error at line 1, column 3: text that is not UTF-8"},
      {"[\"\xF5\x80\x80\x80\"]", "t.json: syntax error at line 1, column 3: text that is not UTF-8"},
      {"[\"\xE2\x82\"]", "t.json: syntax error at line 1, column 3: text that is not UTF-8"},
      {"[\xC3\xA9]", "t.json: syntax error at line 1, column 2: " + kNoValue},
      {"\xEF\xBB\xBF{}", "t.json: syntax error at line 1, column 1: " + kNoValue},
      {"[1,\0 2]"s, "t.json: syntax error at line 1, column 4: " + kNoValue},
      {"[\"a\0b\"]"s, "t.json: syntax error at line 1, column 4: a string without its closing quote"},
      // a zero after the file's value: the library would take it for the end
      {"{}\0"s, "t.json: syntax error at line 1, column 3: unexpected text after the end of the file's value"},
      {std::string(257, '[') + std::string(257, ']'),
       "t.json: at line 1, column 257: nested deeper than 256 levels of arrays and objects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    JsonDocument ours, library;
    std::vector<AssetMessage> messages, libraryMessages;
    EXPECT_FALSE(ours.Parse(c.text, "t.json", messages));
    EXPECT_FALSE(library.ParseWithLibrary(c.text, "t.json", libraryMessages));
    // Reading stops at the first fault, so there is exactly one message. ASSERT also guards the
    // index on the next line.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.message);
    // After a refusal the root is null, so no half-read tree can be used by mistake.
    EXPECT_TRUE(ours.Root().IsNull());
  }
}

}  // namespace
}  // namespace platform
