// The command-line tools as a user runs them: files, streams, exit statuses
// and messages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "run_helpers.h"
#include "runner/tools.h"

namespace {

const std::string kBin = RUNNER_BIN_DIR;

using runner_test::Outcome;
using runner_test::run_tool;

// Translates and assembles a module with the tools; returns the .COM path.
std::string build_com(const runner_test::Scratch& scratch, const std::string& module) {
  runner::write_file(scratch.path("prog.MAC"), module);
  Outcome t = run_tool(
      scratch, {kBin + "/vek2nasm", "-o", scratch.path("prog.asm"), scratch.path("prog.MAC")});
  EXPECT_EQ(t.status, 0) << t.err;
  EXPECT_EQ(runner::assemble(scratch.path("prog.asm"), scratch.path("prog.COM"), "",
                             scratch.path("nasm.txt")),
            0);
  return scratch.path("prog.COM");
}

TEST(Vek2nasm, WritesNasmOrNamesTheBadLine) {
  runner_test::Scratch scratch;
  std::string hello;
  ASSERT_TRUE(runner::read_file(FIXTURE_DIR "/hello.MAC", &hello));
  runner::write_file(scratch.path("hello.MAC"), hello);
  Outcome o = run_tool(scratch, {kBin + "/vek2nasm", scratch.path("hello.MAC")});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("    CALL _puts\n"), std::string::npos);

  runner::write_file(scratch.path("bad.MAC"), " INCLUDE PROLOG.H\n_main:\n INT 21h\n");
  o = run_tool(scratch, {kBin + "/vek2nasm", scratch.path("bad.MAC")});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "vek2nasm: " + scratch.path("bad.MAC") +
                ": line 3: cannot translate (not a recognised instruction form):  INT 21h\n");
  EXPECT_EQ(o.out, "");

  o = run_tool(scratch, {kBin + "/vek2nasm"});
  EXPECT_EQ(o.status, 2);
}

// File errors give 2, an untranslatable module 1; a refused line is quoted
// at most 80 characters long.
TEST(Vek2nasm, FileErrorsAndLongLines) {
  runner_test::Scratch scratch;
  std::string hello;
  ASSERT_TRUE(runner::read_file(FIXTURE_DIR "/hello.MAC", &hello));
  runner::write_file(scratch.path("hello.MAC"), hello);
  runner::write_file(scratch.path("long.MAC"),
                     " INCLUDE PROLOG.H\n" + std::string(200, 'x') + "\n");
  mkdir(scratch.path("folder.MAC").c_str(), 0755);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case kCases[] = {
      {{scratch.path("folder.MAC")},
       2,
       "vek2nasm: " + scratch.path("folder.MAC") + " is a folder\n"},
      {{"/dev/zero"}, 2, "vek2nasm: /dev/zero is larger than 16777216 bytes\n"},
      {{"-r", scratch.path("absent"), scratch.path("hello.MAC")},
       2,
       "vek2nasm: " + scratch.path("hello.MAC") +
           ": run-time file missing: " + scratch.path("absent") + "/PROLOG.H\n"},
      {{scratch.path("long.MAC")},
       1,
       "vek2nasm: " + scratch.path("long.MAC") +
           ": line 2: cannot translate (not a recognised line): " + std::string(80, 'x') + "...\n"},
  };
  for (const Case& c : kCases) {
    std::vector<std::string> argv = {kBin + "/vek2nasm"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    Outcome o = run_tool(scratch, argv);
    EXPECT_EQ(o.status, c.status) << c.err;
    EXPECT_EQ(o.err, c.err);
  }
}

TEST(Vek86, RunsAComWithStreamsArgumentsAndStatus) {
  runner_test::Scratch scratch;
  // Echoes standard input, then the command tail's first word, and returns 3.
  const char* kBody =
      "_VEK2:\n XOR AL,AL\n CALL _getchar\n MOV _c,BX\n INC BX\n"
      " OR BX,BX\n JNZ $+5\n JMP _VEK3\n"
      " MOV BX,_c\n PUSH BX  ;\n MOV AL,1\n CALL _putchar\n ADD SP,2\n JMP _VEK2\n_VEK3:\n"
      " MOV BX,2\n ADD BX,SP\n MOV BX,[BX]\n MOV DX,2\n ADD BX,DX\n MOV BX,[BX]\n"
      " PUSH BX  ;\n MOV AL,1\n CALL _puts\n ADD SP,2\n MOV BX,3\n";
  std::string com = build_com(scratch, runner_test::program(kBody, " PUBLIC _c\n_c DW 0\n",
                                                            {"_getchar", "_putchar", "_puts"}));
  Outcome o = run_tool(scratch, {kBin + "/vek86", com, "word", "more"}, "in\n");
  EXPECT_EQ(o.status, 3) << o.err;
  EXPECT_EQ(o.out, "in\nword\n");
  EXPECT_EQ(o.err, "");
}

TEST(Vek86, FailuresHaveTheirOwnStatusAndMessage) {
  runner_test::Scratch scratch;
  std::string com = build_com(scratch, runner_test::program("_VEK2:\n JMP _VEK2\n"));
  Outcome o = run_tool(scratch, {kBin + "/vek86", "-b", "1000", com});
  EXPECT_EQ(o.status, runner::kStatusTimedOut);
  EXPECT_EQ(o.err.substr(0, 42), "vek86: timed out after 1000 instructions a");

  const std::string kUsage = "usage: vek86 [-b BUDGET] [-t SECONDS] PROG.COM [ARGS...]\n";
  const std::string kTooLarge = " is larger than 65024 bytes\n";
  runner::write_file(scratch.path("big.COM"), std::string(65025, '\x90'));
  mkdir(scratch.path("folder.COM").c_str(), 0755);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case kCases[] = {
      {{}, kUsage},
      {{"-t", "0", com}, kUsage},
      {{"-t", "86401", com}, kUsage},
      {{"-q", "1", com}, kUsage},
      {{scratch.path("folder.COM")}, "vek86: " + scratch.path("folder.COM") + " is a folder\n"},
      {{scratch.path("big.COM")}, "vek86: " + scratch.path("big.COM") + kTooLarge},
      {{"/dev/zero"}, "vek86: /dev/zero" + kTooLarge},
      {{"-b"}, kUsage},
      {{"-b", "0", com}, kUsage},
      {{"-b", "x", com}, kUsage},
      {{"/nonexistent/P.COM"}, "vek86: cannot read /nonexistent/P.COM\n"},
  };
  for (const Case& c : kCases) {
    std::vector<std::string> argv = {kBin + "/vek86"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    o = run_tool(scratch, argv);
    EXPECT_EQ(o.status, runner::kStatusUsage) << c.message;
    EXPECT_EQ(o.err, c.message);
  }
}

// vekrun with a stand-in compiler beside it that writes the "source" file
// as the module and echoes a console text: the stages after compiling.
TEST(Vekrun, StagesAfterTheCompilerWithAStandInCompiler) {
  runner_test::Scratch scratch;
  std::string vekrun;
  ASSERT_TRUE(runner::read_file(kBin + "/vekrun", &vekrun));
  runner::write_file(scratch.path("vekrun"), vekrun);
  runner::write_file(scratch.path("vek"), "#!/bin/sh\ncat \"$1.console\" >&2\ncat \"$1\"\n");
  chmod(scratch.path("vekrun").c_str(), 0755);
  chmod(scratch.path("vek").c_str(), 0755);
  std::string hello;
  ASSERT_TRUE(runner::read_file(FIXTURE_DIR "/hello.MAC", &hello));
  struct Case {
    const char* name;
    std::string module;
    const char* console;
    int status;
    const char* out;
    std::string err;
  };
  const std::string source = scratch.path("PROG.C");
  const Case kCases[] = {
      {"runs", hello, "banner\n", 0, "hello, world\n", ""},
      {"compile errors", hello, "banner\nmain() {\n   /\\\n**** missing token\n", 116, "",
       "banner\nmain() {\n   /\\\n**** missing token\nvekrun: " + source + " did not compile\n"},
      {"untranslatable", " INCLUDE PROLOG.H\n INT 3\n", "", 117, "",
       "vekrun: " + source +
           ": the module cannot be translated: line 2: cannot translate (not a "
           "recognised instruction form):  INT 3\n"},
  };
  for (const Case& c : kCases) {
    runner::write_file(source, c.module);
    runner::write_file(source + ".console", c.console);
    Outcome o = run_tool(scratch, {scratch.path("vekrun"), source}, "ignored input");
    EXPECT_EQ(o.status, c.status) << c.name << ": " << o.err;
    EXPECT_EQ(o.out, c.out) << c.name;
    EXPECT_EQ(o.err, c.err) << c.name;
  }
}

}  // namespace
