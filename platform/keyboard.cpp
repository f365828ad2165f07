#include "platform/keyboard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/platform.h"

namespace dos {

namespace {

// The one piece of process-wide state in the host layer: the terminal mode
// to put back. Signal handlers and exit() handlers cannot reach any object,
// so the saved mode must live here. Only one Keyboard owns it at a time.
struct SavedTerminal {
  volatile sig_atomic_t active = 0;  // the terminal is in our mode
  int fd = -1;
  termios mode{};
  bool exit_hook = false;
  struct sigaction previous[4];
};
SavedTerminal g_saved;

constexpr int kRestoreSignals[4] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Async-signal-safe: tcsetattr and sigaction only. SIGTTOU is ignored
// meanwhile so that a process moved to the background still gets through.
void put_back_mode() {
  if (!g_saved.active) return;
  g_saved.active = 0;
  struct sigaction ignore = {};
  struct sigaction old = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &old);
  tcsetattr(g_saved.fd, TCSANOW, &g_saved.mode);
  sigaction(SIGTTOU, &old, nullptr);
}

// Restores the terminal, then hands the signal on to what was set for it
// before: the default action is re-raised (and ends the process once this
// handler returns); a handler of the program's own is called, and the next
// poll puts the terminal back in key mode.
void on_signal(int sig, siginfo_t* info, void* context) {
  int saved_errno = errno;
  put_back_mode();
  for (int i = 0; i < 4; ++i) {
    if (kRestoreSignals[i] != sig) continue;
    const struct sigaction& before = g_saved.previous[i];
    if (before.sa_flags & SA_SIGINFO) {
      before.sa_sigaction(sig, info, context);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
      before.sa_handler(sig);
    } else {
      sigaction(sig, &before, nullptr);
      raise(sig);
    }
  }
  errno = saved_errno;
}

void on_exit() { put_back_mode(); }

void install_handlers() {
  for (int i = 0; i < 4; ++i) {
    struct sigaction sa = {};
    sigaction(kRestoreSignals[i], nullptr, &g_saved.previous[i]);
    if (g_saved.previous[i].sa_handler == SIG_IGN) continue;  // e.g. under nohup
    sa.sa_sigaction = on_signal;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    sigaction(kRestoreSignals[i], &sa, nullptr);
  }
  if (!g_saved.exit_hook) {
    g_saved.exit_hook = true;
    std::atexit(on_exit);
  }
}

void remove_handlers() {
  for (int i = 0; i < 4; ++i) sigaction(kRestoreSignals[i], &g_saved.previous[i], nullptr);
}

bool set_key_mode(int fd) {
  termios mode = g_saved.mode;
  mode.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
  mode.c_iflag &= ~(IXON | INLCR | IGNCR);
  mode.c_iflag |= ICRNL;
  mode.c_cc[VMIN] = 0;  // a read returns at once, with or without a key
  mode.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &mode) == 0;
}

long elapsed_ns(const timespec& from, const timespec& to) {
  return (to.tv_sec - from.tv_sec) * 1'000'000'000L + (to.tv_nsec - from.tv_nsec);
}

}  // namespace

Keyboard::~Keyboard() {
  if (state_ == State::kActive || state_ == State::kSuspended) {
    put_back_mode();
    remove_handlers();
    g_saved.fd = -1;
  }
  if (fd_ >= 0) ::close(fd_);
}

bool Keyboard::take() {
  if (state_ == State::kActive) return true;
  if (state_ == State::kAbsent) return false;
  if (state_ == State::kSuspended) {
    if (!set_key_mode(fd_)) return false;
    g_saved.active = 1;
    state_ = State::kActive;
    return true;
  }
  state_ = State::kAbsent;
  if (g_saved.fd >= 0) return false;  // another Keyboard owns the terminal
  fd_ = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return false;
  if (tcgetpgrp(fd_) != getpgrp() || tcgetattr(fd_, &g_saved.mode) != 0) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  g_saved.fd = fd_;
  install_handlers();
  if (!set_key_mode(fd_)) {
    // Left in its own mode, a read of the terminal would wait for a line.
    remove_handlers();
    g_saved.fd = -1;
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  g_saved.active = 1;
  state_ = State::kActive;
  return true;
}

void Keyboard::suspend() {
  if (state_ != State::kActive) return;
  put_back_mode();
  state_ = State::kSuspended;
}

void Keyboard::check() {
  ssize_t n;
  do {
    n = ::read(fd_, queue_, sizeof queue_);
  } while (n < 0 && errno == EINTR);
  queue_pos_ = 0;
  queue_len_ = n > 0 ? static_cast<int>(n) : 0;
}

int Keyboard::poll() {
  if (queue_pos_ < queue_len_) return pop();
  // A signal handled by the program itself gave the terminal its mode back.
  if (state_ == State::kActive && !g_saved.active) state_ = State::kSuspended;
  if (state_ != State::kActive) {
    if (state_ == State::kAbsent) return kNoKey;
    bool first = state_ == State::kUnstarted;
    if (!take()) return kNoKey;
    if (first) {
      clock_gettime(CLOCK_MONOTONIC_COARSE, &last_check_);
      check();
      return queue_pos_ < queue_len_ ? pop() : kNoKey;
    }
  }
  if (++polls_ % kPollsPerClock != 0) return kNoKey;
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  if (elapsed_ns(last_check_, now) < kCheckIntervalNs) return kNoKey;
  last_check_ = now;
  check();
  return queue_pos_ < queue_len_ ? pop() : kNoKey;
}

unsigned Keyboard::take_quiet_polls() {
  if (queue_pos_ < queue_len_) return 0;
  if (state_ == State::kAbsent) return 1u << 30;
  if (state_ != State::kActive) return 0;
  // poll() looks at the clock when its count reaches a multiple of
  // kPollsPerClock; the polls before that are all kNoKey.
  unsigned quiet = kPollsPerClock - 1 - polls_ % kPollsPerClock;
  polls_ += quiet;
  return quiet;
}

int Keyboard::read() {
  if (queue_pos_ < queue_len_) return pop();
  if (state_ == State::kActive && !g_saved.active) state_ = State::kSuspended;
  if (!take()) return -1;
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, -1);
    if (r < 0 && errno == EINTR) {
      if (!g_saved.active) {
        state_ = State::kSuspended;
        if (!take()) return -1;
      }
      continue;
    }
    if (r < 0) return -1;
    if (!(p.revents & POLLIN)) return -1;  // hung up or gone
    check();
    if (queue_len_ > 0) return pop();
    return -1;  // readable but empty: the end of the terminal's input
  }
}

}  // namespace dos
