// Small text helpers shared by the module-line translators.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace runner {

inline std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

inline std::string trim(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && is_blank(s[begin])) ++begin;
  while (end > begin && is_blank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// A name as the compiler writes it: "_" and then letters, digits and "_".
inline bool is_name(const std::string& s) {
  if (s.size() < 2 || s[0] != '_') return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// A name as NASM must see it. NASM reads a name spelt like an instruction or
// a register as that, and expands its own macros (__FILE__, __DATE__, ...)
// wherever a name starting with "__" appears; "$name" is always the name.
// The compiler's "_" names keep their form otherwise.
inline std::string nasm_name(const std::string& s) {
  return s.size() > 1 && s[0] == '_' && s[1] != '_' ? s : "$" + s;
}

// Walks a text line by line: each line without its line feed, the last one
// whether a line feed ends it or not.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  // The next line; false when the text is done.
  bool next(std::string_view& line) {
    if (start_ >= text_.size()) return false;
    const size_t newline = text_.find('\n', start_);
    ended_ = newline != std::string_view::npos;
    line = text_.substr(start_, ended_ ? newline - start_ : std::string_view::npos);
    start_ = ended_ ? newline + 1 : text_.size();
    return true;
  }
  // Whether a line feed ended the last line given.
  bool ended() const { return ended_; }

 private:
  std::string_view text_;
  size_t start_ = 0;
  bool ended_ = false;
};

}  // namespace runner
