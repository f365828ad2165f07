// What the tests on hostile input share: the child runner and scratch
// folders of tests/support, and the look for a sanitizer's report.
#pragma once

#include <string>

#include "tests/support/child.h"
#include "tests/support/scratch.h"

namespace adversarial {

using test_support::ChildOptions;
using test_support::ChildResult;
using test_support::run_child;
using test_support::ScratchDir;

// True when the text holds a report of a sanitizer or of undefined behaviour.
inline bool has_sanitizer_report(const std::string& text) {
  return text.find("Sanitizer") != std::string::npos ||
         text.find("runtime error:") != std::string::npos;
}

}  // namespace adversarial
