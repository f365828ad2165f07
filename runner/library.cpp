/*
 * Holds a fixed table linking each run-time symbol to the assembler file that defines it and the
 * helpers that file calls, and finds entries by exact name.
 */
#include "runner/library.h"

namespace runner {

// Built on the first call and kept until the process ends, so the pointers find_library_module
// returns stay valid.
const std::vector<LibraryModule>& library_modules() {
  // Internal helpers carry an "@" in their names, so no C name can clash.
  static const std::vector<LibraryModule> kModules = {
      {"_Uend", "startup.asm", {}},        {"_VEKSWITCH", "vekswitch.asm", {}},
      {"_VEKARGC", "vekargc.asm", {}},     {"_putchar", "putchar.asm", {}},
      {"_getchar", "getchar.asm", {}},     {"_exit", "exit.asm", {}},
      {"_puts", "puts.asm", {"_@writez"}}, {"_putstr", "putstr.asm", {"_@writez"}},
      {"_putnum", "putnum.asm", {}},       {"_@writez", "writez.asm", {}},
  };
  return kModules;
}

const LibraryModule* find_library_module(const std::string& symbol) {
  for (const LibraryModule& module : library_modules()) {
    if (symbol == module.symbol) return &module;
  }
  return nullptr;
}

const char* default_runtime_dir() { return VEK_RUNTIME_DIR; }

}  // namespace runner
