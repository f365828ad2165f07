/*
 * Runs a program with fork and execve and collects what it wrote and how it ended. The streams are
 * opened and the argument and environment arrays built before the fork; the child only redirects,
 * sets its folder, session and alarm, and executes. The parent waits for the end before it reads
 * the output files back. When a stream cannot be opened or the fork or wait fails, the status
 * stays -1.
 */
#include "tests/support/child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/write_all.h"

extern char** environ;

namespace test_support {
namespace {

std::string read_and_close(int fd) {
  std::string text;
  // The child wrote through the same open file, so the shared offset stands at the end of its
  // output and must go back to the start.
  lseek(fd, 0, SEEK_SET);
  char buf[65536];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(fd);
  return text;
}

// The streams go through unlinked temporary files, so a child writing
// megabytes never blocks on a pipe.
int temp_file() {
  char name[] = "/tmp/test_child_XXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0) unlink(name);
  return fd;
}

int input_of(const ChildOptions& options) {
  if (!options.stdin_path.empty()) return open(options.stdin_path.c_str(), O_RDONLY);
  const int fd = temp_file();
  if (fd < 0) return fd;
  if (!dos::write_all(fd, options.stdin_text.data(), options.stdin_text.size())) {
    close(fd);
    return -1;
  }
  // The child reads from the shared offset; without this it would find the end of the file at
  // once.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// Going through a map leaves one entry for each name, with the override in place of the inherited
// value. The split is at the first "=", so "A=b=c" is A with the value "b=c".
std::vector<std::string> environment_with(const std::map<std::string, std::string>& overrides) {
  std::map<std::string, std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* eq = std::strchr(*entry, '=');
    if (eq != nullptr) env[std::string(*entry, static_cast<size_t>(eq - *entry))] = eq + 1;
  }
  for (const auto& [key, value] : overrides) env[key] = value;
  std::vector<std::string> text;
  for (const auto& [key, value] : env) text.push_back(key + "=" + value);
  return text;
}

// The pointers lead into the strings, which must outlive them unchanged. The null at the end is
// what execve needs to find the end of the array.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

ChildResult run_child(const std::vector<std::string>& argv, const ChildOptions& options) {
  ChildResult result;
  std::vector<std::string> args = argv;
  std::vector<char*> argp = pointers(args);
  std::vector<std::string> env = environment_with(options.environment);
  std::vector<char*> envp = pointers(env);
  const std::string program = options.program.empty() ? argv.at(0) : options.program;

  const int in_fd = input_of(options);
  const int out_fd = options.stdout_path.empty()
                         ? temp_file()
                         : open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err_fd = temp_file();
  if (in_fd < 0 || out_fd < 0 || err_fd < 0) return result;
  const pid_t child = fork();
  if (child == 0) {
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) _exit(126);
    if (options.new_session) setsid();
    // A pending alarm survives execve, so SIGALRM reaches the program itself and the parent
    // recognizes it as a timeout.
    alarm(options.seconds);
    execve(program.c_str(), argp.data(), envp.data());
    _exit(127);
  }
  close(in_fd);
  int wait_status = 0;
  const bool waited = child > 0 && waitpid(child, &wait_status, 0) == child;
  if (options.stdout_path.empty()) {
    result.out = read_and_close(out_fd);
  } else {
    close(out_fd);
  }
  result.err = read_and_close(err_fd);
  if (!waited) return result;
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  result.timed_out = WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == SIGALRM;
  return result;
}

std::string find_in_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    // Empty parts of PATH are skipped. After the last part, start is one past the size, which ends
    // the loop.
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

}  // namespace test_support
