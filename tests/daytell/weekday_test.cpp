// The weekday computation against the host's own calendar.
#include <gtest/gtest.h>

#include <ctime>

#include "daytell.h"

namespace {

// Walks every day from 1600 to 2400 (two full 400-year cycles, on both sides
// of 1980) with gmtime, which knows nothing of our tables.
TEST(DaytellWeekday, AgreesWithHostCalendarEveryDay1600To2400) {
  std::tm first{};
  first.tm_year = 1600 - 1900;
  first.tm_mon = 0;
  first.tm_mday = 1;
  first.tm_hour = 12;
  std::time_t instant = timegm(&first);
  ASSERT_NE(instant, static_cast<std::time_t>(-1));
  int mismatches = 0;
  for (;; instant += 24 * 60 * 60) {
    std::tm host{};
    ASSERT_NE(gmtime_r(&instant, &host), nullptr);
    if (host.tm_year > 2400 - 1900) break;
    daytell::LocalTime when;
    when.years_since_1900 = host.tm_year;
    when.month = host.tm_mon;
    when.day = host.tm_mday;
    int ours = daytell::weekday(when);
    if (ours != host.tm_wday && ++mismatches <= 5) {
      ADD_FAILURE() << host.tm_year + 1900 << "-" << host.tm_mon + 1 << "-" << host.tm_mday
                    << ": got " << ours << ", host says " << host.tm_wday;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(DaytellWeekday, FarYearsThatTheClockCanGive) {
  struct Case {
    long long year;
    int month, day, weekday;
  };
  const Case kCases[] = {
      {1, 1, 1, 1},       // proleptic Gregorian: 1 January of year 1 is a Monday
      {0, 2, 29, 2},      // year 0 is a leap year (divisible by 400)
      {-1, 12, 31, 5},    // the last day of the year before it
      {100000, 1, 1, 6},  // a multiple of 400, so like 1 January 2000
  };
  for (const Case& c : kCases) {
    daytell::LocalTime when;
    when.years_since_1900 = static_cast<int>(c.year - 1900);
    when.month = c.month - 1;
    when.day = c.day;
    EXPECT_EQ(daytell::weekday(when), c.weekday) << c.year << "-" << c.month << "-" << c.day;
  }
}

}  // namespace
