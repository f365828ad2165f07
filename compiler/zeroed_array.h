// A table of N zero items whose memory is only brought in where it is used.
// The compiler's large tables (the line buffers, the symbol tables, the
// literal queue) are sized for the largest program while most runs use
// their first pages only: a table of the compilation's own, zeroed by its
// constructor, wrote every page of it before the first line was read,
// which cost a small run a tenth of its time. Pages mapped fresh from the
// system are zero already and are only brought in when the program first
// uses a part of them (calloc is no help: it writes the memory it carves
// out of the heap).
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <new>
#include <type_traits>

namespace vek {

template <typename T, size_t N>
class ZeroedArray {
  // Zero bytes are a zero of T (a null pointer for a pointer, on every
  // host this runs on), and T needs no constructor.
  static_assert(std::is_trivial_v<T>, "the items are the mapped bytes");
  static constexpr size_t kBytes = N * sizeof(T);

 public:
  ZeroedArray() {
    void* pages = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    items_ = static_cast<T*>(pages);
  }
  ~ZeroedArray() { munmap(items_, kBytes); }
  ZeroedArray(const ZeroedArray&) = delete;
  ZeroedArray& operator=(const ZeroedArray&) = delete;

  T* data() { return items_; }
  const T* data() const { return items_; }
  static constexpr size_t size() { return N; }
  T& operator[](size_t i) { return items_[i]; }
  const T& operator[](size_t i) const { return items_[i]; }
  T* begin() { return items_; }
  T* end() { return items_ + N; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + N; }

 private:
  T* items_ = nullptr;
};

}  // namespace vek
