// vek2nasm [-r RUNTIME_DIR] [-o OUT.asm] [-L NAME] MODULE.MAC
// Translates a compiled module into NASM source (standard output by default).
// With -L the module is a part of the run-time library called NAME, and
// becomes a library file (its names made the library's own) instead of a
// program.
// Exit status: 0 translated, 1 the module cannot be translated, 2 usage or
// file error.
#include <cstdio>
#include <cstring>
#include <string>

#include "runner/tools.h"
#include "runner/translate/library.h"
#include "runner/translate/translate.h"

namespace {

int usage() {
  std::fputs("usage: vek2nasm [-r RUNTIME_DIR] [-o OUT.asm] [-L NAME] MODULE.MAC\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string runtime_dir = runner::default_runtime_dir();
  std::string output, input, library_name;
  for (int i = 1; i < argc; ++i) {
    if ((!std::strcmp(argv[i], "-r") || !std::strcmp(argv[i], "-o") ||
         !std::strcmp(argv[i], "-L")) &&
        i + 1 < argc) {
      char option = argv[i][1];
      (option == 'r' ? runtime_dir : option == 'o' ? output : library_name) = argv[i + 1];
      ++i;
    } else if (argv[i][0] == '-' || !input.empty()) {
      return usage();
    } else {
      input = argv[i];
    }
  }
  if (input.empty()) return usage();
  std::string module, why;
  if (!runner::read_input_file(input, runner::kMaxModuleSize, &module, &why)) {
    std::fprintf(stderr, "vek2nasm: %s\n", why.c_str());
    return 2;
  }
  runner::Translation t;
  if (library_name.empty()) {
    t = runner::translate_module(module, runtime_dir);
  } else {
    runner::LibraryModuleText part = runner::translate_library_module(module, library_name);
    t.ok = part.ok;
    t.text = part.text;
    t.error = part.error;
  }
  if (!t.ok) {
    std::fprintf(stderr, "vek2nasm: %s: %s\n", input.c_str(), t.error.c_str());
    return t.missing_file ? 2 : 1;
  }
  if (output.empty()) {
    std::fwrite(t.text.data(), 1, t.text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
  }
  if (!runner::write_file(output, t.text)) {
    std::fprintf(stderr, "vek2nasm: cannot write %s\n", output.c_str());
    return 2;
  }
  return 0;
}
