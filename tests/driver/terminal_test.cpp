// The real program under a pseudo-terminal: output files named after the
// first source, the keyboard (Ctrl-S, Ctrl-C) and the pause option.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/compiler_rig.h"

namespace vek::test {
namespace {

using namespace std::chrono_literals;

// vek with a terminal as its standard output and console; standard input
// is a pipe the test writes to when stdin_pipe is wanted.
class Terminal {
 public:
  Terminal(const std::vector<std::string>& args, const std::string& folder, bool stdin_pipe) {
    int fds[2] = {-1, -1};
    // A program that has ended makes a write to its input fail with EPIPE
    // instead of ending the test.
    signal(SIGPIPE, SIG_IGN);
    if (stdin_pipe && pipe(fds) != 0) return;
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      signal(SIGPIPE, SIG_DFL);
      if (chdir(folder.c_str()) != 0) _exit(120);
      if (stdin_pipe) {
        dup2(fds[0], 0);
        close(fds[0]);
        close(fds[1]);
      }
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(VEK_PATH));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(VEK_PATH, argv.data());
      _exit(122);
    }
    if (stdin_pipe) {
      close(fds[0]);
      input_ = fds[1];
    }
  }
  ~Terminal() {
    close_input();
    if (pid_ > 0 && status_ == -2) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0 && master_ >= 0; }

  // Collects terminal output for up to the time given, or until the text
  // has been seen.
  bool wait_for(const std::string& text, std::chrono::milliseconds limit = 5000ms) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (seen_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      drain(20);
    }
    return true;
  }
  void drain(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) > 0) {
      char buf[512];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) seen_.append(buf, static_cast<size_t>(n));
    }
  }
  void key(const char* k) { ASSERT_EQ(write(master_, k, 1), 1); }
  // Keys typed on the terminal that no one has read yet (-1: unknown).
  int unread_keys() {
    const char* name = ptsname(master_);
    if (name == nullptr) return -1;
    int slave = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave < 0) return -1;
    int n = -1;
    if (ioctl(slave, FIONREAD, &n) != 0) n = -1;
    close(slave);
    return n;
  }
  // Types a key and waits until it has reached the terminal's queue, where
  // the program finds it at its next look.
  bool type_and_wait(const char* k, std::chrono::milliseconds limit = 5000ms) {
    if (write(master_, k, 1) != 1) return false;
    auto end = std::chrono::steady_clock::now() + limit;
    while (unread_keys() < 1) {
      if (std::chrono::steady_clock::now() > end) return false;
      drain(1);
    }
    return true;
  }
  // False once the program has closed its end (it ended).
  bool feed(const std::string& s) {
    if (input_ < 0) return false;
    return write(input_, s.data(), s.size()) == ssize_t(s.size());
  }
  void close_input() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }
  bool exited() {
    if (status_ != -2) return true;
    int w = 0;
    if (waitpid(pid_, &w, WNOHANG) != pid_) return false;
    status_ = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    return true;
  }
  // Feeds comment lines until the program ends (or the time is up).
  int finish_feeding(std::chrono::milliseconds limit = 10000ms) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!exited() && std::chrono::steady_clock::now() < end) {
      if (input_ >= 0) feed("/* more */\n");
      drain(5);
    }
    return wait();
  }
  // The exit status once the program has ended; -2 if it is still running
  // when the time is up.
  int wait(std::chrono::milliseconds limit = 10000ms) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!exited() && std::chrono::steady_clock::now() < end) drain(5);
    return status_;
  }
  const std::string& seen() const { return seen_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  int input_ = -1;
  int status_ = -2;  // -2: still running
  std::string seen_;
};

class TerminalTest : public ::testing::Test {
 protected:
  test_support::ScratchDir scratch_;
  const std::string folder_ = scratch_.path();
};

const char kModule[] = " INCLUDE PROLOG.H\n X\n INCLUDE EPILOG.H\n END\n";
const char kAsm[] = "#asm\n X\n#endasm\n";

TEST_F(TerminalTest, TheModuleFileIsNamedAfterTheFirstSource) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<const char*> sources;
    const char* module;
  };
  const Case kCases[] = {
      {"extension added", {"PROG"}, {"PROG.C"}, "PROG.MAC"},
      {"lower-case file found", {"prog"}, {"prog.c"}, "prog.MAC"},
      {"other extension", {"PROG.X"}, {"PROG.X"}, "PROG.MAC"},
      {"first dot", {"A.B.C"}, {"A.B.C"}, "A.MAC"},
      {"base cut to ten", {"abcdefghijkl"}, {"abcdefghijkl.C"}, "abcdefghij.MAC"},
      {"folder kept whole", {"sub/prog"}, {"sub/prog.C"}, "sub/prog.MAC"},
      {"dot folder", {"./a.b.c"}, {"a.b.c"}, "a.MAC"},
      {"parent folder", {"../src/prog"}, {"src/prog.C"}, "src/prog.MAC"},
      {"dotted folder, plain name", {"v1.2/prog"}, {"v1.2/prog.C"}, "v1.2/prog.MAC"},
  };
  for (const Case& k : kCases) {
    const std::string case_folder = std::to_string(&k - kCases);
    std::string base = folder_ + "/" + case_folder;
    std::string run = base + "/run";
    ASSERT_EQ(
        system(("mkdir -p '" + run + "' '" + base + "/src' '" + run + "/sub' '" + run + "/v1.2'")
                   .c_str()),
        0);
    // The sources and the module lie in the run's folder, or for "parent
    // folder" in the case's.
    const std::string where =
        std::string(k.name) == "parent folder" ? case_folder : case_folder + "/run";
    for (const char* s : k.sources) scratch_.write(where + "/" + s, kAsm);
    Terminal t(k.args, run, false);
    ASSERT_TRUE(t.started());
    EXPECT_EQ(t.wait(), 0) << k.name << t.seen();
    EXPECT_EQ(line_diff(kModule, scratch_.read(where + "/" + k.module)), "") << k.name;
  }
}

TEST_F(TerminalTest, SeveralSourcesGoIntoTheModuleOfTheFirst) {
  scratch_.write("one.c", kAsm);
  scratch_.write("two.c", "#asm\n Y\n#endasm\n");
  Terminal t({"one", "two"}, folder_, false);
  ASSERT_TRUE(t.started());
  EXPECT_EQ(t.wait(), 0);
  EXPECT_EQ(
      line_diff(" INCLUDE PROLOG.H\n X\n Y\n INCLUDE EPILOG.H\n END\n", scratch_.read("one.MAC")),
      "");
  EXPECT_FALSE(file_exists(folder_ + "/two.MAC"));
}

TEST_F(TerminalTest, PauseWaitsForEnterAfterEachReport) {
  scratch_.write("bad.c", "#endif\n");
  Terminal t({"-p", "bad"}, folder_, false);
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.wait_for("**** no matching #if..."));
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(t.exited());
  t.key("x");  // not Enter: still waiting
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(t.exited());
  t.key("\r");
  EXPECT_EQ(t.wait(), 1);
  EXPECT_EQ(line_diff(" INCLUDE PROLOG.H\n INCLUDE EPILOG.H\n END\n", scratch_.read("bad.MAC")),
            "");
}

// With -l2 every line read is listed on the terminal. The program looks at
// the keyboard before each read, and its first look takes the terminal into
// key mode: once the first line is listed, a key typed is a key, not a
// signal or a flow-control stop.
TEST_F(TerminalTest, CtrlCEndsTheRunWith130) {
  Terminal t({"-l2"}, folder_, true);
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.feed("/* a */\n"));
  ASSERT_TRUE(t.wait_for("/* a */")) << t.seen();
  ASSERT_TRUE(t.type_and_wait("\x03"));
  EXPECT_EQ(t.finish_feeding(), 130) << t.seen();
  EXPECT_EQ(t.seen().find(" END"), std::string::npos);
}

TEST_F(TerminalTest, CtrlSPausesUntilAKey) {
  Terminal t({"-l2"}, folder_, true);
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.feed("/* a */\n"));
  ASSERT_TRUE(t.wait_for("/* a */")) << t.seen();
  ASSERT_TRUE(t.type_and_wait("\x13"));
  // Feed lines one at a time until the program has taken the key: the line
  // fed last is then waiting behind the pause, not yet read.
  std::string waiting;
  for (int i = 0; i < 5000 && waiting.empty(); ++i) {
    std::string line = "/* b" + std::to_string(i) + " */";
    ASSERT_TRUE(t.feed(line + "\n")) << t.seen();
    while (!t.wait_for(line, 10ms)) {
      if (t.unread_keys() == 0) {
        waiting = line;
        break;
      }
      ASSERT_FALSE(t.exited()) << t.seen();
    }
  }
  ASSERT_FALSE(waiting.empty()) << "the key was never taken\n" << t.seen();
  t.close_input();
  t.drain(300);
  EXPECT_FALSE(t.exited()) << t.seen();
  EXPECT_EQ(t.seen().find(waiting), std::string::npos) << t.seen();
  EXPECT_EQ(t.seen().find(" END"), std::string::npos);
  t.key("q");
  EXPECT_EQ(t.wait(), 0) << t.seen();
  EXPECT_TRUE(t.wait_for(waiting)) << t.seen();
  EXPECT_TRUE(t.wait_for(" END\r\n")) << t.seen();
}

}  // namespace
}  // namespace vek::test
