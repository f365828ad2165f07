/*
 * Looks up register names and reads numeric literals for both line translators. The lookup
 * compares upper-cased text with a fixed table, while the number reader accumulates digits in the
 * base its suffix selects and rewrites the value as NASM text. Neither keeps state between calls,
 * and operand size limits are left to the caller, through fits().
 */
#include "runner/translate/operands.h"

#include <cctype>
#include <cstdio>

#include "runner/translate/line_text.h"

namespace runner {
namespace {

const Register kRegisters[] = {
    {"AX", Size::kWord, false}, {"BX", Size::kWord, false}, {"CX", Size::kWord, false},
    {"DX", Size::kWord, false}, {"SI", Size::kWord, false}, {"DI", Size::kWord, false},
    {"SP", Size::kWord, false}, {"BP", Size::kWord, false}, {"AL", Size::kByte, false},
    {"BL", Size::kByte, false}, {"CL", Size::kByte, false}, {"DL", Size::kByte, false},
    {"AH", Size::kByte, false}, {"BH", Size::kByte, false}, {"CH", Size::kByte, false},
    {"DH", Size::kByte, false}, {"CS", Size::kWord, true},  {"DS", Size::kWord, true},
    {"ES", Size::kWord, true},  {"SS", Size::kWord, true},
};

}  // namespace

// The result points into the static table, so it stays valid and is not the caller's to free.
const Register* find_register(const std::string& text) {
  std::string u = upper(text);
  for (const Register& r : kRegisters) {
    if (u == r.name) return &r;
  }
  return nullptr;
}

// On failure neither output is written. With kMasm, "-10h" gives -16 and "-0x10"; with kDecimal
// the suffix is refused as a digit.
bool parse_number(const std::string& text, NumberForm form, long* value, std::string* nasm) {
  const bool masm = form == NumberForm::kMasm;
  std::string s = masm ? trim(text) : text;
  bool negative = !s.empty() && s[0] == '-';
  if (negative) s = masm ? trim(s.substr(1)) : s.substr(1);
  if (s.empty()) return false;
  long v = 0;
  bool hex = false;
  if (masm && (s[0] == '\'' || s[0] == '"') && s.size() == 3 && s[2] == s[0]) {
    v = static_cast<unsigned char>(s[1]);
  } else if (masm && (s[0] == '\'' || s[0] == '"') && s.size() == 4 && s[1] == s[0] &&
             s[2] == s[0] && s[3] == s[0]) {
    v = static_cast<unsigned char>(s[0]);  // a doubled quote stands for the quote
  } else {
    // The leading digit keeps numbers apart from names: "AH" is refused here, "0AH" is ten.
    if (!std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    char suffix = static_cast<char>(std::toupper(static_cast<unsigned char>(s.back())));
    int base = 10;
    std::string digits = s;
    if (masm && suffix == 'H') {
      base = 16;
      hex = true;
      digits.pop_back();
    } else if (masm && suffix == 'B') {
      base = 2;
      digits.pop_back();
    }
    if (digits.empty()) return false;
    for (char c : digits) {
      int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
              : std::isxdigit(static_cast<unsigned char>(c))
                  ? std::toupper(static_cast<unsigned char>(c)) - 'A' + 10
                  : 99;
      if (d >= base) return false;
      v = v * base + d;
      // Checking after each digit keeps v small enough that the next multiplication cannot
      // overflow a long.
      if (v > 65535) return false;
    }
  }
  if (negative) v = -v;
  *value = v;
  // The sign is printed separately because %lX takes an unsigned value.
  if (hex) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s0x%lX", negative ? "-" : "", negative ? -v : v);
    *nasm = buffer;
  } else {
    *nasm = std::to_string(v);
  }
  return true;
}

}  // namespace runner
