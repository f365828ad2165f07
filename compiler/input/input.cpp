// Reading source lines from the main file or the one open include file.
#include "compiler/input/input.h"

#include "compiler/codegen/output.h"
#include "compiler/driver/diagnostics.h"
#include "compiler/driver/driver.h"
#include "compiler/input/scan.h"

namespace vek {

namespace {
// 126 characters and the terminator; a longer physical line comes in pieces.
constexpr int kReadSize = kLineSize - 1;
// An include file that includes another gives itself up; a file including
// itself (or two including each other) would so be read forever. As with the
// handles DOS gives a program, a chain of more than this many include files
// opened from include files fails to open.
constexpr int kIncludeChainLimit = 13;
}  // namespace

void read_line(Compilation& c) {
  poll_console(c);
  if (c.main_unit == -1) open_next_source_file(c);
  if (c.end_of_input) return;
  bool from_include = c.include_unit != -1;
  int unit = from_include ? c.include_unit : c.main_unit;
  // Typed source: what was written so far shows before the wait for a line.
  if (c.platform.is_console(unit)) flush_output(c);
  int n = c.platform.read_line(unit, c.current_line, kReadSize);
  if (n == 0) {
    c.platform.close(unit);
    if (from_include) {
      c.include_unit = -1;
      c.include_chain = 0;
    } else {
      c.main_unit = -1;
    }
    c.current_line[0] = 0;
  } else if (c.listing_unit != 0) {
    // Listed into the module, the line becomes an assembler comment.
    if (c.listing_unit == c.output_unit) write_char(c, ';', c.listing_unit);
    write_str(c, c.current_line, c.listing_unit);
  }
  set_cursor(c, 0);
}

void open_include(Compilation& c) {
  skip_blanks(c);
  if (c.ch == '"' || c.ch == '<') {
    take_char(c);
    for (char* p = c.current_line + c.cursor; *p != 0; ++p) {
      if (*p == '"' || *p == '>') *p = 0;
    }
    int at = c.cursor;  // take the characters at the cursor afresh
    set_cursor(c, 0);
    set_cursor(c, at);
  }
  const bool from_include = c.include_unit != -1;
  int unit = 0;
  if (!from_include || c.include_chain < kIncludeChainLimit) {
    unit = c.platform.open(cursor_text(c), 'r');
  }
  // Only one include file is read at a time: one still open is given up.
  if (from_include) c.platform.close(c.include_unit);
  c.include_chain = from_include && unit != 0 ? c.include_chain + 1 : 0;
  if (unit != 0) {
    c.include_unit = unit;
  } else {
    c.include_unit = -1;
    error(c, "open failure on include file");
  }
  empty_line(c);
}

}  // namespace vek
