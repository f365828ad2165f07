/*
 * Sets up an in-memory platform through its own setters (files, folders, keys, standard input,
 * arguments), drives it through the calls a program would make, and compares what comes back. Each
 * test builds a fresh MemoryPlatform, so unit numbers, queued keys and captured output start anew.
 * Files and standard input are read through one helper that drains a unit line by line.
 */
#include "platform/memory_platform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Appends by the returned count rather than up to a terminator, so NUL bytes would be kept. A
// count of 0 ends the loop.
std::string read_all_lines(dos::Platform& p, int unit) {
  std::string text;
  char buf[256];
  while (int n = p.read_line(unit, buf, sizeof buf)) text.append(buf, n);
  return text;
}

TEST(MemoryPlatform, OpensByExactOrCaseInsensitiveName) {
  struct Case {
    const char* asked;
    const char* expected;  // nullptr: the open fails
  };
  const Case cases[] = {
      {"prog.c", "lower\n"},  // an exact name wins over its case twins
      {"PROG.C", "upper\n"},    {"OTHER.c", "other\n"},
      {"src/MAIN.C", "main\n"}, {"SRC/main.c", nullptr},  // the folder part must match exactly
      {"Prog.c", nullptr},                                // prog.c and PROG.C both match: ambiguous
      {"missing.c", nullptr},   {"src", nullptr},         // a folder
      {"SRC2", nullptr},                                  // matches only a folder
  };
  dos::MemoryPlatform p;
  p.add_file("prog.c", "lower\n");
  p.add_file("PROG.C", "upper\n");
  p.add_file("Other.C", "other\n");
  p.add_file("src/main.c", "main\n");
  p.add_folder("src");
  p.add_folder("src2");
  for (const auto& c : cases) {
    // A failed open gives 0, and named files get units from 3 up, so the result tells both cases
    // apart.
    int unit = p.open(c.asked, 'r');
    if (c.expected == nullptr) {
      EXPECT_EQ(unit, 0) << c.asked;
      continue;
    }
    ASSERT_GE(unit, 3) << c.asked;
    EXPECT_EQ(read_all_lines(p, unit), c.expected) << c.asked;
    EXPECT_TRUE(p.close(unit));
  }
}

TEST(MemoryPlatform, WritesReachFilesAndStreams) {
  dos::MemoryPlatform p;
  int unit = p.open("OUT.MAC", 'w');
  ASSERT_GE(unit, 3);
  EXPECT_EQ(p.write_char(unit, 'A'), 'A');
  EXPECT_TRUE(p.write_bytes(unit, "B\n", 2));
  EXPECT_TRUE(p.close(unit));
  EXPECT_EQ(p.file("OUT.MAC"), "AB\n");
  p.write_bytes(dos::kStdout, "out", 3);
  // 7 is the bell character, '\a'. Console text is captured apart from standard output.
  p.write_char(dos::kConsole, 7);
  EXPECT_EQ(p.stdout_text(), "out");
  EXPECT_EQ(p.console_text(), "\a");
  EXPECT_EQ(p.write_char(dos::kStdin, 'x'), -1);
}

TEST(MemoryPlatform, FailedWritesAreReported) {
  dos::MemoryPlatform p;
  int unit = p.open("OUT", 'w');
  p.fail_writes(unit);
  p.fail_writes(dos::kStdout);
  EXPECT_EQ(p.write_char(unit, 'a'), -1);
  EXPECT_FALSE(p.write_bytes(dos::kStdout, "a", 1));
  EXPECT_FALSE(p.flush(dos::kStdout));
  // Close fails as well, so a caller that checks only close still learns that output was lost.
  EXPECT_FALSE(p.close(unit));
  EXPECT_EQ(p.stdout_text(), "");
}

TEST(MemoryPlatform, UnitNumbersAreReusedAfterClose) {
  dos::MemoryPlatform p;
  p.add_file("a", "");
  int a = p.open("a", 'r');
  int b = p.open("a", 'r');
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);
  p.close(a);
  EXPECT_EQ(p.open_units(), 1);
  // The lowest free number is handed out: 3 was released while 4 is still open.
  EXPECT_EQ(p.open("a", 'r'), 3);
}

TEST(MemoryPlatform, KeysAppearAfterTheirPolls) {
  dos::MemoryPlatform p;
  // The second argument counts the polls that find nothing first: two give kNoKey, the third gives
  // Ctrl-S. 'x' has no delay of its own but waits behind it.
  p.add_key(dos::kCtrlS, 2);
  p.add_key('x');
  EXPECT_EQ(p.poll_key(), dos::kNoKey);
  EXPECT_EQ(p.poll_key(), dos::kNoKey);
  EXPECT_EQ(p.poll_key(), dos::kCtrlS);
  EXPECT_EQ(p.poll_key(), 'x');
  EXPECT_EQ(p.poll_key(), dos::kNoKey);
  // Empty polls count too: three without a key and two with one.
  EXPECT_EQ(p.polls(), 5);
  // read_key does not wait for visibility and ends with -1.
  p.add_key(dos::kCtrlC, 100);
  EXPECT_EQ(p.read_key(), dos::kCtrlC);
  EXPECT_EQ(p.read_key(), -1);
}

TEST(MemoryPlatform, StdinIsReadInTextMode) {
  dos::MemoryPlatform p;
  p.set_stdin(
      "a\r\nb\x1a"
      "c");
  // CR LF arrives as a single line feed, and Ctrl-Z ends the input, so "c" is not delivered.
  EXPECT_EQ(read_all_lines(p, dos::kStdin), "a\nb");
}

TEST(MemoryPlatform, ArgumentsAreCutToTheBuffer) {
  dos::MemoryPlatform p;
  p.set_arguments({"vek", "a-long-name"});
  char buf[5];
  EXPECT_EQ(p.argument_count(), 2);
  ASSERT_TRUE(p.argument(1, buf, sizeof buf));
  // Five bytes hold four characters and the terminator.
  EXPECT_STREQ(buf, "a-lo");
  EXPECT_FALSE(p.argument(2, buf, sizeof buf));
}

}  // namespace
