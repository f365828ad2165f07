// vek86 [-b BUDGET] [-t SECONDS] [-d DIR] [-f MIB] [-w MIB] [-l] [-e NAME=VALUE]... [-s]
//       [-c | -p LISTING] PROG.COM [ARGS...]
// Runs a .COM file on the emulated 8086; the arguments become its command
// tail, DIR (by default the current folder) its drive C:, each -e a
// variable of its environment. -s stops at a service not provided (124)
// instead of answering it as DOS does; -c writes the count line last on
// standard error, -p the instructions per function of the NASM listing
// LISTING. Exits with the program's status, or with one of the statuses in
// emulator.h after a message on standard error.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runner/host_io.h"
#include "runner/machine/emulator.h"
#include "runner/run_report.h"
#include "runner/tools.h"

namespace {

int usage() {
  std::fputs(
      "usage: vek86 [-b BUDGET] [-t SECONDS] [-d DIR] [-f MIB] [-w MIB] [-l] [-e NAME=VALUE]...\n"
      "             [-s] [-c | -p LISTING] PROG.COM [ARGS...]\n",
      stderr);
  return runner::kStatusUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (!runner::hold_standard_descriptors()) return runner::kStatusUsage;
  runner::RunOptions options;
  options.root = ".";
  bool count = false;
  const char* listing_path = nullptr;
  int i = 1;
  while (i < argc && argv[i][0] == '-') {
    if (!std::strcmp(argv[i], "-p") && i + 1 < argc) {
      listing_path = argv[i + 1];
      options.profile = true;
      i += 2;
    } else if (int used = runner::parse_run_option(argc, argv, i, &options, &count)) {
      i += used;
    } else {
      return usage();
    }
  }
  if (i >= argc) return usage();
  std::string path = argv[i++];
  std::vector<std::string> args(argv + i, argv + argc);
  options.tail = runner::command_tail(args);
  options.program_name = runner::dos_program_name(path);
  std::string image, why, listing;
  if (!runner::read_input_file(path, runner::kMaxImageSize, &image, &why, true)) {
    std::fprintf(stderr, "vek86: %s\n", why.c_str());
    return runner::kStatusUsage;
  }
  if (listing_path &&
      !runner::read_input_file(listing_path, runner::kMaxListingSize, &listing, &why)) {
    std::fprintf(stderr, "vek86: %s\n", why.c_str());
    return runner::kStatusUsage;
  }
  // A closed pipe on the output is a failed write, reported as one.
  std::signal(SIGPIPE, SIG_IGN);
  runner::HostIo io;
  runner::keep_output_on_signals(io);
  runner::RunResult result =
      runner::run_com(std::vector<uint8_t>(image.begin(), image.end()), options, io);
  io.flush();
  if (result.outcome != runner::RunOutcome::kExited) {
    std::fprintf(stderr, "vek86: %s\n", result.message.c_str());
  }
  std::string report = listing_path ? runner::profile_text(result, runner::function_labels(listing))
                       : count      ? runner::count_line(result)
                                    : "";
  std::fputs(report.c_str(), stderr);
  return runner::exit_status(result);
}
