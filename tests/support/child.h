// Runs a program as a child process, with its streams and a time bound.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace test_support {

struct ChildResult {
  std::string out;  // standard output, unless it went to a file
  std::string err;  // standard error
  int status = -1;  // exit status; -1 when it did not exit by itself
  bool timed_out = false;
};

struct ChildOptions {
  std::string program;     // the file run; empty: argv[0]
  std::string dir;         // working folder; empty: this process's
  std::string stdin_text;  // standard input, unless stdin_path names a file
  std::string stdin_path;
  std::string stdout_path;                         // empty: captured into `out`
  std::map<std::string, std::string> environment;  // set on top of this process's
  bool new_session = true;                         // no controlling terminal: no keyboard
  unsigned seconds = 120;                          // killed (timed_out) after this long
};

// argv[0] is the program's name as it sees it (and its path when
// options.program is empty).
ChildResult run_child(const std::vector<std::string>& argv, const ChildOptions& options = {});

// Full path of an executable found in PATH, or "" when there is none.
std::string find_in_path(const std::string& name);

}  // namespace test_support
