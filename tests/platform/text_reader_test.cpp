#include "platform/text_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Feeds the raw text in chunks of a chosen size, so that a CR LF pair can be
// split across two fills; a negative step reports a read error at the end.
class ChunkSource : public dos::ByteSource {
 public:
  ChunkSource(std::string text, size_t step, bool error_at_end = false)
      : text_(std::move(text)), step_(step), error_(error_at_end) {}
  long fill(char* buf, size_t capacity) override {
    size_t n = std::min({capacity, step_, text_.size() - pos_});
    if (n == 0) return error_ ? -1 : 0;
    std::memcpy(buf, text_.data() + pos_, n);
    pos_ += n;
    return static_cast<long>(n);
  }

 private:
  std::string text_;
  size_t step_;
  size_t pos_ = 0;
  bool error_;
};

// All lines read_line delivers with the given size, each as the bytes stored.
std::vector<std::string> lines_of(const std::string& raw, int size, size_t step,
                                  size_t buffer = 16) {
  ChunkSource src(raw, step);
  dos::TextReader reader(src, buffer);
  std::vector<std::string> lines;
  std::vector<char> buf(size + 1, 'x');
  for (;;) {
    int n = reader.read_line(buf.data(), size);
    EXPECT_EQ(buf[n], 0) << "terminator after " << n << " characters";
    if (n == 0) break;
    lines.emplace_back(buf.data(), n);
  }
  return lines;
}

struct LineCase {
  const char* name;
  std::string raw;
  int size;
  std::vector<std::string> lines;
};

TEST(TextReader, ReadLineTranslatesDosText) {
  const LineCase cases[] = {
      {"LF lines", "ab\ncd\n", 127, {"ab\n", "cd\n"}},
      {"CRLF lines", "ab\r\ncd\r\n", 127, {"ab\n", "cd\n"}},
      {"lone CR is a line end", "ab\rcd", 127, {"ab\n", "cd"}},
      {"CR CR LF is two line ends", "a\r\r\nb", 127, {"a\n", "\n", "b"}},
      {"LF CR is two line ends", "a\n\rb", 127, {"a\n", "\n", "b"}},
      {"last line without LF", "ab\ncd", 127, {"ab\n", "cd"}},
      {"empty file", "", 127, {}},
      {"Ctrl-Z ends the file mid-line",
       "ab\ncd\x1a"
       "ef\ngh\n",
       127,
       {"ab\n", "cd"}},
      {"Ctrl-Z at a line start",
       "ab\n\x1a"
       "cd\n",
       127,
       {"ab\n"}},
      {"long line cut at size-1", "abcdefgh\nij\n", 4, {"abc", "def", "gh\n", "ij\n"}},
      {"line feed that does not fit comes next", "abc\n", 4, {"abc", "\n"}},
      {"NUL bytes are data",
       std::string("a\0b\n\0\n", 6),
       127,
       {std::string("a\0b\n", 4), std::string("\0\n", 2)}},
      {"size 1 stores nothing", "ab\n", 1, {}},
  };
  for (const auto& c : cases) {
    for (size_t step : {size_t{1}, size_t{3}, size_t{1000}}) {
      EXPECT_EQ(lines_of(c.raw, c.size, step), c.lines) << c.name << ", fills of " << step;
    }
  }
}

TEST(TextReader, CrLfSplitAcrossFillsIsOneLineEnd) {
  // The 16-byte buffer ends right after the CR; the LF opens the next fill.
  std::string raw = std::string(15, 'a') + "\r\nb\n";
  EXPECT_EQ(lines_of(raw, 127, 16), (std::vector<std::string>{std::string(15, 'a') + "\n", "b\n"}));
}

// read_line copies plain bytes in runs; whatever the mix of line ends,
// Ctrl-Z, NUL, fill sizes and line sizes, its lines must be exactly what
// the same reader gives one read_char at a time.
TEST(TextReader, ReadLineAgreesWithReadCharOnMixedText) {
  const char alphabet[] = {'a', 'b', '\n', '\r', '\0', ' ', '\x1a', '\xff'};
  unsigned seed = 12345;
  auto next_random = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  for (int round = 0; round < 300; ++round) {
    std::string raw;
    int length = static_cast<int>(next_random() % 80);
    for (int i = 0; i < length; ++i) {
      // Ctrl-Z is rare, so that most texts have lines after the first.
      unsigned pick = next_random() % 64;
      raw += pick < 60 ? alphabet[pick % 6] : alphabet[6 + pick % 2];
    }
    const size_t step = 1 + next_random() % 20;
    auto by_chars = [&](const std::string& text, int size) {
      ChunkSource char_src(text, step);
      dos::TextReader by_char(char_src, 16);
      std::vector<std::string> expected;
      std::string line;
      for (int ch = by_char.read_char(); ch >= 0; ch = by_char.read_char()) {
        line += static_cast<char>(ch);
        if (ch == '\n' || static_cast<int>(line.size()) == size - 1) {
          expected.push_back(line);
          line.clear();
        }
      }
      if (!line.empty()) expected.push_back(line);
      if (size == 1) expected.clear();  // a line of size 1 holds no character
      return expected;
    };
    const int size = 1 + static_cast<int>(next_random() % 12);
    EXPECT_EQ(lines_of(raw, size, step), by_chars(raw, size))
        << "round " << round << ", size " << size;

    // Longer lines, with runs of plain bytes, from a larger buffer.
    std::string text;
    const int text_length = static_cast<int>(next_random() % 200);
    for (int i = 0; i < text_length; ++i) {
      const char plain[] = {'a', 'b', ' ', '\0'};
      const char ends[] = {'\n', '\r', '\n', '\r', '\n', '\r', '\x1a', '\xff'};
      const unsigned pick = next_random() % 64;
      text += pick < 56 ? plain[pick % 4] : ends[pick - 56];
    }
    const int long_size = 1 + static_cast<int>(next_random() % 60);
    const size_t long_step = 1 + next_random() % 200;
    EXPECT_EQ(lines_of(text, long_size, long_step, 256), by_chars(text, long_size))
        << "round " << round << ", long size " << long_size;
  }
}

TEST(TextReader, ReadBytesKeepsNulAndCrossesLines) {
  ChunkSource src(std::string("a\0b\r\nc\x1a"
                              "d",
                              8),
                  2);
  dos::TextReader reader(src, 4);
  char buf[16];
  int n = reader.read_bytes(buf, sizeof buf);
  EXPECT_EQ(std::string(buf, n), std::string("a\0b\nc", 5));
  EXPECT_EQ(reader.read_bytes(buf, sizeof buf), 0);
}

TEST(TextReader, ReadCharAndEndStaysEnded) {
  ChunkSource src("x\r\ny\x1az", 1);
  dos::TextReader reader(src);
  EXPECT_EQ(reader.read_char(), 'x');
  EXPECT_EQ(reader.read_char(), '\n');
  EXPECT_EQ(reader.read_char(), 'y');
  EXPECT_EQ(reader.read_char(), -1);
  EXPECT_EQ(reader.read_char(), -1);
  char buf[8];
  EXPECT_EQ(reader.read_line(buf, sizeof buf), 0);
  EXPECT_FALSE(reader.failed());  // Ctrl-Z is an end, not a failure
}

TEST(TextReader, ReadErrorEndsTheFileAndIsToldFromTheEnd) {
  for (bool error_at_end : {false, true}) {
    ChunkSource src("ab\ncd", 2, error_at_end);
    dos::TextReader reader(src, 4);
    char buf[16];
    EXPECT_EQ(reader.read_line(buf, sizeof buf), 3);
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(reader.read_line(buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "cd");
    EXPECT_EQ(reader.read_line(buf, sizeof buf), 0);
    EXPECT_EQ(reader.failed(), error_at_end);
  }
}

}  // namespace
