// DAYTELL entry point: host clock in, the two stream texts out.
#include <cstdio>
#include <string>
#include <vector>

#include "daytell.h"
#include "host_clock.h"
#include "platform/write_all.h"

namespace {

constexpr int kWriteFailedStatus = 1;

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  daytell::HostClock clock;
  daytell::RunResult result = daytell::run(args, clock);
  const bool out_ok = dos::write_all(1, result.out.data(), result.out.size());
  dos::write_all(2, result.err.data(), result.err.size());
  if (!out_ok) {
    // A report that never reached its reader is not a success.
    std::fputs("DAYTELL: cannot write standard output\n", stderr);
    return result.status != 0 ? result.status : kWriteFailedStatus;
  }
  return result.status;
}
