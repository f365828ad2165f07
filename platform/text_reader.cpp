#include "platform/text_reader.h"

#include <cstring>

namespace dos {

TextReader::TextReader(ByteSource& source, size_t buffer_size)
    : source_(source), buffer_(buffer_size == 0 ? 1 : buffer_size) {}

bool TextReader::refill() {
  if (ended_) return false;
  if (pos_ < len_) return true;
  long n = source_.fill(buffer_.data(), buffer_.size());
  if (n <= 0) {
    ended_ = true;
    pos_ = len_ = 0;
    return false;
  }
  pos_ = 0;
  len_ = static_cast<size_t>(n);
  return true;
}

inline int TextReader::next() {
  for (;;) {
    if (pos_ >= len_ && !refill()) return -1;
    unsigned char c = static_cast<unsigned char>(buffer_[pos_++]);
    if (c == '\n' && after_cr_) {
      after_cr_ = false;
      continue;
    }
    after_cr_ = (c == '\r');
    if (c == '\r') return '\n';
    if (c == kEndOfFileMark) {
      // Nothing after the mark is delivered, not even on later reads.
      ended_ = true;
      pos_ = len_ = 0;
      return -1;
    }
    return c;
  }
}

int TextReader::read_char() { return next(); }

int TextReader::read_line(char* buf, int size) {
  if (size < 1) return 0;
  int count = 0;
  while (count < size - 1) {
    int c = next();
    if (c < 0) break;
    buf[count++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buf[count] = 0;
  return count;
}

int TextReader::read_bytes(char* buf, int size) {
  int count = 0;
  while (count < size) {
    int c = next();
    if (c < 0) break;
    buf[count++] = static_cast<char>(c);
  }
  return count;
}

}  // namespace dos
