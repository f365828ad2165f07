// Runs arbitrary bytes as a .COM on the emulated 8086, with a short budget,
// a few bytes of input and a drive C: of its own, so that the file services
// are fuzzed too. Whatever the program does, the run must end with an
// outcome of its own (an abort of the CPU emulator, a crash, a sanitizer
// report or a hang is a bug), every outcome but an exit says why, and
// nothing is made outside the drive's folder.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "runner/machine/emulator.h"

namespace {

namespace fs = std::filesystem;

// The drive's folder, made once per fuzzing process under $TMPDIR (or
// /tmp) and removed when it ends; its parent holds nothing else, so that a
// file made beside it would show.
struct Drive {
  fs::path parent, root;
  Drive() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vek86_fuzz.XXXXXX";
    if (!mkdtemp(pattern.data())) __builtin_trap();
    parent = pattern;
    root = parent / "C";
    fs::create_directory(root);
  }
  ~Drive() {
    std::error_code ignored;
    fs::remove_all(parent, ignored);
  }
  // Empties the folder for the next input: what one program made must not
  // change what the next one finds.
  void empty() const {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
      fs::remove_all(entry.path(), error);
    }
    if (error) __builtin_trap();
  }
  // Whether the parent holds the drive's folder alone.
  bool alone() const {
    std::error_code error;
    int entries = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, error)) {
      if (entry.path() != root) return false;
      ++entries;
    }
    return !error && entries == 1;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Drive drive;
  if (size > runner::kMaxImageSize) return -1;  // refused before it runs
  drive.empty();
  runner::RunOptions options;
  options.budget = 100000;
  options.tail = " a b";
  options.root = drive.root.string();
  // Small limits keep each input's files small; the limits are fuzzed too.
  options.file_size_limit = 1 << 16;
  options.write_limit = 1 << 18;
  runner::MemoryIo io("input\n");
  runner::RunResult result = runner::run_com(std::vector<uint8_t>(data, data + size), options, io);
  bool exited = result.outcome == runner::RunOutcome::kExited;
  if (result.outcome == runner::RunOutcome::kLoadError || exited != result.message.empty() ||
      !drive.alone()) {
    __builtin_trap();
  }
  return 0;
}
