// The preprocessor: lines read through the directives, comments, blank
// squeezing, string and character constants, macro substitution, #asm
// blocks.
#include "compiler/source/preprocessor.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/output.h"
#include "compiler/source/directives.h"
#include "compiler/source/input.h"
#include "compiler/source/lines.h"
#include "compiler/source/macros.h"
#include "compiler/source/scan.h"
#include "compiler/source/squeeze.h"

namespace vek {

namespace {
constexpr int kLastOutput = kLineSize - 1;  // index of the last byte stored

// The bit of a name in the set of macro initials.
uint64_t initial_bit(char first) { return uint64_t{1} << (first & 63); }

void conditional_read_lines(Compilation& c, bool in_comment);

void put_out(Compilation& c, int ch) {
  if (c.source.output_index < kLastOutput)
    c.source.line[++c.source.output_index] = static_cast<char>(ch);
}

bool at_line_end(const Compilation& c) { return c.source.ch == 0 || c.source.ch == '\n'; }

// Copies a literal to its closing quote. A backslash carries the character
// after it along, so neither an escaped quote nor the second backslash of
// "\\" can end the literal early, however many backslashes stand in a row.
void copy_quoted(Compilation& c, int quote, const char* missing) {
  put_out(c, quote);
  take_char(c);
  while (c.source.ch != quote) {
    if (c.source.ch == '\\') put_out(c, take_char(c));
    if (at_line_end(c)) {
      error(c, missing);
      break;
    }
    put_out(c, take_char(c));
  }
  if (c.source.ch == quote) take_char(c);
  put_out(c, quote);
}

// Comments may run over lines; in the dialect the conditional directives
// on those lines are still obeyed (in C no directive is), because each
// further line comes through conditional_read_lines.
void skip_comment(Compilation& c) {
  set_cursor(c, 2);
  while (!(c.source.ch == '*' && c.source.nch == '/')) {
    if (c.source.ch == 0) {
      conditional_read_lines(c, true);
      if (c.source.end_of_input) return;
    } else {
      take_char(c);
    }
  }
  set_cursor(c, 2);
}

// How squeeze_line treats a character of the raw line.
enum CharClass : uint8_t { kPlain, kLineEnd, kBlank, kQuote, kSlash, kNameChar };
struct CharClasses {
  CharClass of[256] = {};
};
constexpr CharClasses make_char_classes() {
  CharClasses t;
  for (int i = 0; i < 256; ++i) {
    const int ch = static_cast<signed char>(i);  // 128 and up fall below the blank
    if (ch == 0 || ch == '\n') {
      t.of[i] = kLineEnd;
    } else if (ch <= ' ') {
      t.of[i] = kBlank;
    } else if (ch == '"' || ch == '\'') {
      t.of[i] = kQuote;
    } else if (ch == '/') {
      t.of[i] = kSlash;
    } else if (is_alnum(ch)) {
      t.of[i] = kNameChar;
    }
  }
  return t;
}
constexpr CharClasses kCharClasses = make_char_classes();

// What squeeze_line's quick run does with a character of the raw line: the
// byte it stores (a blank for every blank), whether it is a blank or a name
// character, and whether the run stops before it (the line's end, quotes
// and the slash, which may open a comment).
struct RunEntry {
  char stored;
  uint8_t blank;
  uint8_t name;
  uint8_t stop;
};
struct RunTable {
  RunEntry of[256] = {};
};
constexpr RunTable make_run_table() {
  RunTable t;
  for (int i = 0; i < 256; ++i) {
    const CharClass kind = kCharClasses.of[i];
    t.of[i].stored = kind == kBlank ? ' ' : static_cast<char>(i);
    t.of[i].blank = kind == kBlank;
    t.of[i].name = kind == kNameChar;
    t.of[i].stop = kind == kLineEnd || kind == kQuote || kind == kSlash;
  }
  return t;
}
constexpr RunTable kRunTable = make_run_table();

// Whether a name starts at p for the quick run that began at entry: at its
// first character and at every eighth after it (the characters past the
// significant ones are scanned as a name of their own).
inline bool at_name_start(const char* entry, const char* p) {
  unsigned run = 0;  // name characters just before p, since entry
  for (const char* q = p; q != entry && is_alnum(char_at(q - 1)); --q) ++run;
  return run % (kNameSize - 1) == 0;
}

// From the processed line's index out_index on, the text stands for the raw
// line's from raw_index on; a second shift at one index replaces the first.
inline void note_shift(SourceState& s, int out_index, int raw_index) {
  if (!s.shifts.empty() && s.shifts.back().out == out_index) {
    s.shifts.back().raw = raw_index;
  } else {
    s.shifts.push_back({out_index, raw_index});
  }
}

// The quick run of squeeze_line: plain characters, blanks and the names no
// macro may begin, from p on, up to the first character it leaves to the
// careful way (the line's end, quotes, the slash, which may open a comment,
// and the start of a name a macro may begin with). A blank is stored as one
// and the further blanks of its run are passed over. It stores at most one
// byte for every character it passes, so it is used only where the output
// stands no further into its line than p into the raw one: then it cannot
// pass the end of the output line, and the output line has room for a
// block of sixteen bytes wherever the raw one does.
//
// Most of a line needs nothing but copying: sixteen characters at a time
// are tested at once, and copied whole up to the first that needs more (a
// blank after a blank, a quote, the slash, any other character up to the
// blank, and every character in the range of those a macro name may begin
// with); that one goes the way of one character at a time.
inline void quick_run(Compilation& c, const char*& p, char*& o) {
  const char* const entry = p;
  const uint64_t macro_initials = c.source.macro_initials;
#if defined(__SSE2__)
  const char* const limit = c.source.current_line + kLineSize;  // of the raw line's bytes
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i apostrophe = _mm_set1_epi8('\'');
  const __m128i slash = _mm_set1_epi8('/');
  const __m128i lowest = _mm_set1_epi8(static_cast<char>(c.source.macro_lowest));
  const __m128i highest = _mm_set1_epi8(static_cast<char>(c.source.macro_highest));
#endif
  for (;;) {
#if defined(__SSE2__)
    while (p + 16 <= limit) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), block);
      const __m128i in_range =
          _mm_cmpeq_epi8(_mm_max_epu8(_mm_min_epu8(block, highest), lowest), block);
      const __m128i special = _mm_or_si128(
          _mm_or_si128(_mm_cmplt_epi8(block, blank), in_range),
          _mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_or_si128(_mm_cmpeq_epi8(block, apostrophe),
                                                                  _mm_cmpeq_epi8(block, slash))));
      const unsigned blanks =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, blank)));
      const unsigned after_blank =
          p != entry && kRunTable.of[static_cast<unsigned char>(p[-1])].blank;
      const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(special)) |
                             (blanks & (blanks << 1 | after_blank));
      if (stops == 0) {
        p += 16;
        o += 16;
        continue;
      }
      const int taken = __builtin_ctz(stops);
      p += taken;
      o += taken;
      break;
    }
#endif
    const unsigned char ch = static_cast<unsigned char>(*p);
    const RunEntry& e = kRunTable.of[ch];
    if (e.stop) return;
    if (e.name && (macro_initials >> (ch & 63) & 1) != 0 && at_name_start(entry, p)) return;
    const bool after_blank = p != entry && kRunTable.of[static_cast<unsigned char>(p[-1])].blank;
    if (!(e.blank && after_blank)) {
      *o++ = e.stored;
      ++p;
    } else {
      ++p;
      note_shift(c.source, static_cast<int>(o - c.source.line.data()),
                 static_cast<int>(p - c.source.current_line));
    }
  }
}

}  // namespace

// The raw line into the processed one: a run of blanks (any character up to
// the blank, the line feed among them) becomes one blank, comments (both
// kinds) go, quoted text is copied whole and the dialect's object-like
// macro names are replaced by their text (unless `replace` is off); the name
// of a macro expanded by C's rules marks the line for expand_line.
// The plain characters, the blanks and the names are handled here with a
// pointer into the line and a local output index; the cursor is brought up
// to date only for the routines that work with it (quoted text, comments).
void squeeze_line(Compilation& c, bool replace) {
  char* const out = c.source.line.data();
  char* const last_place = out + kLastOutput;  // the last byte that may be stored
  char* o = out;                               // where the next byte goes
  auto put = [&](char ch) {
    if (o <= last_place) *o++ = ch;
  };
  const char* p = c.source.current_line + c.source.cursor;
  c.source.shifts.clear();
  c.source.shift_origin = c.source.cursor;
  // Tested in the order of their frequency, as a chain of tests: a jump
  // table on the class would be a hard-to-predict indirect jump per token.
  for (;;) {
    if (o - out <= p - c.source.current_line) quick_run(c, p, o);
    const CharClass kind = kCharClasses.of[static_cast<unsigned char>(*p)];
    if (kind == kNameChar) {
      // At most the significant characters; the rest of a longer name is
      // scanned again as a name of its own.
      if ((c.source.macro_initials & initial_bit(*p)) == 0) {
        // No macro begins so: the characters are copied as they are met.
        const char* const stop = p + (kNameSize - 1);
        if (last_place - o >= kNameSize - 1) {
          do {
            *o++ = *p++;
          } while (p != stop && is_alnum(char_at(p)));
        } else {
          do {
            put(*p++);
          } while (p != stop && is_alnum(char_at(p)));
        }
        continue;
      }
      const char* const start = p;
      int k = 0;
      while (k < kNameSize - 1 && is_alnum(char_at(p))) ++k, ++p;
      // In C every macro is expanded after the squeeze, by its whole name.
      const Macro* macro = c.options.c_mode
                               ? nullptr
                               : find_macro(c, std::string_view(start, static_cast<size_t>(k)));
      if (c.options.c_mode || (macro != nullptr && macro->c_rules)) {
        if (c.options.c_mode || macro != nullptr) c.source.expand_pending = true;
        while (is_alnum(char_at(p))) ++p;
        for (const char* q = start; q != p; ++q) put(*q);
      } else if (macro != nullptr && replace) {
        // The text stands where the name began.
        const char* const after = p;
        p = start;
        note_shift(c.source, static_cast<int>(o - out),
                   static_cast<int>(p - c.source.current_line));
        for (char ch : macro->text) put(ch);
        for (p = after; is_alnum(char_at(p));) ++p;
        note_shift(c.source, static_cast<int>(o - out),
                   static_cast<int>(p - c.source.current_line));
      } else {
        for (int i = 0; i < k; ++i) put(start[i]);
      }
    } else if (kind == kPlain) {
      put(*p++);
    } else if (kind == kBlank) {
      put(' ');
      do {
        ++p;
      } while (char_at(p) != 0 && char_at(p) <= ' ');
      note_shift(c.source, static_cast<int>(o - out), static_cast<int>(p - c.source.current_line));
    } else if (kind == kLineEnd) {
      break;
    } else if (kind == kSlash && p[1] == '/') {
      // A comment to the line's end.
      while (kCharClasses.of[static_cast<unsigned char>(*p)] != kLineEnd) ++p;
      break;
    } else if (kind == kSlash && p[1] != '*') {
      put(*p++);
    } else {
      const int ch = *p;
      move_cursor_to(c, p);
      c.source.output_index = static_cast<int>(o - out) - 1;
      if (ch == '/') {
        skip_comment(c);
      } else {
        copy_quoted(c, ch, ch == '"' ? "no quote" : "no apostrophe");
      }
      o = out + c.source.output_index + 1;
      p = c.source.current_line + c.source.cursor;
      note_shift(c.source, static_cast<int>(o - out), static_cast<int>(p - c.source.current_line));
    }
  }
  move_cursor_to(c, p);
  c.source.output_index = static_cast<int>(o - out) - 1;
}

int next_byte(Compilation& c) {
  while (c.source.ch == 0) {
    if (c.source.end_of_input) return 0;
    preprocess_line(c);
  }
  return take_char(c);
}

// Crosses line ends, except while the preprocessor works on the raw line:
// a directive test must never read the next line.
void skip_blanks_and_lines(Compilation& c) {
  for (;;) {
    while (c.source.ch != 0) {
      if (!is_blank(c)) return;
      // A run of blanks (indentation mostly) is passed with a pointer,
      // eight spaces at a time where the line buffer holds eight more bytes.
      const char* p = c.source.current_line + c.source.cursor + 1;
      const char* const eight_fit = c.source.current_line + kLineSize - 8;
      constexpr uint64_t kEightSpaces = 0x2020202020202020u;
      for (uint64_t w; p <= eight_fit && (std::memcpy(&w, p, 8), w == kEightSpaces);) p += 8;
      while (char_at(p) != 0 && char_at(p) <= ' ') ++p;
      move_cursor_to(c, p);
    }
    if (c.source.raw) return;
    preprocess_line(c);
    if (c.source.end_of_input) return;
  }
}

namespace {
void conditional_read_lines(Compilation& c, bool in_comment) {
  for (;;) {
    read_line(c);
    if (c.source.end_of_input) return;
    skip_blanks(c);
    if (c.source.ch == '#' && obey_directive(c, in_comment)) continue;
    if (c.source.skip_level != 0 || c.source.ch == 0) continue;
    return;
  }
}

// The tokens of the next line, for macro arguments that run on.
bool next_line_tokens(Compilation& c, std::vector<PpToken>* tokens) {
  conditional_read_lines(c, false);
  if (c.source.end_of_input) return false;
  squeeze_line(c, true);
  *tokens = tokenize(std::string_view(c.source.line.data(), c.source.output_index + 1));
  return true;
}
}  // namespace

void conditional_read(Compilation& c) { conditional_read_lines(c, false); }

void preprocess_line(Compilation& c) {
  if (!c.source.preprocessing) {
    scan_processed_line(c);
    read_line(c);
    return;
  }
  scan_raw_line(c);
  conditional_read(c);
  if (c.source.end_of_input) {
    // Nothing more to parse: leave an empty processed line current.
    scan_processed_line(c);
    empty_line(c);
    return;
  }
  squeeze_line(c, true);
  if (c.source.expand_pending) expand_line(c, next_line_tokens);
  if (c.source.output_index == kLastOutput) {
    error(c, "line too long");
    c.source.output_index = kLastOutput - 1;
  }
  c.source.line[c.source.output_index + 1] = 0;
  scan_processed_line(c);
  move_cursor_to(c, c.source.current_line);
}

// A block line that is empty or all blanks is passed over. The block ends
// with the file it stands in: an empty line buffer after a read is the end
// of a file (a line read holds at least its line feed or a character).
// Unclosed there, the block is reported. Its last line, when ended by the
// file or cut from an "#endasm" by the read size rather than ended by a line
// feed, gets one, so that the text after the block (the next file's, the
// module tail) does not run on in it.
void copy_assembly(Compilation& c) {
  c.emit.function_has_asm = true;
  c.source.preprocessing = false;
  scan_processed_line(c);
  bool line_open = false;  // the last line copied had no line feed
  for (;;) {
    read_line(c);
    const bool file_ended = c.source.end_of_input || c.source.current_line[0] == 0;
    if (!file_ended) {
      // Blanks are passed within the line only: a test that read on would
      // cross the end of the file unseen.
      while (is_blank(c)) take_char(c);
      if (c.source.ch == 0) continue;  // an empty or blank line is not copied
    }
    if (file_ended || match(c, "#endasm")) {
      if (line_open) write_char(c.emit, '\n', c.emit.output_unit);
      if (file_ended) report_anyway(c, "no #endasm");
      break;
    }
    write_str(c.emit, c.source.current_line, c.emit.output_unit);
    line_open = c.source.current_line[std::strlen(c.source.current_line) - 1] != '\n';
  }
  empty_line(c);
  c.source.preprocessing = true;
}

void end_conditionals(Compilation& c) {
  if (c.source.conditional_depth != 0) report_anyway(c, "no #endif");
}

}  // namespace vek
