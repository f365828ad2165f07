// The run-time library as the translator links it: every routine a module may
// name in an EXTRN line, the file under the run-time folder that defines it,
// and the internal helpers that file needs in turn.
#pragma once

#include <string>
#include <vector>

namespace runner {

struct LibraryModule {
  const char* symbol;              // as the module writes it, with its leading "_"
  const char* file;                // file name under the run-time folder
  std::vector<const char*> needs;  // further symbols this file calls
};

// The start-up module defines _Uend; a module that defines main names it, and
// the translator places this file first, at the .COM entry point.
constexpr const char* kStartupSymbol = "_Uend";
constexpr const char* kPrologFile = "PROLOG.H";
constexpr const char* kEpilogFile = "EPILOG.H";

const std::vector<LibraryModule>& library_modules();

// The module defining `symbol`, or nullptr.
const LibraryModule* find_library_module(const std::string& symbol);

// The run-time folder compiled into the tools (the source tree's runtime/).
const char* default_runtime_dir();

}  // namespace runner
