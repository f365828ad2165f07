// DAYTELL: prints the local date and/or time on one line.
//
// The program is split so that everything but the clock runs in-process:
// `run` scans the options, reads the clock through the `Clock` seam and
// returns what goes to each stream and the exit status. main() only supplies
// the host clock and writes the two texts out.
#pragma once

#include <string>
#include <vector>

namespace daytell {

// Local broken-down time, as the clock gives it.
struct LocalTime {
  int second = 0;
  int minute = 0;
  int hour = 0;              // 0 to 23
  int day = 1;               // day of month, 1 to 31
  int month = 0;             // 0 to 11
  int years_since_1900 = 0;  // 124 for 2024
};

// The one clock reading of a run. Returns false when the clock cannot be
// read or converted to local time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual bool read(LocalTime& now) = 0;
};

struct Options {
  bool date = false;       // d
  bool european = false;   // e: day before month
  bool long_form = false;  // l: month name, day, four-digit year
  bool military = false;   // m: 24-hour time
  bool weekday = false;    // n: weekday name before a long date
  bool reverse = false;    // r: time first
  bool seconds = false;    // s
  bool time = false;       // t
};

enum class ScanAction { kReport, kVersion, kHelp, kInvalid };

struct ScanResult {
  ScanAction action = ScanAction::kReport;
  Options options;
  // The offending character as typed, for kInvalid: one byte, or the whole
  // UTF-8 sequence of a character written in several.
  std::string invalid;
};

// Scans the arguments (program name excluded) from the last to the first,
// each one left to right; stops at the first v, ? or invalid character.
ScanResult scan_options(const std::vector<std::string>& args);

const char* month_name(int month);  // "invalid month" outside 0 to 11
const char* weekday_name(int day);  // "invalid day" outside 0 to 6
bool is_leap_year(long long year);
// Day of the week of the date (0 Sunday to 6 Saturday); 7 when the month is
// out of range.
int weekday(const LocalTime& when);

std::string time_text(const Options& options, const LocalTime& when);
std::string date_text(const Options& options, const LocalTime& when);
// The output line: first text, two blanks, second text, line feed. Fills in
// d and t when neither is set.
std::string report_line(Options options, const LocalTime& when);

struct RunResult {
  std::string out;  // standard output
  std::string err;  // standard error
  int status = 0;
};

RunResult run(const std::vector<std::string>& args, Clock& clock);

}  // namespace daytell
