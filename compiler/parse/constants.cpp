// Numbers, character constants, string literals and the literal queue;
// constant expressions.
#include "compiler/parse/constants.h"

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/codegen.h"
#include "compiler/emit/output.h"
#include "compiler/parse/expressions.h"
#include "compiler/parse/operators.h"
#include "compiler/source/scan.h"

namespace vek {
namespace {

// The queue refuses an append that would reach this index, which keeps the
// terminating zero byte of a string (stored without a test) inside it.
constexpr int kLiteralBound = kLiteralSize - 1;

bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }
bool is_octal(int ch) { return ch >= '0' && ch <= '7'; }
// The value of a hexadecimal digit, or -1 for any other character.
int hex_digit(int ch) {
  if (is_digit(ch)) return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The digits of a constant in the base. An octal constant takes the
// digits 8 and 9 too, so that all its digits go and one report names it.
// `too_large` tells a value past 32 bits; the value's low bits stay right
// all the same (the dialect wraps a decimal constant to 16 bits).
uint64_t read_digits(Compilation& c, int base, bool& too_large) {
  constexpr uint64_t kLimit = 0xFFFFFFFFu;
  uint64_t n = 0;
  if (base == 10) {  // most constants: the digits alone, read in place
    const char* const start = cursor_text(c);
    const char* p = start;
    for (; is_digit(*p); ++p) n = n * 10 + uint64_t(*p - '0');
    move_cursor_to(c, p);
    // Up to 19 digits the 64 bits hold the value; the leading zeros of a
    // longer one do not count.
    if (p - start > 9) {
      const char* first = start;
      while (*first == '0') ++first;
      too_large = n > kLimit || p - first > 10;
    }
    return n;
  }
  bool beyond_base = false;
  for (int d; (d = hex_digit(c.source.ch)) >= 0 && (base == 16 || d < 10); take_char(c)) {
    if (d >= base) beyond_base = true;
    n = n * uint64_t(base) + uint64_t(d);
    if (n > kLimit) too_large = true;
  }
  if (beyond_base) error(c, "illegal octal digit");
  return n;
}

// suffix: "u" | "l" | "ul" | "lu", in either case.
struct Suffix {
  bool is_unsigned = false;
  bool is_long = false;
};
Suffix read_suffix(Compilation& c) {
  Suffix s;
  for (;;) {
    if (!s.is_unsigned && (c.source.ch == 'u' || c.source.ch == 'U')) {
      s.is_unsigned = true;
    } else if (!s.is_long && (c.source.ch == 'l' || c.source.ch == 'L')) {
      s.is_long = true;
    } else {
      return s;
    }
    take_char(c);
  }
}

// The type of a constant, as C gives it with a 16-bit int: the first of
// the types its form allows that holds its value; an unsuffixed decimal is
// an int, a long or an unsigned long, a hexadecimal or octal one may be
// unsigned too. The dialect's programs compile as they always have: there
// an unsuffixed decimal is an int that wraps whatever its size, and a
// constant with an "L" that an int holds stays an int (unsigned with "UL").
TypeId number_type(const Compilation& c, uint64_t n, bool decimal, Suffix suffix) {
  if (!c.options.c_mode) {
    if (decimal && !suffix.is_unsigned && !suffix.is_long) return basic::kInt;
    if (suffix.is_long && n <= 0x7FFF) return suffix.is_unsigned ? basic::kUnsigned : basic::kInt;
  }
  if (!suffix.is_unsigned && !suffix.is_long) {
    if (n <= 0x7FFF) return basic::kInt;
    if (!decimal && n <= 0xFFFF) return basic::kUnsigned;
  } else if (suffix.is_unsigned && !suffix.is_long && n <= 0xFFFF) {
    return basic::kUnsigned;
  }
  if (!suffix.is_unsigned && n <= 0x7FFFFFFF) return basic::kLong;
  return basic::kUnsignedLong;
}

// The escapes of one letter; \\a and \\v are C's, letters in the dialect.
struct Escape {
  char letter;
  char value;
  bool c_only;
};
constexpr Escape kEscapes[] = {{'n', 10, false}, {'t', 9, false}, {'b', 8, false}, {'f', 12, false},
                               {'r', 13, false}, {'a', 7, true},  {'v', 11, true}};

// "\\x" and its hexadecimal digits, as many as follow; the value is one
// character's, so at least one digit and at most 0xFF.
int read_hex_escape(Compilation& c) {
  take_char(c);
  int value = 0;
  int digits = 0;
  for (int d; (d = hex_digit(c.source.ch)) >= 0; take_char(c), ++digits) {
    if (value <= 0xFF) value = value * 16 + d;
  }
  if (digits == 0 || value > 0xFF) error(c, "illegal escape sequence");
  return value;
}

// The characters of one quoted literal after its opening quote, into the
// queue without its terminator.
void queue_literal_chars(Compilation& c) {
  while (c.source.ch != '"' && c.source.ch != 0) queue_literal(c, read_literal_char(c), 1);
  if (c.source.ch == '"') take_char(c);
}

}  // namespace

// constant: number | character-constant | string-literal
// What is no constant either is taken as the constant 0 after its report.
int parse_constant(Compilation& c, ExprRecord& r) {
  r.kind = ExprKind::kConstant;
  int value = 0;
  if (parse_number(c, value, r.type)) {
    r.value = value;
    load_constant(c, r);
    return 1;
  }
  if (parse_char_constant(c, value)) {
    load_primary_const(c.emit, value);
    r.value = value;
    return 1;
  }
  if (match(c, "\"")) {
    r.kind = ExprKind::kValue;
    // In C a string points at chars; in the dialect it is a plain number, so
    // "*" fetches a word from it and comparisons with it are signed.
    r.type = c.options.c_mode ? c.types.record_types().char_pointer : basic::kInt;
    const int first = c.function.literal_index;
    queue_literal_chars(c);
    // The address goes out before a literal that continues this one is
    // looked for on the lines that follow (a listing shows it in order).
    load_literal_address(c.emit, c.function, first);
    continue_string_literal(c);
    return 1;
  }
  return 0;
}

// number: { "+" | "-" } ( decimal | "0" ("x" | "X") hex-digits | "0" octal-digits ) [suffix]
// (the signs stay consumed on failure). Octal is C's: in the dialect a
// leading zero is a decimal digit like any other. The value is the number
// in its type's width, negated when a "-" came before it.
namespace {
// The number at the cursor after its signs, whatever its form.
[[gnu::noinline]] void any_number(Compilation& c, bool negative, int& value, TypeId& type) {
  uint64_t n;
  bool decimal = false;
  bool too_large = false;
  // The line's terminator follows "0x" at the latest: the third character
  // is inside the line.
  if (c.source.ch == '0' && (c.source.nch == 'x' || c.source.nch == 'X') &&
      hex_digit(cursor_text(c)[2]) >= 0) {
    take_char(c);
    take_char(c);
    n = read_digits(c, 16, too_large);
  } else if (c.source.ch == '0' && c.options.c_mode) {
    n = read_digits(c, 8, too_large);
  } else {
    n = read_digits(c, 10, too_large);
    decimal = true;
  }
  const Suffix suffix = read_suffix(c);
  // Most constants are small ints without a suffix.
  const bool plain = n <= 0x7FFF && !suffix.is_unsigned && !suffix.is_long;
  type = plain ? basic::kInt : number_type(c, n, decimal, suffix);
  if (too_large && type != basic::kInt) error(c, "constant too large for a long");
  if (negative) n = 0 - n;
  value = TypeTable::is_long(type) ? wrap32(int64_t(n)) : wrap16(long(n));
}
}  // namespace

int parse_number(Compilation& c, int& value, TypeId& type) {
  skip_blanks(c);
  bool negative = false;
  while (c.source.ch == '+' || c.source.ch == '-') {
    if (c.source.ch == '-') negative = true;
    take_char(c);
  }
  if (!is_digit(c.source.ch)) return 0;
  // Most numbers are a few decimal digits, an int, with nothing after them.
  if (c.source.ch != '0') {
    const char* p = cursor_text(c);
    int n = 0;
    for (; is_digit(*p) && n <= 0x7FFF; ++p) n = n * 10 + (*p - '0');
    if (n <= 0x7FFF && !is_digit(*p) && (*p | 0x20) != 'u' && (*p | 0x20) != 'l') {
      move_cursor_to(c, p);
      type = basic::kInt;
      value = negative ? -n : n;
      return 1;
    }
  }
  any_number(c, negative, value, type);
  return 1;
}

// character-constant: "'" { literal-char } "'"   (the last two characters count)
int parse_char_constant(Compilation& c, int& value) {
  if (!match(c, "'")) return 0;
  int v = 0;
  int count = 0;
  while (c.source.ch != '\'' && c.source.ch != 0) {
    int ch = read_literal_char(c);
    v = wrap16(long(v & 255) * 256 + (ch & 255));
    ++count;
  }
  if (c.source.ch == '\'') take_char(c);
  // In C a character constant is the value of its char, which is signed:
  // '\xff' is -1. The dialect keeps the byte's value.
  if (c.options.c_mode && count == 1 && v > 127) v -= 256;
  value = v;
  return 1;
}

// string-literal: '"' { literal-char } '"' { '"' { literal-char } '"' }
int parse_string_literal(Compilation& c, int& first_index) {
  if (!match(c, "\"")) return 0;
  first_index = c.function.literal_index;
  queue_literal_chars(c);
  continue_string_literal(c);
  return 1;
}

// Adjacent literals are one: their characters follow on, and one
// terminator ends them all.
void continue_string_literal(Compilation& c) {
  while (match(c, "\"")) queue_literal_chars(c);
  // queue_literal keeps the index below kLiteralBound, so this byte fits.
  c.function.literals[c.function.literal_index++] = 0;
}

// One character of a quoted constant: \n \t \b \f \r, up to three octal digits,
// in C also \a \v and \x with hexadecimal digits, or the character after the
// backslash itself. A backslash that ends the line stands for itself.
int read_literal_char(Compilation& c) {
  if (c.source.ch != '\\' || c.source.nch == 0) return take_char(c);
  take_char(c);
  for (const Escape& e : kEscapes) {
    if (c.source.ch == e.letter && (!e.c_only || c.options.c_mode)) {
      take_char(c);
      return e.value;
    }
  }
  if (c.source.ch == 'x' && c.options.c_mode) return read_hex_escape(c);
  int value = 0;
  int digits = 0;
  while (digits < 3 && is_octal(c.source.ch)) {
    value = value * 8 + (take_char(c) - '0');
    ++digits;
  }
  if (digits > 0) return value;
  return take_char(c);
}

void queue_literal(Compilation& c, int value, int size) {
  if (c.function.literal_index + size >= kLiteralBound) {
    fatal_error(c, "literal queue overflow");
  }
  for (int i = 0; i < size; ++i) {
    c.function.literals[c.function.literal_index++] = uint8_t(value & 0xFF);
    value >>= 8;
  }
}

// The expression is compiled into a stage that is thrown away whatever it
// held: only its constant value is wanted, as an int (a long cut to its low
// word) or, with `as_long`, as a long.
namespace {
int typed_constant_expression(Compilation& c, int& value, bool as_long) {
  StageMark mark = set_stage(c.emit);
  ExprRecord r;
  evaluate_record(c, r);
  discard_stage(c.emit, mark);
  if (!r.constant()) error(c, "must be constant expression");
  convert_value(c, r, as_long ? basic::kLong : basic::kInt);
  value = r.constant() ? r.value : 0;
  return r.constant();
}
}  // namespace

int constant_expression(Compilation& c, int& value) {
  return typed_constant_expression(c, value, false);
}

int long_constant_expression(Compilation& c, int& value) {
  return typed_constant_expression(c, value, true);
}

}  // namespace vek
