// The memory watch on this host: a guard on the stack actually used.
//
// mark() records the frame address at the start of a run; exhausted() is
// true once the stack has grown more than the limit below it. The check is
// two loads and a compare, cheap enough to run before every blank test.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

class StackGuard {
 public:
  // The default leaves a wide margin under the usual 8 MiB main stack, also
  // in sanitizer builds whose frames are several times larger.
  static constexpr size_t kDefaultLimit = 2u << 20;

  void mark(size_t limit = kDefaultLimit) {
    base_ = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    limit_ = limit;
  }

  bool exhausted() const {
    if (base_ == 0) return false;
    uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    return here < base_ && base_ - here > limit_;
  }

 private:
  uintptr_t base_ = 0;
  size_t limit_ = kDefaultLimit;
};

}  // namespace dos
