// DOS text-mode decoding over a source of raw bytes.
//
// One reader serves every unit opened for reading, on the host and in
// memory, so both implementations translate text the same way:
// - a carriage return is delivered as a line feed, and a line feed that
//   comes right after a carriage return is dropped (so CR LF and a lone CR
//   both read as one line feed);
// - Ctrl-Z (26) ends the file; nothing after it is ever delivered;
// - a read error ends the file too, and failed() tells it from the end.
// NUL bytes are ordinary data: they are stored and counted like any other.
#pragma once

#include <cstddef>

#include "platform/buffer.h"

namespace dos {

constexpr int kEndOfFileMark = 26;  // Ctrl-Z

// Where a reader's bytes come from: a file descriptor, a string in memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Stores up to capacity bytes in buf. Returns the count; 0 at the end of
  // the data, a negative value on a read error.
  virtual long fill(char* buf, size_t capacity) = 0;
};

class TextReader {
 public:
  static constexpr size_t kDefaultBuffer = 64 * 1024;

  explicit TextReader(ByteSource& source, size_t buffer_size = kDefaultBuffer);

  // One translated character, or -1 at the end of the file.
  int read_char();

  // At most size-1 characters up to and including a line feed, then a 0.
  // Returns the number of characters stored (NUL bytes included); 0 at the
  // end of the file. size must be at least 1.
  int read_line(char* buf, int size);

  // Up to size translated characters, line feeds included, no terminator.
  // Returns the count; 0 at the end of the file.
  int read_bytes(char* buf, int size);

  // True once the source reported a read error (the reads ended there).
  bool failed() const { return failed_; }

 private:
  // Makes at least one raw byte available unless the data has ended.
  bool refill();
  // Next translated character, or -1; the common path of all three reads.
  int next();
  // The index of the first `mark` at or after `from` in the buffer, else len_.
  size_t find_from(size_t from, int mark) const;

  ByteSource& source_;
  Buffer buffer_;
  size_t pos_ = 0;
  size_t len_ = 0;
  bool ended_ = false;     // end of data, Ctrl-Z or read error seen
  bool after_cr_ = false;  // the last raw byte was a carriage return
  bool failed_ = false;
  // Where the next carriage return and the next Ctrl-Z of the buffer lie (len_
  // when there is none); found again once the reading has passed them.
  size_t next_cr_ = 0;
  size_t next_eof_ = 0;
};

}  // namespace dos
