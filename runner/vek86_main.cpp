// vek86 [-b BUDGET] [-t SECONDS] [-d DIR] PROG.COM [ARGS...]
// Runs a .COM file on the emulated 8086; the arguments become its command
// tail, DIR (by default the current folder) its drive C:. Exits with the
// program's status, or with one of the statuses in emulator.h after a
// message on standard error.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runner/machine/emulator.h"
#include "runner/tools.h"

namespace {

int usage() {
  std::fputs("usage: vek86 [-b BUDGET] [-t SECONDS] [-d DIR] PROG.COM [ARGS...]\n", stderr);
  return runner::kStatusUsage;
}

}  // namespace

int main(int argc, char** argv) {
  runner::RunOptions options;
  options.root = ".";
  int i = 1;
  for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
    if (!runner::parse_run_option(argv[i], argv[i + 1], &options)) return usage();
  }
  if (i >= argc || argv[i][0] == '-') return usage();
  std::string path = argv[i++];
  std::vector<std::string> args(argv + i, argv + argc);
  options.tail = runner::command_tail(args);
  std::string image, why;
  if (!runner::read_input_file(path, runner::kMaxImageSize, &image, &why)) {
    std::fprintf(stderr, "vek86: %s\n", why.c_str());
    return runner::kStatusUsage;
  }
  // A closed pipe on the output is a failed write, reported as one.
  std::signal(SIGPIPE, SIG_IGN);
  runner::HostIo io;
  runner::keep_output_on_signals(io);
  runner::RunResult result =
      runner::run_com(std::vector<uint8_t>(image.begin(), image.end()), options, io);
  if (result.outcome != runner::RunOutcome::kExited) {
    std::fprintf(stderr, "vek86: %s\n", result.message.c_str());
  }
  return runner::exit_status(result);
}
