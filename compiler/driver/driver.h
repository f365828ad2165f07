// The compiler's main program.
#pragma once

#include <string>
#include <vector>

#include "compiler/compilation.h"

namespace vek {

// Runs one whole compilation on the platform (arguments, files, console all
// come from it) and returns the process exit status: 0 clean, 1 errors
// reported, 7 fatal, 77 memory watch, 130 Ctrl-C.
int run_compiler(dos::Platform& platform);

// The top-level parse loop over all source files.
void parse_top_level(Compilation& c);

// In-process test entry point: compiles `source` as standard input (with
// standard output redirected, so the module text comes back in `text`),
// with the options given ({"-c"} compiles C).
struct CompileResult {
  std::string text;     // the module text
  std::string console;  // everything written to the console
  int status = 0;       // the exit status
};
CompileResult compile_string(const std::string& source,
                             const std::vector<std::string>& options = {});

}  // namespace vek
