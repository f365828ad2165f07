// vek2nasm [-r RUNTIME_DIR] [-o OUT.asm] MODULE.MAC
// Translates a compiled module into NASM source (standard output by default).
// Exit status: 0 translated, 1 the module cannot be translated, 2 usage or
// file error.
#include <cstdio>
#include <cstring>
#include <string>

#include "runner/library.h"
#include "runner/tools.h"
#include "runner/translate.h"

namespace {

int usage() {
  std::fputs("usage: vek2nasm [-r RUNTIME_DIR] [-o OUT.asm] MODULE.MAC\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string runtime_dir = runner::default_runtime_dir();
  std::string output, input;
  for (int i = 1; i < argc; ++i) {
    if ((!std::strcmp(argv[i], "-r") || !std::strcmp(argv[i], "-o")) && i + 1 < argc) {
      (argv[i][1] == 'r' ? runtime_dir : output) = argv[i + 1];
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
    if (why == "cannot read") {
      std::fprintf(stderr, "vek2nasm: cannot read %s\n", input.c_str());
    } else {
      std::fprintf(stderr, "vek2nasm: %s %s\n", input.c_str(), why.c_str());
    }
    return 2;
  }
  runner::Translation t = runner::translate_module(module, runtime_dir);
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
