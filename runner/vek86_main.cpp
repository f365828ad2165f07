// vek86 [-b BUDGET] [-d DIR] PROG.COM [ARGS...]
// Runs a .COM file on the emulated 8086; the arguments become its command
// tail, DIR (by default the current folder) its drive C:. Exits with the
// program's status, or with one of the statuses in emulator.h after a
// message on standard error.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runner/emulator.h"
#include "runner/tools.h"

namespace {

int usage() {
  std::fputs("usage: vek86 [-b BUDGET] [-d DIR] PROG.COM [ARGS...]\n", stderr);
  return runner::kStatusUsage;
}

bool parse_budget(const char* text, uint64_t* budget) {
  char* end = nullptr;
  errno = 0;
  unsigned long long value = std::strtoull(text, &end, 10);
  if (errno || end == text || *end || value == 0 || text[0] == '-') return false;
  *budget = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  runner::RunOptions options;
  options.root = ".";
  int i = 1;
  for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
    if (!std::strcmp(argv[i], "-b")) {
      if (!parse_budget(argv[i + 1], &options.budget)) return usage();
    } else if (!std::strcmp(argv[i], "-d")) {
      options.root = argv[i + 1];
    } else {
      return usage();
    }
  }
  if (i >= argc || argv[i][0] == '-') return usage();
  std::string path = argv[i++];
  std::vector<std::string> args(argv + i, argv + argc);
  options.tail = runner::command_tail(args);
  std::string image;
  if (!runner::read_file(path, &image)) {
    std::fprintf(stderr, "vek86: cannot read %s\n", path.c_str());
    return runner::kStatusUsage;
  }
  runner::HostIo io;
  runner::RunResult result =
      runner::run_com(std::vector<uint8_t>(image.begin(), image.end()), options, io);
  io.flush();
  if (result.outcome != runner::RunOutcome::kExited) {
    std::fprintf(stderr, "vek86: %s\n", result.message.c_str());
  }
  return runner::exit_status(result);
}
