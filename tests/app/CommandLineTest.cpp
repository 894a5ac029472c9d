#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib/CommandLine.h"

namespace {

// Every number on the command line is checked: a number that is not finite, out of its range or not
// a number at all is refused with a message naming the option.
TEST(CommandLineTest, NumbersOutsideWhatARunCanUseAreRefused) {
  const std::vector<std::vector<std::string>> refused = {
      {"--dt", "nan"},      {"--dt", "inf"},         {"--dt", "-0.01"},
      {"--dt", "0"},        {"--dt", "1e-30"},       {"--dt", "2"},
      {"--seconds", "nan"}, {"--seconds", "inf"},    {"--seconds", "-1"},
      {"--seconds", "0"},   {"--seconds", "1e300"},  {"--frames", "-5"},
      {"--frames", "0"},    {"--frames", "1e3"},     {"--frames", "99999999999999999999"},
      {"--seed", "-1"},     {"--seed", "x"},         {"--size", "nanxnan"},
      {"--size", "100x0"},  {"--size", "99999x100"}, {"--dt"},
  };
  for (const std::vector<std::string>& args : refused) {
    SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args[1] : ""));
    std::string error;
    EXPECT_FALSE(app::ParseCommandLine(args, error).has_value());
    EXPECT_NE(error.find(args[0]), std::string::npos) << error;
  }
  std::string error;
  const auto ok =
      app::ParseCommandLine({"--dt", "0.02", "--seconds", "21600", "--seed", "7", "--size", "64x64"}, error);
  ASSERT_TRUE(ok.has_value()) << error;
  EXPECT_FLOAT_EQ(ok->dt, 0.02f);
  EXPECT_EQ(*ok->seconds, 21600);
}

}  // namespace
