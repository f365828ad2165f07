// vekrun end to end: C source in, the program's output and status out.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "run_helpers.h"
#include "runner/tools.h"

namespace {

// Runs the built vekrun binary on small C programs and checks the exit status, standard output and
// standard error it hands back. The helper below writes the source into a scratch folder, puts the
// command line together and returns an Outcome; tests that build a .COM with -o then run that file
// under vek86 to see what it does. When a program runs to its end, the status is the program's
// own. Failures have fixed ones: 116 for a source that does not compile, 117 when translation
// stops or an undefined name is found before NASM, 118 when NASM fails, 119 for a refused command
// line.
const std::string kVekrun = std::string(RUNNER_BIN_DIR) + "/vekrun";

using runner_test::Outcome;

// vekrun OPTIONS PROG.C ARGS with `input` on standard input.
Outcome vekrun(const runner_test::Scratch& scratch, const std::string& source,
               const std::vector<std::string>& args = {}, const std::string& input = "",
               const std::vector<std::string>& options = {}) {
  // The source goes to the same prog.c on every call, so a test may call again with one scratch
  // folder and the new text replaces the old. The folder belongs to the caller, which lets files
  // written there by -o be read after the call.
  runner::write_file(scratch.path("prog.c"), source);
  std::vector<std::string> argv = {kVekrun};
  // The order matters: what stands before the source path is for vekrun, what follows it is for
  // the program.
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(scratch.path("prog.c"));
  argv.insert(argv.end(), args.begin(), args.end());
  return runner_test::run_tool(scratch, argv, input);
}

TEST(Vekrun, RunsTheHelloExample) {
  runner_test::Scratch scratch;
  std::string hello;
  ASSERT_TRUE(runner::read_file(EXAMPLES_DIR "/hello.c", &hello));
  Outcome o = vekrun(scratch, hello);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "hello, world\n");
  EXPECT_EQ(o.err, "");
}

// Argument counts include the program's own name: two words give argc 3, four give 5. In the
// division case -7 / 2 is -3 and the remainder -1, with putchar(32) writing the blank between
// them. The globals case works because C names get a leading underscore in the assembly: _FILE__
// becomes __FILE__, which NASM would otherwise expand as its own macro.
TEST(Vekrun, ProgramsSeeTheirInputArgumentsAndReturnTheirStatus) {
  struct Case {
    const char* name;
    const char* source;
    std::vector<std::string> args;
    const char* input;
    const char* out;
    int status;
  };
  const Case kCases[] = {
      {"echo of standard input",
       "main() { int c; while ((c = getchar()) != -1) putchar(c); return 3; }\n",
       {},
       "two\nlines\n",
       "two\nlines\n",
       3},
      {"signed division truncates toward zero",
       "main() { int a; a = -7; putnum(a / 2); putchar(32); putnum(a % 2); puts(\"\"); }\n",
       {},
       "",
       "-3 -1\n",
       0},
      {"command-line arguments",
       "main(argc, argv) int argc; int *argv; { char *p; p = argv[1]; putstr(p);"
       " putnum(argc); return argc; }\n",
       {"word", "two"},
       "",
       "word3",
       3},
      {"an argument with a blank, or empty, stays one word",
       "main(int argc, char *argv[]) { int i; for (i = 1; i < argc; i++) {"
       " putchar('['); putstr(argv[i]); putchar(']'); } return argc; }\n",
       {"c d", "", "e\tf", "g"},
       "",
       "[c d][][e\tf][g]",
       5},
      {"exit ends with its status", "main() { exit(9); return 1; }\n", {}, "", "", 9},
      {"globals spelt like the assembler's own macros",
       "int _FILE__, _LINE__;\nmain() { _FILE__ = 3; _LINE__ = 4; putnum(_LINE__);"
       " return _FILE__; }\n",
       {},
       "",
       "4",
       3},
  };
  for (const Case& c : kCases) {
    // A fresh folder per case keeps files of one program from reaching the next.
    runner_test::Scratch scratch;
    Outcome o = vekrun(scratch, c.source, c.args, c.input);
    EXPECT_EQ(o.status, c.status) << c.name << ": " << o.err;
    EXPECT_EQ(o.out, c.out) << c.name;
  }
}

TEST(Vekrun, FailuresEndWithTheirOwnStatus) {
  runner_test::Scratch scratch;
  Outcome o = vekrun(scratch, "main() { int x; x = ; }\n");
  EXPECT_EQ(o.status, 116);
  // The compiler's own message must come through on standard error; the asterisks mark it.
  EXPECT_NE(o.err.find("**** "), std::string::npos) << o.err;

  // The loop never ends by itself, so only the instruction limit given with -b can stop it.
  o = vekrun(scratch, "main() { while (1) ; }\n", {}, "", {"-b", "10000"});
  EXPECT_EQ(o.status, runner::kStatusTimedOut);
  // 43 is the length of the expected prefix, final blank included; the rest of the line is left
  // open.
  EXPECT_EQ(o.err.substr(0, 43), "vekrun: timed out after 10000 instructions ");

  // The start-up's own handler ends a failed division, as it does on DOS.
  o = vekrun(scratch, "main() { int z; z = 0; return 5 / z; }\n");
  EXPECT_EQ(o.status, runner::kStatusDivideError);
  // The whole of standard error is compared, so vekrun may add no line of its own to the handler's
  // message.
  EXPECT_EQ(o.err, "divide error (a division by zero or a quotient too large)\n");
}

TEST(Vekrun, OutputOptionWritesTheComUnderItsNameAndDoesNotRunIt) {
  runner_test::Scratch scratch;
  Outcome o = vekrun(scratch, "main() { puts(\"built\"); return 4; }\n", {}, "",
                     {"-o", scratch.path("MY.COM")});
  // Status 0 and empty output show that the program did not run: it would have printed "built" and
  // returned 4.
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");
  Outcome run = runner_test::run_tool(
      scratch, {std::string(RUNNER_BIN_DIR) + "/vek86", scratch.path("MY.COM")});
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.out, "built\n");

  // A .COM has no arguments to take, and a missing name is a usage error.
  o = vekrun(scratch, "main() {}\n", {"word"}, "", {"-o", scratch.path("X.COM")});
  EXPECT_EQ(o.status, 119);
  EXPECT_EQ(o.err.substr(0, 14), "usage: vekrun ");
  // Run without the helper, which would append the source path and so give -o a name.
  o = runner_test::run_tool(scratch, {kVekrun, "-o"});
  EXPECT_EQ(o.status, 119);
  o = vekrun(scratch, "main() {}\n", {}, "", {"-o", scratch.path("no/such/folder/X.COM")});
  EXPECT_EQ(o.status, 119);
  EXPECT_EQ(o.err, "vekrun: cannot write " + scratch.path("no/such/folder/X.COM") + "\n");
}

// -O goes on to vek: the same program, a smaller .COM, the same run.
TEST(Vekrun, CapitalOCompilesOptimisedAndRunsTheSame) {
  runner_test::Scratch scratch;
  const char* const kSource =
      "main() { int i, n; n = 0; for (i = 0; i < 10; i++) n = n + i; putnum(n); return n; }\n";
  Outcome plain = vekrun(scratch, kSource, {}, "", {"-o", scratch.path("PLAIN.COM")});
  Outcome optimised = vekrun(scratch, kSource, {}, "", {"-O", "-o", scratch.path("OPT.COM")});
  // Both builds must have succeeded before the sizes are compared: file_size throws when a file is
  // missing.
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(optimised.status, 0) << optimised.err;
  EXPECT_LT(std::filesystem::file_size(scratch.path("OPT.COM")),
            std::filesystem::file_size(scratch.path("PLAIN.COM")));
  for (const char* com : {"PLAIN.COM", "OPT.COM"}) {
    Outcome run =
        runner_test::run_tool(scratch, {std::string(RUNNER_BIN_DIR) + "/vek86", scratch.path(com)});
    EXPECT_EQ(run.status, 45) << com;
    EXPECT_EQ(run.out, "45") << com;
  }
}

// A zero-filled array is not stored in the .COM: 20,000 zero bytes leave
// the file at a few hundred bytes, and the array reads as zeros.
TEST(Vekrun, AZeroFilledArrayIsNotInTheCom) {
  runner_test::Scratch scratch;
  // Reading the last element, big[19999], checks the far end of the array: only a zero there gives
  // 0 + 3 = 3.
  Outcome o = vekrun(scratch, "char big[20000];\nmain() { return big[19999] + 3; }\n", {}, "",
                     {"-o", scratch.path("BIG.COM")});
  ASSERT_EQ(o.status, 0) << o.err;
  std::string image;
  ASSERT_TRUE(runner::read_file(scratch.path("BIG.COM"), &image));
  EXPECT_LT(image.size(), 400u);
  Outcome run = runner_test::run_tool(
      scratch, {std::string(RUNNER_BIN_DIR) + "/vek86", scratch.path("BIG.COM")});
  EXPECT_EQ(run.status, 3) << run.err;
}

// A drive folder that is missing or no folder is a bad command line (119),
// told before the program is compiled: a source that does not compile
// shows no compiler message.
TEST(Vekrun, AnUnusableDriveFolderIsABadCommandLine) {
  runner_test::Scratch scratch;
  // An ordinary file serves as the path that exists but is no folder.
  runner::write_file(scratch.path("file"), "");
  for (const std::string& dir : {scratch.path("none"), scratch.path("file")}) {
    Outcome o = vekrun(scratch, "main() { x = ; }\n", {}, "", {"-d", dir});
    EXPECT_EQ(o.status, 119) << dir;
    // 24 is the fixed text around the folder name: 19 characters before it and 5 after.
    EXPECT_EQ(o.err.substr(0, 24 + dir.size()), "vekrun: cannot use " + dir + " as d") << o.err;
    EXPECT_EQ(o.err.find("****"), std::string::npos) << o.err;
  }
  // The counterpart: with a folder that exists, the same option lets the program compile and run.
  Outcome o = vekrun(scratch, "main() { return 6; }\n", {}, "", {"-d", scratch.path()});
  EXPECT_EQ(o.status, 6) << o.err;
}

TEST(Vekrun, RefusedAsmLinesAreNamedByTheirLineInTheProgram) {
  struct Case {
    const char* name;
    // The texts are std::string, not const char*, because one source is put together at run time
    // from the include path.
    std::string source;
    std::string message;  // after "vekrun: PATH: "
  };
  // One folder serves all the cases, since block.h must be there when the last one compiles;
  // prog.c is rewritten each time.
  runner_test::Scratch scratch;
  const std::string include = scratch.path("block.h");
  runner::write_file(include, "f()\n{\n#asm\n PUSHA\n#endasm\n}\n");
  const Case kCases[] = {
      {"an instruction of a later processor", "main()\n{\n#asm\n MOV AX,BX\n PUSHA\n#endasm\n}\n",
       "line 5: cannot translate (not a recognised instruction):  PUSHA\n"},
      {"in the second block, after lines that read the same but pass",
       "f()\n{\n#asm\n INC AX\n#endasm\n}\n/* INC [BX] */\nmain()\n{\n  #asm  \n INC AX\n"
       " INC [BX]\n  #endasm\n}\n",
       "line 12: cannot translate (the size of the memory operand is not known: write BYTE PTR or "
       "WORD PTR):  INC [BX]\n"},
      {"a control character in a comment, lines ended by CR LF",
       "main()\r\n{\r\n#asm\r\n RET ; x\x1b[2J\r\n#endasm\r\n}\r\n",
       "line 4: cannot translate (control character 1Bh in the line):  RET ; x^[[2J\n"},
      {"at file level", "#asm\nbuf DB 'open\n#endasm\nmain() {}\n",
       "line 2: cannot translate (bad data value): buf DB 'open\n"},
      {"a label of two blocks",
       "f()\n{\n#asm\ndone:\n#endasm\n}\nmain()\n{\n#asm\ndone:\n#endasm\n}\n",
       "line 10: name defined twice: done:\n"},
      // The included block's line comes first in the module; the program's
      // own copy is not the one at fault, so the module's line is given.
      {"in a block of an included file",
       "#include \"" + include + "\"\nmain()\n{\n#asm\n PUSHA\n#endasm\n}\n",
       "the module cannot be translated: line 5: cannot translate (not a recognised "
       "instruction):  PUSHA\n"},
  };
  for (const Case& c : kCases) {
    Outcome o = vekrun(scratch, c.source);
    EXPECT_EQ(o.status, 117) << c.name;
    // An exact match, so the quoted line must come out without its CR and with the escape
    // character shown as ^[, never raw.
    EXPECT_EQ(o.err, "vekrun: " + scratch.path("prog.c") + ": " + c.message) << c.name;
  }
}

// Names are reported without the assembly's leading underscore, even where an #asm block spelt it:
// _totl is told as totl. The cases with status 118 got as far as NASM, so their explanation is
// followed by the "nasm failed" line; those with 117 end before it.
TEST(Vekrun, NamesThatOnlyLinkingFindsAreReportedAsTheProgramWroteThem) {
  struct Case {
    const char* name;
    const char* source;
    int status;
    const char* message;  // after "vekrun: PATH: "
  };
  const Case kCases[] = {
      {"a misspelt routine", "main() { putnmu(3); }\n", 117,
       "undefined name putnmu: the program uses it, but neither the program nor the run-time "
       "library defines it\n"},
      {"an extern variable nobody defines", "extern int totl;\nmain() { totl = 1; }\n", 117,
       "undefined name totl: the program uses it, but neither the program nor the run-time "
       "library defines it\n"},
      {"a misspelt global in an #asm block",
       "int total;\nmain() {\n#asm\n MOV BX,_totl\n#endasm\n}\n", 118,
       "undefined name totl: the program uses it, but neither the program nor the run-time "
       "library defines it\nvekrun: nasm failed\n"},
      {"a goto to a missing label", "main() { goto fin; }\n", 118,
       "a jump goes to a label that is never defined (the compiler's label _VEK3; a goto to a "
       "missing label?)\nvekrun: nasm failed\n"},
  };
  for (const Case& c : kCases) {
    runner_test::Scratch scratch;
    Outcome o = vekrun(scratch, c.source);
    EXPECT_EQ(o.status, c.status) << c.name;
    EXPECT_EQ(o.err, "vekrun: " + scratch.path("prog.c") + ": " + c.message) << c.name;
  }
}

// -p: the instructions per function, highest first, the library's under
// their C names, then the count line; the rows add up to the count.
TEST(Vekrun, ProfileNamesTheFunctionsByTheirCost) {
  runner_test::Scratch scratch;
  // busy(200) adds 0 to 199, which is 19900 and still fits a signed 16-bit int.
  Outcome o = vekrun(scratch,
                     "busy(n) int n; { int i; int s; s = 0; for (i = 0; i < n; i++) s = s + i; "
                     "return s; }\n"
                     "main() { putnum(busy(200)); return 0; }\n",
                     {}, "", {"-p"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "19900");
  std::vector<std::string> rows;
  size_t start = 0;
  // Cuts standard error into lines: the heading first, then one row per function, the count line
  // last.
  while (start < o.err.size()) {
    size_t end = o.err.find('\n', start);
    rows.push_back(o.err.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_GE(rows.size(), 4u) << o.err;
  EXPECT_EQ(rows[0], "  instructions   share  function");
  unsigned long long total = 0, charged = 0, sum = 0, first = 0;
  // The result must be 2, so both numbers have to be present in the count line.
  ASSERT_EQ(std::sscanf(rows.back().c_str(), "instructions executed: %llu, DOS bytes: %llu", &total,
                        &charged),
            2)
      << o.err;
  bool saw_putnum = false, saw_main = false;
  // Starts at 1 to pass over the heading and stops before the last row, the count line.
  for (size_t r = 1; r + 1 < rows.size(); ++r) {
    unsigned long long n = 0;
    double share = 0;
    char name[64] = {};
    // The %% takes the percent sign straight after the share and is not counted among the 3
    // conversions; %63s leaves room in name for the closing zero.
    ASSERT_EQ(std::sscanf(rows[r].c_str(), "%llu %lf%% %63s", &n, &share, name), 3) << rows[r];
    if (r == 1) {
      EXPECT_STREQ(name, "busy");
      first = n;
    }
    EXPECT_LE(n, first) << "rows not highest first";
    // The flags gather over all rows because the order of putnum and main is not fixed here, only
    // that busy comes first.
    saw_putnum |= std::string(name) == "putnum";
    saw_main |= std::string(name) == "main";
    sum += n;
  }
  EXPECT_TRUE(saw_putnum && saw_main) << o.err;
  // Equality means no instruction goes missing from the rows and none is charged twice.
  EXPECT_EQ(sum, total);
  // More than nine tenths, in whole numbers to avoid rounding: of 1000 instructions busy would
  // need at least 901.
  EXPECT_GT(first * 10, total * 9) << "busy runs most of the program";
}

}  // namespace
