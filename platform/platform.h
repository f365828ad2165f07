// The host layer: DOS-style services for the three programs.
//
// Files are numbered units: 0 standard input, 1 standard output, 2 the
// console (writes go to standard error, key reads come from the controlling
// terminal). Units opened by name get further numbers; a failed open yields 0.
//
// Reading is DOS text mode: a carriage return is delivered as a line feed and
// a line feed right after it is dropped; Ctrl-Z ends the file.
//
// Two implementations: HostPlatform (POSIX, host_platform.h) and
// MemoryPlatform (memory_platform.h) for in-process tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "stack_guard.h"

namespace dos {

constexpr int kStdin = 0;
constexpr int kStdout = 1;
constexpr int kConsole = 2;

// Keys as the keyboard poll delivers them.
constexpr int kNoKey = -1;
constexpr int kCtrlC = 3;
constexpr int kCtrlS = 19;

// What a name opened for reading stands for.
enum class FileKind { kNone, kRegular, kOther };

class Platform {
 public:
  virtual ~Platform() = default;

  // What open(name, 'r') would read, told without opening it (the open of
  // a FIFO waits for a writer): nothing, a regular file, or something else
  // (a folder, a device, a FIFO).
  virtual FileKind file_kind(const char* name) = 0;

  // Opens a file by name, mode 'r' (read, text mode) or 'w' (create or
  // truncate). Returns the new unit (3 or more), or 0 when the open fails.
  // A folder opened for reading fails like a missing file. For reading, when
  // no file has the exact name, the one name in the same folder that matches
  // it without regard to case is opened.
  virtual int open(const char* name, char mode) = 0;

  // Closes a unit opened by name (flushing it); units 0 to 2 are left open.
  // Returns false when flushing buffered output failed.
  virtual bool close(int unit) = 0;

  // Reads one line in text mode: at most size-1 characters, up to and
  // including a line feed, into buf, always terminated by 0 (size >= 1).
  // Returns the number of characters stored; 0 at end of file or on error.
  // NUL bytes are stored and counted like any other character, so the count,
  // not the terminator, tells how much of buf was read.
  virtual int read_line(int unit, char* buf, int size) = 0;

  // True once a read on the unit failed (standard input that is a folder,
  // a device error): the reads that ended there did not reach the end.
  virtual bool read_failed(int unit) = 0;

  // Writes one character (buffered). Returns the character, or -1 when the
  // unit cannot be written.
  virtual int write_char(int unit, int c) = 0;

  // Writes n bytes (buffered). Returns false on failure.
  virtual bool write_bytes(int unit, const char* data, size_t n) = 0;

  // Flushes a unit's buffered output. Returns false when the write failed.
  virtual bool flush(int unit) = 0;

  // True when the unit is a console device (a terminal).
  virtual bool is_console(int unit) = 0;

  // Keyboard poll: the key waiting on the console, or kNoKey. Costs no
  // system call when nothing can be waiting.
  virtual int poll_key() = 0;

  // A poll for the cost of a counter test: kNoKey without a call while the
  // implementation has said that no key can show in the next polls (see
  // quiet_polls_), else poll_key().
  int poll_key_cheaply() {
    if (quiet_polls_ != 0) {
      --quiet_polls_;
      return kNoKey;
    }
    return poll_key();
  }

  // False once the implementation knows that no poll can give a key (there
  // is no keyboard): the caller may stop polling.
  bool keys_possible() const { return keys_possible_; }

  // Waits for one console key; -1 at the end of console input.
  virtual int read_key() = 0;

  // Command-line argument by index (0 is the program name). Copies at most
  // size-1 characters into buf, terminated. Returns false when there is no
  // such argument.
  virtual bool argument(int index, char* buf, int size) = 0;
  virtual int argument_count() = 0;

  // The value of an environment variable; false when it is not set.
  virtual bool environment(const char* name, std::string* value) = 0;
  // The folder that holds the running program, without a trailing '/';
  // empty when it cannot be told.
  virtual std::string program_folder() = 0;

 protected:
  // Polls that poll_key_cheaply may answer itself; an implementation that
  // only looks at the keyboard every so many polls sets it in poll_key.
  unsigned quiet_polls_ = 0;
  bool keys_possible_ = true;

  // A line read from the console is made of keys, up to and including Enter
  // (a line feed); read_line on unit 2 is this in both implementations.
  int read_console_line(char* buf, int size) {
    int count = 0;
    while (count < size - 1) {
      int key = read_key();
      if (key < 0) break;
      buf[count++] = static_cast<char>(key);
      if (key == '\n') break;
    }
    buf[count] = 0;
    return count;
  }
};

}  // namespace dos
