// The compiler's main program: banner, options, files, the top-level loop
// and the end of a run.
#include "compiler/driver/driver.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/framing.h"
#include "compiler/emit/output.h"
#include "compiler/emit/peephole.h"
#include "compiler/parse/declarations.h"
#include "compiler/parse/expressions.h"
#include "compiler/parse/functions.h"
#include "compiler/source/input.h"
#include "compiler/source/macros.h"
#include "compiler/source/preprocessor.h"
#include "compiler/source/scan.h"
#include "compiler/symbols/symbols.h"
#include "platform/memory_platform.h"

namespace vek {

namespace {

constexpr const char kBanner[] =
    "Quillon Compiler, "
    "Tessel Quillon 1.0 -- MS-DOS 8088\n"
    "A one-pass compiler from a subset of K&R C to 8086 assembly text.\n"
    "Free to copy and to use; offered as it is, with no warranty.\n"
    "\n";
constexpr const char kUsage[] =
    "usage: vek [file]... [-c] [-m] [-a] [-p] [-l#]"
    " [-o] [-O] [-q] [-r]\n";

// Not above the blank, as a signed character (the end counts too).
bool ends_option(char ch) { return static_cast<signed char>(ch) <= ' '; }

// -q leaves the banner out. The banner comes before anything the options
// may report (a usage text, an argument too long), so this one option is
// looked for first; an argument too long to be "-q" is none.
bool banner_wanted(Compilation& c) {
  char arg[4];
  for (int index = 1; c.platform().argument(index, arg, sizeof arg); ++index) {
    if (arg[0] == '-' && std::toupper(static_cast<unsigned char>(arg[1])) == 'Q' &&
        ends_option(arg[2])) {
      return false;
    }
  }
  return true;
}

[[noreturn]] void usage(Compilation& c) {
  write_str(c.emit, kUsage, dos::kConsole);
  stop_with_code(kExitFatal);
}

// All options are read before any file is opened, wherever they stand, and
// every argument is checked for length on the way.
void read_options(Compilation& c) {
  char* arg = c.source.raw_line.data();
  for (int index = 1; fetch_argument(c, index, arg); ++index) {
    if (arg[0] != '-') continue;
    char c1 = arg[1];
    char c2 = c1 != 0 ? arg[2] : 0;
    char c3 = c2 != 0 ? arg[3] : 0;
    if (std::toupper(static_cast<unsigned char>(c1)) == 'L' && c2 >= '0' && c2 <= '9' &&
        ends_option(c3)) {
      c.options.listing_unit = c2 - '0';
    } else if (c1 == 'O' && ends_option(c2)) {
      c.options.optimize = true;  // -o, in lower case, is still accepted and ignored
    } else if (ends_option(c2)) {
      switch (std::toupper(static_cast<unsigned char>(c1))) {
        case 'A':
          c.options.alarm = true;
          break;
        case 'C':
          c.options.c_mode = true;
          break;
        case 'M':
          c.options.monitor = true;
          break;
        case 'P':
          c.options.pause = true;
          break;
        case 'R':
          c.options.confined_includes = true;
          break;
        case 'O':
        case 'Q':  // looked for by banner_wanted
          break;
        default:
          usage(c);
      }
    } else {
      usage(c);
    }
  }
  arg[0] = 0;
}

// Ends the run with the output flushed and closed; a write that failed on
// the way shows here at the latest.
void close_output(Compilation& c) {
  const bool handed_over = hand_over_output(c.emit);
  const bool closed = c.emit.output_unit > dos::kConsole ? c.platform().close(c.emit.output_unit)
                                                         : c.platform().flush(c.emit.output_unit);
  if (!handed_over || !closed) output_failed(c.emit);
}

void compile(Compilation& c) {
  set_output_unit(c.emit, dos::kStdout);  // until a named source gives a file
  if (banner_wanted(c)) write_first_text(c.emit, kBanner, dos::kConsole);
  read_options(c);
  // C, as a C89 compiler names it; the headers declare their prototypes then.
  if (c.options.c_mode) {
    Macro standard;
    standard.name = "__STDC__";
    standard.c_rules = true;
    standard.text = "1";
    enter_macro(c, standard);
  }
  c.emit.name_length = significant_characters(c);
  c.source.library_folders = library_include_folders(c.platform());
  // C reads a header from the c/ folder beside each library folder first:
  // there the library's headers add their prototypes.
  if (c.options.c_mode) {
    std::vector<std::string> folders;
    for (const std::string& folder : c.source.library_folders) {
      folders.push_back(folder + "c/");
      folders.push_back(folder);
    }
    c.source.library_folders = folders;
  }
  open_next_source_file(c);
  preprocess_line(c);
  module_head(c);
  parse_top_level(c);
  end_function_text(c);
  if (c.function.compound_depth != 0) error(c, "no closing bracket");
  end_conditionals(c);
  module_tail(c);
  close_output(c);
}

}  // namespace

void parse_top_level(Compilation& c) {
  // The first line may have been all comment or blanks: skip to the first
  // item, so that a source holding no item at all ends quietly instead of
  // being taken for a function without a name.
  skip_blanks(c);
  while (!c.source.end_of_input) {
    if (match_word(c, "extern")) {
      declare_global(c, kExternal);
    } else if (declare_global(c, kStatic)) {
    } else if (match(c, "#asm")) {
      write_tentatives(c);
      copy_assembly(c);
    } else if (match(c, "#include") || (c.options.c_mode && match(c, "# include"))) {
      // C allows blanks between the "#" and the directive's name; the
      // squeezed line keeps one.
      open_include(c);
    } else {
      write_tentatives(c);
      define_function(c);
    }
    skip_blanks(c);
  }
  write_tentatives(c);
}

int run_compiler(dos::Platform& platform) {
  // The tables are large: keep them off the stack the memory watch guards.
  auto c = std::make_unique<Compilation>(platform);
  c->stack_guard.mark();
  int status;
  try {
    compile(*c);
    status = c->diagnostics.errors_reported ? kExitErrors : kExitClean;
  } catch (const StopRun& stop) {
    status = stop.code;
    // A stop shows its code on the console as one character (the bell for
    // 7, "M" for 77); an abort from the keyboard, and the stop after too
    // many errors (its report said so), show nothing more.
    if (status != kExitAbort && status != kExitErrors) platform.write_char(dos::kConsole, status);
  }
  // A console that cannot be written has nowhere to say so: its failure
  // shows in the status alone, at the latest here.
  if (!platform.flush(dos::kConsole)) status = kExitFatal;
  // The text a stopped run had written still reaches its unit; a failure
  // here has nothing left to report it.
  release_function_text(c->emit);
  hand_over_output(c->emit);
  return status;
}

CompileResult compile_string(const std::string& source, const std::vector<std::string>& options) {
  dos::MemoryPlatform platform;
  std::vector<std::string> arguments = {"vek"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  platform.set_arguments(arguments);
  platform.set_stdin(source);
  CompileResult result;
  result.status = run_compiler(platform);
  result.text = platform.stdout_text();
  result.console = platform.console_text();
  return result;
}

}  // namespace vek
