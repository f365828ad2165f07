// vekrun leaves no working folder behind however it is stopped: by a signal
// while the compiler runs, while NASM runs and while the program runs, sent
// as a terminal sends Ctrl-C (to the whole process group) or as kill sends
// it (to vekrun alone), and by a reader that closes the pipe of its output.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "run_helpers.h"
#include "runner/machine/emulator.h"
#include "runner/tools.h"

namespace {

const std::string kBin = RUNNER_BIN_DIR;

enum class Stage { kCompile, kAssemble, kRun };

const char* stage_name(Stage stage) {
  return stage == Stage::kCompile ? "compile" : stage == Stage::kAssemble ? "assemble" : "run";
}

// The working folders vekrun made in `dir`.
std::vector<std::string> work_folders(const std::string& dir) {
  std::vector<std::string> found;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (std::strncmp(e->d_name, "vekrun.", 7) == 0) found.push_back(e->d_name);
    }
    closedir(d);
  }
  return found;
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Waits up to ten seconds for `ready`.
template <typename Ready>
bool wait_until(Ready ready) {
  for (int i = 0; i < 1000; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A stand-in for the compiler or NASM that says it has started and then
// waits to be stopped (exec: the waiting process is the one vekrun started).
const char* const kWaitingTool = "#!/bin/sh\n: > \"$VEKRUN_TEST_MARK\"\nexec sleep 60\n";

// A program that writes "A" for ever.
const char* const kEndlessWriter =
    "_VEK2:\n MOV BX,65\n PUSH BX  ;\n MOV AL,1\n CALL _putchar\n ADD SP,2\n JMP _VEK2\n";

struct Stop {
  int signal;          // 0: the reader closes the output pipe instead
  bool process_group;  // sent to the group, as a terminal sends Ctrl-C
};

// A copy of vekrun with a stand-in compiler beside it ("cat" of the source,
// which holds a module, or the waiting tool), and a folder of tools put
// before PATH (a waiting NASM for the assemble stage).
class StoppedRun {
 public:
  explicit StoppedRun(Stage stage) : stage_(stage) {
    mkdir(scratch_.path("bin").c_str(), 0755);
    mkdir(scratch_.path("tools").c_str(), 0755);
    mkdir(scratch_.path("tmp").c_str(), 0755);
    std::string vekrun;
    EXPECT_TRUE(runner::read_file(kBin + "/vekrun", &vekrun));
    install("bin/vekrun", vekrun);
    install("bin/vek", stage == Stage::kCompile ? kWaitingTool : "#!/bin/sh\ncat \"$1\"\n");
    if (stage == Stage::kAssemble) install("tools/nasm", kWaitingTool);
    runner::write_file(scratch_.path("prog.c"),
                       runner_test::program(kEndlessWriter, "", {"_putchar"}));
  }

  std::string tmp() const { return scratch_.path("tmp"); }

  // Starts vekrun, waits until it is at its stage, and stops it as `stop`
  // says; returns its wait status.
  int start_and_stop(const Stop& stop) {
    int out[2];
    if (pipe(out) != 0) return -1;
    std::string mark = scratch_.path("started");
    unlink(mark.c_str());
    pid_t pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 2);
      setenv("TMPDIR", tmp().c_str(), 1);
      setenv("VEKRUN_TEST_MARK", mark.c_str(), 1);
      setenv("PATH", (scratch_.path("tools") + ":" + getenv("PATH")).c_str(), 1);
      std::string vekrun = scratch_.path("bin/vekrun");
      std::string source = scratch_.path("prog.c");
      execl(vekrun.c_str(), vekrun.c_str(), source.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    setpgid(pid, pid);
    close(out[1]);
    if (stage_ == Stage::kRun) {
      // The folder goes before the program runs; the program's output shows
      // that it runs. Reading stops here: the signal comes when the pipe is
      // full and vekrun waits for a reader that will never read.
      char bytes[4096];
      EXPECT_GT(read(out[0], bytes, sizeof bytes), 0) << "the program never wrote";
      EXPECT_TRUE(work_folders(tmp()).empty());
      int capacity = fcntl(out[0], F_GETPIPE_SZ);
      EXPECT_TRUE(wait_until([&] {
        int held = 0;
        return ioctl(out[0], FIONREAD, &held) == 0 && held == capacity;
      })) << "the pipe never filled";
    } else {
      EXPECT_TRUE(wait_until([&] { return exists(mark); })) << "the stand-in never started";
      EXPECT_EQ(work_folders(tmp()).size(), 1u) << "no working folder while the stand-in runs";
    }
    if (stop.signal == 0) {
      close(out[0]);
    } else {
      kill(stop.process_group ? -pid : pid, stop.signal);
    }
    int status = 0;
    bool ended = wait_until([&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "vekrun did not end";
    }
    if (stop.signal != 0) close(out[0]);
    kill(-pid, SIGKILL);  // a stand-in that outlived vekrun
    return status;
  }

 private:
  void install(const std::string& name, const std::string& text) {
    runner::write_file(scratch_.path(name), text);
    chmod(scratch_.path(name).c_str(), 0755);
  }

  Stage stage_;
  runner_test::Scratch scratch_;
};

TEST(VekrunWorkFolder, NoFolderIsLeftWhenVekrunIsStoppedAtAnyStage) {
  const Stop kStops[] = {
      {SIGINT, true}, {SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGSEGV, false},
  };
  for (Stage stage : {Stage::kCompile, Stage::kAssemble, Stage::kRun}) {
    for (const Stop& stop : kStops) {
      StoppedRun run(stage);
      int status = run.start_and_stop(stop);
      std::string what = std::string(stage_name(stage)) + ", " + strsignal(stop.signal) +
                         (stop.process_group ? " to the group" : "");
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop.signal)
          << what << ": wait status " << status;
      EXPECT_TRUE(work_folders(run.tmp()).empty()) << what;
    }
  }
}

// SIGKILL cannot be caught: the folder stays. The next vekrun removes the
// folders of a vekrun that is gone once they are ten minutes old, and
// leaves those of a live one, young ones, kept ones and anything else.
TEST(VekrunWorkFolder, AFolderLeftBySigkillIsClearedByALaterRun) {
  for (Stage stage : {Stage::kCompile, Stage::kAssemble}) {
    StoppedRun run(stage);
    int status = run.start_and_stop({SIGKILL, false});
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    std::vector<std::string> left = work_folders(run.tmp());
    ASSERT_EQ(left.size(), 1u) << stage_name(stage);
    const std::string tmp = run.tmp() + "/";
    const std::string live = "vekrun." + std::to_string(getpid()) + ".abcdef";
    const std::string young = "vekrun.999999999.abcdef";  // no such process
    const std::string kept = "vekrun-kept.999999999.abcdef";
    const std::string other = "vekrun.999999998.ghijkl";  // holds a file of its own
    for (const std::string& folder : {live, young, kept, other}) {
      ASSERT_EQ(mkdir((tmp + folder).c_str(), 0700), 0);
    }
    runner::write_file(tmp + other + "/mine.txt", "");
    const timeval an_hour_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    for (const std::string& folder : {left[0], live, kept, other}) {
      ASSERT_EQ(utimes((tmp + folder).c_str(), an_hour_ago), 0);
    }
    runner_test::Scratch scratch;
    runner::write_file(scratch.path("prog.c"), "main() { return 4; }\n");
    ASSERT_EQ(setenv("TMPDIR", run.tmp().c_str(), 1), 0);
    runner_test::Outcome o =
        runner_test::run_tool(scratch, {kBin + "/vekrun", scratch.path("prog.c")});
    unsetenv("TMPDIR");
    EXPECT_EQ(o.status, 4) << o.err;
    EXPECT_FALSE(exists(tmp + left[0])) << stage_name(stage);
    for (const std::string& folder : {live, young, kept, other}) {
      EXPECT_TRUE(exists(tmp + folder)) << folder;
    }
  }
}

TEST(VekrunWorkFolder, AClosedOutputPipeEndsTheRunAsAFailedWrite) {
  StoppedRun run(Stage::kRun);
  int status = run.start_and_stop({0, false});
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == runner::kStatusOutputFailed)
      << "wait status " << status;
  EXPECT_TRUE(work_folders(run.tmp()).empty());
}

}  // namespace
