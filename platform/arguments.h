// Command-line arguments by index, as both platforms hand them out: cut to
// the caller's buffer and always terminated.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace dos {

inline bool copy_argument(const std::vector<std::string>& args, int index, char* buf, int size) {
  if (index < 0 || static_cast<size_t>(index) >= args.size() || size < 1) return false;
  const std::string& a = args[index];
  size_t n = std::min(a.size(), static_cast<size_t>(size - 1));
  std::memcpy(buf, a.data(), n);
  buf[n] = 0;
  return true;
}

}  // namespace dos
