// The host layer on a POSIX system.
//
// Units 0, 1 and 2 are standard input, standard output and standard error;
// unit 2 reads keys from the controlling terminal (see keyboard.h). Every
// unit is buffered: a write is a copy into memory. A terminal's buffer is
// written at every line feed (so console messages appear as they are
// written) and when it fills; a file's when it fills. Text too big for a
// buffer is written at once, by the caller for a terminal and for a file's
// first 2 MiB, later by the block writer (block_writer.h) on a thread of
// its own, while the program goes on: a short run starts no thread. Every
// other write waits until the text handed over is written. A failed write is
// remembered: later writes on that unit fail too (after a hand-over, within
// a few blocks of the one that failed) and flush() reports it. A
// write to a pipe whose reader has gone is such a failure too: while a
// HostPlatform lives, SIGPIPE is ignored, so the program reports it instead
// of being killed. The destructor flushes and closes everything and gives
// the terminal back its mode and SIGPIPE its former action.
#pragma once

#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/platform.h"

namespace dos {

class BlockWriter;

class HostPlatform : public Platform {
 public:
  HostPlatform(int argc, char** argv);
  ~HostPlatform() override;
  HostPlatform(const HostPlatform&) = delete;
  HostPlatform& operator=(const HostPlatform&) = delete;

  FileKind file_kind(const char* name) override;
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

  // Flushes every unit; false when any flush failed.
  bool flush_all();

 private:
  struct Unit;

  bool write_now(Unit& u);
  Unit* unit_at(int unit) const;
  Unit* writer_at(int unit) const;
  // Before a read that may wait on a terminal: show what was written, and
  // give standard input its line editing back if it is the terminal.
  void prepare_read(Unit& u);
  int add_unit(std::unique_ptr<Unit> u);

  std::unique_ptr<BlockWriter> writer_;  // before the units: outlives them
  std::vector<std::string> args_;
  std::vector<std::unique_ptr<Unit>> units_;  // index = unit number
  Keyboard keyboard_;
  struct sigaction pipe_action_ = {};  // SIGPIPE's action before this platform
};

}  // namespace dos
