// The memory watch on this host: a guard on the stack actually used.
//
// mark() records the frame address at the start of a run; exhausted() is
// true once the stack has grown more than the limit below it. The check is
// a load and a compare with the lowest frame address allowed, cheap enough
// to run before every blank test.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace dos {

class StackGuard {
 public:
  // The default leaves a wide margin under the usual 8 MiB main stack, also
  // in sanitizer builds whose frames are several times larger.
  static constexpr size_t kDefaultLimit = 2u << 20;

  // The limit for the stack this process may grow to (`ulimit -s`, which
  // also sizes the threads it starts): the default, or a quarter of a
  // smaller stack, the same share the default is of 8 MiB.
  static size_t limit_for_this_stack() {
    rlimit stack;
    if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY) {
      return kDefaultLimit;
    }
    return std::min(kDefaultLimit, static_cast<size_t>(stack.rlim_cur / 4));
  }

  void mark() { mark(limit_for_this_stack()); }
  void mark(size_t limit) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    floor_ = base > limit ? base - limit : 0;
  }

  // Never before mark(): no frame lies below address 0.
  bool exhausted() const {
    const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    return here < floor_;
  }

 private:
  uintptr_t floor_ = 0;  // frames below it are past the limit
};

}  // namespace dos
