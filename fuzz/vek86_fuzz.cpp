// Runs arbitrary bytes as a .COM on the emulated 8086, with a short budget
// and a few bytes of input. Whatever the program does, the run must end with
// an outcome of its own (an abort of the CPU emulator, a crash, a sanitizer
// report or a hang is a bug), and every outcome but an exit says why.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runner/machine/emulator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > runner::kMaxImageSize) return -1;  // refused before it runs
  runner::RunOptions options;
  options.budget = 100000;
  options.tail = " a b";
  runner::MemoryIo io("input\n");
  runner::RunResult result = runner::run_com(std::vector<uint8_t>(data, data + size), options, io);
  bool exited = result.outcome == runner::RunOutcome::kExited;
  if (result.outcome == runner::RunOutcome::kLoadError || exited != result.message.empty()) {
    __builtin_trap();
  }
  return 0;
}
