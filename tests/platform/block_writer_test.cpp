#include "platform/block_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string read_fd(int fd) {
  std::string text;
  char buf[4096];
  lseek(fd, 0, SEEK_SET);
  while (true) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  return text;
}

// A file that is gone from its folder as soon as it is open.
int scratch_file() {
  char name[] = "/tmp/blockwriter-XXXXXX";
  int fd = mkstemp(name);
  if (fd >= 0) unlink(name);
  return fd;
}

// Blocks for two descriptors of one open file (as standard output and
// standard error sent to one file) land in the order they were handed over,
// each with exactly its own bytes, and every block comes back full size.
TEST(BlockWriter, KeepsTheOrderOfBlocksAcrossDescriptors) {
  int first = scratch_file();
  ASSERT_GE(first, 0);
  int second = dup(first);
  std::atomic<bool> failed_first{false}, failed_second{false};
  std::string expected;
  {
    dos::BlockWriter writer;
    std::vector<char> block(1000);
    for (int i = 0; i < 200; ++i) {
      size_t n = 1 + static_cast<size_t>(i * 37 % 1000);
      for (size_t k = 0; k < n; ++k) block[k] = static_cast<char>('a' + (i + k) % 26);
      expected.append(block.data(), n);
      bool odd = i % 2 == 1;
      writer.hand_over(odd ? second : first, block, n, odd ? &failed_second : &failed_first);
      ASSERT_EQ(block.size(), 1000u);
      if (i == 100) {
        writer.drain();
        EXPECT_TRUE(writer.idle());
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

// A refused write marks its own flag only; the blocks queued after it with
// that flag are dropped, those of another flag are still written.
TEST(BlockWriter, AFailedWriteMarksItsFlagAndDropsTheRest) {
  int good = scratch_file();
  ASSERT_GE(good, 0);
  int bad = open("/dev/null", O_RDONLY);  // cannot be written
  ASSERT_GE(bad, 0);
  std::atomic<bool> good_failed{false}, bad_failed{false};
  dos::BlockWriter writer;
  std::vector<char> block(8);
  for (int i = 0; i < 20; ++i) {
    block.assign(8, 'b');
    writer.hand_over(bad, block, 8, &bad_failed);
    block.assign(8, 'g');
    writer.hand_over(good, block, 8, &good_failed);
  }
  writer.drain();
  EXPECT_TRUE(bad_failed);
  EXPECT_FALSE(good_failed);
  EXPECT_EQ(read_fd(good), std::string(160, 'g'));
  close(bad);
  close(good);
}

}  // namespace
