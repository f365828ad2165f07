/*
 * Does the tools' dealings with the host: whole files in and out of strings, and child processes
 * run to their end, NASM among them. assemble just builds an argument list for run_program, which
 * starts the child and asks wait_until to watch it when there is a deadline. wait_until leaves an
 * ended child unreaped, so run_program collects the status in one place whether or not time ran
 * out. hold_standard_descriptors has to run before a tool opens anything else.
 */
#include "runner/tools.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

extern char** environ;

namespace runner {

bool hold_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    // Only EBADF means the number is free; after any other answer the descriptor is left as it is.
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number: `fd` itself, as those below it are open.
    int held = ::open("/dev/null", O_RDONLY);
    if (held < 0) return false;
    if (held != fd) {
      int moved = dup2(held, fd);
      ::close(held);
      if (moved != fd) return false;
    }
  }
  return true;
}

bool read_file(const std::string& path, std::string* contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  // For an empty file this sets the fail bit of `text`, not of `in`, so the result below is still
  // true, with an empty string.
  text << in.rdbuf();
  *contents = text.str();
  return !in.bad();
}

bool read_input_file(const std::string& path, size_t limit, std::string* contents,
                     std::string* error, bool regular_only) {
  // Opened without waiting (a FIFO's open would wait for a writer), then
  // read waiting again, as a pipe is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0 ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    if (fd >= 0) ::close(fd);
    *error = "cannot read " + path;
    return false;
  }
  const std::string too_large = path + " is larger than " + std::to_string(limit) + " bytes";
  const bool stream = !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
  if (S_ISDIR(info.st_mode) || (stream && regular_only) ||
      (S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > limit)) {
    ::close(fd);
    *error = S_ISDIR(info.st_mode) ? path + " is a folder"
             : stream              ? path + " is not a regular file"
                                   : too_large;
    return false;
  }
  contents->clear();
  char buffer[65536];
  while (true) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fd);
      if (got < 0) *error = "cannot read " + path;
      return got == 0;
    }
    contents->append(buffer, static_cast<size_t>(got));
    // A stream has no size to check beforehand and a regular file may grow while it is read, so
    // the sum is tested after each block. `contents` exceeds the limit by at most one buffer
    // before it is cleared.
    if (contents->size() > limit) {
      ::close(fd);
      contents->clear();
      *error = too_large;
      return false;
    }
  }
}

bool write_file(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
  // Closing flushes what is still buffered, so a disk that fills up at the last moment shows in
  // fail() below.
  out.close();
  return !out.fail();
}

namespace {

// Waits until the child `pid` has ended (true; it is still to be reaped) or
// the deadline has passed (false). A descriptor for the process lets poll
// wait for its end; where the kernel has none, the child is looked at every
// millisecond.
bool wait_until(pid_t pid, std::chrono::steady_clock::time_point deadline) {
#ifdef SYS_pidfd_open
  // A kernel without the call gives -1 here, which selects the usleep branch below.
  int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  int process = -1;
#endif
  while (true) {
    // Taken before the child is looked at, so even a deadline already past allows one look, and a
    // child that has ended by then counts as ended.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    siginfo_t info;
    info.si_pid = 0;
    // WNOWAIT keeps the child waitable, so its status is left for the waitpid in run_program. With
    // WNOHANG the call also succeeds when nothing has ended; the si_pid of 0 set above tells that
    // case apart.
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid) {
      if (process >= 0) ::close(process);
      return true;
    }
    if (left <= 0) {
      if (process >= 0) ::close(process);
      return false;
    }
    if (process >= 0) {
      struct pollfd ended = {process, POLLIN, 0};
      // The result of poll is not needed, as the loop looks at the child again in any case. The
      // cap keeps the time within an int: 2500 ms are waited as 1000, 1000 and 500.
      poll(&ended, 1, static_cast<int>(std::min<long long>(left, 1000)));
    } else {
      usleep(1000);
    }
  }
}

}  // namespace

int run_program(const std::vector<std::string>& argv, const std::string& stdin_path,
                const std::string& stdout_path, const std::string& stderr_path,
                volatile sig_atomic_t* running,
                const std::chrono::steady_clock::time_point* deadline) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!stdin_path.empty()) {
    posix_spawn_file_actions_addopen(&actions, 0, stdin_path.c_str(), O_RDONLY, 0);
  }
  if (!stdout_path.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  }
  if (!stderr_path.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // With `running` given, signals wait from the start of the child until its
  // id is recorded, so a handler never misses a child it should stop; the
  // child itself starts with the caller's own mask.
  sigset_t all, before;
  sigfillset(&all);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (running) {
    pthread_sigmask(SIG_BLOCK, &all, &before);
    posix_spawnattr_setsigmask(&attributes, &before);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  }
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (running) {
    if (rc == 0) *running = pid;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  if (rc != 0) return -1;
  bool late = deadline && !wait_until(pid, *deadline);
  // The child has not been reaped, so `pid` cannot have passed to another process yet. The waitpid
  // below then collects the killed child too.
  if (late) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      if (running) *running = 0;
      return -1;
    }
  }
  if (running) *running = 0;
  // Tested before the status, as a killed child would otherwise come out as -1.
  if (late) return kProgramTimedOut;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::vector<std::string>& nasm_options() {
  static const std::vector<std::string> kOptions = {"-f", "bin", "-O0"};
  return kOptions;
}

int assemble(const std::string& asm_path, const std::string& com_path,
             const std::string& listing_path, const std::string& messages_path,
             volatile sig_atomic_t* running,
             const std::chrono::steady_clock::time_point* deadline) {
  // With a listing the command is: nasm -f bin -O0 -l LISTING -o COM ASM.
  std::vector<std::string> argv = {"nasm"};
  for (const std::string& option : nasm_options()) argv.push_back(option);
  if (!listing_path.empty()) {
    argv.push_back("-l");
    argv.push_back(listing_path);
  }
  argv.push_back("-o");
  argv.push_back(com_path);
  argv.push_back(asm_path);
  return run_program(argv, "/dev/null", "", messages_path, running, deadline);
}

}  // namespace runner
