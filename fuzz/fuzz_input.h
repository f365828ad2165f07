// Splits one fuzz input into several files: parts are separated by the line
// "%%" (so a seed stays readable as text). The first part is the first
// source, the second an include file, the rest further sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzing {

inline std::vector<std::string> split_parts(const uint8_t* data, size_t size) {
  std::string all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  const std::string marker = "\n%%\n";
  size_t from = 0;
  while (parts.size() < 4) {
    size_t at = all.find(marker, from);
    if (at == std::string::npos) break;
    parts.push_back(all.substr(from, at - from + 1));
    from = at + marker.size();
  }
  parts.push_back(all.substr(from));
  return parts;
}

}  // namespace fuzzing
