// COMPARO and DAYTELL on hostile files and command lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "child.h"

namespace adversarial {
namespace {

std::string all_bytes(bool reversed) {
  std::string r;
  for (int i = 0; i < 256; ++i) r += static_cast<char>(reversed ? 255 - i : i);
  return r;
}

struct ComparoCase {
  const char* name;
  const char* first;  // file names in the scratch folder
  const char* second;
  int status;
  const char* out;  // text standard output must hold ("" for none expected)
  const char* err;  // text standard error must hold
  friend void PrintTo(const ComparoCase& c, std::ostream* os) { *os << c.name; }
};

class ComparoFiles : public ::testing::TestWithParam<ComparoCase> {};

TEST_P(ComparoFiles, EndsWithItsStatus) {
  const ComparoCase& c = GetParam();
  ScratchDir dir;
  // Binary files: Ctrl-Z (26) ends each in text mode, so only the bytes
  // before it are compared: 0 to 25 against 255 down to 27.
  dir.write("bin1", all_bytes(false) + all_bytes(true));
  dir.write("bin2", all_bytes(true) + all_bytes(false));
  const std::string ten_mb(10u << 20, 'y');
  dir.write("long1", ten_mb + "\n");
  dir.write("long2", ten_mb.substr(1) + "z\n");
  dir.write("long3", ten_mb + "\n");
  dir.make_folder("folder");
  ChildOptions options;
  options.dir = dir.path();
  ChildResult r = run_child({COMPARO_PATH, c.first, c.second}, options);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, c.status) << r.err;
  if (*c.out == 0) {
    EXPECT_EQ(r.out, "");
  } else {
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out.substr(0, 2000);
  }
  EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  EXPECT_FALSE(has_sanitizer_report(r.err)) << r.err;
}

// 10 MiB in pieces of 255: 41120 full pieces and one of 160 characters plus
// the line feed; the counter goes past 32767 without wrapping.
INSTANTIATE_TEST_SUITE_P(
    Adversarial, ComparoFiles,
    ::testing::Values(
        ComparoCase{"binary", "bin1", "bin2", 0, "Line 1 in bin1\n", ""},
        ComparoCase{"binary_against_itself", "bin1", "bin1", 0, "", ""},
        ComparoCase{"ten_megabyte_lines_differ", "long1", "long2", 0, "Line 41121 in long1\n", ""},
        ComparoCase{"ten_megabyte_lines_equal", "long1", "long3", 0, "", ""},
        ComparoCase{"first_is_folder", "folder", "bin1", 1, "", "folder: can't open\n\a"},
        ComparoCase{"second_is_folder", "bin1", "folder", 1, "", "folder: can't open\n\a"},
        ComparoCase{"first_missing", "absent", "bin1", 1, "", "absent: can't open\n\a"},
        ComparoCase{"second_missing", "bin1", "absent", 1, "", "absent: can't open\n\a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Daytell, ThousandArgumentsAreAllRead) {
  ChildOptions options;
  std::vector<std::string> argv = {DAYTELL_PATH};
  for (int i = 0; i < 1000; ++i) argv.push_back(i % 2 ? "-d" : "/t");
  ChildResult r = run_child(argv, options);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(':'), std::string::npos) << r.out;  // the time is there
  // The last argument is examined first: a bad letter there wins.
  argv.push_back("q");
  r = run_child(argv, options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "q: invalid option\a");
  EXPECT_FALSE(has_sanitizer_report(r.err)) << r.err;
}

TEST(Daytell, EveryByteAsAnOptionLetter) {
  const std::string accepted = "dtslnmerDTSLNMER-/";
  ChildOptions options;
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE("byte " + std::to_string(b));
    const std::string letter(1, static_cast<char>(b));
    ChildResult r = run_child({DAYTELL_PATH, letter}, options);
    ASSERT_FALSE(r.timed_out);
    ASSERT_FALSE(has_sanitizer_report(r.err)) << r.err;
    if (accepted.find(letter) != std::string::npos) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
    } else if (b == 'v' || b == 'V') {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find("DAYTELL Version 1.11"), std::string::npos);
    } else if (b == '?') {
      EXPECT_EQ(r.status, 7);
      EXPECT_NE(r.out, "");
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, letter + ": invalid option\a");
    }
  }
}

}  // namespace
}  // namespace adversarial
