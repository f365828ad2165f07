/* The read-and-write limit: the least work any compiler of a file must do.
 *
 * Reads standard input in 64 KiB blocks and, for every block, writes RATIO times its
 * size to standard output, so it moves the same bytes as a compiler whose output is
 * RATIO times its input. Timing this program gives the floor that vek is compared with.
 *
 * Usage: rw_limit RATIO < input > output
 */
#include <stdio.h>
#include <stdlib.h>

enum { kBlock = 65536 };

int main(int argc, char **argv) {
  static char in[kBlock];
  double ratio;
  double owed = 0.0; /* bytes still to write, fractional part carried over */
  size_t got;

  if (argc != 2 || (ratio = atof(argv[1])) <= 0.0) {
    fprintf(stderr, "usage: rw_limit RATIO < input > output\n");
    return 2;
  }
  while ((got = fread(in, 1, sizeof in, stdin)) > 0) {
    owed += ratio * (double)got;
    while (owed >= 1.0) {
      size_t n = owed < (double)got ? (size_t)owed : got;
      if (fwrite(in, 1, n, stdout) != n) {
        perror("rw_limit: write");
        return 1;
      }
      owed -= (double)n;
    }
  }
  if (ferror(stdin)) {
    perror("rw_limit: read");
    return 1;
  }
  if (fflush(stdout) != 0) {
    perror("rw_limit: write");
    return 1;
  }
  return 0;
}
