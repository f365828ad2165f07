#include "platform/host_platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace {

using test_support::ScratchDir;

dos::HostPlatform make_host() {
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  return dos::HostPlatform(1, argv);
}

std::string read_all(dos::Platform& p, int unit) {
  std::string text;
  char buf[127];
  while (int n = p.read_line(unit, buf, sizeof buf)) text.append(buf, n);
  return text;
}

TEST(HostPlatform, OpensByExactOrCaseInsensitiveName) {
  ScratchDir dir;
  dir.write("prog.c", "lower\r\n");
  dir.write("Other.C",
            "other\x1a"
            "hidden");
  dir.write("twin", "1");
  dir.write("TWIN", "2");
  mkdir(dir.path("sub").c_str(), 0777);
  dir.write("sub/Inner.h", "inner\n");
  mkdir(dir.path("Folder").c_str(), 0777);
  struct Case {
    const char* asked;
    const char* expected;  // nullptr: the open fails
  };
  const Case cases[] = {
      {"prog.c", "lower\n"},      {"PROG.C", "lower\n"},    {"other.c", "other"},
      {"sub/INNER.H", "inner\n"}, {"SUB/inner.h", nullptr}, {"Twin", nullptr},
      {"missing", nullptr},       {"Folder", nullptr},      {"folder", nullptr},
  };
  dos::HostPlatform p = make_host();
  for (const auto& c : cases) {
    int unit = p.open(dir.path(c.asked).c_str(), 'r');
    if (c.expected == nullptr) {
      EXPECT_EQ(unit, 0) << c.asked;
      continue;
    }
    ASSERT_GE(unit, 3) << c.asked;
    EXPECT_EQ(read_all(p, unit), c.expected) << c.asked;
    EXPECT_TRUE(p.close(unit));
  }
}

// Told without opening: a FIFO's open would wait for a writer.
TEST(HostPlatform, FileKindTellsRegularFilesFromTheRest) {
  ScratchDir dir;
  dir.write("Plain.h", "x\n");
  dir.make_folder("sub");
  ASSERT_EQ(mkfifo(dir.path("fifo").c_str(), 0600), 0);
  dos::HostPlatform p = make_host();
  struct Case {
    std::string name;
    dos::FileKind kind;
  };
  const Case kCases[] = {
      {dir.path("Plain.h"), dos::FileKind::kRegular},
      {dir.path("PLAIN.H"), dos::FileKind::kRegular},  // as open() finds it
      {dir.path("sub"), dos::FileKind::kOther},
      {dir.path("fifo"), dos::FileKind::kOther},
      {"/dev/zero", dos::FileKind::kOther},
      {dir.path("absent.h"), dos::FileKind::kNone},
  };
  for (const Case& k : kCases) EXPECT_EQ(p.file_kind(k.name.c_str()), k.kind) << k.name;
}

TEST(HostPlatform, RelativeNameIsMatchedInTheWorkingFolder) {
  ScratchDir dir;
  dir.write("hello.c", "x\n");
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir.path("").c_str()), 0);
  dos::HostPlatform p = make_host();
  int unit = p.open("HELLO.C", 'r');
  ASSERT_EQ(chdir(old), 0);
  ASSERT_GE(unit, 3);
  EXPECT_EQ(read_all(p, unit), "x\n");
}

TEST(HostPlatform, WrittenFileHoldsEveryByteAfterClose) {
  ScratchDir dir;
  dos::HostPlatform p = make_host();
  int unit = p.open(dir.path("OUT.MAC").c_str(), 'w');
  ASSERT_GE(unit, 3);
  std::string expected;
  for (int i = 0; i < 100000; ++i) {  // several buffers' worth
    char c = static_cast<char>('a' + i % 26);
    expected += c;
    ASSERT_EQ(p.write_char(unit, c), c);
  }
  std::string big(70000, 'z');
  ASSERT_TRUE(p.write_bytes(unit, big.data(), big.size()));
  expected += big;
  EXPECT_TRUE(p.close(unit));
  EXPECT_EQ(dir.read("OUT.MAC"), expected);
}

// Blocks too big for a buffer, small ones and bytes written around them
// keep their order, also once the blocks go to the block writer (after the
// first few MiB).
TEST(HostPlatform, BlocksAndBytesKeepTheirOrder) {
  ScratchDir dir;
  dos::HostPlatform p = make_host();
  int unit = p.open(dir.path("OUT.MAC").c_str(), 'w');
  ASSERT_GE(unit, 3);
  constexpr size_t kBlock = 64 * 1024;  // more than a buffer of the platform holds
  std::vector<char> block(kBlock);
  std::string expected;
  auto put_block = [&](char fill, size_t n) {
    std::fill(block.begin(), block.begin() + static_cast<long>(n), fill);
    expected.append(n, fill);
    ASSERT_TRUE(p.write_bytes(unit, block.data(), n));
  };
  put_block('a', kBlock);  // nothing buffered: written as it is
  ASSERT_TRUE(p.write_bytes(unit, "xy", 2));
  expected += "xy";
  put_block('b', kBlock);  // behind buffered bytes: written after them
  for (int i = 0; i < 200; ++i) {
    put_block(static_cast<char>('c' + i % 20), i % 3 == 0 ? kBlock : 1 + i * 997 % kBlock);
    if (i % 50 == 0) {
      ASSERT_TRUE(p.write_bytes(unit, "uv", 2));
      expected += "uv";
    }
  }
  ASSERT_EQ(p.write_char(unit, 'z'), 'z');
  expected += 'z';
  EXPECT_TRUE(p.close(unit));
  EXPECT_EQ(dir.read("OUT.MAC"), expected);
}

TEST(HostPlatform, WriteFailureIsDetected) {
  dos::HostPlatform p = make_host();
  int unit = p.open("/dev/full", 'w');
  ASSERT_GE(unit, 3);
  // Small writes only fill the buffer; the flush must report the failure.
  EXPECT_EQ(p.write_char(unit, 'a'), 'a');
  EXPECT_FALSE(p.flush(unit));
  EXPECT_EQ(p.write_char(unit, 'b'), -1);
  EXPECT_FALSE(p.close(unit));
  // Writing much more than a buffer fails at write_char itself, when the
  // first full buffer is written.
  unit = p.open("/dev/full", 'w');
  int result = 0;
  for (int i = 0; i < 2000000 && result >= 0; ++i) result = p.write_char(unit, 'x');
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(p.write_bytes(unit, "more", 4));
  p.close(unit);
}

// Standard descriptor `fd` replaced by another for the life of the object.
class StandardDescriptor {
 public:
  // Closed, when replacement is negative.
  StandardDescriptor(int fd, int replacement) : fd_(fd), saved_(dup(fd)) {
    if (replacement < 0) {
      ::close(fd);
    } else {
      dup2(replacement, fd);
    }
  }
  ~StandardDescriptor() {
    dup2(saved_, fd_);
    ::close(saved_);
  }

 private:
  int fd_;
  int saved_;
};

TEST(HostPlatform, AWriteToAClosedPipeFailsWithoutASignal) {
  struct sigaction before = {};
  sigaction(SIGPIPE, nullptr, &before);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ::close(ends[0]);
  {
    StandardDescriptor out(1, ends[1]);
    ::close(ends[1]);
    dos::HostPlatform p = make_host();
    EXPECT_TRUE(p.write_bytes(dos::kStdout, "lost\n", 5));
    EXPECT_FALSE(p.flush(dos::kStdout));  // SIGPIPE would have ended the test here
  }
  struct sigaction after = {};
  sigaction(SIGPIPE, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);  // given back with the platform
}

// A file opened while standard error is closed must not take its number:
// console text would land in the file.
TEST(HostPlatform, AClosedStandardUnitFailsAndKeepsItsNumber) {
  ScratchDir dir;
  StandardDescriptor err(2, -1);
  dos::HostPlatform p = make_host();
  int unit = p.open(dir.path("OUT.MAC").c_str(), 'w');
  ASSERT_GE(unit, 3);
  EXPECT_TRUE(p.write_bytes(unit, "module\n", 7));
  EXPECT_TRUE(p.write_bytes(dos::kConsole, "console\n", 8));
  EXPECT_FALSE(p.flush(dos::kConsole));
  EXPECT_TRUE(p.close(unit));
  EXPECT_EQ(dir.read("OUT.MAC"), "module\n");
}

TEST(HostPlatform, UnitsOpenedByNameCannotBeMisused) {
  ScratchDir dir;
  dir.write("in", "text\n");
  dos::HostPlatform p = make_host();
  int in = p.open(dir.path("in").c_str(), 'r');
  ASSERT_GE(in, 3);
  EXPECT_EQ(p.write_char(in, 'x'), -1);
  EXPECT_EQ(p.open(dir.path("in").c_str(), 'x'), 0);
  char buf[8];
  EXPECT_EQ(p.read_line(99, buf, sizeof buf), 0);
  EXPECT_EQ(p.read_line(dos::kStdout, buf, sizeof buf), 0);
  EXPECT_EQ(p.open(dir.path("no/such/folder").c_str(), 'w'), 0);
  p.close(in);
  EXPECT_EQ(p.read_line(in, buf, sizeof buf), 0);  // closed
}

TEST(HostPlatform, ArgumentsByIndex) {
  char a0[] = "vek", a1[] = "a-long-name";
  char* argv[] = {a0, a1, nullptr};
  dos::HostPlatform p(2, argv);
  char buf[5];
  EXPECT_EQ(p.argument_count(), 2);
  ASSERT_TRUE(p.argument(1, buf, sizeof buf));
  EXPECT_STREQ(buf, "a-lo");
  EXPECT_FALSE(p.argument(2, buf, sizeof buf));
}

}  // namespace
