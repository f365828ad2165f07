// The command-line tools as a user runs them: files, streams, exit statuses
// and messages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

  runner::write_file(scratch.path("bad.MAC"), " INCLUDE PROLOG.H\n_main:\n HLT\n");
  o = run_tool(scratch, {kBin + "/vek2nasm", scratch.path("bad.MAC")});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "vek2nasm: " + scratch.path("bad.MAC") +
                       ": line 3: cannot translate (not a recognised instruction):  HLT\n");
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
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"-l", "-f", "4096", "-w", "1", "-l"}}) {
    std::vector<std::string> argv = {kBin + "/vek86"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), {com, "word", "more"});
    Outcome o = run_tool(scratch, argv, "in\n");
    EXPECT_EQ(o.status, 3) << o.err;
    EXPECT_EQ(o.out, "in\nword\n");
    EXPECT_EQ(o.err, "");
  }
}

TEST(Vek86, FailuresHaveTheirOwnStatusAndMessage) {
  runner_test::Scratch scratch;
  std::string com = build_com(scratch, runner_test::program("_VEK2:\n JMP _VEK2\n"));
  Outcome o = run_tool(scratch, {kBin + "/vek86", "-b", "1000", com});
  EXPECT_EQ(o.status, runner::kStatusTimedOut);
  EXPECT_EQ(o.err.substr(0, 42), "vek86: timed out after 1000 instructions a");

  const std::string kUsage =
      "usage: vek86 [-b BUDGET] [-t SECONDS] [-d DIR] [-f MIB] [-w MIB] [-l] [-e NAME=VALUE]...\n"
      "             [-s] [-c | -p LISTING] PROG.COM [ARGS...]\n";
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
      {{"/dev/zero"}, "vek86: /dev/zero is not a regular file\n"},
      {{"-b"}, kUsage},
      {{"-b", "0", com}, kUsage},
      {{"-b", "x", com}, kUsage},
      {{"-f", "0", com}, kUsage},
      {{"-f", "4097", com}, kUsage},
      {{"-w", "1048577", com}, kUsage},
      {{"-w", com}, kUsage},
      {{"-l", "-l", "-x", com}, kUsage},
      {{"-e", "NOVALUE", com}, kUsage},
      {{"-e", "=x", com}, kUsage},
      {{"-p"}, kUsage},
      {{"-p", scratch.path("none.lst"), com},
       "vek86: cannot read " + scratch.path("none.lst") + "\n"},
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

// Assembles raw NASM (a .COM at 100h) into the scratch folder.
std::string nasm_com(const runner_test::Scratch& scratch, const std::string& nasm) {
  std::vector<uint8_t> image;
  std::string error;
  EXPECT_TRUE(runner_test::assemble_text("CPU 8086\nBITS 16\nORG 100h\n" + nasm, &image, &error))
      << error;
  runner::write_file(scratch.path("prog.COM"), std::string(image.begin(), image.end()));
  return scratch.path("prog.COM");
}

// Creates OUT.TXT holding "made" on drive C:.
const char* const kMakeFile =
    "mov dx,name\nmov cx,0\nmov ah,3Ch\nint 21h\nmov bx,ax\nmov dx,text\nmov cx,4\n"
    "mov ah,40h\nint 21h\nmov ax,4C00h\nint 21h\nname: db 'out.txt',0\ntext: db 'made'\n";

TEST(Vek86, DriveCIsTheFolderOfDashDOrTheCurrentOne) {
  runner_test::Scratch scratch;
  std::string com = nasm_com(scratch, kMakeFile);
  std::filesystem::create_directory(scratch.path("drive"));
  Outcome o = run_tool(scratch, {kBin + "/vek86", "-d", scratch.path("drive"), com});
  EXPECT_EQ(o.status, 0) << o.err;
  std::string made;
  EXPECT_TRUE(runner::read_file(scratch.path("drive/OUT.TXT"), &made));
  EXPECT_EQ(made, "made");

  std::filesystem::create_directory(scratch.path("here"));
  o = run_tool(scratch, {"sh", "-c", "cd \"$0\" && exec \"$1\" \"$2\"", scratch.path("here"),
                         kBin + "/vek86", com});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(runner::read_file(scratch.path("here/OUT.TXT"), &made));

  o = run_tool(scratch, {kBin + "/vek86", "-d", scratch.path("none"), com});
  EXPECT_EQ(o.status, runner::kStatusUsage);
  EXPECT_EQ(o.err, "vek86: cannot use " + scratch.path("none") +
                       " as drive C: (No such file or directory)\n");
  o = run_tool(scratch, {kBin + "/vek86", "-d", com});
  EXPECT_EQ(o.status, runner::kStatusUsage);
}

// 2Ah and 2Ch read the host's clock in local time; faketime sets it.
TEST(Vek86, DateAndTimeComeFromTheHostClock) {
  runner_test::Scratch scratch;
  // Prints CX, DX and AL of 2Ah, then CX and DH of 2Ch, as raw bytes.
  std::string com = nasm_com(scratch,
                             "mov ah,2Ah\nint 21h\nmov [r],cx\nmov [r+2],dx\nmov [r+4],al\n"
                             "mov ah,2Ch\nint 21h\nmov [r+5],cx\nmov [r+7],dh\n"
                             "mov dx,r\nmov cx,8\nmov bx,1\nmov ah,40h\nint 21h\n"
                             "mov ax,4C00h\nint 21h\nr: times 8 db 0\n");
  // libfaketime is preloaded ahead of the sanitizer runtime in a sanitizer
  // build; the runtime is told that this is expected.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string asan_options = std::string("ASAN_OPTIONS=") + (asan ? asan : "") +
                             (asan && *asan ? ":" : "") + "verify_asan_link_order=0";
  Outcome o = run_tool(scratch, {"env", "TZ=UTC", asan_options, "faketime", "2024-02-29 13:45:07",
                                 kBin + "/vek86", com});
  EXPECT_EQ(o.status, 0) << o.err;
  // 2024 = 07E8h, February 29, a Thursday (4); 13:45:07.
  EXPECT_EQ(o.out, std::string("\xE8\x07\x1D\x02\x04\x2D\x0D\x07", 8));
}

// A copy of vekrun in the scratch folder with a stand-in compiler (a shell
// script) beside it, which that copy runs as its vek.
void put_vekrun_beside(const runner_test::Scratch& scratch, const std::string& compiler) {
  std::string vekrun;
  ASSERT_TRUE(runner::read_file(kBin + "/vekrun", &vekrun));
  runner::write_file(scratch.path("vekrun"), vekrun);
  runner::write_file(scratch.path("vek"), compiler);
  chmod(scratch.path("vekrun").c_str(), 0755);
  chmod(scratch.path("vek").c_str(), 0755);
}

// vekrun compiles in C unless -8 asks for the dialect, when it runs the
// program and when it only writes the .COM: a stand-in compiler records the
// arguments it was given.
TEST(Vekrun, CompilesInCUnlessDashEightAsksForTheDialect) {
  runner_test::Scratch scratch;
  put_vekrun_beside(scratch, "#!/bin/sh\necho \"$@\" >\"$1.args\"\ncat \"$1\"\n");
  std::string hello;
  ASSERT_TRUE(runner::read_file(FIXTURE_DIR "/hello.MAC", &hello));
  const std::string source = scratch.path("PROG.C");
  const std::string com = scratch.path("PROG.COM");
  runner::write_file(source, hello);
  struct Case {
    std::vector<std::string> options;
    std::string compiled_with;
    const char* out;
  };
  const Case kCases[] = {
      {{}, source + " -c\n", "hello, world\n"},
      {{"-8"}, source + "\n", "hello, world\n"},
      {{"-o", com}, source + " -c\n", ""},
      {{"-8", "-o", com}, source + "\n", ""},
  };
  for (const Case& c : kCases) {
    std::vector<std::string> command = {scratch.path("vekrun")};
    command.insert(command.end(), c.options.begin(), c.options.end());
    command.push_back(source);
    Outcome o = run_tool(scratch, command);
    EXPECT_EQ(o.status, 0) << c.compiled_with << o.err;
    EXPECT_EQ(o.out, c.out) << c.compiled_with;
    std::string args;
    EXPECT_TRUE(runner::read_file(source + ".args", &args));
    EXPECT_EQ(args, c.compiled_with);
  }
}

// vekrun with a stand-in compiler beside it that writes the "source" file
// as the module and echoes a console text: the stages after compiling.
TEST(Vekrun, StagesAfterTheCompilerWithAStandInCompiler) {
  runner_test::Scratch scratch;
  put_vekrun_beside(scratch, "#!/bin/sh\ncat \"$1.console\" >&2\ncat \"$1\"\n");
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
      {"untranslatable", " INCLUDE PROLOG.H\n HLT\n", "", 117, "",
       "vekrun: " + source +
           ": the module cannot be translated: line 2: cannot translate (not a "
           "recognised instruction):  HLT\n"},
  };
  for (const Case& c : kCases) {
    runner::write_file(source, c.module);
    runner::write_file(source + ".console", c.console);
    Outcome o = run_tool(scratch, {scratch.path("vekrun"), source}, "ignored input");
    EXPECT_EQ(o.status, c.status) << c.name << ": " << o.err;
    EXPECT_EQ(o.out, c.out) << c.name;
    EXPECT_EQ(o.err, c.err) << c.name;
  }
  runner::write_file(source, hello);
  runner::write_file(source + ".console", "");
  Outcome o = run_tool(scratch, {scratch.path("vekrun"), "-d", scratch.path("none"), source});
  EXPECT_EQ(o.status, 119);  // vekrun's bad command line
  EXPECT_EQ(o.err, "vekrun: cannot use " + scratch.path("none") +
                       " as drive C: (No such file or directory)\n");
}

// The count line's N + M is the budget the run takes: with it the program
// ends by itself, with one less it is stopped (121). The program's DOS
// output is charged, so M is not zero; a REP counts once per repetition.
TEST(Vek86, CountAgreesWithTheBudget) {
  runner_test::Scratch scratch;
  std::string com = build_com(
      scratch, runner_test::program(R"( MOV CX,300
 MOV DI,OFFSET _buf
 REP STOSB
 MOV BX,OFFSET _text
 PUSH BX
 MOV AL,1
 CALL _puts
 ADD SP,2
)",
                                    "_text: DB 'counted',0\n_buf: DB 300 DUP (0)\n", {"_puts"}));
  Outcome o = run_tool(scratch, {kBin + "/vek86", "-c", com});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "counted\n");
  unsigned long long n = 0, m = 0;
  ASSERT_EQ(std::sscanf(o.err.c_str(), "instructions executed: %llu, DOS bytes: %llu", &n, &m), 2)
      << o.err;
  EXPECT_EQ(o.err, "instructions executed: " + std::to_string(n) +
                       ", DOS bytes: " + std::to_string(m) + "\n");
  EXPECT_GT(n, 300u);
  EXPECT_GE(m, 8u);  // the 8 bytes puts writes
  o = run_tool(scratch, {kBin + "/vek86", "-b", std::to_string(n + m), com});
  EXPECT_EQ(o.status, 0) << o.err;
  o = run_tool(scratch, {kBin + "/vek86", "-c", "-b", std::to_string(n + m - 1), com});
  EXPECT_EQ(o.status, runner::kStatusTimedOut) << o.err;
  // The count line stays the last line, after the message.
  EXPECT_EQ(o.err.substr(o.err.rfind('\n', o.err.size() - 2) + 1, 23), "instructions executed: ");

  // A REP with CX = 0 runs once; with CX = 300, 300 times: the difference
  // between the two programs is exactly 299.
  std::string com0 = scratch.path("zero.COM");
  std::string module0 = runner_test::program(" MOV CX,0\n MOV DI,OFFSET _buf\n REP STOSB\n",
                                             "_buf: DB 300 DUP (0)\n");
  std::string module300 = runner_test::program(" MOV CX,300\n MOV DI,OFFSET _buf\n REP STOSB\n",
                                               "_buf: DB 300 DUP (0)\n");
  unsigned long long counts[2] = {};
  const std::string* modules[2] = {&module0, &module300};
  for (int k = 0; k < 2; ++k) {
    o = run_tool(scratch, {kBin + "/vek86", "-c", build_com(scratch, *modules[k])});
    ASSERT_EQ(std::sscanf(o.err.c_str(), "instructions executed: %llu", &counts[k]), 1) << o.err;
  }
  EXPECT_EQ(counts[1] - counts[0], 299u);
}

// -e adds to the environment block at PSP:2Ch, beside COMSPEC and PATH
// (a name given again replaces the first), and the program's name follows
// the block, as DOS 3 lays it out.
TEST(Vek86, EnvironmentBlockHoldsComspecPathAndTheAdded) {
  runner_test::Scratch scratch;
  // Writes the block's first 60 bytes, a zero as "|" and a one as "#".
  const char* kDump = R"(CPU 8086
BITS 16
ORG 100h
  mov ds,[2Ch]
  xor si,si
  mov cx,60
next:
  lodsb
  mov dl,al
  cmp al,0
  jne one
  mov dl,'|'
one:
  cmp al,1
  jne put
  mov dl,'#'
put:
  mov ah,2
  int 21h
  loop next
  mov ax,4C00h
  int 21h
)";
  runner::write_file(scratch.path("env.asm"), kDump);
  ASSERT_EQ(runner::assemble(scratch.path("env.asm"), scratch.path("ENV.COM"), "",
                             scratch.path("nasm.txt")),
            0);
  Outcome o = run_tool(scratch, {kBin + "/vek86", "-e", "Name=Value", "-e", "PATH=D:\\", "-e",
                                 "name=again", scratch.path("ENV.COM")});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "COMSPEC=Z:\\COMMAND.COM|PATH=D:\\|NAME=again||#|C:\\ENV.COM||||");
}

// vek86 -p reads the NASM listing of the .COM for the functions' names.
TEST(Vek86, ProfileReadsTheListingGiven) {
  runner_test::Scratch scratch;
  runner::write_file(scratch.path("p.asm"), R"(CPU 8086
BITS 16
ORG 100h
_main:
  call _spin
  mov ax,4C00h
  int 21h
_spin:
  mov cx,50
.again:
  loop .again
  ret
)");
  ASSERT_EQ(runner::assemble(scratch.path("p.asm"), scratch.path("P.COM"), scratch.path("p.lst"),
                             scratch.path("nasm.txt")),
            0);
  Outcome o =
      run_tool(scratch, {kBin + "/vek86", "-p", scratch.path("p.lst"), scratch.path("P.COM")});
  EXPECT_EQ(o.status, 0) << o.err;
  // spin: MOV, 50 LOOPs, RET; main: CALL, MOV, INT.
  EXPECT_EQ(o.err,
            "  instructions   share  function\n"
            "            52   94.5%  spin\n"
            "             3    5.5%  main\n"
            "instructions executed: 55, DOS bytes: 0\n");
}

}  // namespace
