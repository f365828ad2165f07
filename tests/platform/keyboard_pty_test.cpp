// The host keyboard through a pseudo-terminal: the child process runs a
// HostPlatform on the terminal's slave side, the test types on the master.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/host_platform.h"

namespace {

constexpr tcflag_t kCookedFlags = ICANON | ECHO | ISIG;

void say(const char* text) { (void)!write(1, text, std::strlen(text)); }

// Reads what the child writes until `want` shows up, EOF, or a timeout.
std::string read_until(int master, const std::string& want, int timeout_ms = 5000) {
  std::string got;
  while (got.find(want) == std::string::npos) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) break;
    char buf[256];
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, n);
  }
  return got;
}

// Waits until the terminal is back in its line mode, looking every
// millisecond for up to ten seconds.
bool wait_for_line_mode(int master) {
  for (int i = 0; i < 10000; ++i) {
    termios mode;
    if (tcgetattr(master, &mode) != 0) return false;
    if ((mode.c_lflag & kCookedFlags) == kCookedFlags) return true;
    usleep(1000);
  }
  return false;
}

// Child: polls until three keys arrived, reports them, ends the platform,
// then reports whether the terminal is back in its line mode.
[[noreturn]] void child_reads_keys() {
  char name[] = "test";
  char* argv[] = {name, nullptr};
  {
    dos::HostPlatform p(1, argv);
    p.poll_key();  // takes the terminal
    say(p.keys_possible() ? "ready\n" : "no keys expected\n");
    int keys[3];
    int got = 0;
    time_t start = time(nullptr);
    // The compiler's way of polling: most polls are answered without a call
    // while the keyboard has said that no key can show yet.
    while (got < 3 && time(nullptr) - start < 5) {
      int k = p.poll_key_cheaply();
      if (k != dos::kNoKey) keys[got++] = k;
    }
    char line[64];
    std::snprintf(line, sizeof line, "keys %d %d %d\n", got > 0 ? keys[0] : -1,
                  got > 1 ? keys[1] : -1, got > 2 ? keys[2] : -1);
    say(line);
  }
  termios mode;
  tcgetattr(0, &mode);
  say((mode.c_lflag & kCookedFlags) == kCookedFlags ? "restored\n" : "not restored\n");
  _exit(0);
}

TEST(KeyboardPty, CtrlSAndCtrlCArriveAsKeysAndTheModeIsRestored) {
  int master;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) child_reads_keys();
  std::string out = read_until(master, "ready");
  ASSERT_NE(out.find("ready"), std::string::npos) << out;
  ASSERT_EQ(write(master, "\x13\x03\r", 3), 3);  // Ctrl-S, Ctrl-C, Enter
  out = read_until(master, "restored");
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_NE(out.find("keys 19 3 10"), std::string::npos) << out;
  EXPECT_NE(out.find("restored"), std::string::npos) << out;
  EXPECT_EQ(out.find("not restored"), std::string::npos) << out;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Without a controlling terminal no key can ever come, and the platform
// says so after its first poll: the compiler then stops polling.
TEST(KeyboardPty, WithoutATerminalThePlatformSaysNoKeyCanCome) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setsid();  // a new session has no controlling terminal
    char name[] = "test";
    char* argv[] = {name, nullptr};
    dos::HostPlatform p(1, argv);
    const bool before = p.keys_possible();
    const int key = p.poll_key();
    _exit(before && key == dos::kNoKey && !p.keys_possible() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(KeyboardPty, SignalRestoresTheModeAndStillEndsTheProcess) {
  int master;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    char name[] = "test";
    char* argv[] = {name, nullptr};
    dos::HostPlatform p(1, argv);
    p.poll_key();
    say("ready\n");
    p.read_key();  // waits; the signal ends it
    _exit(3);
  }
  ASSERT_NE(read_until(master, "ready").find("ready"), std::string::npos);
  termios during;
  ASSERT_EQ(tcgetattr(master, &during), 0);
  EXPECT_EQ(during.c_lflag & kCookedFlags, 0u);  // the child's key mode is on
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  termios after;
  ASSERT_EQ(tcgetattr(master, &after), 0);
  close(master);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_EQ(after.c_lflag & kCookedFlags, kCookedFlags);
}

TEST(KeyboardPty, ReadKeyEndsWhenTheTerminalHangsUp) {
  int master;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    char name[] = "test";
    char* argv[] = {name, nullptr};
    signal(SIGHUP, SIG_IGN);  // as under nohup; else the hang-up signal ends the child
    int key;
    {
      dos::HostPlatform p(1, argv);
      p.poll_key();
      say("ready\n");
      key = p.read_key();
    }
    _exit(key == -1 ? 0 : 1);
  }
  ASSERT_NE(read_until(master, "ready").find("ready"), std::string::npos);
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(KeyboardPty, StandardInputFromTheTerminalKeepsLineEditing) {
  // After a poll has taken the terminal, a line read from standard input on
  // the same terminal must still wait for Enter instead of ending at once.
  int master;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    char name[] = "test";
    char* argv[] = {name, nullptr};
    dos::HostPlatform p(1, argv);
    p.poll_key();
    say("ready\n");
    char line[32];
    int n = p.read_line(dos::kStdin, line, sizeof line);
    say(n == 4 && std::strcmp(line, "abc\n") == 0 ? "line ok\n" : "line wrong\n");
    p.poll_key();
    _exit(0);
  }
  ASSERT_NE(read_until(master, "ready").find("ready"), std::string::npos);
  // Typed before the read has given the terminal its line mode back, the
  // rubout would be queued as a plain character.
  ASSERT_TRUE(wait_for_line_mode(master));
  ASSERT_EQ(write(master,
                  "abx\x7f"
                  "c\r",
                  6),
            6);  // with a rubout to edit the line
  std::string out = read_until(master, "line ");
  out += read_until(master, "\n");
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_NE(out.find("line ok"), std::string::npos) << out;
}

volatile sig_atomic_t g_interrupted = 0;  // set by the child's own handler

TEST(KeyboardPty, ProgramsOwnSignalHandlerRunsAndKeyModeReturns) {
  int master;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGINT, [](int) { g_interrupted = 1; });
    char name[] = "test";
    char* argv[] = {name, nullptr};
    dos::HostPlatform p(1, argv);
    p.poll_key();
    say("ready\n");
    while (!g_interrupted) usleep(1000);
    termios mode;
    tcgetattr(0, &mode);
    bool cooked = (mode.c_lflag & kCookedFlags) == kCookedFlags;
    int key = p.read_key();  // takes the terminal again, then gets the typed key
    tcgetattr(0, &mode);
    bool keyed = (mode.c_lflag & kCookedFlags) == 0;
    say(cooked && keyed && key == 'k' ? "handled\n" : "wrong\n");
    _exit(0);
  }
  ASSERT_NE(read_until(master, "ready").find("ready"), std::string::npos);
  kill(pid, SIGINT);
  usleep(50000);
  ASSERT_EQ(write(master, "k", 1), 1);
  std::string out = read_until(master, "\n");
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_NE(out.find("handled"), std::string::npos) << out;
  EXPECT_TRUE(WIFEXITED(status)) << status;
}

}  // namespace
