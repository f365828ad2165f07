// Runs one command and prints what it cost, for the benchmark:
//
//   measure IN OUT ERR command [args...]
//
// The command reads IN and writes OUT and ERR ("-" leaves a stream as it is).
// Prints "wall_us user_us sys_us peak_kib": wall time from the spawn to the
// end of the wait, and the processor time and peak resident memory the kernel
// charges to the command (every thread of it, and the children it waited for).
// Spawning from here times the command alone, with microseconds: no shell, no
// time(1) process and no clock program between the two readings of the clock.
// Exits with the command's status (128 + signal when a signal ended it).
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

static long long micros(const struct timeval* t) {
  return (long long)t->tv_sec * 1000000 + t->tv_usec;
}

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: measure IN OUT ERR command [args...]\n");
    return 2;
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  if (strcmp(argv[1], "-") != 0) {
    posix_spawn_file_actions_addopen(&files, 0, argv[1], O_RDONLY, 0);
  }
  if (strcmp(argv[2], "-") != 0) {
    posix_spawn_file_actions_addopen(&files, 1, argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  }
  if (strcmp(argv[3], "-") != 0) {
    posix_spawn_file_actions_addopen(&files, 2, argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  }
  struct timespec t0, t1;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  pid_t pid;
  int err = posix_spawnp(&pid, argv[4], &files, NULL, argv + 4, environ);
  if (err != 0) {
    fprintf(stderr, "measure: cannot run %s: %s\n", argv[4], strerror(err));
    return 127;
  }
  int status;
  struct rusage use;
  if (wait4(pid, &status, 0, &use) != pid) {
    perror("measure: wait4");
    return 127;
  }
  clock_gettime(CLOCK_MONOTONIC, &t1);
  long long wall = (long long)(t1.tv_sec - t0.tv_sec) * 1000000 + (t1.tv_nsec - t0.tv_nsec) / 1000;
  printf("%lld %lld %lld %ld\n", wall, micros(&use.ru_utime), micros(&use.ru_stime), use.ru_maxrss);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
