// Character-level scanning and matching on the current line. There is no
// tokenizer: every parser routine looks at the line through these.
#pragma once

#include "compiler/compilation.h"

namespace vek {

void set_cursor(Compilation& c, int n);  // 0: to the line start; else n on
int take_char(Compilation& c);
void empty_line(Compilation& c);
int next_byte(Compilation& c);
inline bool is_blank(const Compilation& c) { return c.ch != 0 && c.ch <= ' '; }
void skip_blanks(Compilation& c);
inline bool is_alpha(int ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
}
inline bool is_alnum(int ch) { return is_alpha(ch) || (ch >= '0' && ch <= '9'); }
// Scans a name into buf (kNameSize bytes): 8 significant characters.
bool scan_name(Compilation& c, char* buf);
int prefix_length(const char* text, const char* literal);
int word_length(const char* text, const char* literal, int limit);
bool match(Compilation& c, const char* literal);
bool match_word(Compilation& c, const char* literal);  // limit = its length
// Sets c.operator_index / c.operator_length; never moves the cursor.
bool next_operator(Compilation& c, const char* list);
bool at_statement_end(Compilation& c);
// The text at the cursor.
inline const char* cursor_text(const Compilation& c) { return c.current_line + c.cursor; }

}  // namespace vek
