#include "runner/host_io.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/write_all.h"

namespace runner {

void HostIo::set_deadline(std::chrono::steady_clock::time_point deadline) {
  has_deadline_ = true;
  deadline_ = deadline;
}

int HostIo::read(uint8_t* buf, int n) {
  flush();
  while (true) {
    if (has_deadline_) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline_ - std::chrono::steady_clock::now());
      pollfd input = {0, POLLIN, 0};
      int ready = left.count() <= 0 ? 0 : ::poll(&input, 1, static_cast<int>(left.count()) + 1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return kReadTimedOut;
    }
    ssize_t got = ::read(0, buf, static_cast<size_t>(n));
    if (got < 0 && errno == EINTR) continue;
    return got < 0 ? -1 : static_cast<int>(got);
  }
}

bool HostIo::write(int handle, const uint8_t* data, int n) {
  const char* bytes = reinterpret_cast<const char*>(data);
  size_t size = static_cast<size_t>(n);
  if (handle == 2) {
    if (!flush()) return false;
    return dos::write_all(2, bytes, size);
  }
  if (static_cast<size_t>(used_) + size > kBufferSize && !flush()) return false;
  if (size >= kBufferSize) {
    if (!dos::write_all(1, bytes, size)) failed_ = true;
    return !failed_;
  }
  std::memcpy(pending_ + used_, bytes, size);
  used_ = static_cast<sig_atomic_t>(used_ + size);
  return !failed_;
}

bool HostIo::flush() {
  while (written_ < used_ && !failed_) {
    ssize_t done = ::write(1, pending_ + written_, static_cast<size_t>(used_ - written_));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) failed_ = true;
    if (done > 0) written_ = static_cast<sig_atomic_t>(written_ + done);
  }
  used_ = 0;
  written_ = 0;
  return !failed_;
}

// A write interrupted by the signal may have put out some of its bytes
// already, which are then written a second time; the window is one system
// call wide. The handler must end the process even when nobody reads the
// output: the signal may have come to stop a run blocked on a full pipe, so
// each piece waits at most kSignalWriteWait for room, and a piece no larger
// than PIPE_BUF never blocks once poll has seen room.
void HostIo::flush_from_signal() {
  constexpr int kSignalWriteWait = 200;  // milliseconds
  sig_atomic_t from = written_, to = used_;
  while (from < to) {
    struct pollfd out = {1, POLLOUT, 0};
    if (::poll(&out, 1, kSignalWriteWait) != 1 || !(out.revents & POLLOUT)) break;
    size_t piece = std::min(static_cast<size_t>(to - from), static_cast<size_t>(PIPE_BUF));
    ssize_t done = ::write(1, pending_ + from, piece);
    if (done <= 0) break;
    from = static_cast<sig_atomic_t>(from + done);
  }
  written_ = from;
}

namespace {

// The one HostIo whose output the signal handler saves, and the actions the
// handler replaced. A handler has no way to reach state but through statics.
HostIo* volatile g_signal_io = nullptr;
const int kOutputSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[3];

void save_output_and_pass_on(int signal_number, siginfo_t* info, void* context) {
  if (HostIo* io = g_signal_io) io->flush_from_signal();
  for (size_t i = 0; i < 3; ++i) {
    if (kOutputSignals[i] != signal_number) continue;
    const struct sigaction& previous = g_previous[i];
    if (previous.sa_flags & SA_SIGINFO) {
      previous.sa_sigaction(signal_number, info, context);
      return;
    }
    if (previous.sa_handler == SIG_IGN) return;
    if (previous.sa_handler != SIG_DFL) {
      previous.sa_handler(signal_number);
      return;
    }
  }
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void release_signals(HostIo* io) {
  if (io == nullptr || g_signal_io != io) return;
  g_signal_io = nullptr;
  for (size_t i = 0; i < 3; ++i) sigaction(kOutputSignals[i], &g_previous[i], nullptr);
}

}  // namespace

void keep_output_on_signals(HostIo& io) {
  release_signals(g_signal_io);
  g_signal_io = &io;
  struct sigaction action = {};
  action.sa_sigaction = save_output_and_pass_on;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < 3; ++i) sigaction(kOutputSignals[i], &action, &g_previous[i]);
}

HostIo::~HostIo() {
  flush();
  release_signals(this);
}

}  // namespace runner
