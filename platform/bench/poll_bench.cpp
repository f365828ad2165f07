// Prints what the host layer's hot paths cost: a keyboard poll with no key
// waiting, a buffered character write, and text-mode line reading. Run it on
// a terminal (or under `script`) so that the poll really watches one.
#include <time.h>

#include <cstdio>
#include <string>

#include "platform/host_platform.h"

namespace {

double seconds_since(const timespec& start) {
  timespec end;
  clock_gettime(CLOCK_MONOTONIC, &end);
  return (end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  dos::HostPlatform p(argc, argv);
  const long kPolls = 200'000'000;
  const long kChars = 200'000'000;
  std::string scratch = argc > 1 ? argv[1] : "/tmp/dosplat-bench.txt";

  timespec start;
  p.poll_key();  // takes the terminal, if there is one
  clock_gettime(CLOCK_MONOTONIC, &start);
  long keys = 0;
  for (long i = 0; i < kPolls; ++i) keys += p.poll_key() != dos::kNoKey;
  double t = seconds_since(start);
  std::printf("poll_key: %.2f ns per poll (%ld polls, %ld keys, terminal %s)\n", t * 1e9 / kPolls,
              kPolls, keys, p.is_console(dos::kConsole) ? "yes" : "no");

  int out = p.open(scratch.c_str(), 'w');
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (long i = 0; i < kChars; ++i) p.write_char(out, (i % 40) == 39 ? '\n' : 'a' + i % 26);
  bool ok = p.close(out);
  t = seconds_since(start);
  std::printf("write_char: %.2f ns per character, %.0f MB/s%s\n", t * 1e9 / kChars,
              kChars / t / 1e6, ok ? "" : " (write failed)");

  int in = p.open(scratch.c_str(), 'r');
  char line[256];
  long lines = 0;
  clock_gettime(CLOCK_MONOTONIC, &start);
  while (p.read_line(in, line, sizeof line) > 0) ++lines;
  t = seconds_since(start);
  p.close(in);
  std::printf("read_line: %.1f million lines per second, %.0f MB/s (%ld lines)\n", lines / t / 1e6,
              kChars / t / 1e6, lines);
  std::remove(scratch.c_str());
  return 0;
}
