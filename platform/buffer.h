// A byte buffer of fixed size whose bytes are left as the allocator gives
// them. A large buffer comes untouched from the system, so its pages are
// faulted in only as the program first writes to them: a short run touches
// one page of each, where a zero-filled buffer would touch them all at the
// start.
#pragma once

#include <cstddef>
#include <memory>

namespace dos {

class Buffer {
 public:
  Buffer() = default;
  explicit Buffer(size_t size) : bytes_(new char[size]), size_(size) {}

  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  size_t size() const { return size_; }
  char& operator[](size_t i) { return bytes_[i]; }

 private:
  std::unique_ptr<char[]> bytes_;
  size_t size_ = 0;
};

}  // namespace dos
