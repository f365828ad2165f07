// The run-time library as the translator links it.
//
// The library is a folder of NASM files: the hand-written ones (start-up,
// switch routine, the routines that want the 8086 string instructions) and
// the modules the build compiles from the library's own C sources with vek
// and translates with translate_library_module. Every name a library file
// defines carries an "@" (a C name never does), so nothing in the library can
// clash with a program's names: the program's `_putchar` is its own, the
// library's is `_@putchar`. The translator links a program's EXTRN `_x` to
// the library's `_@x` with an alias, and only when the program does not
// define `_x` itself.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace runner {

// One file of the library: the names it defines and the library names it
// uses (and so pulls in with it).
struct LibraryFile {
  std::string file;  // under the run-time folder
  std::vector<std::string> defines;
  std::vector<std::string> needs;
};

class Library {
 public:
  // Reads every "*.asm" file of `dir`. False, with `error` set, when the
  // folder cannot be read or two files define one name.
  bool load(const std::string& dir, std::string* error);

  // The file defining the library name `symbol`, or nullptr.
  const LibraryFile* defining(const std::string& symbol) const;

  // Whether EPILOG.H, which ends every program, defines `symbol` (_@end).
  bool in_epilog(const std::string& symbol) const { return epilog_.count(symbol) > 0; }

  // The library name that serves a module's EXTRN `name`: the name itself
  // for the few the compiler writes for the run time (_Uend, _VEKSWITCH,
  // _VEKARGC), else "_@" and the rest of it; "" when the library has neither.
  // A dialect module writes at most kDialectNameChars characters of a name,
  // so an EXTRN of that many that the library lacks stands for the library
  // routine whose longer name begins with them, when exactly one does.
  std::string serving(const std::string& name) const;

  // The library's names that begin with the characters of the EXTRN `name`
  // ("_" and kDialectNameChars characters) and go on past them, as the
  // library writes them ("_@vsnprintf" for "_vsnprint"); none for an EXTRN
  // of any other length.
  std::vector<std::string> lengthened(const std::string& name) const;

 private:
  std::vector<LibraryFile> files_;
  std::map<std::string, size_t> by_symbol_;
  std::set<std::string> epilog_;
};

// The start-up module defines _Uend; a module that defines main names it, and
// the translator places this file first, at the .COM entry point.
constexpr const char* kStartupSymbol = "_Uend";
constexpr const char* kPrologFile = "PROLOG.H";
constexpr const char* kEpilogFile = "EPILOG.H";

// How many characters of a longer name the vek dialect writes in a module.
constexpr size_t kDialectNameChars = 8;

// Reads the names a NASM library file defines (labels, EQUs and data at the
// start of a line, local ".x" labels aside) and the "_" names it uses.
LibraryFile scan_library_file(const std::string& file, const std::string& text);

struct LibraryModuleText {
  bool ok = false;
  std::string text;   // the NASM text of the library file
  std::string error;  // "line N: ..." when !ok
};

// Turns a module that vek compiled from a library source into a library
// file: every name `_x` becomes `_@x` and the compiler's labels `_VEKn`
// become `_@<module>@n`, so that modules compiled one by one (each counting
// its labels from 1) can be joined. The head, tail and END are dropped; a
// library module must not define main.
LibraryModuleText translate_library_module(const std::string& module, const std::string& name);

// The run-time folder compiled into the tools (the build tree's runtime/).
const char* default_runtime_dir();

}  // namespace runner
