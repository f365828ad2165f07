// Option scanning in-process: spellings, order of scanning, the stop texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "daytell.h"
#include "expected_texts.h"
#include "fixed_clock.h"

namespace {

using daytell_test::at;
using daytell_test::FixedClock;
using daytell_test::kHelp;
using daytell_test::kVersion;

const daytell::LocalTime kEvening = at(1986, 9, 10, 21, 5, 7);

daytell::RunResult run_at_evening(const std::vector<std::string>& args) {
  FixedClock clock(kEvening);
  return daytell::run(args, clock);
}

TEST(DaytellOptions, SpellingsOfTheSameOptionsAgree) {
  const std::vector<std::vector<std::string>> kSpellings = {
      {"-dts"}, {"d", "t", "s"}, {"/D/T/S"}, {"s", "-t", "/d"}, {"d/t-s"}, {"DtS", "", "--"},
  };
  for (const auto& args : kSpellings) {
    daytell::RunResult result = run_at_evening(args);
    EXPECT_EQ(result.out, "09/10/86   9:05:07 PM\n") << args[0];
    EXPECT_EQ(result.status, 0) << args[0];
  }
}

struct StopCase {
  const char* name;
  std::vector<std::string> args;
  const char* out;
  const char* err;
  int status;
};

const StopCase kStops[] = {
    {"invalid letter", {"x"}, "", "x: invalid option\a", 1},
    {"invalid capital is echoed as typed", {"X"}, "", "X: invalid option\a", 1},
    {"invalid after valid letters", {"-dtq"}, "", "q: invalid option\a", 1},
    {"digit is invalid", {"d1"}, "", "1: invalid option\a", 1},
    {"version", {"v"}, "", kVersion, 1},
    {"version in capitals", {"-V"}, "", kVersion, 1},
    {"help", {"?"}, kHelp, "\a", 7},
    {"help after valid letters", {"/dt?"}, kHelp, "\a", 7},
    {"later invalid letter beats earlier version", {"v", "x"}, "", "x: invalid option\a", 1},
    {"later invalid letter beats earlier help", {"?", "Z"}, "", "Z: invalid option\a", 1},
    {"later help beats earlier version", {"v", "?"}, kHelp, "\a", 7},
    {"first letter of an argument is scanned first", {"xv"}, "", "x: invalid option\a", 1},
    {"version before an invalid letter in one argument", {"vx"}, "", kVersion, 1},
    // A character typed as several UTF-8 bytes is echoed whole.
    {"two-byte character", {"-d\xC3\xA9t"}, "", "\xC3\xA9: invalid option\a", 1},
    {"three-byte character", {"\xE2\x82\xAC"}, "", "\xE2\x82\xAC: invalid option\a", 1},
    {"four-byte character", {"d\xF0\x9F\x95\x90"}, "", "\xF0\x9F\x95\x90: invalid option\a", 1},
    {"lead byte at the end", {"d\xC3"}, "", "\xC3: invalid option\a", 1},
    {"lone continuation byte", {"\xA9\xA9"}, "", "\xA9: invalid option\a", 1},
};

TEST(DaytellOptions, StopsWithTextAndStatus) {
  for (const StopCase& c : kStops) {
    FixedClock clock(kEvening);
    daytell::RunResult result = daytell::run(c.args, clock);
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_EQ(result.err, c.err) << c.name;
    EXPECT_EQ(result.status, c.status) << c.name;
  }
}

TEST(DaytellOptions, ClockReadOnceForAReportAndFailureReported) {
  FixedClock clock(kEvening);
  EXPECT_EQ(daytell::run({}, clock).status, 0);
  EXPECT_EQ(clock.reads, 1);

  FixedClock broken(kEvening, false);
  daytell::RunResult result = daytell::run({"d"}, broken);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "DAYTELL: cannot read the clock\n");
  EXPECT_NE(result.status, 0);
}

}  // namespace
