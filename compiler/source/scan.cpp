// Cursor movement and matching on the current line.
#include "compiler/source/scan.h"

#include <cstdint>
#include <cstring>

#include "compiler/diagnostics/diagnostics.h"

namespace vek {

void set_cursor(Compilation& c, int n) {
  if (n == 0) {
    c.source.cursor = 0;
  } else {
    // Never past the terminator, whatever the caller asks.
    while (n-- > 0 && c.source.current_line[c.source.cursor] != 0) ++c.source.cursor;
  }
  c.source.ch = char_at(c.source.current_line + c.source.cursor);
  c.source.nch = c.source.ch == 0 ? 0 : char_at(c.source.current_line + c.source.cursor + 1);
}

void empty_line(Compilation& c) {
  c.source.current_line[0] = 0;
  set_cursor(c, 0);
}

// The name is walked with a pointer; the cursor is put after it once.
bool scan_name(Compilation& c, char* buf, int keep) {
  skip_blanks(c);
  int k = 0;
  if (is_alpha(c.source.ch)) {
    const char* p = cursor_text(c);
    for (; is_alnum(char_at(p)); ++p) {
      if (k < keep) buf[k++] = *p;
    }
    move_cursor_to(c, p);
  }
  buf[k] = 0;
  return k != 0;
}

int prefix_length(const char* text, const char* literal) {
  int n = 0;
  while (literal[n] != 0) {
    if (text[n] != literal[n]) return 0;
    ++n;
  }
  return n;
}

bool match_rest(Compilation& c, const char* literal) {
  int n = prefix_length(cursor_text(c), literal);
  if (n == 0) return false;
  move_cursor_to(c, cursor_text(c) + n);  // n characters of the line, none the terminator
  return true;
}

OperatorMatch next_operator(Compilation& c, const char* list) {
  OperatorMatch m;
  skip_blanks(c);
  // Mostly no operator of the list follows: that shows on the first character.
  if (!lists_character(list, c.source.ch)) return m;
  const char* text = cursor_text(c);
  const char* p = list;
  for (;;) {
    int k = 0;
    while (k < 3 && p[k] != 0 && p[k] != ' ' && text[k] == p[k]) ++k;
    bool whole = k != 0 && (k == 3 || p[k] == 0 || p[k] == ' ');
    if (whole) {
      char after = text[k];
      if (after != '=' && after != p[k - 1]) {
        m.found = true;
        m.length = k;
        return m;
      }
    }
    while (*p != 0 && *p != ' ') ++p;
    if (*p == 0) return OperatorMatch{};
    ++p;
    ++m.index;
  }
}

bool at_statement_end(Compilation& c) {
  skip_blanks(c);
  return c.source.current_line[c.source.cursor] == ';' || c.source.ch == 0;
}

bool need_token(Compilation& c, const char* token) {
  if (match_text(c, token)) return true;
  error(c, "missing token");
  return false;
}

void skip_junk(Compilation& c) {
  if (is_alnum(next_byte(c))) {
    while (is_alnum(c.source.ch)) next_byte(c);
  } else {
    while (!is_alnum(c.source.ch) && c.source.ch != 0) next_byte(c);
  }
  skip_blanks(c);
}

void illegal_symbol(Compilation& c) {
  error(c, "illegal symbol");
  skip_junk(c);
}

}  // namespace vek
