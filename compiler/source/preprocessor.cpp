// The preprocessor: conditional sections, comments, blank squeezing,
// string and character constants, macro substitution, #asm blocks.
#include "compiler/source/preprocessor.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/output.h"
#include "compiler/source/conditions.h"
#include "compiler/source/input.h"
#include "compiler/source/lines.h"
#include "compiler/source/macros.h"
#include "compiler/source/scan.h"

namespace vek {

namespace {
constexpr int kLastOutput = kLineSize - 1;  // index of the last byte stored
constexpr const char kNoMatchingIf[] = "no matching #if...";
constexpr const char kInvalidExpression[] = "invalid expression";

// The bit of a name in the set of macro initials.
uint64_t initial_bit(char first) { return uint64_t{1} << (first & 63); }

void conditional_read_lines(Compilation& c, bool in_comment);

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
        for (char ch : macro->text) put(ch);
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

namespace {
// A report on a directive line, which holds no statement: it is made even
// after another report of the statement, and does not hold back the next.
void directive_error(Compilation& c, const char* message) {
  report_anyway(c, message);
  c.diagnostics.error_flag = false;
}

// The name at the cursor of the raw line, whole; empty when none.
std::string take_name(Compilation& c) {
  skip_blanks(c);
  const char* const start = cursor_text(c);
  const char* p = start;
  if (is_alpha(char_at(p))) {
    while (is_alnum(char_at(p))) ++p;
  }
  move_cursor_to(c, p);
  return std::string(start, static_cast<size_t>(p - start));
}

// The rest of the directive line squeezed, with no macro replaced.
std::string squeezed_rest(Compilation& c) {
  squeeze_line(c, false);
  c.source.expand_pending = false;
  std::string text(c.source.line.data(), static_cast<size_t>(c.source.output_index + 1));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// The rest of the directive line as tokens with its macros expanded; with
// `defined`, "defined NAME" and "defined ( NAME )" become 1 or 0 first.
std::vector<PpToken> expanded_rest(Compilation& c, bool with_defined) {
  std::vector<PpToken> tokens = tokenize(squeezed_rest(c));
  if (with_defined) {
    std::vector<PpToken> resolved;
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].kind != PpToken::kName || tokens[i].text != "defined") {
        resolved.push_back(tokens[i]);
        continue;
      }
      const bool parenthesized = i + 1 < tokens.size() && tokens[i + 1].text == "(";
      const size_t at = i + (parenthesized ? 2 : 1);
      PpToken value;
      value.kind = PpToken::kNumber;
      value.space_before = tokens[i].space_before;
      if (at >= tokens.size() || tokens[at].kind != PpToken::kName ||
          (parenthesized && (at + 1 >= tokens.size() || tokens[at + 1].text != ")"))) {
        value.text = "(";  // no expression: reported as invalid
      } else {
        value.text = is_macro(c, tokens[at].text.c_str()) ? "1" : "0";
      }
      resolved.push_back(value);
      i = at + (parenthesized ? 1 : 0);
    }
    tokens = std::move(resolved);
  }
  return expand_tokens(c, std::move(tokens), nullptr, true);
}

bool condition_holds(Compilation& c) {
  int32_t value = 0;
  if (!evaluate_condition(expanded_rest(c, true), &value)) {
    directive_error(c, kInvalidExpression);
    return false;
  }
  return value != 0;
}

// The state of each open conditional beside the depth and the skip level:
// whether a branch of it was taken, and whether it has an #elif (a group
// without one keeps the dialect's #else, which turns the skip over at
// each #else).
constexpr uint8_t kTaken = 1;
constexpr uint8_t kHasElif = 2;

void open_conditional(Compilation& c, bool holds) {
  ++c.source.conditional_depth;
  c.source.branches.push_back(holds && c.source.skip_level == 0 ? kTaken : 0);
  if (c.source.skip_level == 0 && !holds) c.source.skip_level = c.source.conditional_depth;
}

// Whether a conditional is open; one that is not is reported.
bool in_conditional(Compilation& c) {
  if (c.source.conditional_depth != 0) return true;
  directive_error(c, kNoMatchingIf);
  return false;
}

// #ifdef NAME, #ifndef NAME.
void ifdef_directive(Compilation& c, bool ifdef) {
  open_conditional(c, c.source.skip_level == 0 && is_macro(c, take_name(c).c_str()) == ifdef);
}

void else_directive(Compilation& c) {
  SourceState& s = c.source;
  if (!in_conditional(c)) return;
  uint8_t& branch = s.branches.back();
  if ((branch & kHasElif) != 0) {
    if (s.skip_level == s.conditional_depth && (branch & kTaken) == 0) {
      s.skip_level = 0;
      branch |= kTaken;
    } else if (s.skip_level == 0) {
      s.skip_level = s.conditional_depth;
    }
  } else if (s.skip_level == s.conditional_depth) {
    s.skip_level = 0;
  } else if (s.skip_level == 0) {
    s.skip_level = s.conditional_depth;
  }
}

void elif_directive(Compilation& c) {
  SourceState& s = c.source;
  if (!in_conditional(c)) return;
  uint8_t& branch = s.branches.back();
  branch |= kHasElif;
  if (s.skip_level != 0 && s.skip_level < s.conditional_depth) return;  // an outer skip
  if ((branch & kTaken) != 0) {
    s.skip_level = s.conditional_depth;
  } else if (condition_holds(c)) {
    s.skip_level = 0;
    branch |= kTaken;
  } else {
    s.skip_level = s.conditional_depth;
  }
}

void endif_directive(Compilation& c) {
  SourceState& s = c.source;
  if (!in_conditional(c)) return;
  if (s.skip_level == s.conditional_depth) s.skip_level = 0;
  --s.conditional_depth;
  s.branches.pop_back();
}

// #define NAME text, #define NAME(parameters) text. The text is the rest of
// the line squeezed, the dialect's object-like macros in it replaced.
void define_directive(Compilation& c) {
  const std::string name = take_name(c);
  if (name.empty()) {
    directive_error(c, "illegal symbol");
    return;
  }
  Macro m;
  m.name = std::string(significant_name(c, name));
  m.function_like = c.source.ch == '(';
  m.c_rules = m.function_like || c.options.c_mode;
  if (m.function_like) {
    take_char(c);
    for (;;) {
      const std::string parameter = take_name(c);
      skip_blanks(c);
      if (parameter.empty() && c.source.ch == ')' && m.parameters.empty()) break;
      if (parameter.empty() ||
          std::find(m.parameters.begin(), m.parameters.end(), parameter) != m.parameters.end()) {
        directive_error(c, "illegal symbol");
        return;
      }
      m.parameters.push_back(parameter);
      if (c.source.ch == ')') break;
      if (c.source.ch != ',') {
        directive_error(c, "missing token");
        return;
      }
      take_char(c);
    }
    take_char(c);
  }
  while (c.source.ch != 0 && is_blank(c)) take_char(c);
  squeeze_line(c, true);
  c.source.expand_pending = false;
  m.text.assign(c.source.line.data(), static_cast<size_t>(c.source.output_index + 1));
  enter_macro(c, std::move(m));
}

// #line NUMBER ["NAME"]: the next line's number and the file's name.
void line_directive(Compilation& c) {
  SourcePlace& place = line_place(c);
  const std::vector<PpToken> tokens = expanded_rest(c, false);
  const bool named = tokens.size() == 2 && tokens[1].kind == PpToken::kQuoted &&
                     tokens[1].text.size() >= 2 && tokens[1].text[0] == '"';
  int32_t number = 0;
  if (tokens.empty() || tokens[0].kind != PpToken::kNumber || (tokens.size() != 1 && !named) ||
      !evaluate_condition({tokens[0]}, &number) || number < 1) {
    directive_error(c, kInvalidExpression);
    return;
  }
  place.line = number - 1;
  if (named) place.name = unquoted(tokens[1].text);
}

// A line that begins with "#". The dialect's own directives are known by
// their first characters, as they always were ("#ifdefX" is "#ifdef X");
// the others by their whole name, blanks allowed after the "#". #include
// and #asm are left to the parser. Inside a comment, in the dialect, only
// the dialect's conditionals are obeyed, and in C none. True when the line
// was taken.
bool obey_directive(Compilation& c, bool in_comment) {
  if (in_comment && c.options.c_mode) return false;
  const int hash_at = c.source.cursor;
  const bool ifdef = match(c, "#ifdef");
  if (ifdef || match(c, "#ifndef")) {
    ifdef_directive(c, ifdef);
    return true;
  }
  if (match(c, "#else")) {
    else_directive(c);
    return true;
  }
  if (match(c, "#endif")) {
    endif_directive(c);
    return true;
  }
  if (in_comment) return false;
  if (c.source.skip_level == 0 && match(c, "#define")) {
    define_directive(c);
    return true;
  }
  take_char(c);
  const std::string directive = take_name(c);
  if (directive == "ifdef" || directive == "ifndef") {
    ifdef_directive(c, directive == "ifdef");
  } else if (directive == "else") {
    else_directive(c);
  } else if (directive == "endif") {
    endif_directive(c);
  } else if (directive == "if") {
    open_conditional(c, c.source.skip_level == 0 && condition_holds(c));
  } else if (directive == "elif") {
    elif_directive(c);
  } else if (c.source.skip_level != 0) {
    // Every other line of a skipped section is passed over.
  } else if (directive == "define") {
    define_directive(c);
  } else if (directive == "undef") {
    remove_macro(c, significant_name(c, take_name(c)));
  } else if (directive == "error") {
    directive_error(c, ("#error " + squeezed_rest(c)).c_str());
  } else if (directive == "line") {
    line_directive(c);
  } else if (directive == "pragma" || (directive.empty() && c.source.ch == 0)) {
    // No pragma is known; a "#" alone is no directive.
  } else if (directive.compare(0, 7, "include") == 0 || directive.compare(0, 3, "asm") == 0 ||
             directive.compare(0, 6, "endasm") == 0) {
    set_cursor(c, 0);
    set_cursor(c, hash_at);
    return false;
  } else {
    directive_error(c, ("unknown directive #" + directive).c_str());
  }
  return true;
}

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
