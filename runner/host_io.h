// The host's own standard streams as the emulated program's, and the
// signals that must not lose what it wrote.
#pragma once

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>

#include "runner/machine/dos_io.h"

namespace runner {

// The process's own file descriptors 0, 1 and 2; standard output is buffered
// and flushed before every read, so prompts appear before input is awaited.
class HostIo : public DosIo {
 public:
  HostIo() = default;
  HostIo(const HostIo&) = delete;
  HostIo& operator=(const HostIo&) = delete;
  ~HostIo() override;
  int read(uint8_t* buf, int n) override;
  bool write(int handle, const uint8_t* data, int n) override;
  bool flush() override;
  void set_deadline(std::chrono::steady_clock::time_point deadline) override;
  // Writes what is buffered and not yet written; async-signal-safe, for a
  // handler of a signal that ends the process.
  void flush_from_signal();

 private:
  static constexpr size_t kBufferSize = 8192;
  char pending_[kBufferSize];
  // Bytes buffered, and how many of them a flush in progress has written.
  volatile sig_atomic_t used_ = 0, written_ = 0;
  bool failed_ = false;
  bool has_deadline_ = false;
  std::chrono::steady_clock::time_point deadline_;
};

// Until `io` is destroyed, SIGINT, SIGTERM and SIGHUP first write the
// program's buffered output, then do what they did before (a handler that
// was installed runs; otherwise the process dies of the signal).
void keep_output_on_signals(HostIo& io);

}  // namespace runner
