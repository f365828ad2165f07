// Compares two arbitrary inputs (split at the line "%%") with COMPARO's
// reading and comparison on the in-memory platform.
#include <cstddef>
#include <cstdint>

#include "comparo/comparo.h"
#include "fuzz/fuzz_input.h"
#include "platform/memory_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = fuzzing::split_parts(data, size);
  dos::MemoryPlatform platform;
  platform.add_file("one", parts[0]);
  platform.add_file("two", parts.size() > 1 ? parts[1] : std::string());
  platform.set_arguments({"COMPARO", "one", "two"});
  comparo::run(platform);
  return 0;
}
