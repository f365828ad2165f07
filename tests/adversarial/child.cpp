/*
 * Runs a program in a forked child with redirected standard streams and an alarm, then reports its
 * exit status, captured text and whether the alarm killed it. The parent waits for the child to
 * end before reading its output files from the start. Scratch folders give such runs a place for
 * their files and go away with their object.
 */
#include "child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace adversarial {
namespace {

// The child wrote through a duplicate of this descriptor, which shares its file offset, so without
// the rewind the first read would start at the end and find nothing.
std::string read_and_close(int fd) {
  std::string text;
  lseek(fd, 0, SEEK_SET);
  char buf[65536];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(fd);
  return text;
}

// Output goes to unlinked temporary files, so a child writing megabytes
// never blocks on a pipe.
int temp_file() {
  char name[] = "/tmp/adversarial_XXXXXX";
  int fd = mkstemp(name);
  if (fd >= 0) unlink(name);
  return fd;
}

}  // namespace

ChildResult run_child(const std::vector<std::string>& argv, const ChildOptions& options) {
  ChildResult result;
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  // These pointers borrow from args, which must stay unchanged until execv.
  for (std::string& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);

  int in_fd = open(options.stdin_path.c_str(), O_RDONLY);
  int out_fd =
      options.stdout_path.empty() ? temp_file() : open(options.stdout_path.c_str(), O_WRONLY);
  int err_fd = temp_file();
  if (in_fd < 0 || out_fd < 0 || err_fd < 0) return result;
  pid_t child = fork();
  if (child == 0) {
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    // Comes before execv, so a relative program path is resolved in options.dir.
    if (chdir(options.dir.c_str()) != 0) _exit(126);
    setsid();  // no controlling terminal: the console is standard error only
    // A pending alarm survives execv, so the limit also covers the new program.
    alarm(options.seconds);
    execv(argp[0], argp.data());
    _exit(127);
  }
  close(in_fd);
  int wait_status = 0;
  bool waited = child > 0 && waitpid(child, &wait_status, 0) == child;
  result.out = options.stdout_path.empty() ? read_and_close(out_fd) : (close(out_fd), "");
  result.err = read_and_close(err_fd);
  if (!waited) return result;
  // A child killed by a signal leaves status at its initial value.
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  result.timed_out = WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == SIGALRM;
  return result;
}

ScratchDir::ScratchDir() {
  char name[] = "/tmp/adversarial_dir_XXXXXX";
  if (mkdtemp(name) != nullptr) path_ = name;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
}

void ScratchDir::make_folder(const std::string& name) const {
  mkdir((path_ + "/" + name).c_str(), 0755);
}

bool has_sanitizer_report(const std::string& text) {
  return text.find("Sanitizer") != std::string::npos ||
         text.find("runtime error:") != std::string::npos;
}

}  // namespace adversarial
