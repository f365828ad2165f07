// A line diff of two texts, for the messages of failed comparisons.
#pragma once

#include <string>

namespace test_support {

// Empty when the texts are equal; else every line of both, a longest common
// subsequence apart: "  " for a line in both, "- " for one only expected,
// "+ " for one only in the actual text.
std::string line_diff(const std::string& expected, const std::string& actual);

}  // namespace test_support
