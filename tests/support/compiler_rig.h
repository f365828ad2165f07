// What the compiler's tests share: a compilation on the in-memory platform,
// the processed lines of a source, and the real program run as a child.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compiler/compilation.h"
#include "compiler/emit/output.h"
#include "platform/memory_platform.h"
#include "tests/support/child.h"
#include "tests/support/scratch.h"
#include "tests/support/text_diff.h"

namespace vek::test {

// A compilation over an in-memory platform whose standard input holds the
// source; nothing is read until a test asks.
struct Rig {
  explicit Rig(const std::string& source = "") {
    platform.set_stdin(source);
    c = std::make_unique<Compilation>(platform);
  }
  // The text written so far, the compiler's output buffer included.
  std::string out() const {
    hand_over_output(c->emit);
    return platform.stdout_text();
  }
  std::string console() const { return platform.console_text(); }

  dos::MemoryPlatform platform;
  std::unique_ptr<Compilation> c;
};

using test_support::line_diff;

// The processed lines the parser would see, with #include lines handled as
// the top-level loop handles them. A stop is caught and
// its code stored in *stop (when given).
std::vector<std::string> processed_lines(Rig& rig, int* stop = nullptr);

// A whole run in process on the memory platform: "vek" and the arguments,
// the files (name, text) and standard input. The console comes without the
// banner.
struct InProcessRun {
  int status = -1;
  std::string out;      // standard output
  std::string reports;  // the console after the banner
};
using FileList = std::vector<std::pair<std::string, std::string>>;
InProcessRun run_in_process(const std::vector<std::string>& args, const FileList& files,
                            const std::string& stdin_text);

// The real program run as a child process.
using RunResult = test_support::ChildResult;
// Runs vek with the arguments in the folder; stdin_text is standard input;
// standard output goes to a file unless out_path names one to use
// ("/dev/full" for instance).
RunResult run_vek(const std::vector<std::string>& args, const std::string& folder,
                  const std::string& stdin_text = "", const std::string& out_path = "");

bool file_exists(const std::string& path);

}  // namespace vek::test
