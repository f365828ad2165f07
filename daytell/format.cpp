// The date and time texts and the weekday computation.
#include <cstdio>
#include <string>

#include "daytell.h"

namespace daytell {
namespace {

const char* const kMonthNames[13] = {"January",  "February", "March",        "April",     "May",
                                     "June",     "July",     "August",       "September", "October",
                                     "November", "December", "invalid month"};

const char* const kWeekdayNames[8] = {"Sunday",   "Monday", "Tuesday",  "Wednesday",
                                      "Thursday", "Friday", "Saturday", "invalid day"};

// Entry 0 of each row is never read: entry m is the length of month m (1 to 12).
const int kMonthLengths[2][13] = {
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

// 1 January 1980 was a Tuesday (Sunday is 0).
constexpr int kEpochYear = 1980;
constexpr int kEpochWeekday = 2;
// The calendar repeats every 400 years, and 400 years hold 146097 days, a
// whole number of weeks; so every year maps onto one in [1980, 2380) with the
// same weekdays. This keeps the year loop short for any year the clock can
// give, earlier years included.
constexpr int kCycleYears = 400;

long long floor_mod(long long value, long long divisor) {
  long long r = value % divisor;
  return r < 0 ? r + divisor : r;
}

long long full_year(const LocalTime& when) { return when.years_since_1900 + 1900LL; }

std::string two_digits(long long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld", value);
  return buf;
}

}  // namespace

const char* month_name(int month) {
  return (month < 0 || month > 12) ? kMonthNames[12] : kMonthNames[month];
}

const char* weekday_name(int day) {
  return (day < 0 || day > 6) ? kWeekdayNames[7] : kWeekdayNames[day];
}

bool is_leap_year(long long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int weekday(const LocalTime& when) {
  if (when.month < 0 || when.month > 11) return 7;
  long long year = full_year(when);
  long long same_weekdays = kEpochYear + floor_mod(year - kEpochYear, kCycleYears);
  long long days = kEpochWeekday;
  for (long long y = kEpochYear; y < same_weekdays; ++y) days += is_leap_year(y) ? 366 : 365;
  const int* lengths = kMonthLengths[is_leap_year(year) ? 1 : 0];
  long long day_of_year = when.day;
  for (int m = 1; m <= when.month; ++m) day_of_year += lengths[m];
  days += day_of_year - 1;
  return static_cast<int>(floor_mod(days, 7));
}

// hh:mm[:ss], and " AM"/" PM" on a 12-hour clock whose leading zero is a blank.
std::string time_text(const Options& options, const LocalTime& when) {
  std::string tail = ":" + two_digits(when.minute);
  if (options.seconds) tail += ":" + two_digits(when.second);
  if (options.military) return two_digits(when.hour) + tail;
  int hour12 = when.hour;
  if (hour12 > 12) hour12 -= 12;
  if (hour12 == 0) hour12 = 12;
  std::string hour = two_digits(hour12);
  if (hour[0] == '0') hour[0] = ' ';
  return hour + tail + (when.hour >= 12 ? " PM" : " AM");
}

// Short: MM/DD/YY or DD/MM/YY. Long: [Weekday, ]Month DD, YYYY or DD Month, YYYY,
// where the day's tens digit is a blank when zero.
std::string date_text(const Options& options, const LocalTime& when) {
  long long year = full_year(when);
  if (!options.long_form) {
    std::string month = two_digits(when.month + 1LL);
    std::string day = two_digits(when.day);
    std::string first = options.european ? day : month;
    std::string second = options.european ? month : day;
    return first + "/" + second + "/" + two_digits(floor_mod(year, 100));
  }
  int tens = when.day / 10;
  std::string day =
      (tens == 0 ? std::string(" ") : std::to_string(tens)) + std::to_string(when.day % 10);
  std::string text;
  if (options.weekday) text = std::string(weekday_name(weekday(when))) + ", ";
  if (options.european) {
    text += day + " " + month_name(when.month);
  } else {
    text += std::string(month_name(when.month)) + " " + day;
  }
  return text + ", " + std::to_string(year);
}

std::string report_line(Options options, const LocalTime& when) {
  if (!options.date && !options.time) options.date = options.time = true;
  std::string time = options.time ? time_text(options, when) : std::string();
  std::string date = options.date ? date_text(options, when) : std::string();
  const std::string& first = options.reverse ? time : date;
  const std::string& second = options.reverse ? date : time;
  return first + "  " + second + "\n";
}

}  // namespace daytell
