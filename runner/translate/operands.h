// The operand words both line translators read: the 8086's registers and
// numbers as a module line writes them.
#pragma once

#include <string>

namespace runner {

enum class Size { kUnknown, kByte, kWord };

struct Register {
  const char* name;
  Size size;
  bool segment;
};

// The register that `text` names (in any case), or nullptr.
const Register* find_register(const std::string& text);

// How a number may be written. kDecimal: the compiler's own form, an
// optional minus sign and decimal digits, nothing else. kMasm: also blanks
// around it and after the sign, hexadecimal with an "h" suffix (starting
// with a digit), binary with a "b" suffix, or one quoted character.
enum class NumberForm { kDecimal, kMasm };

// Reads a number of at most 65535 in magnitude into `value`; `nasm`
// receives it in decimal or, when written in hexadecimal, as 0x...
bool parse_number(const std::string& text, NumberForm form, long* value, std::string* nasm);

// Whether `value` fits an operand of `size`: a byte takes -128..255, a word
// (or an operand of unknown size) -32768..65535.
inline bool fits(long value, Size size) {
  return size == Size::kByte ? value >= -128 && value <= 255 : value >= -32768 && value <= 65535;
}

}  // namespace runner
