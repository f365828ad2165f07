// Helpers of the parser's text tests: whole-module comparison with a line
// diff, and the fixed head and tail every module has.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "compiler/driver/driver.h"
#include "tests/support/text_diff.h"

namespace vek::testing {

// One text case: a whole source and the exact module it must compile to.
struct TextCase {
  std::string name;
  std::string source;
  std::string expected;
};

using test_support::line_diff;

// " INCLUDE PROLOG.H", the body, then " INCLUDE EPILOG.H" and " END".
std::string module(const std::string& body);

// A module of `data` (the lines of file-level definitions) and one function
// `t` without literals: the first-function label line, the entry lines, the
// body and its closing " RET"; `tail` goes before the epilog (EXTRN lines).
std::string function_t(const std::string& body, const std::string& data = "",
                       const std::string& tail = "");

// Compiles the case and compares the whole text; prints the diff and the
// console on failure.
void expect_text(const TextCase& c, int status = 0);
// The same, compiled as C (vek -c).
void expect_c_text(const TextCase& c, int status = 0);

// The console holds the report of `message` ("**** " and the message).
bool reported(const CompileResult& r, const std::string& message);

}  // namespace vek::testing
