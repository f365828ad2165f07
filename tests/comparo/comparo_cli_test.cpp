// COMPARO as a user runs it: the real binary in a temporary folder, with
// exact standard output, standard error and exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child.h"
#include "tests/support/scratch.h"

namespace {

using test_support::ChildResult;

// Runs COMPARO in the folder with the given arguments; standard output to
// stdout_path when one is named.
ChildResult comparo(const test_support::ScratchDir& dir, const std::vector<std::string>& args,
                    const std::string& stdout_path = "") {
  test_support::ChildOptions options;
  options.program = COMPARO_PATH;
  options.dir = dir.path();
  options.stdout_path = stdout_path;
  std::vector<std::string> argv{"COMPARO"};
  argv.insert(argv.end(), args.begin(), args.end());
  return test_support::run_child(argv, options);
}

// Both files are written for each case, even when its arguments name others, so the cases about
// wrong names or a wrong count still run beside two files that exist.
struct Case {
  const char* name;
  std::string first;   // content of A.TXT
  std::string second;  // content of B.TXT
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status;
};

const std::vector<std::string> kBoth = {"A.TXT", "B.TXT"};

std::string report(int line, const std::string& a, const std::string& b) {
  std::string n = std::to_string(line);
  return "Line " + n + " in A.TXT\n" + a + "Line " + n + " in B.TXT\n" + b;
}

// Both streams are compared whole, so an extra or missing character fails the case, down to the
// bell at the end of an error message.
TEST(ComparoCli, ReportsAsDocumented) {
  const std::string long_a(600, 'a');
  std::string long_b = long_a;
  long_b[300] = 'b';  // in the second 255-character piece
  // The Ctrl-Z literal is split after \x1a because a hex escape takes in each hex digit that
  // follows, and c is one. Strings holding NUL are built with a length, since a bare literal would
  // end at the first NUL.
  const Case cases[] = {
      {"identical files", "a\nb\n", "a\nb\n", kBoth, "", "", 0},
      {"two empty files", "", "", kBoth, "", "", 0},
      {"empty first file", "", "a\nb\n", kBoth, "EOF on A.TXT occured first\n", "", 0},
      {"differ only in the last line", "x\ny\n", "x\nz\n", kBoth, report(2, "y\n", "z\n"), "", 0},
      {"missing final line feed", "x\ny", "x\ny\n", kBoth, report(2, "y", "y\n"), "", 0},
      {"600 characters compared in pieces of 255", long_a + "\n", long_b + "\n", kBoth,
       report(2, std::string(255, 'a'), std::string(45, 'a') + "b" + std::string(209, 'a')), "", 0},
      {"CRLF against LF", "a\r\nb\r\n", "a\nb\n", kBoth, "", "", 0},
      {"Ctrl-Z ends the first file",
       "a\nb\x1a"
       "c\n",
       "a\nb\nc\n", kBoth, report(2, "b", "b\n") + "EOF on A.TXT occured first\n", "", 0},
      {"NUL inside a line", std::string("a\0b\n", 4), std::string("a\0c\n", 4), kBoth,
       report(1, std::string("a\0b\n", 4), std::string("a\0c\n", 4)), "", 0},
      {"equal lines holding NUL", std::string("\0\n", 2), std::string("\0\n", 2), kBoth, "", "", 0},
      {"first file ends first", "a\n", "a\nb\nc\n", kBoth, "EOF on A.TXT occured first\n", "", 0},
      {"second file ends first", "a\nq\nc\n", "a\nr\n", kBoth,
       report(2, "q\n", "r\n") + "EOF on B.TXT occured first\n", "", 0},
      {"names are shown as typed",
       "x\n",
       "y\n",
       {"a.txt", "./B.TXT"},
       "Line 1 in a.txt\nx\nLine 1 in ./B.TXT\ny\n",
       "",
       0},
      {"no arguments", "", "", {}, "", "usage: COMPARO file1 file2\a", 1},
      {"one argument", "", "", {"A.TXT"}, "", "usage: COMPARO file1 file2\a", 1},
      {"three arguments",
       "",
       "",
       {"A.TXT", "B.TXT", "A.TXT"},
       "",
       "usage: COMPARO file1 file2\a",
       1},
      {"first cannot be opened", "", "", {"NONE.TXT", "B.TXT"}, "", "NONE.TXT: can't open\n\a", 1},
      {"second cannot be opened", "", "", {"A.TXT", "NONE.TXT"}, "", "NONE.TXT: can't open\n\a", 1},
      {"a folder is not a file", "", "", {"DIR", "B.TXT"}, "", "DIR: can't open\n\a", 1},
  };
  for (const auto& c : cases) {
    test_support::ScratchDir dir;
    dir.write("A.TXT", c.first);
    dir.write("B.TXT", c.second);
    dir.make_folder("DIR");
    ChildResult r = comparo(dir, c.args);
    // EXPECT lets the loop go on after a failure, and the name tells which case it was.
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
  }
}

TEST(ComparoCli, FailedReportWriteIsNotSuccess) {
  test_support::ScratchDir dir;
  dir.write("A.TXT", "a\n");
  dir.write("B.TXT", "b\n");
  // On Linux each write to /dev/full fails for lack of space. The files must differ, as equal ones
  // would give no report to write.
  const ChildResult r = comparo(dir, {"A.TXT", "B.TXT"}, "/dev/full");
  EXPECT_EQ(r.status, 1);
}

TEST(ComparoCli, LineNumbersPastSixteenBits) {
  // 100,005 lines; they differ at 32,767 and 32,768 (the 16-bit edge),
  // 65,536 and 100,001; the second file has one line more.
  const int kLines = 100005;
  const int kDiffer[] = {32767, 32768, 65536, 100001};
  std::string a, b, expected;
  for (int i = 1; i <= kLines; ++i) {
    std::string line = "line " + std::to_string(i) + "\n";
    bool differs = false;
    for (int d : kDiffer) differs = differs || d == i;
    a += line;
    b += differs ? "other\n" : line;
    if (differs) expected += report(i, line, "other\n");
  }
  b += "extra\n";
  expected += "EOF on A.TXT occured first\n";
  test_support::ScratchDir dir;
  dir.write("A.TXT", a);
  dir.write("B.TXT", b);
  ChildResult r = comparo(dir, kBoth);
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
