// The emulated program's standard streams as the machine sees them, and an
// in-memory pair for tests.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace runner {

// What DosIo::read returns when the run's time limit passed while it waited.
constexpr int kReadTimedOut = -2;

// Standard input and output of the emulated program, as bytes.
class DosIo {
 public:
  virtual ~DosIo() = default;
  // Reads up to n bytes of standard input; 0 at its end, -1 on error,
  // kReadTimedOut when the deadline (if one is set) passes first.
  virtual int read(uint8_t* buf, int n) = 0;
  virtual void set_deadline(std::chrono::steady_clock::time_point) {}
  // Writes to handle 1 (standard output) or 2 (standard error).
  virtual bool write(int handle, const uint8_t* data, int n) = 0;
  // Makes everything written so far visible.
  virtual bool flush() { return true; }
};

// In-memory streams for tests.
class MemoryIo : public DosIo {
 public:
  explicit MemoryIo(std::string input = "") : input_(std::move(input)) {}
  int read(uint8_t* buf, int n) override;
  bool write(int handle, const uint8_t* data, int n) override;
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  std::string input_;
  size_t position_ = 0;
  std::string out_, err_;
};

}  // namespace runner
