// The console keyboard on a POSIX host: keys come from the controlling
// terminal (/dev/tty), whatever standard input and output are.
//
// On first use the terminal is put in a mode where a read never waits and
// every key arrives as typed: no line editing, no echo, Ctrl-C and Ctrl-S
// delivered as keys (ISIG and IXON off), Enter delivered as a line feed
// (ICRNL). The saved mode is put back on every way out of the process: the
// destructor, exit(), and SIGINT, SIGTERM, SIGHUP and SIGQUIT (whose
// handlers restore the terminal and then re-raise the signal).
//
// With no controlling terminal, or when the process runs in the background
// (so that changing the mode or reading would stop it), there are no keys:
// poll() gives kNoKey and read() gives -1.
#pragma once

#include <ctime>

namespace dos {

class Keyboard {
 public:
  Keyboard() = default;
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // The waiting key, or kNoKey. The terminal is looked at only when no key
  // is queued and at least kCheckIntervalNs have passed since the last look;
  // the time is read from CLOCK_MONOTONIC_COARSE (served without a system
  // call) once every kPollsPerClock polls, so a poll in a tight loop is a
  // counter increment and a compare.
  int poll();

  // How many of the next polls would give kNoKey without looking at the
  // terminal, counted as done: the caller may answer them itself. None
  // while keys are queued; a great many when there is no terminal.
  unsigned take_quiet_polls();

  // No terminal to read keys from, for good: every poll gives kNoKey.
  bool absent() const { return state_ == State::kAbsent; }

  // Waits for a key; -1 when the terminal hangs up or there is none.
  int read();

  // Gives the terminal back its own mode for a while, e.g. while a line of
  // standard input is read from the same terminal; the next poll() or
  // read() takes it again.
  void suspend();

  static constexpr long kCheckIntervalNs = 4'000'000;
  static constexpr unsigned kPollsPerClock = 16;

 private:
  enum class State { kUnstarted, kActive, kSuspended, kAbsent };

  // Opens the terminal and switches its mode; false when there are no keys.
  bool take();
  // Reads what is waiting into the queue without blocking.
  void check();
  int pop() { return static_cast<unsigned char>(queue_[queue_pos_++]); }

  State state_ = State::kUnstarted;
  int fd_ = -1;
  char queue_[64];
  int queue_pos_ = 0;
  int queue_len_ = 0;
  unsigned polls_ = 0;
  timespec last_check_{0, 0};
};

}  // namespace dos
