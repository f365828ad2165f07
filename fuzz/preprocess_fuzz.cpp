// Runs arbitrary bytes through the preprocessor alone: every line is read,
// cleaned and substituted (the directives obeyed), and #asm / #include
// lines are obeyed as the top-level loop would obey them.
#include <cstddef>
#include <cstdint>

#include "compiler/compilation.h"
#include "compiler/source/input.h"
#include "compiler/source/preprocessor.h"
#include "compiler/source/scan.h"
#include "fuzz/fuzz_input.h"
#include "platform/memory_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = fuzzing::split_parts(data, size);
  dos::MemoryPlatform platform;
  platform.set_arguments({"vek"});
  platform.set_stdin(parts[0]);
  if (parts.size() > 1) platform.add_file("inc.h", parts[1]);
  vek::Compilation c(platform);
  try {
    c.stack_guard.mark();
    vek::open_next_source_file(c);
    vek::preprocess_line(c);
    while (!c.source.end_of_input) {
      if (vek::match(c, "#asm")) {
        vek::copy_assembly(c);
      } else if (vek::match(c, "#include")) {
        vek::open_include(c);
      } else {
        vek::empty_line(c);
      }
      vek::skip_blanks(c);
    }
  } catch (const vek::StopRun&) {
  }
  return 0;
}
