#include "platform/block_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

std::string read_fd(int fd) {
  std::string text;
  char buf[4096];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  return text;
}

// A file that is gone from its folder as soon as it is open.
int scratch_file() {
  char name[] = "/tmp/blockwriter-XXXXXX";
  int fd = mkstemp(name);
  if (fd >= 0) unlink(name);
  return fd;
}

// Text whose every byte tells where it stands, so a piece dropped, doubled or
// moved shows.
std::string numbered_text(size_t n, int seed) {
  std::string text(n, 0);
  for (size_t k = 0; k < n; ++k) text[k] = static_cast<char>('!' + (k * 7 + seed) % 90);
  return text;
}

// Text for two descriptors of one open file (as standard output and standard
// error sent to one file) lands in the order it was handed over, each piece
// with exactly its bytes: pieces of every length from one byte to several
// blocks, from addresses of every alignment, more than the writer has blocks.
TEST(BlockWriter, KeepsTheOrderOfTextAcrossDescriptors) {
  int first = scratch_file();
  ASSERT_GE(first, 0);
  int second = dup(first);
  std::atomic<bool> failed_first{false}, failed_second{false};
  std::string expected;
  {
    dos::BlockWriter writer;
    const std::string source = numbered_text(3 * dos::BlockWriter::kBlockSize + 100, 3);
    for (int i = 0; i < 120; ++i) {
      const size_t n = i % 10 == 0 ? 2 * dos::BlockWriter::kBlockSize + 17 : 1 + i * 997 % 70000;
      const size_t offset = static_cast<size_t>(i % 16);
      expected.append(source, offset, n);
      const bool odd = i % 2 == 1;
      writer.hand_over(odd ? second : first, source.data() + offset, n,
                       odd ? &failed_second : &failed_first);
      if (i == 60) {
        writer.drain();
        EXPECT_EQ(read_fd(first), expected);  // all of it, at a drain
        lseek(first, 0, SEEK_END);
      }
    }
  }  // the writer's end writes what is still queued
  EXPECT_FALSE(failed_first);
  EXPECT_FALSE(failed_second);
  EXPECT_EQ(read_fd(first), expected);
  close(second);
  close(first);
}

// A refused write marks its own flag only; the text queued after it with
// that flag is dropped, that of another flag is still written.
TEST(BlockWriter, AFailedWriteMarksItsFlagAndDropsTheRest) {
  int good = scratch_file();
  ASSERT_GE(good, 0);
  int bad = open("/dev/null", O_RDONLY);  // cannot be written
  ASSERT_GE(bad, 0);
  std::atomic<bool> good_failed{false}, bad_failed{false};
  dos::BlockWriter writer;
  for (int i = 0; i < 20; ++i) {
    writer.hand_over(bad, "bbbbbbbb", 8, &bad_failed);
    writer.hand_over(good, "gggggggg", 8, &good_failed);
  }
  writer.drain();
  EXPECT_TRUE(bad_failed);
  EXPECT_FALSE(good_failed);
  EXPECT_EQ(read_fd(good), std::string(160, 'g'));
  close(bad);
  close(good);
}

// The copy past the cache is a plain copy, whatever the length and the
// source's alignment.
TEST(BlockWriter, CopyPastCacheCopiesEveryByte) {
  const std::string source = numbered_text(1100, 5);
  alignas(16) char target[1024];
  for (size_t n : {0, 1, 15, 16, 63, 64, 65, 200, 999}) {
    for (size_t offset : {0, 1, 7}) {
      std::fill(std::begin(target), std::end(target), '.');
      dos::copy_past_cache(target, source.data() + offset, n);
      EXPECT_EQ(std::string(target, n), source.substr(offset, n)) << n << " from " << offset;
      EXPECT_EQ(target[n], '.') << "past " << n;
    }
  }
}

}  // namespace
