// The preprocessor: conditional sections, comments, blank squeezing,
// string and character constants, macro substitution, #asm blocks.
#include "compiler/source/preprocessor.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/output.h"
#include "compiler/source/input.h"
#include "compiler/source/lines.h"
#include "compiler/source/scan.h"
#include "compiler/symbols/symbols.h"

namespace vek {

namespace {
constexpr int kMacroIndexOffset = 9;             // bytes 9-10 of an entry: text index
constexpr int kLastOutput = kLineSize - 1;       // 127: index of the last byte stored
constexpr int kQueueLast = kMacroQueueSize - 1;  // 909

SearchResult find_macro(Compilation& c, const char* name) {
  uint8_t* table = c.source.macro_table.data();
  return hashed_search(name, table, kMacroEntrySize, table + kMacroTableSize, kMacroEntries, 0);
}

// The bit of a name in the set of macro initials.
uint64_t initial_bit(char first) { return uint64_t{1} << (first & 63); }

void put_out(Compilation& c, int ch) {
  if (c.source.output_index < kLastOutput)
    c.source.line[++c.source.output_index] = static_cast<char>(ch);
}

bool at_line_end(const Compilation& c) { return c.source.ch == 0 || c.source.ch == '\n'; }

// A quote is escaped when a backslash stands before it that is not itself
// escaped by a second one.
bool escaped(const Compilation& c) {
  int k = c.source.cursor;
  return k >= 1 && c.source.current_line[k - 1] == '\\' &&
         !(k >= 2 && c.source.current_line[k - 2] == '\\');
}

void copy_quoted(Compilation& c, int quote, const char* missing) {
  put_out(c, quote);
  take_char(c);
  while (!(c.source.ch == quote && !escaped(c))) {
    if (at_line_end(c)) {
      error(c, missing);
      break;
    }
    put_out(c, take_char(c));
  }
  if (c.source.ch == quote) take_char(c);
  put_out(c, quote);
}

// Comments may run over lines; directives on those lines are still obeyed
// because each further line comes through conditional_read.
void skip_comment(Compilation& c) {
  set_cursor(c, 2);
  while (!(c.source.ch == '*' && c.source.nch == '/')) {
    if (c.source.ch == 0) {
      conditional_read(c);
      if (c.source.end_of_input) return;
    } else {
      take_char(c);
    }
  }
  set_cursor(c, 2);
}

// The conditional directives; true when the line was one.
bool conditional_directive(Compilation& c) {
  char name[kNameSize];
  bool ifdef = match(c, "#ifdef");
  if (ifdef || match(c, "#ifndef")) {
    ++c.source.conditional_depth;
    if (c.source.skip_level == 0) {
      scan_name(c, name);
      if (is_macro(c, name) != ifdef) c.source.skip_level = c.source.conditional_depth;
    }
    return true;
  }
  if (match(c, "#else")) {
    if (c.source.conditional_depth == 0) {
      error(c, "no matching #if...");
      c.diagnostics.error_flag = false;
    } else if (c.source.skip_level == c.source.conditional_depth) {
      c.source.skip_level = 0;
    } else if (c.source.skip_level == 0) {
      c.source.skip_level = c.source.conditional_depth;
    }
    return true;
  }
  if (match(c, "#endif")) {
    if (c.source.conditional_depth == 0) {
      error(c, "no matching #if...");
      c.diagnostics.error_flag = false;
    } else {
      if (c.source.skip_level == c.source.conditional_depth) c.source.skip_level = 0;
      --c.source.conditional_depth;
    }
    return true;
  }
  return false;
}

void store_macro_char(Compilation& c, int ch) {
  c.source.macro_queue[c.source.macro_fill] = static_cast<char>(ch);
  if (c.source.macro_fill < kQueueLast) ++c.source.macro_fill;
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
inline void quick_run(const Compilation& c, const char*& p, char*& o) {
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
    if (!(e.blank && after_blank)) *o++ = e.stored;
    ++p;
  }
}

// The raw line into the processed one: a run of blanks (any character up to
// the blank, the line feed among them) becomes one blank, comments (both
// kinds) go,
// quoted text is copied whole and macro names are replaced by their text.
// The plain characters, the blanks and the names are handled here with a
// pointer into the line and a local output index; the cursor is brought up
// to date only for the routines that work with it (quoted text, comments).
void squeeze_line(Compilation& c) {
  char* const out = c.source.line.data();
  char* const last_place = out + kLastOutput;  // the last byte that may be stored
  char* o = out;                               // where the next byte goes
  auto put = [&](char ch) {
    if (o <= last_place) *o++ = ch;
  };
  const char* p = c.source.current_line + c.source.cursor;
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
      char name[kNameSize];
      std::memcpy(name, start, static_cast<size_t>(k));
      name[k] = 0;
      const SearchResult macro = find_macro(c, name);
      if (macro.found) {
        int index = get_value(macro.slot + kMacroIndexOffset, 2) & 0xFFFF;
        for (int i = index; i < kMacroQueueSize && c.source.macro_queue[i] != 0; ++i) {
          put(c.source.macro_queue[i]);
        }
        while (is_alnum(char_at(p))) ++p;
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
    }
  }
  move_cursor_to(c, p);
  c.source.output_index = static_cast<int>(o - out) - 1;
}
}  // namespace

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

bool is_macro(Compilation& c, const char* name) { return find_macro(c, name).found; }

void conditional_read(Compilation& c) {
  for (;;) {
    read_line(c);
    if (c.source.end_of_input) return;
    if (conditional_directive(c)) continue;
    skip_blanks(c);
    if (c.source.skip_level != 0 || c.source.ch == 0) continue;
    return;
  }
}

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
  squeeze_line(c);
  if (c.source.output_index == kLastOutput) {
    error(c, "line too long");
    c.source.output_index = kLastOutput - 1;
  }
  c.source.line[c.source.output_index + 1] = 0;
  scan_processed_line(c);
  move_cursor_to(c, c.source.current_line);
}

void define_macro(Compilation& c) {
  char name[kNameSize];
  if (!scan_name(c, name)) {
    // The whole line is dropped, so junk skipping (which would cross into
    // the next line when the bad name ends this one) is not wanted here.
    error(c, "illegal symbol");
    empty_line(c);
    return;
  }
  const SearchResult macro = find_macro(c, name);
  if (!macro.found) {
    if (macro.slot == nullptr) {
      error(c, "macro name table full");
      empty_line(c);
      return;
    }
    for (int k = 0; k < kNameSize; ++k) macro.slot[k] = static_cast<uint8_t>(name[k]);
  }
  c.source.macro_initials |= initial_bit(name[0]);
  // Every name character with the same low six bits may begin a macro name.
  for (int ch = 0; ch < 256; ++ch) {
    if (is_alnum(ch) && (ch & 63) == (name[0] & 63)) {
      if (ch < c.source.macro_lowest) c.source.macro_lowest = static_cast<uint8_t>(ch);
      if (ch > c.source.macro_highest) c.source.macro_highest = static_cast<uint8_t>(ch);
    }
  }
  put_value(c.source.macro_fill, macro.slot + kMacroIndexOffset, 2);
  while (c.source.ch != 0 && is_blank(c)) take_char(c);
  int ch;
  do {
    ch = take_char(c);
    store_macro_char(c, ch);
  } while (ch != 0);
  if (c.source.macro_fill >= kQueueLast) {
    fatal_error(c, "macro string queue full");
  }
}

// A block line that is empty or all blanks is passed over. The block ends
// with the file it stands in: an empty line buffer after a read is the end
// of a file (a line read holds at least its line feed or a character).
// Unclosed there, the block is reported. Its last line, when ended by the
// file or cut from an "#endasm" by the read size rather than ended by a line
// feed, gets one, so that the text after the block (the next file's, the
// module tail) does not run on in it.
void copy_assembly(Compilation& c) {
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
