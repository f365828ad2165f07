/*
 * Splits a path at its last slash and picks the single folder entry that equals the base once
 * ASCII case is folded.
 */
#include "platform/file_names.h"

namespace dos {

SplitName split_name(const std::string& name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {"", name};
  // "sub/A.TXT" gives "sub/" and "A.TXT"; a trailing slash leaves the base empty.
  return {name.substr(0, slash + 1), name.substr(slash + 1)};
}

static char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool same_name_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  }
  return true;
}

int pick_case_match(const std::vector<std::string>& candidates, const std::string& base) {
  int found = -1;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (!same_name_ignoring_case(candidates[i], base)) continue;
    // A second match ends the search, even if the first was spelled exactly like base.
    if (found >= 0) return -1;
    found = static_cast<int>(i);
  }
  return found;
}

}  // namespace dos
