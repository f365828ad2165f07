// The real program: options, file names, statuses and console messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/compiler_rig.h"

namespace vek::test {
namespace {

const char kUsage[] = "usage: vek [file]... [-c] [-m] [-a] [-p] [-l#] [-o] [-O] [-q] [-r]\n";
const std::string kBanner =
    "Quillon Compiler, Tessel Quillon 1.0 -- MS-DOS 8088\n"
    "A one-pass compiler from a subset of K&R C to 8086 assembly text.\n"
    "Free to copy and to use; offered as it is, with no warranty.\n"
    "\n";
const char kEmptyModule[] = " INCLUDE PROLOG.H\n INCLUDE EPILOG.H\n END\n";

class CommandLine : public ::testing::Test {
 protected:
  test_support::ScratchDir scratch_;
  const std::string folder_ = scratch_.path();
};

TEST_F(CommandLine, BadOptionsGiveTheUsageAndStatusSeven) {
  const std::vector<std::vector<std::string>> kCases = {
      {"-l12"}, {"-lx"}, {"-ab"},
      {"-"},    {"-z"},  {"missing", "-ab"},  // options are read before any file is opened
  };
  for (const auto& args : kCases) {
    RunResult r = run_vek(args, folder_);
    EXPECT_EQ(r.status, 7) << args[0];
    std::string tail = std::string(kUsage) + "\a";
    ASSERT_GE(r.err.size(), tail.size()) << args[0];
    EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
  }
}

TEST_F(CommandLine, AcceptedOptionsChangeNothingInTheModule) {
  const std::vector<std::vector<std::string>> kCases = {{"-o"}, {"-m"},  {"-A"},
                                                        {"-p"}, {"-l0"}, {"-O", "-a", "-M"}};
  for (const auto& args : kCases) {
    RunResult r = run_vek(args, folder_, "/* nothing */\n");
    EXPECT_EQ(r.status, 0) << args[0];
    EXPECT_EQ(line_diff(kEmptyModule, r.out), "") << args[0];
  }
}

// -q takes the banner away and nothing else, wherever it stands: a run
// with it writes what the same run without it writes after the banner.
TEST_F(CommandLine, QuietLeavesOutTheBannerOnly) {
  struct Case {
    std::vector<std::string> args;  // without -q
    const char* source;
    int status;
  };
  const Case kCases[] = {
      {{}, "/* nothing */\n", 0},
      {{"-a"}, "#endif\n", 1},
      {{"-x"}, "", 7},
      {{std::string(200, 'n')}, "", 7},
  };
  for (const Case& k : kCases) {
    RunResult plain = run_vek(k.args, folder_, k.source);
    std::vector<std::string> args = k.args;
    args.push_back(args.empty() ? "-q" : "-Q");
    RunResult quiet = run_vek(args, folder_, k.source);
    EXPECT_EQ(plain.status, k.status) << k.source;
    EXPECT_EQ(quiet.status, k.status) << k.source;
    EXPECT_EQ(plain.err, kBanner + quiet.err) << k.source;
    EXPECT_EQ(plain.out, quiet.out) << k.source;
  }
  RunResult r = run_vek({"-qq"}, folder_);  // not -q: the banner stays
  EXPECT_EQ(r.err, kBanner + kUsage + "\a");
}

// Listing to a unit that is not open for writing fails at the first line.
TEST_F(CommandLine, ListingUnitThreeIsAcceptedButNotWritable) {
  RunResult r = run_vek({"-L3"}, folder_, "/* nothing */\n");
  EXPECT_EQ(r.err.find("usage"), std::string::npos);
  EXPECT_NE(r.err.find("output error"), std::string::npos);
  EXPECT_EQ(r.status, 7);
}

TEST_F(CommandLine, RedirectedOutputTakesTheModuleAndNoFileIsMade) {
  scratch_.write("prog.c", "#asm\n PROG\n#endasm\n");
  RunResult r = run_vek({"prog"}, folder_);  // prog.C is found as prog.c
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(line_diff(" INCLUDE PROLOG.H\n PROG\n INCLUDE EPILOG.H\n END\n", r.out), "");
  EXPECT_FALSE(file_exists(folder_ + "/prog.MAC"));
}

TEST_F(CommandLine, SeveralFilesMakeOneModuleInOrder) {
  scratch_.write("a.c", "#define X  one\n#asm\n A\n#endasm\n");
  scratch_.write("b.x", "#ifdef X\n#asm\n B\n#endasm\n#endif\n");
  RunResult r = run_vek({"a", "-o", "b.x"}, folder_);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(line_diff(" INCLUDE PROLOG.H\n A\n B\n INCLUDE EPILOG.H\n END\n", r.out), "");
}

TEST_F(CommandLine, NoFileArgumentReadsStandardInput) {
  RunResult r = run_vek({}, folder_, "#asm\n IN\n#endasm\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(line_diff(" INCLUDE PROLOG.H\n IN\n INCLUDE EPILOG.H\n END\n", r.out), "");
}

TEST_F(CommandLine, AMissingSourceIsAnOpenError) {
  RunResult r = run_vek({"nofile"}, folder_);
  EXPECT_EQ(r.status, 7);
  EXPECT_NE(r.err.find("open error on nofile.C\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(CommandLine, AFolderIsNotASource) {
  scratch_.make_folder("dir.c");
  RunResult r = run_vek({"dir.c"}, folder_);
  EXPECT_EQ(r.status, 7);
  EXPECT_NE(r.err.find("open error on dir.c\n"), std::string::npos);
}

TEST_F(CommandLine, AWriteFailureIsOutputErrorWithStatusSeven) {
  RunResult r = run_vek({}, folder_, "/* x */\n", "/dev/full");
  EXPECT_EQ(r.status, 7);
  EXPECT_NE(r.err.find("output error"), std::string::npos) << r.err;
}

TEST_F(CommandLine, ErrorsGiveStatusOneAndTheWholeModule) {
  RunResult r = run_vek({"-a"}, folder_, "#else\n#endif\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(line_diff(kEmptyModule, r.out), "");
  // Each report rings the bell once.
  EXPECT_NE(r.err.find("**** no matching #if...\n\a<stdin>:2:7: no matching #if...\n#endif\n"),
            std::string::npos)
      << r.err;
}

// The host's side of the include search: the environment and the source's
// folder.
TEST_F(CommandLine, IncludesAreFoundThroughVekincludeAndBesideTheSource) {
  scratch_.make_folder("lib");
  scratch_.make_folder("src");
  scratch_.write("lib/lib.h", "#asm\n LIB\n#endasm\n");
  scratch_.write("src/near.h", "#asm\n NEAR\n#endasm\n");
  scratch_.write("src/main.c", "#include <lib.h>\n#include \"near.h\"\n");
  ASSERT_EQ(setenv("VEKINCLUDE", (folder_ + "/none:" + folder_ + "/lib").c_str(), 1), 0);
  RunResult r = run_vek({"src/main.c"}, folder_);
  unsetenv("VEKINCLUDE");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(line_diff(" INCLUDE PROLOG.H\n LIB\n NEAR\n INCLUDE EPILOG.H\n END\n", r.out), "");
}

// -r confines includes to the folders searched: beside the including file,
// the main source's folder and the library's folders, where a quoted name
// is looked for too. A name that is absolute or climbs with ".." opens
// nothing, nor does one only the current folder holds.
TEST_F(CommandLine, ConfinedIncludesOpenOnlyInsideTheFoldersSearched) {
  scratch_.make_folder("lib");
  scratch_.make_folder("src");
  scratch_.make_folder("src/sub");
  scratch_.write("lib/lib.h", "#asm\n LIB\n#endasm\n");
  scratch_.write("src/near.h", "#asm\n NEAR\n#endasm\n");
  scratch_.write("src/sub/inner.h", "#include \"deep.h\"\n");
  scratch_.write("src/sub/deep.h", "#asm\n DEEP\n#endasm\n");
  scratch_.write("top.h", "#asm\n TOP\n#endasm\n");
  struct Case {
    const char* include;
    const char* confined;  // the line the module gets under -r, "" for an open failure
    const char* plain;     // and without it
  };
  const std::string top = folder_ + "/top.h";
  const Case kCases[] = {
      {"\"near.h\"", " NEAR\n", " NEAR\n"}, {"<lib.h>", " LIB\n", " LIB\n"},
      {"\"lib.h\"", " LIB\n", ""},          {"\"sub/inner.h\"", " DEEP\n", " DEEP\n"},
      {"\"top.h\"", "", " TOP\n"},          {"\"../top.h\"", "", " TOP\n"},
      {"\"sub/../near.h\"", "", " NEAR\n"}, {"\"src/../top.h\"", "", " TOP\n"},
  };
  ASSERT_EQ(setenv("VEKINCLUDE", (folder_ + "/lib").c_str(), 1), 0);
  for (const Case& k : kCases) {
    scratch_.write("src/main.c", std::string("#include ") + k.include + "\n");
    for (bool confined : {true, false}) {
      std::vector<std::string> args = {"src/main.c"};
      if (confined) args.push_back("-r");
      RunResult r = run_vek(args, folder_);
      const std::string line = confined ? k.confined : k.plain;
      EXPECT_EQ(r.status, line.empty() ? 1 : 0) << k.include << confined << r.err;
      EXPECT_EQ(line_diff(" INCLUDE PROLOG.H\n" + line + " INCLUDE EPILOG.H\n END\n", r.out), "")
          << k.include << confined;
      EXPECT_EQ(r.err.find("open failure on include file") != std::string::npos, line.empty())
          << k.include << confined;
    }
  }
  // An absolute name: found as written without -r, never with it.
  scratch_.write("src/main.c", "#include \"" + top + "\"\n");
  EXPECT_EQ(run_vek({"src/main.c"}, folder_).status, 0);
  EXPECT_EQ(run_vek({"src/main.c", "-R"}, folder_).status, 1);
  unsetenv("VEKINCLUDE");
}

// 127 characters fit the argument buffer; one more is refused before any
// file is opened, as cut short it would name another file: the first case
// cut to 127 is D/aaa...a, which opens the D/aaa...a.C made here.
TEST_F(CommandLine, AnArgumentLongerThanTheBufferIsRefused) {
  const std::string a125(125, 'a');
  scratch_.make_folder("D");
  scratch_.write("D/" + a125 + ".C", "main(){}\n");
  scratch_.write("D/" + std::string(123, 'b') + ".c", "#asm\n FITS\n#endasm\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string console;  // after the banner
  };
  const Case kCases[] = {
      {{"D/" + a125 + ".c"}, 7, "argument too long: D/" + a125 + "\n\a"},
      {{"-a", "D/" + a125 + ".c"}, 7, "argument too long: D/" + a125 + "\n\a"},
      {{std::string(300, 'n')}, 7, "argument too long: " + std::string(127, 'n') + "\n\a"},
      {{"-" + std::string(127, 'l')}, 7, "argument too long: -" + std::string(126, 'l') + "\n\a"},
      {{"D/" + std::string(123, 'b') + ".c"}, 0, ""},  // 127 characters
      {{"-" + std::string(126, 'l')}, 7, kUsage + std::string("\a")},
  };
  for (const Case& k : kCases) {
    RunResult r = run_vek(k.args, folder_, "/* nothing */\n");
    EXPECT_EQ(r.status, k.status) << k.args.back();
    EXPECT_EQ(r.err, kBanner + k.console) << k.args.back();
    EXPECT_EQ(r.out, k.status == 0 ? " INCLUDE PROLOG.H\n FITS\n INCLUDE EPILOG.H\n END\n" : "")
        << k.args.back();
  }
}

}  // namespace
}  // namespace vek::test
