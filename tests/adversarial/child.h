// Runs a program as a child process in a scratch folder, with a time bound,
// and captures what it wrote.
#pragma once

#include <string>
#include <vector>

namespace adversarial {

struct ChildResult {
  std::string out;  // standard output, unless it went to a file
  std::string err;  // standard error (the console of the programs)
  int status = -1;  // exit status; -1 when it did not exit by itself
  bool timed_out = false;
};

struct ChildOptions {
  std::string dir = ".";  // working folder
  std::string stdin_path = "/dev/null";
  std::string stdout_path;  // empty: captured into `out`
  unsigned seconds = 120;   // killed (timed_out) after this long
};

ChildResult run_child(const std::vector<std::string>& argv, const ChildOptions& options);

// A fresh empty folder under the system's temporary folder, removed with
// everything in it when the object goes away.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file (or, for an empty name, nothing) relative to the folder.
  void write(const std::string& name, const std::string& bytes) const;
  void make_folder(const std::string& name) const;

 private:
  std::string path_;
};

// True when the text holds a report of a sanitizer or of undefined behaviour.
bool has_sanitizer_report(const std::string& text);

}  // namespace adversarial
