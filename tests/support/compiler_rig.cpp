/*
 * Drives the compiler for tests at three depths: its preprocessor alone, a whole run on the
 * in-memory platform, and the real program as a child process. The in-process ways take source
 * from memory and return text and codes, so tests can compare plain strings.
 */
#include "tests/support/compiler_rig.h"

#include <unistd.h>

#include <cstdlib>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/driver/driver.h"
#include "compiler/source/input.h"
#include "compiler/source/preprocessor.h"
#include "compiler/source/scan.h"

namespace vek::test {

InProcessRun run_in_process(const std::vector<std::string>& args, const FileList& files,
                            const std::string& stdin_text) {
  dos::MemoryPlatform platform;
  std::vector<std::string> argv = {"vek"};
  argv.insert(argv.end(), args.begin(), args.end());
  platform.set_arguments(argv);
  for (const auto& file : files) platform.add_file(file.first, file.second);
  platform.set_stdin(stdin_text);
  InProcessRun r;
  r.status = run_compiler(platform);
  r.out = platform.stdout_text();
  const std::string console = platform.console_text();
  const size_t banner_end = console.find("\n\n");  // the banner ends in a blank line
  // A console with no blank line is returned whole, so reports made without a banner are not lost.
  r.reports = banner_end == std::string::npos ? console : console.substr(banner_end + 2);
  return r;
}

// *stop is written only when a StopRun arrives, so the caller sets it to 0 beforehand. The lines
// gathered before the stop are still returned.
std::vector<std::string> processed_lines(Rig& rig, int* stop) {
  Compilation& c = *rig.c;
  std::vector<std::string> lines;
  try {
    for (;;) {
      preprocess_line(c);
      if (c.source.end_of_input) {
        // A comment left open at the end still delivers the text before it.
        if (c.source.line[0] != 0) lines.push_back(c.source.line.data());
        break;
      }
      if (match(c, "#include")) {
        open_include(c);
      } else {
        lines.push_back(c.source.line.data());
      }
      empty_line(c);
    }
  } catch (const StopRun& s) {
    if (stop != nullptr) *stop = s.code;
  }
  return lines;
}

RunResult run_vek(const std::vector<std::string>& args, const std::string& folder,
                  const std::string& stdin_text, const std::string& out_path) {
  test_support::ChildOptions options;
  options.dir = folder;
  options.stdin_text = stdin_text;
  options.stdout_path = out_path;
  // options.program stays empty, so run_child executes argv[0]. It does so after changing to the
  // folder, hence a relative VEK_PATH would be looked up from there.
  std::vector<std::string> argv{VEK_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return test_support::run_child(argv, options);
}

bool file_exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace vek::test
