#include "runner/translate/listing.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "runner/translate/line_text.h"

namespace runner {
namespace {

// NASM's listing columns: the line number in 0..5, the offset in 7..14,
// the bytes from 16, and the source from 40, or from 36 after the "<n> "
// of an included file's line at 32.
constexpr size_t kOffsetColumn = 7, kMarkColumn = 32, kSourceColumn = 40;

bool hex_field(std::string_view text, uint32_t* value) {
  if (text.size() != 8) return false;
  uint32_t v = 0;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    v = v * 16 +
        static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                  ? c - '0'
                                  : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
  }
  *value = v;
  return true;
}

std::string_view source_of(std::string_view line) {
  if (line.size() <= kMarkColumn) return {};
  std::string_view rest = line.substr(kMarkColumn);
  if (!rest.empty() && rest[0] == '<') {
    size_t close = rest.find("> ");
    return close == std::string_view::npos ? std::string_view() : rest.substr(close + 2);
  }
  return line.size() > kSourceColumn ? line.substr(kSourceColumn) : std::string_view();
}

bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

// The C name of a function label, or "" for a label that is no function's.
std::string function_name(std::string_view label) {
  if (label.size() < 2 || label[0] != '_') return "";
  if (label[1] == '@') {
    std::string_view name = label.substr(2);
    size_t at = name.find('@');
    if (name.empty() || (at != std::string_view::npos && is_digits(name.substr(at + 1)))) return "";
    return std::string(name);
  }
  if (label.substr(0, 4) == "_VEK" && is_digits(label.substr(4))) return "";
  return std::string(label.substr(1));
}

// Whether `source` switches sections, and to which: .bss holds the data
// reserved past the image, whose listing offsets count from the start of
// .bss, and no code runs there.
bool switches_section(std::string_view source, bool* in_bss) {
  constexpr std::string_view kSection = "section ";
  if (source.substr(0, kSection.size()) != kSection) return false;
  std::string_view name = source.substr(kSection.size());
  *in_bss = name.substr(0, 4) == ".bss" && (name.size() == 4 || name[4] == ' ');
  return true;
}

}  // namespace

std::vector<FunctionLabel> function_labels(const std::string& listing) {
  std::vector<FunctionLabel> labels;
  std::vector<std::string> waiting;  // labels whose code has not started yet
  bool in_bss = false;
  Lines lines(listing);
  for (std::string_view line; lines.next(line);) {
    std::string_view source = source_of(line);
    if (switches_section(source, &in_bss) || in_bss) continue;
    size_t end = 0;
    while (end < source.size() && (std::isalnum(static_cast<unsigned char>(source[end])) ||
                                   source[end] == '_' || source[end] == '@')) {
      ++end;
    }
    if (end > 0 && end < source.size() && source[end] == ':') {
      std::string name = function_name(source.substr(0, end));
      if (!name.empty()) waiting.push_back(name);
    }
    uint32_t offset = 0;
    if (!waiting.empty() && line.size() > kOffsetColumn + 8 &&
        hex_field(line.substr(kOffsetColumn, 8), &offset) && offset + 0x100 <= 0xFFFF) {
      for (std::string& name : waiting) {
        labels.push_back({static_cast<uint16_t>(offset + 0x100), std::move(name)});
      }
      waiting.clear();
    }
  }
  std::stable_sort(
      labels.begin(), labels.end(),
      [](const FunctionLabel& a, const FunctionLabel& b) { return a.offset < b.offset; });
  return labels;
}

}  // namespace runner
