#include "platform/text_reader.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dos {

TextReader::TextReader(ByteSource& source, size_t buffer_size)
    : source_(source), buffer_(buffer_size == 0 ? 1 : buffer_size) {}

bool TextReader::refill() {
  if (ended_) return false;
  if (pos_ < len_) return true;
  long n = source_.fill(buffer_.data(), buffer_.size());
  if (n <= 0) {
    ended_ = true;
    failed_ = n < 0;
    pos_ = len_ = 0;
    return false;
  }
  pos_ = 0;
  len_ = static_cast<size_t>(n);
  next_cr_ = find_from(0, '\r');
  next_eof_ = find_from(0, kEndOfFileMark);
  return true;
}

size_t TextReader::find_from(size_t from, int mark) const {
  const void* at = std::memchr(buffer_.data() + from, mark, len_ - from);
  return at == nullptr ? len_ : static_cast<size_t>(static_cast<const char*>(at) - buffer_.data());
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

// Plain bytes need no translation, so they are copied in runs: up to and
// including a line feed, and short of a carriage return or Ctrl-Z. Those two,
// the line feed after a carriage return and the refill at the end of the
// buffer go one character at a time through next().
int TextReader::read_line(char* buf, int size) {
  if (size < 1) return 0;
  int count = 0;
#if defined(__SSE2__)
  // Most lines are short and whole in the buffer: they are copied sixteen
  // bytes at a time, each block tested at once for a line feed, a carriage
  // return or Ctrl-Z, while a whole block lies within the data and fits
  // before the line's terminator. A block is stored whole; the bytes past
  // what was taken are overwritten by what comes next.
  if (!after_cr_) {
    const __m128i line_feed = _mm_set1_epi8('\n');
    const __m128i carriage_return = _mm_set1_epi8('\r');
    const __m128i end_mark = _mm_set1_epi8(static_cast<char>(kEndOfFileMark));
    const char* const data = buffer_.data();
    size_t pos = pos_;
    const size_t len = len_;
    while (pos + 16 <= len && count + 16 <= size - 1) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(buf + count), block);
      const __m128i marks = _mm_or_si128(
          _mm_cmpeq_epi8(block, line_feed),
          _mm_or_si128(_mm_cmpeq_epi8(block, carriage_return), _mm_cmpeq_epi8(block, end_mark)));
      const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(marks));
      if (found == 0) {
        count += 16;
        pos += 16;
        continue;
      }
      const int at = __builtin_ctz(found);
      if (data[pos + static_cast<size_t>(at)] == '\n') {
        count += at + 1;
        pos_ = pos + static_cast<size_t>(at) + 1;
        buf[count] = 0;
        return count;
      }
      // A carriage return or Ctrl-Z: the general way below takes it.
      count += at;
      pos += static_cast<size_t>(at);
      break;
    }
    pos_ = pos;
  }
#endif
  while (count < size - 1) {
    if (!after_cr_ && pos_ < len_) {
      const char* p = buffer_.data() + pos_;
      if (next_cr_ < pos_) next_cr_ = find_from(pos_, '\r');
      if (next_eof_ < pos_) next_eof_ = find_from(pos_, kEndOfFileMark);
      size_t run = std::min({len_, next_cr_, next_eof_}) - pos_;
      run = std::min(run, static_cast<size_t>(size - 1 - count));
      const void* line_end = std::memchr(p, '\n', run);
      if (line_end != nullptr)
        run = static_cast<size_t>(static_cast<const char*>(line_end) - p) + 1;
      if (run > 0) {
        std::memcpy(buf + count, p, run);
        count += static_cast<int>(run);
        pos_ += run;
        if (buf[count - 1] == '\n') break;
        continue;
      }
    }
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
