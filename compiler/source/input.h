// Source lines from the main file and the one include file.
#pragma once

#include <string>
#include <vector>

#include "compiler/compilation.h"

namespace vek {

// Reads the next physical line (at most 126 characters) into the current
// line, polling the console first and listing it when asked.
void read_line(Compilation& c);

// Handles the rest of an #include line.
void open_include(Compilation& c);

// The folders searched for a name in angle brackets, in order: those listed
// in VEKINCLUDE (separated by ':'), the library's folder beside an installed
// vek, and the source tree's, for a vek run from its build tree.
std::vector<std::string> library_include_folders(dos::Platform& platform);

}  // namespace vek
