/*
 * Compares two texts line by line: a table of common subsequence lengths is filled from the ends
 * backwards, then walked forwards to print shared, added and missing lines.
 */
#include "tests/support/text_diff.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace test_support {
namespace {

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// The texts compared are at most a few thousand lines.
std::string line_diff(const std::string& expected, const std::string& actual) {
  if (expected == actual) return "";
  const std::vector<std::string> a = split_lines(expected);
  const std::vector<std::string> b = split_lines(actual);
  std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  // lcs[i][j] is the longest common subsequence of the lines from a[i] and b[j] on; the extra last
  // row and column stay 0.
  for (size_t i = a.size(); i-- > 0;) {
    for (size_t j = b.size(); j-- > 0;) {
      lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    }
  }
  std::string out;
  bool changed = false;
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      out += "  " + a[i] + "\n";
      ++i;
      ++j;
    } else if (j < b.size() && (i == a.size() || lcs[i][j + 1] >= lcs[i + 1][j])) {
      // On a tie the actual line goes first: "a b" against "a c", one letter a line, gives "  a",
      // "+ c", "- b".
      out += "+ " + b[j++] + "\n";
      changed = true;
    } else {
      out += "- " + a[i++] + "\n";
      changed = true;
    }
  }
  // Texts that differ only in a last line feed split into the same lines.
  if (!changed) out += "(the texts differ in their line ends)\n";
  return out;
}

}  // namespace test_support
