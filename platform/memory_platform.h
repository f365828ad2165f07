// An in-memory platform for in-process tests: files, standard input and
// keys are scripted; standard output, console output and written files are
// kept as text. Reading uses the same text-mode reader as the host, and
// names are resolved with the same case-insensitive fallback.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/text_reader.h"

namespace dos {

class MemoryPlatform : public Platform {
 public:
  MemoryPlatform();
  ~MemoryPlatform() override;

  // Scripting the run.
  void set_arguments(std::vector<std::string> args);  // args[0] is the program name
  void add_file(const std::string& name, const std::string& content);
  void add_folder(const std::string& name);  // opening it for reading fails
  // With then_fails, the read after the text fails instead of ending.
  void set_stdin(const std::string& text, bool then_fails = false);
  void set_console(int unit, bool is_console);  // default: 0, 1 and 2 are not consoles
  // The key becomes visible to poll_key after that many further polls;
  // read_key takes the queued keys in order whether visible or not.
  void add_key(int key, int after_polls = 0);
  void fail_writes(int unit);  // writes on that unit fail from now on
  void set_environment(const std::string& name, const std::string& value);
  void set_program_folder(const std::string& folder);  // default: unknown ("")

  // Inspecting it.
  bool has_file(const std::string& name) const;
  std::string file(const std::string& name) const;  // "" when there is none
  std::string stdout_text() const;
  std::string console_text() const;  // everything written to unit 2
  int polls() const;                 // poll_key calls so far
  int open_units() const;            // units opened by name and not yet closed

  // Platform.
  FileKind file_kind(const char* name) override;  // a folder is kOther
  int open(const char* name, char mode) override;
  bool close(int unit) override;
  int read_line(int unit, char* buf, int size) override;
  bool read_failed(int unit) override;
  int write_char(int unit, int c) override;
  bool write_bytes(int unit, const char* data, size_t n) override;
  bool flush(int unit) override;
  bool is_console(int unit) override;
  int poll_key() override;
  int read_key() override;
  bool argument(int index, char* buf, int size) override;
  int argument_count() override;
  bool environment(const char* name, std::string* value) override;
  std::string program_folder() override;

 private:
  struct Unit;
  struct Key {
    int key;
    int visible_after;  // poll count after which poll_key may return it
  };

  Unit* unit_at(int unit) const;
  TextReader* reader_of(int unit) const;
  std::string* output_of(int unit);
  // The name open() reads: the exact one, else the one case-insensitive match.
  bool resolve_for_reading(const std::string& name, std::string* resolved) const;

  std::vector<std::string> args_{"PROGRAM"};
  std::map<std::string, std::string> files_;
  std::map<std::string, std::string> environment_;
  std::string program_folder_;
  std::set<std::string> folders_;
  std::string stdout_;
  std::string console_;
  std::vector<std::unique_ptr<Unit>> units_;  // index = unit number
  std::set<int> failing_;
  bool console_flags_[3] = {false, false, false};
  std::deque<Key> keys_;
  int polls_ = 0;
};

}  // namespace dos
