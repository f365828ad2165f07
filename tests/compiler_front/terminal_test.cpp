// The real program under a pseudo-terminal: output files named after the
// first source, the keyboard (Ctrl-S, Ctrl-C) and the pause option.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support.h"

namespace vek::test {
namespace {

using namespace std::chrono_literals;

// vek with a terminal as its standard output and console; standard input
// is a pipe the test writes to when stdin_pipe is wanted.
class Terminal {
 public:
  // If the pipe cannot be made, pid_ stays -1 and started() is false, so tests check that before
  // anything else.
  Terminal(const std::vector<std::string>& args, const std::string& folder, bool stdin_pipe) {
    int fds[2] = {-1, -1};
    if (stdin_pipe && pipe(fds) != 0) return;
    // The child gets the new terminal as its controlling terminal and as all three standard
    // streams; the parent keeps the master side.
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(120);
      if (stdin_pipe) {
        dup2(fds[0], 0);
        close(fds[0]);
        // The child must give up its copy of the writing end, or its standard input would never
        // reach the end after close_input().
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
    // A status other than -2 means the child has already been waited for, and its process number
    // may by then belong to another process.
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
  // Waits at most ms for output and takes one read of up to 512 bytes. A failed read adds nothing;
  // on Linux that is how the master reports that the other side is closed.
  void drain(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) > 0) {
      char buf[512];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) seen_.append(buf, static_cast<size_t>(n));
    }
  }
  // Sends only the first byte of k, which reaches the program as if typed.
  void key(const char* k) { ASSERT_EQ(write(master_, k, 1), 1); }
  void feed(const std::string& s) {
    if (input_ < 0) return;
    ASSERT_EQ(write(input_, s.data(), s.size()), ssize_t(s.size()));
  }
  void close_input() {
    if (input_ >= 0) close(input_);
    // Makes a second call, such as the one in the destructor, do nothing.
    input_ = -1;
  }
  bool exited() {
    // A child can be waited for only once, so later calls answer from the stored status.
    if (status_ != -2) return true;
    int w = 0;
    if (waitpid(pid_, &w, WNOHANG) != pid_) return false;
    status_ = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    return true;
  }
  // Feeds comment lines until the program ends (at most a few seconds).
  int finish_feeding() {
    // 600 rounds of up to 5 ms in drain make about 3 seconds; wait() then adds its own limit.
    for (int i = 0; i < 600 && !exited(); ++i) {
      if (input_ >= 0) feed("/* more */\n");
      drain(5);
    }
    return wait();
  }
  int wait() {
    // Draining while waiting keeps the child from blocking on a full terminal. After 1000 rounds,
    // about 5 seconds of silence, the result is -2, which matches no expected status.
    for (int i = 0; i < 1000 && !exited(); ++i) drain(5);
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
  void SetUp() override {
    folder_ = make_temp_folder();
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override { EXPECT_EQ(system(("rm -rf '" + folder_ + "'").c_str()), 0); }
  std::string folder_;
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
  // The first dot and the limit of ten characters count in the last part of the path only: A.B.C
  // gives A.MAC, while v1.2/prog keeps its folder and gives v1.2/prog.MAC.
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
    // The index of the case names its folder, so no module left by one case can satisfy another.
    std::string base = folder_ + "/" + std::to_string(&k - kCases);
    std::string run = base + "/run";
    ASSERT_EQ(
        system(("mkdir -p '" + run + "' '" + base + "/src' '" + run + "/sub' '" + run + "/v1.2'")
                   .c_str()),
        0);
    for (const char* s : k.sources) {
      // "../src/prog" is taken from the run folder and so leads to src under base; the other names
      // start in run itself.
      std::string where = std::string(k.name) == "parent folder" ? base : run;
      write_file(where + "/" + s, kAsm);
    }
    Terminal t(k.args, run, false);
    ASSERT_TRUE(t.started());
    EXPECT_EQ(t.wait(), 0) << k.name << t.seen();
    std::string where = std::string(k.name) == "parent folder" ? base : run;
    EXPECT_EQ(line_diff(kModule, read_file(where + "/" + k.module)), "") << k.name;
  }
}

TEST_F(TerminalTest, SeveralSourcesGoIntoTheModuleOfTheFirst) {
  write_file(folder_ + "/one.c", kAsm);
  write_file(folder_ + "/two.c", "#asm\n Y\n#endasm\n");
  Terminal t({"one", "two"}, folder_, false);
  ASSERT_TRUE(t.started());
  EXPECT_EQ(t.wait(), 0);
  // One prolog and one epilog enclose the text of both sources, in the order of the arguments.
  EXPECT_EQ(line_diff(" INCLUDE PROLOG.H\n X\n Y\n INCLUDE EPILOG.H\n END\n",
                      read_file(folder_ + "/one.MAC")),
            "");
  EXPECT_FALSE(file_exists(folder_ + "/two.MAC"));
}

TEST_F(TerminalTest, PauseWaitsForEnterAfterEachReport) {
  write_file(folder_ + "/bad.c", "#endif\n");
  Terminal t({"-p", "bad"}, folder_, false);
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.wait_for("**** no matching #if..."));
  // Time in which a program that did not pause would have ended.
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(t.exited());
  t.key("x");  // not Enter: still waiting
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(t.exited());
  // Enter arrives from a terminal as a carriage return. The status is then 1 because of the
  // report, yet the module is complete.
  t.key("\r");
  EXPECT_EQ(t.wait(), 1);
  EXPECT_EQ(
      line_diff(" INCLUDE PROLOG.H\n INCLUDE EPILOG.H\n END\n", read_file(folder_ + "/bad.MAC")),
      "");
}

TEST_F(TerminalTest, CtrlCEndsTheRunWith130) {
  // With no file arguments the source comes from standard input, here the pipe.
  Terminal t({}, folder_, true);
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.wait_for("MS-DOS 8088"));
  t.feed("/* a */\n");
  std::this_thread::sleep_for(100ms);
  t.key("\x03");
  // The lines fed give vek occasions to look at the keyboard. 130 must be a normal exit status,
  // since death by a signal would give -1.
  EXPECT_EQ(t.finish_feeding(), 130);
  EXPECT_EQ(t.seen().find(" END"), std::string::npos);
}

TEST_F(TerminalTest, CtrlSPausesUntilAKey) {
  Terminal t({}, folder_, true);
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.wait_for("MS-DOS 8088"));
  t.feed("/* a */\n");
  std::this_thread::sleep_for(100ms);
  t.key("\x13");
  // 100 lines of 8 bytes are 800 bytes, which a Linux pipe holds, so feed() does not block once
  // vek has stopped reading.
  for (int i = 0; i < 100; ++i) {  // lines to poll on
    t.feed("/* b */\n");
    t.drain(5);
  }
  // With its input at an end, only the pause can still keep vek from finishing, which is what the
  // next checks rely on.
  t.close_input();
  std::this_thread::sleep_for(400ms);
  t.drain(10);
  EXPECT_FALSE(t.exited()) << t.seen();
  EXPECT_EQ(t.seen().find(" END"), std::string::npos);
  t.key("q");
  EXPECT_EQ(t.wait(), 0);
  // The terminal turns each line feed into "\r\n". wait_for also collects output still unread when
  // the program ended.
  EXPECT_TRUE(t.wait_for(" END\r\n", 2000ms)) << t.seen();
}

}  // namespace
}  // namespace vek::test
