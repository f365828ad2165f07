#include "module_text.h"

#include <sstream>
#include <vector>

namespace vek::testing {
namespace {

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// A longest-common-subsequence diff: the texts are at most a few hundred lines.
std::string line_diff(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> a = split_lines(expected);
  const std::vector<std::string> b = split_lines(actual);
  std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (size_t i = a.size(); i-- > 0;) {
    for (size_t j = b.size(); j-- > 0;) {
      lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    }
  }
  std::string out;
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      out += "  " + a[i] + "\n";
      ++i;
      ++j;
    } else if (j < b.size() && (i == a.size() || lcs[i][j + 1] >= lcs[i + 1][j])) {
      out += "+ " + b[j++] + "\n";
    } else {
      out += "- " + a[i++] + "\n";
    }
  }
  return out;
}

std::string module(const std::string& body) {
  return " INCLUDE PROLOG.H\n" + body + " INCLUDE EPILOG.H\n END\n";
}

std::string function_t(const std::string& body, const std::string& data,
                       const std::string& tail) {
  return module(data + "_VEK1:\n PUBLIC _t\n_t:\n" + body + " RET\n" + tail);
}

void expect_text(const TextCase& c, int status) {
  const CompileResult r = compile_string(c.source);
  EXPECT_EQ(r.text, c.expected) << c.name << ":\n"
                                << line_diff(c.expected, r.text) << "console:\n"
                                << r.console;
  EXPECT_EQ(r.status, status) << c.name << "\nconsole:\n" << r.console;
}

bool reported(const CompileResult& r, const std::string& message) {
  return r.console.find("**** " + message + "\n") != std::string::npos;
}

}  // namespace vek::testing
