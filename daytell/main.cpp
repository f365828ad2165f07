// DAYTELL entry point: host clock in, the two stream texts out.
#include <cstdio>
#include <string>
#include <vector>

#include "daytell.h"
#include "host_clock.h"

namespace {

constexpr int kWriteFailedStatus = 1;

// Writes the whole text and flushes; false when the stream refused it.
bool write_all(const std::string& text, std::FILE* stream) {
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream) != text.size()) {
    return false;
  }
  return std::fflush(stream) == 0 && !std::ferror(stream);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  daytell::HostClock clock;
  daytell::RunResult result = daytell::run(args, clock);
  bool out_ok = write_all(result.out, stdout);
  write_all(result.err, stderr);
  if (!out_ok) {
    // A report that never reached its reader is not a success.
    std::fputs("DAYTELL: cannot write standard output\n", stderr);
    return result.status != 0 ? result.status : kWriteFailedStatus;
  }
  return result.status;
}
