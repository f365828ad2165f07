// The run-time library and the start-up, called the way compiled code calls
// them: arguments pushed left to right, the count in AL, the caller popping.
#include <gtest/gtest.h>

#include "run_helpers.h"

namespace {

using runner::RunOutcome;
using runner_test::kPrintBx;
using runner_test::program;
using runner_test::run_module;

// Pushes BX as an argument and calls `name` with one argument.
std::string call1(const std::string& name) {
  // The argument goes in through BX and the result comes back in BX, so fragments can be chained:
  // the next call1 or kPrintBx takes what this call returned. ADD SP,2 must match the single PUSH,
  // because the callee leaves the argument on the stack.
  return " PUSH BX  ;\n MOV AL,1\n CALL " + name + "\n ADD SP,2\n";
}

// while ((c = getchar()) != -1) putchar(c);
const char* const kCat =
    "_VEK2:\n XOR AL,AL\n CALL _getchar\n MOV _c,BX\n INC BX\n"
    " OR BX,BX\n JNZ $+5\n JMP _VEK3\n"
    " MOV BX,_c\n PUSH BX  ;\n MOV AL,1\n CALL _putchar\n ADD SP,2\n JMP _VEK2\n_VEK3:\n";

TEST(Library, GetcharAndPutcharPassBytesThroughUntilMinusOne) {
  // The length is given because the text holds a NUL, which would otherwise end it after "a". Byte
  // FFh must arrive as 255: kCat's INC BX makes that 256 and goes on, while -1 becomes 0 and ends
  // the loop.
  const std::string kInput("a\0\xff\r\nz\x1a", 7);
  runner_test::Run run =
      run_module(program(kCat, " PUBLIC _c\n_c DW 0\n", {"_getchar", "_putchar"}), kInput);
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.result.outcome, RunOutcome::kExited) << run.result.message;
  EXPECT_EQ(run.out, kInput);
}

TEST(Library, GetcharGivesMinusOneAtTheEnd) {
  runner_test::Run run = run_module(
      program(" XOR AL,AL\n CALL _getchar\n" + std::string(kPrintBx), "", {"_getchar", "_putnum"}));
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.out, "-1");
}

TEST(Library, PutcharWritesTheLowByteAndReturnsIt) {
  // 321 is 256 + 65, so the byte written is "A", and the returned value prints as 65, not 321.
  runner_test::Run run = run_module(
      program(" MOV BX,321\n" + call1("_putchar") + kPrintBx, "", {"_putchar", "_putnum"}));
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.out, "A65");
}

TEST(Library, ExitEndsAtOnceWithStatusModulo256) {
  // 300 - 256 = 44. The lines after the call would print 1 if _exit came back, so the empty output
  // shows that it did not.
  runner_test::Run run = run_module(program(
      " MOV BX,300\n" + call1("_exit") + " MOV BX,1\n" + kPrintBx, "", {"_exit", "_putnum"}));
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.result.status, 44);
  EXPECT_EQ(run.out, "");
}

TEST(Library, PutsAndPutstr) {
  // Offset 0 is "hi" and offset 3, just past its terminator, is an empty string.
  const char* kStrings = "_VEK2:\n DB 104,105,0\n DB 0\n";
  struct Case {
    const char* load;
    const char* routine;
    const char* out;
  };
  const Case kCases[] = {
      {" MOV BX,OFFSET _VEK2+0\n", "_puts", "hi\n"},
      {" MOV BX,OFFSET _VEK2+0\n", "_putstr", "hi"},
      {" MOV BX,OFFSET _VEK2+3\n", "_puts", "\n"},
      {" MOV BX,OFFSET _VEK2+3\n", "_putstr", ""},
  };
  for (const Case& c : kCases) {
    runner_test::Run run = run_module(
        program(c.load + call1(c.routine) + call1("_putnum"), kStrings, {c.routine, "_putnum"}));
    ASSERT_TRUE(run.built) << run.build_error;
    // Each returns 0, which putnum then prints.
    EXPECT_EQ(run.out, std::string(c.out) + "0") << c.routine;
  }
}

TEST(Library, PutnumWritesSignedDecimalAndReturnsItsArgument) {
  // The values cover zero, both signs, zeros inside and at the end of a number, and both 16-bit
  // limits; -32768 has no positive counterpart in 16 bits.
  for (int n : {0, 7, -1, 10, 10000, 32767, -32768}) {
    // The first result is kept in _v because BX is needed for the space (32). The second number
    // printed is therefore what putnum returned.
    runner_test::Run run = run_module(program(
        " MOV BX," + std::to_string(n) + "\n" + call1("_putnum") + " MOV _v,BX\n MOV BX,32\n" +
            call1("_putchar") + " MOV BX,_v\n" + call1("_putnum"),
        " PUBLIC _v\n_v DW 0\n", {"_putnum", "_putchar"}));
    ASSERT_TRUE(run.built) << run.build_error;
    EXPECT_EQ(run.out, std::to_string(n) + " " + std::to_string(n));
  }
}

TEST(Library, VekargcGivesTheCountTheFunctionReceived) {
  // _h leaves AL alone before the call, so the count set by its caller is still there, and it
  // returns the answer in BX.
  const char* kFunction = " PUBLIC _h\n_h:\n CALL _VEKARGC\n RET\n";
  runner_test::Run run =
      run_module(program(" PUSH BX  ;\n PUSH BX  ;\n PUSH BX  ;\n MOV AL,3\n CALL _h\n ADD SP,6\n" +
                             std::string(kPrintBx),
                         kFunction, {"_VEKARGC", "_putnum"}));
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.out, "3");
}

// main(argc, argv): argc at offset 4, argv at 2. Prints argc, then each of
// argv[1..argc-1] followed by a comma.
TEST(Startup, PassesTheCommandTailAsArgcAndArgv) {
  struct Case {
    const char* tail;
    int words;
    const char* out;
  };
  // argc is one more than the words in the tail, as argv[0] counts too. A run of blanks or a tab
  // separates words without making empty ones.
  const Case kCases[] = {
      {" one  two\tthree", 3, "4one,two,three,"},
      {" solo", 1, "2solo,"},
      {"", 0, "1"},
  };
  for (const Case& c : kCases) {
    // The offsets hold because each fragment takes off what it pushes, so SP is back at main's
    // return address whenever the next one starts.
    std::string body = " MOV BX,4\n ADD BX,SP\n MOV BX,[BX]\n" + std::string(kPrintBx);
    // The loop is unrolled into the program, one copy for each word. Pointers are 2 bytes, so
    // argv[i] is at argv + 2 * i, for example 6 for the third word; 44 is the comma.
    for (int i = 1; i <= c.words; ++i) {
      body += " MOV BX,2\n ADD BX,SP\n MOV BX,[BX]\n MOV DX," + std::to_string(2 * i) +
              "\n ADD BX,DX\n MOV BX,[BX]\n" + call1("_putstr") + " MOV BX,44\n" +
              call1("_putchar");
    }
    runner_test::Run run =
        run_module(program(body, "", {"_putnum", "_putstr", "_putchar"}), "", c.tail);
    ASSERT_TRUE(run.built) << run.build_error;
    EXPECT_EQ(run.result.outcome, RunOutcome::kExited) << run.result.message;
    EXPECT_EQ(run.out, c.out) << c.tail;
  }
}

}  // namespace
