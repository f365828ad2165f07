/*
 * Calls write(2) until the whole block is out, retrying on EINTR; a zero or other negative result
 * gives false.
 */
#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace dos {

bool write_all(int fd, const char* data, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace dos
