// The real DAYTELL binary: streams, statuses, and whole output lines against a
// clock frozen at chosen instants by libfaketime.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "tests/support/child.h"

namespace {

using daytell_test::kHelp;
using daytell_test::kVersion;
using test_support::ChildResult;
using test_support::find_in_path;

// Runs argv (argv[0] the program's path) with the environment set on top of
// this process's; standard output to stdout_path when one is named.
ChildResult run_program(const std::vector<std::string>& argv,
                        const std::map<std::string, std::string>& environment,
                        const std::string& stdout_path = "") {
  test_support::ChildOptions options;
  options.environment = environment;
  options.stdout_path = stdout_path;
  return test_support::run_child(argv, options);
}

std::map<std::string, std::string> test_environment() {
  std::map<std::string, std::string> env = {{"TZ", "UTC"}};
  // libfaketime is preloaded ahead of the sanitizer runtime in a sanitizer
  // build; tell the runtime that this is expected.
  const char* asan = std::getenv("ASAN_OPTIONS");
  env["ASAN_OPTIONS"] =
      std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0";
  return env;
}

ChildResult run_daytell(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {DAYTELL_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, test_environment());
}

// Runs DAYTELL with the clock stopped at `instant` ("YYYY-MM-DD hh:mm:ss" in
// the zone `tz`).
ChildResult run_daytell_at(const std::string& faketime, const std::string& instant,
                           const std::vector<std::string>& args, const char* tz = "UTC") {
  std::vector<std::string> argv = {faketime, "-f", instant, DAYTELL_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::map<std::string, std::string> env = test_environment();
  env["TZ"] = tz;
  return run_program(argv, env);
}

struct ClockCase {
  const char* instant;
  std::vector<std::string> args;
  const char* expected;
};

const ClockCase kClockCases[] = {
    {"1986-09-10 09:05:07", {}, "09/10/86   9:05 AM\n"},
    {"1986-09-10 09:05:07", {"lne"}, "Wednesday, 10 September, 1986   9:05 AM\n"},
    {"1986-09-10 09:05:07", {"-dts"}, "09/10/86   9:05:07 AM\n"},
    {"1986-09-10 09:05:07", {"d", "t", "s"}, "09/10/86   9:05:07 AM\n"},
    {"1986-09-10 09:05:07", {"/D/T/S"}, "09/10/86   9:05:07 AM\n"},
    {"2024-02-29 23:59:58", {"lnsr"}, "11:59:58 PM  Thursday, February 29, 2024\n"},
    {"2000-01-01 00:00:00", {"d"}, "01/01/00  \n"},
    {"2000-01-01 12:00:00", {"tm"}, "  12:00\n"},
    {"1976-07-04 12:00:00", {"ln"}, "Sunday, July  4, 1976  12:00 PM\n"},
    {"1965-03-01 00:30:00", {"ldn", "t"}, "Monday, March  1, 1965  12:30 AM\n"},
    {"2100-01-01 00:00:00", {"dmt"}, "01/01/00  00:00\n"},
};

TEST(DaytellCommandLine, WholeLineAtFakedInstants) {
  std::string faketime = find_in_path("faketime");
  if (faketime.empty()) GTEST_SKIP() << "faketime is not installed";
  for (const ClockCase& c : kClockCases) {
    std::string label = std::string(c.instant) + (c.args.empty() ? "" : " " + c.args[0]);
    ChildResult result = run_daytell_at(faketime, c.instant, c.args);
    EXPECT_EQ(result.out, c.expected) << label;
    EXPECT_EQ(result.err, "") << label;
    EXPECT_EQ(result.status, 0) << label;
  }
}

// The clock call gives -1 for the last second of 1969, which is no failure:
// the same instant, read in zones on either side of UTC (POSIX zone
// strings, so no zone files are needed).
TEST(DaytellCommandLine, LastSecondOf1969IsReportedInEveryZone) {
  std::string faketime = find_in_path("faketime");
  if (faketime.empty()) GTEST_SKIP() << "faketime is not installed";
  struct Case {
    const char* tz;
    const char* instant;  // 1969-12-31 23:59:59 UTC in that zone
    const char* expected;
  };
  const Case kCases[] = {
      {"UTC", "1969-12-31 23:59:59", "12/31/69  11:59:59 PM\n"},
      {"EST5", "1969-12-31 18:59:59", "12/31/69   6:59:59 PM\n"},
      {"JST-9", "1970-01-01 08:59:59", "01/01/70   8:59:59 AM\n"},
  };
  for (const Case& c : kCases) {
    ChildResult result = run_daytell_at(faketime, c.instant, {"s"}, c.tz);
    EXPECT_EQ(result.out, c.expected) << c.tz;
    EXPECT_EQ(result.err, "") << c.tz;
    EXPECT_EQ(result.status, 0) << c.tz;
  }
}

struct StopCase {
  std::vector<std::string> args;
  const char* out;
  const char* err;
  int status;
};

const StopCase kStops[] = {
    {{"x"}, "", "x: invalid option\a", 1},
    {{"X"}, "", "X: invalid option\a", 1},
    {{"v"}, "", kVersion, 1},
    {{"?"}, kHelp, "\a", 7},
    {{"v", "x"}, "", "x: invalid option\a", 1},
    {{"?", "-X"}, "", "X: invalid option\a", 1},
};

TEST(DaytellCommandLine, StopsOnTheRightStreamsWithStatus) {
  for (const StopCase& c : kStops) {
    std::string label;
    for (const std::string& a : c.args) label += a + " ";
    ChildResult result = run_daytell(c.args);
    EXPECT_EQ(result.out, c.out) << label;
    EXPECT_EQ(result.err, c.err) << label;
    EXPECT_EQ(result.status, c.status) << label;
  }
}

TEST(DaytellCommandLine, FailedWriteOfTheReportIsNotASuccess) {
  ChildResult result = run_program({DAYTELL_BINARY, "d"}, test_environment(), "/dev/full");
  EXPECT_EQ(result.err, "DAYTELL: cannot write standard output\n");
  EXPECT_EQ(result.status, 1);
}

}  // namespace
