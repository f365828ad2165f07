// The output line for fixed instants and option sets, compared whole.
#include <gtest/gtest.h>

#include "daytell.h"
#include "fixed_clock.h"

namespace {

using daytell_test::at;
using daytell_test::FixedClock;

struct Case {
  const char* name;
  const char* options;  // one argument
  daytell::LocalTime when;
  const char* expected;
};

const daytell::LocalTime kMorning = at(1986, 9, 10, 9, 5, 7);  // a Wednesday

const Case kCases[] = {
    {"no options: short date, 12-hour time", "", kMorning, "09/10/86   9:05 AM\n"},
    {"date only ends in two blanks", "d", kMorning, "09/10/86  \n"},
    {"time only starts with two blanks", "t", kMorning, "   9:05 AM\n"},
    {"reverse puts the time first", "r", kMorning, " 9:05 AM  09/10/86\n"},
    {"european short date", "e", kMorning, "10/09/86   9:05 AM\n"},
    {"seconds", "ts", kMorning, "   9:05:07 AM\n"},
    {"military", "tm", kMorning, "  09:05\n"},
    {"military with seconds", "tms", kMorning, "  09:05:07\n"},
    {"long date", "ld", kMorning, "September 10, 1986  \n"},
    {"long date with weekday", "ldn", kMorning, "Wednesday, September 10, 1986  \n"},
    {"long european date with weekday and time", "lne", kMorning,
     "Wednesday, 10 September, 1986   9:05 AM\n"},
    {"weekday name needs the long form", "dn", kMorning, "09/10/86  \n"},
    {"single-digit day, long form", "ld", at(1986, 9, 9, 0, 0, 0), "September  9, 1986  \n"},
    {"single-digit day, long european form", "lde", at(1986, 9, 9, 0, 0, 0),
     " 9 September, 1986  \n"},
    {"everything reversed", "rtdsme", at(1986, 9, 10, 21, 5, 7), "21:05:07  10/09/86\n"},
    {"noon, 12-hour", "t", at(1986, 9, 10, 12, 0, 0), "  12:00 PM\n"},
    {"noon, military", "tm", at(1986, 9, 10, 12, 0, 0), "  12:00\n"},
    {"midnight, 12-hour", "t", at(1986, 9, 10, 0, 0, 0), "  12:00 AM\n"},
    {"midnight, military", "tm", at(1986, 9, 10, 0, 0, 0), "  00:00\n"},
    {"half past midnight", "t", at(1986, 9, 10, 0, 30, 0), "  12:30 AM\n"},
    {"one in the afternoon", "t", at(1986, 9, 10, 13, 0, 0), "   1:00 PM\n"},
    {"last second before midnight", "ts", at(1986, 9, 10, 23, 59, 58), "  11:59:58 PM\n"},
    {"year 2000, short", "d", at(2000, 1, 1, 0, 0, 0), "01/01/00  \n"},
    {"year 2000, long", "ldn", at(2000, 1, 1, 0, 0, 0), "Saturday, January  1, 2000  \n"},
    {"1999 short year", "d", at(1999, 12, 31, 0, 0, 0), "12/31/99  \n"},
    {"1900 short year", "d", at(1900, 1, 1, 0, 0, 0), "01/01/00  \n"},
    {"2099 short year", "d", at(2099, 12, 31, 0, 0, 0), "12/31/99  \n"},
    {"2100 short year stays two digits", "d", at(2100, 1, 1, 0, 0, 0), "01/01/00  \n"},
    {"2199 short year stays two digits", "de", at(2199, 6, 15, 0, 0, 0), "15/06/99  \n"},
    {"leap day 2024", "ldn", at(2024, 2, 29, 0, 0, 0), "Thursday, February 29, 2024  \n"},
    {"leap day 2000", "ldn", at(2000, 2, 29, 0, 0, 0), "Tuesday, February 29, 2000  \n"},
    {"1900 is not a leap year", "ldn", at(1900, 3, 1, 0, 0, 0), "Thursday, March  1, 1900  \n"},
    {"2100 is not a leap year", "ldn", at(2100, 3, 1, 0, 0, 0), "Monday, March  1, 2100  \n"},
    {"before 1980", "ldn", at(1976, 7, 4, 0, 0, 0), "Sunday, July  4, 1976  \n"},
    {"day before 1980", "ldn", at(1979, 12, 31, 0, 0, 0), "Monday, December 31, 1979  \n"},
    {"first day of 1980", "ldn", at(1980, 1, 1, 0, 0, 0), "Tuesday, January  1, 1980  \n"},
};

TEST(DaytellFormat, LineForOptionsAndInstant) {
  for (const Case& c : kCases) {
    FixedClock clock(c.when);
    daytell::RunResult result = daytell::run({c.options}, clock);
    EXPECT_EQ(result.out, c.expected) << c.name;
    EXPECT_EQ(result.err, "") << c.name;
    EXPECT_EQ(result.status, 0) << c.name;
  }
}

TEST(DaytellFormat, NameTablesGiveTheirLastEntryOutOfRange) {
  struct NameCase {
    int index;
    const char* month;
    const char* day;
  };
  const NameCase kNames[] = {
      {-1, "invalid month", "invalid day"},
      {0, "January", "Sunday"},
      {6, "July", "Saturday"},
      {7, "August", "invalid day"},
      {11, "December", "invalid day"},
      {12, "invalid month", "invalid day"},
      {13, "invalid month", "invalid day"},
  };
  for (const NameCase& c : kNames) {
    EXPECT_STREQ(daytell::month_name(c.index), c.month) << c.index;
    EXPECT_STREQ(daytell::weekday_name(c.index), c.day) << c.index;
  }
}

TEST(DaytellFormat, OutOfRangeMonthNamesInvalidDay) {
  FixedClock clock(at(1986, 13, 10, 9, 5, 0));  // month index 12
  EXPECT_EQ(daytell::run({"ldn"}, clock).out, "invalid day, invalid month 10, 1986  \n");
}

}  // namespace
