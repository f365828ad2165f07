// Compiles arbitrary bytes on the in-memory platform: a first source, an
// include file it may name ("inc.h"), and further sources, all in one run.
// Any crash, sanitizer report or hang (libFuzzer's -timeout) is a bug.
#include <cstddef>
#include <cstdint>

#include "compiler/driver/driver.h"
#include "fuzz/fuzz_input.h"
#include "platform/memory_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = fuzzing::split_parts(data, size);
  dos::MemoryPlatform platform;
  std::vector<std::string> args = {"vek", "first"};
  platform.add_file("first.C", parts[0]);
  if (parts.size() > 1) platform.add_file("inc.h", parts[1]);
  for (size_t i = 2; i < parts.size(); ++i) {
    std::string name = "more" + std::to_string(i);
    platform.add_file(name + ".C", parts[i]);
    args.push_back(name);
  }
  platform.set_arguments(args);
  platform.set_console(dos::kStdout, true);  // the module goes to first.MAC
  vek::run_compiler(platform);
  return 0;
}
