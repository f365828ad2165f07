// Source lines from the main file and the one include file.
#pragma once

#include "compiler/compilation.h"

namespace vek {

// Reads the next physical line (at most 126 characters) into the current
// line, polling the console first and listing it when asked.
void read_line(Compilation& c);

// Handles the rest of an #include line.
void open_include(Compilation& c);

}  // namespace vek
