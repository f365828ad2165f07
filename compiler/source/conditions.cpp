// Constant expressions of #if: a recursive descent over the tokens, one
// routine per precedence level, in the arithmetic of a 32-bit long (it
// wraps, as the target's long does).
#include "compiler/source/conditions.h"

#include <cctype>
#include <string>

namespace vek {

namespace {
struct Evaluation {
  const std::vector<PpToken>& tokens;
  size_t next = 0;
  bool failed = false;
};

bool at(Evaluation& e, const char* text) {
  // The kind is tested as well as the text, so a quoted token or a name never passes for an
  // operator.
  if (e.next < e.tokens.size() && e.tokens[e.next].kind == PpToken::kPunct) {
    const std::string& t = e.tokens[e.next].text;
    if (t == text) return true;
  }
  return false;
}

// An operator is one token, "<=" as much as "<" (the tokens are read as C
// reads them, longest first).
bool take(Evaluation& e, const char* op) {
  if (!at(e, op)) return false;
  ++e.next;
  return true;
}

// Results are worked out in 64 bits and cut to the low 32 here; as_long then reads those bits as
// signed, so 2147483647 + 1 becomes -2147483648.
uint32_t wrap(int64_t v) { return static_cast<uint32_t>(v); }
int32_t as_long(uint32_t v) { return static_cast<int32_t>(v); }

// A number with an optional u/l suffix: decimal, octal from a leading 0,
// hexadecimal after 0x.
bool number_value(const std::string& text, int32_t* value) {
  size_t i = 0;
  int base = 10;
  if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    i = 2;
  } else if (text[0] == '0') {
    // A lone "0" comes this way too and gives 0.
    base = 8;
  }
  uint32_t v = 0;
  size_t digits = 0;
  for (; i < text.size(); ++i, ++digits) {
    const char ch = text[i];
    int d;
    if (ch >= '0' && ch <= '9') {
      d = ch - '0';
    } else if (base == 16 && ch >= 'a' && ch <= 'f') {
      d = ch - 'a' + 10;
    } else if (base == 16 && ch >= 'A' && ch <= 'F') {
      d = ch - 'A' + 10;
    } else {
      break;
    }
    // Rejects 8 and 9 in an octal number: "017" gives 1 * 8 + 7 = 15, while "018" is no number.
    if (d >= base) return false;
    // Unsigned arithmetic makes an oversized number wrap instead of overflowing: 4294967295 ends
    // as -1.
    v = v * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
  }
  if (digits == 0 && base == 16) return false;
  for (; i < text.size(); ++i) {
    if (std::string("uUlL").find(text[i]) == std::string::npos) return false;
  }
  *value = as_long(v);
  return true;
}

// A character constant: one character or one escape.
bool character_value(const std::string& text, int32_t* value) {
  // At least three characters means the body between the quotes is not empty, so body[0] below
  // exists.
  if (text.size() < 3 || text[0] != '\'' || text.back() != '\'') return false;
  const std::string body = text.substr(1, text.size() - 2);
  if (body[0] != '\\') {
    if (body.size() != 1) return false;
    *value = static_cast<signed char>(body[0]);
    return true;
  }
  if (body.size() < 2) return false;
  struct Escape {
    char letter;
    char value;
  };
  constexpr Escape kEscapes[] = {{'n', '\n'}, {'t', '\t'},  {'r', '\r'},  {'b', '\b'},
                                 {'f', '\f'}, {'\\', '\\'}, {'\'', '\''}, {'"', '"'},
                                 {'a', '\a'}, {'v', '\v'},  {'?', '?'}};
  // A single digit such as '\0' is not in the table and falls through to the octal loop.
  if (body.size() == 2) {
    for (const Escape& escape : kEscapes) {
      if (escape.letter == body[1]) {
        *value = escape.value;
        return true;
      }
    }
  }
  int v = 0;
  size_t i = 1;
  if (body[1] == 'x') {
    for (i = 2; i < body.size() && std::isxdigit(static_cast<unsigned char>(body[i])); ++i) {
      v = v * 16 + (std::isdigit(static_cast<unsigned char>(body[i]))
                        ? body[i] - '0'
                        : (body[i] | 0x20) - 'a' + 10);
    }
  } else {
    // At most three octal digits are read, from index 1 to 3: '\101' gives 65. The signed char
    // cast below then makes '\377' -1.
    for (; i < body.size() && i < 4 && body[i] >= '0' && body[i] <= '7'; ++i) {
      v = v * 8 + body[i] - '0';
    }
  }
  // Characters left unread make the constant invalid, as in '\1018' or the unknown escape '\q'.
  if (i != body.size() || i < 2) return false;
  *value = static_cast<signed char>(v);
  return true;
}

int32_t conditional(Evaluation& e);

// primary: number | character | name | "(" conditional ")" | unary primary
int32_t unary(Evaluation& e) {
  if (e.next >= e.tokens.size()) {
    e.failed = true;
    return 0;
  }
  if (take(e, "(")) {
    const int32_t v = conditional(e);
    if (!take(e, ")")) e.failed = true;
    return v;
  }
  // Negating in 64 bits keeps the most negative value defined: it wraps back to itself.
  if (take(e, "-")) return as_long(wrap(-static_cast<int64_t>(unary(e))));
  if (take(e, "+")) return unary(e);
  if (take(e, "~")) return ~unary(e);
  if (take(e, "!")) return !unary(e);
  const PpToken& t = e.tokens[e.next++];
  int32_t v = 0;
  if (t.kind == PpToken::kName) return 0;
  if (t.kind == PpToken::kNumber && number_value(t.text, &v)) return v;
  if (t.kind == PpToken::kQuoted && character_value(t.text, &v)) return v;
  e.failed = true;
  return 0;
}

// The binary levels, loosest last: each a list of its operators.
struct Level {
  // Shorter lists are filled up with null pointers, which binary skips.
  const char* ops[4];
};
constexpr Level kLevels[] = {
    {{"*", "/", "%"}}, {{"+", "-"}}, {{"<<", ">>"}}, {{"<=", ">=", "<", ">"}},
    {{"==", "!="}},    {{"&"}},      {{"^"}},        {{"|"}},
    {{"&&"}},          {{"||"}},
};
constexpr int kLevelCount = sizeof kLevels / sizeof kLevels[0];

int32_t apply(Evaluation& e, const std::string& op, int32_t a, int32_t b) {
  const int64_t x = a, y = b;
  if (op == "*") return as_long(wrap(x * y));
  if (op == "/" || op == "%") {
    if (b == 0) {
      e.failed = true;
      return 0;
    }
    // The quotient 2147483648 does not fit in 32 bits and the machine division may trap, so the
    // wrapped result is given directly.
    if (a == INT32_MIN && b == -1) return op == "/" ? a : 0;
    return op == "/" ? a / b : a % b;
  }
  if (op == "+") return as_long(wrap(x + y));
  if (op == "-") return as_long(wrap(x - y));
  // Only the low five bits of the count are used, as C++ leaves larger shifts undefined: 1 << 33
  // gives 2.
  if (op == "<<") return as_long(wrap(x) << (b & 31));
  if (op == ">>") return a >> (b & 31);
  if (op == "<=") return a <= b;
  if (op == ">=") return a >= b;
  if (op == "<") return a < b;
  if (op == ">") return a > b;
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "&") return a & b;
  if (op == "^") return a ^ b;
  if (op == "|") return a | b;
  if (op == "&&") return a && b;
  return a || b;
}

// binary(level): binary(level - 1) { op binary(level - 1) }
int32_t binary(Evaluation& e, int level) {
  // Below the tightest level, 0, come the operands themselves.
  if (level < 0) return unary(e);
  int32_t v = binary(e, level - 1);
  // Looping at one level groups from the left: 10 - 3 - 2 goes from 10 to 7 to 5.
  for (;;) {
    const char* found = nullptr;
    for (const char* op : kLevels[level].ops) {
      if (op != nullptr && take(e, op)) {
        found = op;
        break;
      }
    }
    if (found == nullptr) return v;
    v = apply(e, found, v, binary(e, level - 1));
  }
}

// conditional: binary [ "?" conditional ":" conditional ]
int32_t conditional(Evaluation& e) {
  const int32_t test = binary(e, kLevelCount - 1);
  if (!take(e, "?")) return test;
  const int32_t yes = conditional(e);
  if (!take(e, ":")) e.failed = true;
  // Recursing here groups from the right. Both branches are parsed whatever the test gives, since
  // their tokens must be consumed.
  const int32_t no = conditional(e);
  return test != 0 ? yes : no;
}
}  // namespace

bool evaluate_condition(const std::vector<PpToken>& tokens, int32_t* value) {
  Evaluation e{tokens};
  *value = conditional(e);
  // Leftover tokens, as in "1 2", also make it fail. The value is written even then, so callers
  // must check the result first.
  return !e.failed && e.next == tokens.size();
}

}  // namespace vek
