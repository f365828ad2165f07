// The functions of a program as its NASM listing places them: every label
// of a C function of the module ("_main") or of the library ("_@putchar"),
// with the offset in the program's segment where its code starts. The
// compiler's jump labels (_VEKn), the library modules' own (_@name@n),
// local and anonymous labels and a block's own names belong to the function
// they stand in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace runner {

struct FunctionLabel {
  uint16_t offset;   // in the segment: the .COM's first byte is at 100h
  std::string name;  // the C name: "main", "putchar"
};

// The function labels of a listing `nasm -l` wrote for a .COM (ORG 100h),
// in the order of their offsets.
std::vector<FunctionLabel> function_labels(const std::string& listing);

}  // namespace runner
