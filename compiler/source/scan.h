// Character-level scanning and matching on the current line. There is no
// tokenizer: every parser routine looks at the line through these.
#pragma once

#include "compiler/compilation.h"
#include "compiler/source/lines.h"

namespace vek {

// Characters are compared as signed bytes: 128 and up fall below the blank.
inline int char_at(const char* p) { return static_cast<signed char>(*p); }

// The scanner works on the raw line while the preprocessor reads it (and
// then never crosses a line end), else on the processed line.
inline void scan_raw_line(Compilation& c) {
  c.source.current_line = c.source.raw_line.data();
  c.source.raw = true;
}
inline void scan_processed_line(Compilation& c) {
  c.source.current_line = c.source.line.data();
  c.source.raw = false;
}

void set_cursor(Compilation& c, int n);  // 0: to the line start; else n on
// Takes the current character (0 at the line end, which stays put).
inline int take_char(Compilation& c) {
  const int taken = c.source.ch;
  if (taken != 0) {
    ++c.source.cursor;
    c.source.ch = char_at(c.source.current_line + c.source.cursor);
    c.source.nch = c.source.ch == 0 ? 0 : char_at(c.source.current_line + c.source.cursor + 1);
  }
  return taken;
}
// Puts the cursor on the character at p of the current line (for routines
// that walk the line with a pointer of their own).
inline void move_cursor_to(Compilation& c, const char* p) {
  c.source.cursor = static_cast<int>(p - c.source.current_line);
  c.source.ch = char_at(p);
  c.source.nch = c.source.ch == 0 ? 0 : char_at(p + 1);
}
// The text at the cursor.
inline const char* cursor_text(const Compilation& c) {
  return c.source.current_line + c.source.cursor;
}
void empty_line(Compilation& c);
inline bool is_blank(const Compilation& c) { return c.source.ch != 0 && c.source.ch <= ' '; }
// Mostly the parser already stands on a character that is not blank.
inline void skip_blanks(Compilation& c) {
  if (c.source.ch > ' ') return;
  // A processed line has single blanks: one before a character is taken here.
  if (c.source.ch != 0 && c.source.nch > ' ') {
    take_char(c);
    return;
  }
  skip_blanks_and_lines(c);
}
// A set of ASCII characters, tested with a shift and a mask.
class CharSet {
 public:
  constexpr explicit CharSet(const char* members) {
    for (; *members != 0; ++members) {
      const unsigned ch = static_cast<unsigned char>(*members);
      if (ch < 128) bits_[ch >> 6] |= uint64_t{1} << (ch & 63);
    }
  }
  constexpr bool has(int ch) const {
    return static_cast<unsigned>(ch) < 128 &&
           (bits_[static_cast<unsigned>(ch) >> 6] >> (static_cast<unsigned>(ch) & 63) & 1) != 0;
  }

 private:
  uint64_t bits_[2] = {0, 0};
};
// Name characters by byte: bit 1 a letter or "_", bit 2 a digit. Any int
// is looked up by its low byte, so the signed bytes 128 and up (and -1)
// are neither.
struct NameCharTable {
  uint8_t of[256] = {};
};
constexpr NameCharTable make_name_chars() {
  NameCharTable t;
  for (int ch = 'A'; ch <= 'Z'; ++ch) t.of[ch] = 1;
  for (int ch = 'a'; ch <= 'z'; ++ch) t.of[ch] = 1;
  t.of[static_cast<unsigned char>('_')] = 1;
  for (int ch = '0'; ch <= '9'; ++ch) t.of[ch] = 2;
  return t;
}
inline constexpr NameCharTable kNameChars = make_name_chars();
constexpr bool is_alpha(int ch) { return kNameChars.of[static_cast<uint8_t>(ch)] == 1; }
constexpr bool is_alnum(int ch) { return kNameChars.of[static_cast<uint8_t>(ch)] != 0; }
// Scans a name into buf (keep + 1 bytes): its first `keep` characters.
bool scan_name(Compilation& c, char* buf, int keep = kNameSize - 1);
int prefix_length(const char* text, const char* literal);
// The whole test, for a literal whose first character is the current one.
bool match_rest(Compilation& c, const char* literal);
// Most tries fail on the first character, so that test is made in line.
inline bool match_text(Compilation& c, const char* literal) {
  skip_blanks(c);
  return c.source.ch == char_at(literal) && match_rest(c, literal);
}
// A string constant: one of one or two characters is compared whole here
// (the second character is c.source.nch).
template <size_t N>
inline bool match(Compilation& c, const char (&literal)[N]) {
  static_assert(N >= 2, "a literal of at least one character");
  skip_blanks(c);
  if (c.source.ch != char_at(literal)) return false;
  if constexpr (N == 2) {
    move_cursor_to(c, cursor_text(c) + 1);
    return true;
  } else if constexpr (N == 3) {
    if (c.source.nch != char_at(literal + 1)) return false;
    move_cursor_to(c, cursor_text(c) + 2);
    return true;
  } else {
    return match_rest(c, literal);
  }
}
// A keyword of `length` letters whose first is the current character (the
// caller tested it): its other letters, and after them no name character.
// The line's terminator differs from every letter, so nothing past it is
// read.
inline bool match_keyword_rest(Compilation& c, const char* word, int length) {
  const char* text = cursor_text(c);
  for (int i = 1; i < length; ++i) {
    if (text[i] != word[i]) return false;
  }
  if (is_alnum(text[length])) return false;
  move_cursor_to(c, text + length);
  return true;
}
// A keyword given as a string constant: its characters, and after them no
// name character.
template <size_t N>
inline bool match_word(Compilation& c, const char (&literal)[N]) {
  static_assert(N >= 2, "a word of at least one character");
  skip_blanks(c);
  if (c.source.ch != char_at(literal)) return false;
  const char* text = cursor_text(c);
  // The line's terminator differs from every character of the word, so
  // nothing past it is read.
  for (size_t i = 1; i + 1 < N; ++i) {
    if (text[i] != literal[i]) return false;
  }
  if (is_alnum(text[N - 1])) return false;
  move_cursor_to(c, text + N - 1);
  return true;
}
// True when the character occurs in the list (never for the blank or the
// terminator, which no operator begins with).
inline bool lists_character(const char* list, int ch) {
  if (ch <= ' ') return false;
  for (const char* p = list; *p != 0; ++p) {
    if (*p == ch) return true;
  }
  return false;
}
// The operator of the list (operators parted by blanks) at the cursor, by
// its place in the list, unless a "=" or its own last character follows it
// ("+" is not taken from "+=" or "++"). Never moves the cursor.
struct OperatorMatch {
  bool found = false;
  int index = 0;   // 0 for the list's first operator
  int length = 0;  // its characters
};
OperatorMatch next_operator(Compilation& c, const char* list);
// Whether an operator of the list may follow: mostly none does, and that
// shows on the first character, in line.
inline bool operator_may_follow(Compilation& c, const char* list) {
  skip_blanks(c);
  return lists_character(list, c.source.ch);
}
bool at_statement_end(Compilation& c);
// Matches the token; reports "missing token" when it is not there.
bool need_token(Compilation& c, const char* token);
// Passes a name, or else the characters up to the next name character.
void skip_junk(Compilation& c);
void illegal_symbol(Compilation& c);  // "illegal symbol", then skip_junk

}  // namespace vek
