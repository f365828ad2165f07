/*
 * Serves reads from a stored string at an advancing position, returning 0 once it is used up, and
 * appends writes to one of two strings.
 */
#include "runner/machine/dos_io.h"

#include <algorithm>
#include <cstring>

namespace runner {

int MemoryIo::read(uint8_t* buf, int n) {
  size_t count = std::min(static_cast<size_t>(n), input_.size() - position_);
  std::memcpy(buf, input_.data() + position_, count);
  position_ += count;
  return static_cast<int>(count);
}

bool MemoryIo::write(int handle, const uint8_t* data, int n) {
  (handle == 2 ? err_ : out_).append(reinterpret_cast<const char*>(data), n);
  return true;
}

}  // namespace runner
