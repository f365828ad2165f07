/*
 * Builds the expected assembler text of a module and compares it with what compile_string returns.
 * function_t wraps a body in the lines of one function and passes it to module, which adds the
 * fixed head and tail.
 */
#include "tests/support/module_text.h"

namespace vek::testing {

std::string module(const std::string& body) {
  return " INCLUDE PROLOG.H\n" + body + " INCLUDE EPILOG.H\n END\n";
}

std::string function_t(const std::string& body, const std::string& data, const std::string& tail) {
  return module(data + "_VEK1:\n PUBLIC _t\n_t:\n" + body + " RET\n" + tail);
}

namespace {
// Text and status are both checked even if the first differs, so one failure shows the diff, the
// status and the console together.
void expect_compiled(const TextCase& c, int status, const std::vector<std::string>& options) {
  const CompileResult r = compile_string(c.source, options);
  EXPECT_EQ(r.text, c.expected) << c.name << ":\n"
                                << line_diff(c.expected, r.text) << "console:\n"
                                << r.console;
  EXPECT_EQ(r.status, status) << c.name << "\nconsole:\n" << r.console;
}
}  // namespace

void expect_text(const TextCase& c, int status) { expect_compiled(c, status, {}); }
void expect_c_text(const TextCase& c, int status) { expect_compiled(c, status, {"-c"}); }

bool reported(const CompileResult& r, const std::string& message) {
  return r.console.find("**** " + message + "\n") != std::string::npos;
}

}  // namespace vek::testing
