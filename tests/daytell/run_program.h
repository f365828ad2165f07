// Runs a program as a child process and captures what it wrote.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace daytell_test {

struct ProgramResult {
  std::string out;
  std::string err;
  int status = -1;  // exit status; -1 when it did not exit normally
};

// argv[0] is the full path of the program.
// env_overrides are set on top of this process's environment. When
// stdout_path is non-empty, standard output goes to that file instead.
ProgramResult run_program(const std::vector<std::string>& argv,
                          const std::map<std::string, std::string>& env_overrides,
                          const std::string& stdout_path = "");

// Full path of an executable found in PATH, or "" when there is none.
std::string find_in_path(const std::string& name);

}  // namespace daytell_test
