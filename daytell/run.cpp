// Option scanning and the run from start to end.
#include <cctype>
#include <string>

#include "daytell.h"

namespace daytell {
namespace {

// Ends the standard error text of the help, version and invalid-option runs; a clock failure is
// reported without it.
const char kBell = '\a';

const char* const kHelpLines[] = {
    "DAYTELL <options> or <-options> or </options>",
    "redirect stdout as desired",
    "d   report (D)ate only",
    "t   report (T)ime only",
    "s   report (S)econds (only if time is enabled)",
    "l   Report date in (L)ong format  (September 10, 1986)",
    "n   Include the (N)ame of the weekday, if -l format",
    "m   report time in (M)ilitary format (else, 12 hour format with AM/PM)",
    "e   report date in (E)uropean format  (DD/MM/YY)",
    "r   for time and date reporting, (R)everse order to time first",
    "    No options is the same as -dt:  MM/DD/YY hh:mm",
    "v   Version number and copyright message",
    "?   This help message",
};

const char kVersionText[] =
    "DAYTELL Version 1.11\n"
    "DAYTELL ? for usage message\n"
    "Free software: you may copy and share this program as you wish.\n";

const char kInvalidOption[] = ": invalid option";

// Only help has a status of its own; version, a bad option and a clock failure all give 1, so a
// caller must read standard error to tell those three apart.
constexpr int kHelpStatus = 7;
constexpr int kVersionStatus = 1;
constexpr int kInvalidStatus = 1;
constexpr int kClockStatus = 1;

// Returns the flag a letter sets, or nullptr when it sets none.
bool* flag_for(char lower, Options& options) {
  // The pointer leads into the caller's Options, so it is valid only while that object lives. The
  // letters v and ? fall to nullptr here and are picked out by scan_options afterwards.
  switch (lower) {
    case 'd':
      return &options.date;
    case 'e':
      return &options.european;
    case 'l':
      return &options.long_form;
    case 'm':
      return &options.military;
    case 'n':
      return &options.weekday;
    case 'r':
      return &options.reverse;
    case 's':
      return &options.seconds;
    case 't':
      return &options.time;
    default:
      return nullptr;
  }
}

// The bytes of the character that starts at `at`: a UTF-8 lead byte and the
// continuation bytes after it (at most three), else the one byte.
size_t character_length(const std::string& text, size_t at) {
  size_t length = 1;
  // Below 0xC0 lie ASCII and stray continuation bytes, each reported alone. For the bytes C3 A9
  // the loop below counts one continuation byte and gives 2; a sequence cut off by the end of the
  // text yields just what is there.
  if (static_cast<unsigned char>(text[at]) < 0xC0) return length;
  while (length < 4 && at + length < text.size() &&
         (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

}  // namespace

// Flags are only ever set, never cleared, so repeats and order do not matter among them. With the
// arguments "v" and "-x", "-x" is scanned first and the result is kInvalid with "x".
ScanResult scan_options(const std::vector<std::string>& args) {
  ScanResult result;
  // The last argument is scanned first, so an error in a later argument wins
  // over a v or ? in an earlier one.
  for (auto arg = args.rbegin(); arg != args.rend(); ++arg) {
    for (size_t at = 0; at < arg->size(); ++at) {
      char typed = (*arg)[at];
      // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
      // behaviour is undefined.
      char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
      // Skipped at any position, not just in front: "-d/t" means the same as "dt", and a lone "-"
      // sets nothing.
      if (lower == '-' || lower == '/') continue;
      if (bool* flag = flag_for(lower, result.options)) {
        *flag = true;
      } else if (lower == 'v') {
        result.action = ScanAction::kVersion;
        return result;
      } else if (lower == '?') {
        result.action = ScanAction::kHelp;
        return result;
      } else {
        result.action = ScanAction::kInvalid;
        result.invalid = arg->substr(at, character_length(*arg, at));
        return result;
      }
    }
  }
  return result;
}

// The clock is read only for a report, so help, version and option errors do not depend on it.
RunResult run(const std::vector<std::string>& args, Clock& clock) {
  RunResult result;
  ScanResult scan = scan_options(args);
  switch (scan.action) {
    case ScanAction::kHelp:
      for (const char* line : kHelpLines) result.out += std::string(line) + "\n";
      // The bell goes to the other stream, so redirected help text holds no control character.
      result.err += kBell;
      result.status = kHelpStatus;
      return result;
    case ScanAction::kVersion:
      result.err = std::string(kVersionText) + kBell;
      result.status = kVersionStatus;
      return result;
    case ScanAction::kInvalid:
      result.err = scan.invalid + kInvalidOption + kBell;
      result.status = kInvalidStatus;
      return result;
    case ScanAction::kReport:
      break;
  }
  LocalTime now;
  if (!clock.read(now)) {
    result.err = "DAYTELL: cannot read the clock\n";
    result.status = kClockStatus;
    return result;
  }
  result.out = report_line(scan.options, now);
  return result;
}

}  // namespace daytell
