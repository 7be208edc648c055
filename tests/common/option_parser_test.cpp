// The command-line option parser: values given after the option or attached with '=',
// flags, repeatable options, positional arguments and the faults it reports.
#include "common/option_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses with a fixed table: --json is a flag, --port takes one value, --to is repeatable. The
// options come back whatever ParseOptions reports, so callers read *ok and *error before trusting
// them.
ParsedOptions Parse(const std::vector<std::string>& args, bool* ok, std::string* error) {
  ParsedOptions options;
  *ok = ParseOptions(args,
                     {{"--json", OptionKind::kFlag},
                      {"--port", OptionKind::kValue},
                      {"--to", OptionKind::kRepeatable}},
                     &options, error, 1);
  return options;
}

// plan=x.csv holds an equals sign but does not start with a dash, so it lands among the positional
// arguments; the two --to values, one spaced and one attached, come back from List in the order
// given.
TEST(ParseOptions, ReadsValuesGivenAfterTheOptionOrAttachedWithEquals) {
  bool ok = false;
  std::string error;
  const ParsedOptions options =
      Parse({"--port=9300", "--to", "203.0.113.7", "--to=203.0.113.255", "--json", "plan=x.csv"},
            &ok, &error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ("9300", options.values.at("--port"));
  EXPECT_EQ((std::vector<std::string>{"203.0.113.7", "203.0.113.255"}), options.List("--to"));
  EXPECT_TRUE(options.Has("--json"));
  EXPECT_EQ(std::vector<std::string>{"plan=x.csv"}, options.positional);
  // A lone "-" (standard input) is an argument, not an option.
  EXPECT_EQ(std::vector<std::string>{"-"}, Parse({"-", "--json"}, &ok, &error).positional);
  EXPECT_TRUE(ok) << error;
}

TEST(ParseOptions, AnEqualsValueKeepsEverythingAfterTheFirstEquals) {
  bool ok = false;
  std::string error;
  // Only the first '=' splits: --port==9300 gives the value =9300, and --to= records one empty
  // value rather than none.
  const ParsedOptions options = Parse({"--port==9300", "--to="}, &ok, &error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ("=9300", options.values.at("--port"));
  EXPECT_EQ(std::vector<std::string>{""}, options.List("--to"));
}

TEST(ParseOptions, RefusesWhatItCannotRead) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* error;
  } rows[] = {
      {"unknown option", {"--colour=red"}, "unknown argument '--colour'"},
      {"flag with a value", {"--json=1"}, "option --json takes no value"},
      {"value missing", {"--port"}, "option --port needs a value"},
      {"value given twice", {"--port=1", "--port", "2"}, "option --port given twice"},
      {"second positional", {"a", "b"}, "unknown argument 'b'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // ok starts true so that only ParseOptions can make the check below pass, and the message must
    // match the row word for word.
    bool ok = true;
    std::string error;
    (void)Parse(row.args, &ok, &error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(row.error, error);
  }
}

}  // namespace
