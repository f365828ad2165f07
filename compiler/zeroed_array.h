// Tables of zero items whose memory is only brought in where it is used.
// The compiler's large tables (the line buffers, the symbol tables, the
// literal queue) are sized for the largest program while most runs use
// their first pages only: a table of the compilation's own, zeroed by its
// constructor, wrote every page of it before the first line was read,
// which cost a small run a tenth of its time. Pages mapped fresh from the
// system are zero already and are only brought in when the program first
// uses a part of them (calloc is no help: it writes the memory it carves
// out of the heap).
//
// All the tables of a compilation share one mapping (ZeroedPages): a
// mapping costs a system call to make and one to remove, some microseconds
// each on a virtual host, and the eight tables mapped one by one took 40 us
// of a run on an empty file.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace vek {

// One anonymous mapping, handed out front to back in slices that start on
// a cache line. It outlives the tables that take from it.
class ZeroedPages {
 public:
  static constexpr size_t kAlignment = 64;
  static constexpr size_t share(size_t bytes) {
    return (bytes + kAlignment - 1) & ~(kAlignment - 1);
  }

  explicit ZeroedPages(size_t bytes) : size_(bytes) {
    void* pages = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    base_ = static_cast<char*>(pages);
  }
  ~ZeroedPages() { munmap(base_, size_); }
  ZeroedPages(const ZeroedPages&) = delete;
  ZeroedPages& operator=(const ZeroedPages&) = delete;

  // Brings in the pages of [from, from + bytes) at once, written: for
  // tables every run searches and then fills, whose pages would each fault
  // twice (read as the shared zero page, then written). Where the system
  // cannot (before Linux 5.14), they come in on first use as before.
  static void bring_in(const void* from, size_t bytes) {
    constexpr uintptr_t kPage = 4096;
    const uintptr_t start = reinterpret_cast<uintptr_t>(from) & ~(kPage - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(from) + bytes;
#ifdef MADV_POPULATE_WRITE
    (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)end;
#endif
  }

  // The next `bytes` of the mapping. The mapping is sized for the tables
  // that take from it; one more is a fault of the program, found by the
  // first compilation that runs.
  void* take(size_t bytes) {
    if (share(bytes) > size_ - used_) throw std::logic_error("zeroed tables outgrow their mapping");
    void* slice = base_ + used_;
    used_ += share(bytes);
    return slice;
  }

 private:
  char* base_ = nullptr;
  size_t size_;
  size_t used_ = 0;
};

template <typename T, size_t N>
class ZeroedArray {
  // Zero bytes are a zero of T (a null pointer for a pointer, on every
  // host this runs on), and T needs no constructor.
  static_assert(std::is_trivial_v<T>, "the items are the mapped bytes");
  static_assert(alignof(T) <= ZeroedPages::kAlignment, "a slice starts on a cache line");
  static constexpr size_t kBytes = N * sizeof(T);

 public:
  // What the table takes of its mapping.
  static constexpr size_t kShare = ZeroedPages::share(kBytes);

  explicit ZeroedArray(ZeroedPages& pages) : items_(static_cast<T*>(pages.take(kBytes))) {}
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
  T* items_;
};

}  // namespace vek
