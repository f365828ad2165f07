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

}  // namespace

// constant: number | character-constant | string-literal
// What is no constant either is taken as the constant 0 after its report.
int parse_constant(Compilation& c, ExprRecord& r) {
  r.kind = ExprKind::kConstant;
  int value = 0;
  if (parse_number(c, value) || parse_char_constant(c, value)) {
    load_primary_const(c.emit, value);
    r.value = value;
    return 1;
  }
  int first = 0;
  if (parse_string_literal(c, first)) {
    r.kind = ExprKind::kValue;
    // In C a string points at chars; in the dialect it is a plain number, so
    // "*" fetches a word from it and comparisons with it are signed.
    r.type = c.options.c_mode ? c.types.record_types().char_pointer : basic::kInt;
    load_literal_address(c.emit, c.function, first);
    return 1;
  }
  return 0;
}

// number: { "+" | "-" } digit { digit }   (the signs stay consumed on failure)
int parse_number(Compilation& c, int& value) {
  skip_blanks(c);
  bool negative = false;
  while (c.source.ch == '+' || c.source.ch == '-') {
    if (c.source.ch == '-') negative = true;
    take_char(c);
  }
  if (!is_digit(c.source.ch)) return 0;
  uint16_t n = 0;
  while (is_digit(c.source.ch)) n = uint16_t(n * 10 + (take_char(c) - '0'));
  if (negative) n = uint16_t(-n);
  value = int16_t(n);
  return 1;
}

// character-constant: "'" { literal-char } "'"   (the last two characters count)
int parse_char_constant(Compilation& c, int& value) {
  if (!match(c, "'")) return 0;
  int v = 0;
  while (c.source.ch != '\'' && c.source.ch != 0) {
    int ch = read_literal_char(c);
    v = wrap16(long(v & 255) * 256 + (ch & 255));
  }
  if (c.source.ch == '\'') take_char(c);
  value = v;
  return 1;
}

// string-literal: '"' { literal-char } '"'
int parse_string_literal(Compilation& c, int& first_index) {
  if (!match(c, "\"")) return 0;
  first_index = c.function.literal_index;
  while (c.source.ch != '"' && c.source.ch != 0) queue_literal(c, read_literal_char(c), 1);
  if (c.source.ch == '"') take_char(c);
  // queue_literal keeps the index below kLiteralBound, so this byte fits.
  c.function.literals[c.function.literal_index++] = 0;
  return 1;
}

// One character of a quoted constant: \n \t \b \f \r, up to three octal digits,
// or the character after the backslash itself. A backslash that ends the
// line stands for itself.
int read_literal_char(Compilation& c) {
  if (c.source.ch != '\\' || c.source.nch == 0) return take_char(c);
  take_char(c);
  switch (c.source.ch) {
    case 'n':
      take_char(c);
      return 10;
    case 't':
      take_char(c);
      return 9;
    case 'b':
      take_char(c);
      return 8;
    case 'f':
      take_char(c);
      return 12;
    case 'r':
      take_char(c);
      return 13;
    default:
      break;
  }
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
// held: only its constant value is wanted.
int constant_expression(Compilation& c, int& value) {
  StageMark mark = set_stage(c.emit);
  bool constant = false;
  int v = 0;
  evaluate_to_value(c, constant, v);
  discard_stage(c.emit, mark);
  if (!constant) error(c, "must be constant expression");
  value = v;
  return constant;
}

}  // namespace vek
