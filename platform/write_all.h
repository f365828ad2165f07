// Writing a whole block to a file descriptor.
#pragma once

#include <cstddef>

namespace dos {

// Writes n bytes to fd, going on after short writes and interruptions.
// False when the system refuses.
bool write_all(int fd, const char* data, size_t n);

}  // namespace dos
