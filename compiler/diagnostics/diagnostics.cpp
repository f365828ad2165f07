// The error routine and the reporters beside it.
#include "compiler/diagnostics/diagnostics.h"

#include <string>

namespace vek {

namespace {
constexpr const char kMarker[] = "/\\";
constexpr const char kMessagePrefix[] = "**** ";
constexpr int kBell = 7;
constexpr int kReportLimit = 300;  // reports in a run; the last ends it
constexpr const char kTooManyErrors[] = "too many errors";

// The column of the current character in its line as written, from 1 (a
// tab is one column).
int written_column(const Compilation& c) {
  const int at = c.source.cursor;
  return (c.source.raw ? at : raw_index(c.source.shift_origin, c.source.shifts, at)) + 1;
}

// The first line of a report, in the form editors and make read:
// "file:line:column: message".
void write_place(Compilation& c, const char* message, int unit) {
  const size_t from = c.source.line_source;
  const SourcePlace& place = (from == 0 ? c.source.main : c.source.includes[from - 1]).place;
  const std::string head = place.name + ":" + std::to_string(place.line) + ":" +
                           std::to_string(written_column(c)) + ": ";
  write_str(c.emit, head.c_str(), unit);
  write_line(c.emit, message, unit);
}

// Blanks to one column before the cursor, then the two-character marker,
// so the backslash stands under the current character (the slash does at
// column 0).
void write_marker(Compilation& c, int unit) {
  for (int k = 1; k < c.source.cursor; ++k) write_char(c.emit, ' ', unit);
  write_line(c.emit, kMarker, unit);
}

// The marker, then "**** " and the message.
void write_marker_block(Compilation& c, const char* message, int unit) {
  write_marker(c, unit);
  write_str(c.emit, kMessagePrefix, unit);
  write_line(c.emit, message, unit);
}

void wait_for_enter(Compilation& c) {
  flush_output(c.emit);  // the text so far shows before the wait
  for (;;) {
    int key = c.platform().read_key();
    if (key == -1 || key == '\n' || key == '\r') return;
  }
}

// The report itself: to the console, and to the listing unit when one is on.
void report(Compilation& c, const char* message) {
  write_place(c, message, dos::kConsole);
  write_line(c.emit, c.source.current_line, dos::kConsole);
  write_marker_block(c, message, dos::kConsole);
  if (c.options.alarm) write_char(c.emit, kBell, dos::kConsole);
  if (c.options.pause) wait_for_enter(c);
  if (c.options.listing_unit > 0) {
    write_place(c, message, c.options.listing_unit);
    write_marker_block(c, message, c.options.listing_unit);
  }
}
}  // namespace

void error(Compilation& c, const char* message) {
  if (c.diagnostics.error_flag) return;
  c.diagnostics.error_flag = true;
  c.diagnostics.errors_reported = true;
  report(c, message);
  // Past this many, what follows is mostly the echo of the first ones.
  if (++c.diagnostics.reports == kReportLimit) {
    report(c, kTooManyErrors);
    stop_with_code(kExitErrors);
  }
}

void warning(Compilation& c, const char* message) {
  const std::string text = std::string("warning: ") + message;
  write_place(c, text.c_str(), dos::kConsole);
  write_line(c.emit, c.source.current_line, dos::kConsole);
  write_marker(c, dos::kConsole);
}

void report_anyway(Compilation& c, const char* message) {
  c.diagnostics.error_flag = false;
  error(c, message);
}

void fatal_error(Compilation& c, const char* message) {
  report_anyway(c, message);
  stop_with_code(kExitFatal);
}

void already_defined(Compilation& c) { error(c, "already defined"); }

void must_be_lvalue(Compilation& c) { error(c, "must be lvalue"); }

}  // namespace vek
