// Source lines from the main file and the one include file.
#pragma once

#include <string>
#include <vector>

#include "compiler/compilation.h"

namespace vek {

// Reads the next physical line (at most 126 characters) into the current
// line, polling the console first and listing it when asked.
void read_line(Compilation& c);

// Opens the next source file named on the command line (or standard input
// when none was named); sets the end-of-input flag after the last one. The
// first named source gives the module file's name when standard output is
// a terminal.
void open_next_source_file(Compilation& c);

// Opens a file or stops the run with "open error on " and code 7.
int open_or_stop(Compilation& c, const char* name, char mode);

// Command-line arguments of up to 127 characters.
constexpr int kArgumentSize = 128;

// Fetches argument `index` into arg (kArgumentSize bytes); false when there is
// none. One that does not fit stops the run: cut short, a file name could
// open and compile another file.
bool fetch_argument(Compilation& c, int index, char* arg);

// A source that could not be read to its end (standard input that is a
// folder, a device error) stops the run with "read error" and code 7: what
// was not read must not pass for the end of the source.
[[noreturn]] void read_error(Compilation& c);

// The place of the current line: its file's name and line number.
SourcePlace& line_place(Compilation& c);
const SourcePlace& line_place(const Compilation& c);

// Handles the rest of an #include line.
void open_include(Compilation& c);

// The folders searched for a name in angle brackets, in order: those listed
// in VEKINCLUDE (separated by ':'), the library's folder beside an installed
// vek, and the source tree's, for a vek run from its build tree.
std::vector<std::string> library_include_folders(dos::Platform& platform);

}  // namespace vek
