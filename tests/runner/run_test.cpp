// Translated modules assembled and run on the emulator: the templates'
// behaviour, the jump sizes they count on, and the emulator's reports.
#include <gtest/gtest.h>

#include "run_helpers.h"
#include "runner/tools.h"
#include "runner/translate/translate.h"

namespace {

using runner::RunOutcome;
using runner_test::kPrintBx;
using runner_test::program;
using runner_test::run_module;
using runner_test::run_nasm;
using runner_test::run_nasm_with;

TEST(Run, HelloWorldFixture) {
  std::string module;
  ASSERT_TRUE(runner::read_file(FIXTURE_DIR "/hello.MAC", &module));
  runner_test::Run run = run_module(module);
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.result.outcome, RunOutcome::kExited) << run.result.message;
  EXPECT_EQ(run.out, "hello, world\n");
  EXPECT_EQ(run.result.status, 0);
}

TEST(Run, ExitStatusIsMainsReturnValueLowByte) {
  for (int value : {0, 42, 255, 256 + 7, -1}) {
    runner_test::Run run = run_module(program(" MOV BX," + std::to_string(value) + "\n"));
    ASSERT_TRUE(run.built) << run.build_error;
    EXPECT_EQ(run.result.outcome, RunOutcome::kExited);
    EXPECT_EQ(run.result.status, value & 255) << value;
  }
}

// The instruction bytes the "$+3" and "$+5" skips count on, assembled with
// the run path's NASM options: a conditional jump is 2 bytes, " JMP L" 3,
// " INC BX" 1, whatever the distance to L.
TEST(JumpSizes, TemplatesKeepTheSizesTheirSkipsCountOn) {
  struct Case {
    const char* lines;
    size_t bytes;
  };
  const Case kCases[] = {
      {" JNZ $+5\n", 2},
      {" JZ $+3\n", 2},
      {" JMP _VEK9\n_VEK9:\n", 3},  // a near jump even to the next byte
      {"_VEK9:\n JMP _VEK9\n", 3},  // and backwards
      {" INC BX\n", 1},
      {" OR BX,BX\n JNZ $+5\n JMP _VEK9\n_VEK9:\n", 7},
  };
  for (const Case& c : kCases) {
    std::string nasm = "BITS 16\nCPU 8086\n";
    std::string lines = c.lines;
    size_t start = 0;
    while (start < lines.size()) {
      size_t end = lines.find('\n', start);
      runner::LineTranslation t = runner::translate_line(lines.substr(start, end - start));
      nasm += t.nasm + "\n";
      start = end + 1;
    }
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(runner_test::assemble_text(nasm, &image, &error)) << error;
    EXPECT_EQ(image.size(), c.bytes) << c.lines;
  }
}

// Each body leaves a value in BX that is printed with putnum.
struct ValueCase {
  const char* name;
  const char* body;
  const char* printed;
};

// DX op BX with DX = a, BX = b.
std::string operands(int a, int b) {
  return " MOV DX," + std::to_string(a) + "\n MOV BX," + std::to_string(b) + "\n";
}

std::string compare(int a, int b, const char* jump) {
  return operands(a, b) + " CMP DX,BX\n MOV BX,CX\n " + jump + " $+3\n INC BX\n";
}

// Zero test: BX := 1 when the jump to the label is NOT taken, else 0.
std::string zero_test(int value, const char* jump) {
  return " MOV BX," + std::to_string(value) + "\n OR BX,BX\n " + jump +
         " $+5\n JMP _VEK8\n MOV BX,1\n JMP _VEK9\n_VEK8:\n MOV BX,0\n_VEK9:\n";
}

TEST(Templates, ComputeWhatTheOperatorMeans) {
  const std::string kDivide = " MOV AX,DX\n CWD\n IDIV BX\n MOV BX,AX\n";
  const std::vector<std::pair<std::string, std::string>> kCases = {
      {operands(7, -9) + " ADD BX,DX\n", "-2"},
      {operands(7, 9) + " SUB DX,BX\n MOV BX,DX\n", "-2"},
      {operands(-300, 200) + " MOV AX,DX\n IMUL BX\n MOV BX,AX\n", "5536"},  // wraps to 16 bits
      {operands(-7, 2) + kDivide, "-3"},
      {operands(7, -2) + kDivide, "-3"},
      {operands(-7, 2) + kDivide + " XCHG BX,DX\n", "-1"},
      {operands(-32768, 7) + kDivide + " XCHG BX,DX\n", "-1"},
      {operands(-16, 2) + " MOV CL,BL\n SAR DX,CL\n MOV BX,DX\n XOR CX,CX\n", "-4"},
      {operands(3, 14) + " MOV CL,BL\n SAL DX,CL\n MOV BX,DX\n XOR CX,CX\n", "-16384"},
      {operands(12, 10) + " OR BX,DX\n", "14"},
      {operands(12, 10) + " XOR BX,DX\n", "6"},
      {operands(12, 10) + " AND BX,DX\n", "8"},
      {" MOV BX,5\n NEG BX\n", "-5"},
      {" MOV BX,0\n NOT BX\n", "-1"},
      {" MOV BX,0\n OR BX,BX\n MOV BX,CX\n JNZ $+3\n INC BX\n", "1"},
      {" MOV BX,9\n OR BX,BX\n MOV BX,CX\n JNZ $+3\n INC BX\n", "0"},
      {" MOV BX,32767\n INC BX\n", "-32768"},
      {" MOV BX,1\n SUB BX,3\n", "-2"},
      // Signed and unsigned comparisons of -1 and 1.
      {compare(1, 1, "JNZ"), "1"},   // ==
      {compare(1, 2, "JE"), "1"},    // !=
      {compare(-1, 1, "JG"), "1"},   // -1 <= 1
      {compare(-1, 1, "JA"), "0"},   // 65535 <= 1 unsigned
      {compare(-1, 1, "JL"), "0"},   // -1 >= 1
      {compare(-1, 1, "JB"), "1"},   // 65535 >= 1 unsigned
      {compare(-1, 1, "JGE"), "1"},  // -1 < 1
      {compare(-1, 1, "JAE"), "0"},  // 65535 < 1 unsigned
      {compare(-1, 1, "JLE"), "0"},  // -1 > 1
      {compare(-1, 1, "JBE"), "1"},  // 65535 > 1 unsigned
      // Zero tests: the jump to L happens when the condition is false.
      {zero_test(0, "JZ"), "1"},
      {zero_test(4, "JZ"), "0"},  // BX == 0
      {zero_test(4, "JNZ"), "1"},
      {zero_test(0, "JNZ"), "0"},  // BX != 0
      {zero_test(-4, "JS"), "1"},
      {zero_test(4, "JS"), "0"},  // BX < 0
      {zero_test(0, "JLE"), "1"},
      {zero_test(1, "JLE"), "0"},  // BX <= 0
      {zero_test(1, "JG"), "1"},
      {zero_test(0, "JG"), "0"},  // BX > 0
      {zero_test(0, "JGE"), "1"},
      {zero_test(-1, "JGE"), "0"},  // BX >= 0
  };
  for (const auto& [body, printed] : kCases) {
    runner_test::Run run = run_module(program(body + kPrintBx, "", {"_putnum"}));
    ASSERT_TRUE(run.built) << body << run.build_error;
    EXPECT_EQ(run.result.outcome, RunOutcome::kExited) << body << run.result.message;
    EXPECT_EQ(run.out, printed) << body;
  }
}

// Globals, a char pointer initialised with a string, sign extension of char
// loads, and stores through DX.
TEST(Templates, GlobalDataAndIndirectAccess) {
  const char* kData =
      " PUBLIC _x\n_x DW 1000\n PUBLIC _c\n_c DB -3\n PUBLIC _s\n_s DW $+2\n DB 104,105,0\n";
  struct Case {
    const char* body;
    const char* printed;
  };
  const Case kCases[] = {
      {" MOV BX,_x\n", "1000"},
      {" MOV AL,_c\n CBW\n MOV BX,AX\n", "-3"},
      {" MOV BX,77\n MOV _x,BX\n MOV BX,_x\n", "77"},
      {" MOV BX,300\n MOV _c,BL\n MOV AL,_c\n CBW\n MOV BX,AX\n", "44"},
      {" MOV BX,_s\n MOV AL,[BX]\n CBW\n MOV BX,AX\n", "104"},
      {" MOV BX,OFFSET _x\n MOV DX,BX\n MOV BX,-2\n MOV SI,DX\n MOV [SI],BX\n MOV BX,_x\n", "-2"},
      {" MOV BX,OFFSET _x\n MOV BX,[BX]\n", "1000"},
  };
  for (const Case& c : kCases) {
    runner_test::Run run = run_module(program(std::string(c.body) + kPrintBx, kData, {"_putnum"}));
    ASSERT_TRUE(run.built) << c.body << run.build_error;
    EXPECT_EQ(run.out, c.printed) << c.body;
  }
}

// A call with arguments and locals: f(a, b) returns a - b, with a at offset 4
// and b at 2 from f's entry stack pointer; one local copies b.
TEST(Templates, CallWithArgumentsAndLocals) {
  const char* kBody =
      " MOV BX,50\n PUSH BX  ;\n MOV BX,8\n PUSH BX  ;\n MOV AL,2\n CALL _f\n ADD SP,4\n";
  const char* kFunction =
      " PUBLIC _f\n_f:\n"
      " SUB SP,2\n"                            // int t;
      " MOV BX,0\n ADD BX,SP\n PUSH BX  ;\n"   // &t
      " MOV BX,6\n ADD BX,SP\n MOV BX,[BX]\n"  // b (offset 2 - level -4)
      " POP DX\n MOV SI,DX\n MOV [SI],BX\n"    // t = b
      " MOV BX,6\n ADD BX,SP\n MOV BX,[BX]\n"  // a (offset 4 - level -2)
      " PUSH BX  ;\n"
      " MOV BX,2\n ADD BX,SP\n MOV BX,[BX]\n"  // t
      " POP DX\n SUB DX,BX\n MOV BX,DX\n"      // a - t
      " ADD SP,2\n RET\n";
  runner_test::Run run = run_module(program(std::string(kBody) + kPrintBx, kFunction, {"_putnum"}));
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.out, "42");
}

// A call through a pointer with the stack-top swap of the argument.
TEST(Templates, CallThroughPointer) {
  const char* kBody =
      " MOV BX,OFFSET _g\n PUSH BX  ;\n MOV BX,5\n MOV SI,SP\n XCHG [SI],BX\n"
      " MOV AL,1\n CALL BX\n ADD SP,2\n";
  const char* kFunction =
      " PUBLIC _g\n_g:\n MOV BX,2\n ADD BX,SP\n MOV BX,[BX]\n ADD BX,BX\n RET\n";
  runner_test::Run run = run_module(program(std::string(kBody) + kPrintBx, kFunction, {"_putnum"}));
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.out, "10");
}

// switch (v) { case 1: r = 10; break; case -2: r = 20; break; default: r = 30; }
// and the same without default (r stays 0).
TEST(Templates, SwitchDispatch) {
  struct Case {
    int value;
    bool with_default;
    const char* printed;
  };
  const Case kCases[] = {{1, true, "10"},  {-2, true, "20"}, {7, true, "30"},
                         {1, false, "10"}, {7, false, "0"},  {0, false, "0"}};
  for (const Case& c : kCases) {
    std::string body = " MOV BX,0\n MOV _r,BX\n MOV BX," + std::to_string(c.value) +
                       "\n JMP _VEK3\n"
                       "_VEK4:\n MOV BX,10\n MOV _r,BX\n JMP _VEK2\n"
                       "_VEK5:\n MOV BX,20\n MOV _r,BX\n JMP _VEK2\n";
    if (c.with_default) body += "_VEK6:\n MOV BX,30\n MOV _r,BX\n JMP _VEK2\n";
    body += " JMP _VEK2\n_VEK3:\n CALL _VEKSWITCH\n DW _VEK4,1\n DW _VEK5,-2\n DW 0\n";
    if (c.with_default) body += " JMP _VEK6\n";
    body += "_VEK2:\n MOV BX,_r\n";
    runner_test::Run run =
        run_module(program(body + kPrintBx, " PUBLIC _r\n_r DW 0\n", {"_putnum", "_VEKSWITCH"}));
    ASSERT_TRUE(run.built) << run.build_error;
    EXPECT_EQ(run.out, c.printed) << c.value << (c.with_default ? " with default" : "");
  }
}

// The comparison templates build 0 or 1 from CX, so the start-up must clear
// it: DOS leaves 00FFh there.
TEST(Run, MainStartsWithCxZero) {
  runner_test::Run run = run_module(program(compare(3, 3, "JNZ")));
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.result.status, 1);
}

TEST(Emulator, EndlessLoopTimesOut) {
  runner_test::Run run = run_module(program("_VEK2:\n JMP _VEK2\n"), "", "", 5000);
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.result.outcome, RunOutcome::kTimedOut);
  EXPECT_EQ(run.result.message.substr(0, 36), "timed out after 5000 instructions at");
  EXPECT_EQ(runner::exit_status(run.result), runner::kStatusTimedOut);
}

// The start-up's INT 0 handler ends a program whose division fails with a
// message and status 122, after writing what the program buffered.
constexpr char kDivideMessage[] = "divide error (a division by zero or a quotient too large)\n";

void expect_divide_error_exit(const runner_test::Run& run, const std::string& what) {
  EXPECT_EQ(run.result.outcome, RunOutcome::kExited) << what << run.result.message;
  EXPECT_EQ(run.result.status, runner::kStatusDivideError) << what;
  EXPECT_EQ(run.err, kDivideMessage) << what;
}

TEST(Emulator, DivideErrorIsReportedAtTheDivideInstruction) {
  // Without a handler of the program's own, the run ends at the IDIV.
  runner_test::Run run = run_nasm("mov ax,5\ncwd\nxor bx,bx\nidiv bx\n");
  ASSERT_TRUE(run.built) << run.build_error;
  ASSERT_EQ(run.result.outcome, RunOutcome::kDivideError);
  EXPECT_EQ(run.result.message, "divide error at CS:IP 1000:0106");
  EXPECT_EQ(runner::exit_status(run.result), runner::kStatusDivideError);

  run = run_module(program(" PUSH BX\n MOV AL,1\n CALL _putchar\n ADD SP,2\n" + operands(5, 0) +
                               " MOV AX,DX\n CWD\n IDIV BX\n MOV BX,AX\n",
                           "", {"_putchar"}));
  ASSERT_TRUE(run.built) << run.build_error;
  expect_divide_error_exit(run, "5 / 0");
  EXPECT_EQ(run.out.size(), 1u) << "the output before the division is lost";
}

TEST(Emulator, QuotientOverflowIsADivideError) {
  runner_test::Run run =
      run_module(program(operands(-32768, -1) + " MOV AX,DX\n CWD\n IDIV BX\n MOV BX,AX\n"));
  ASSERT_TRUE(run.built) << run.build_error;
  expect_divide_error_exit(run, "-32768 / -1");
}

// Where a later x86 and the 8086 differ, the emulator follows the 8086.
TEST(Emulator, BehavesLikeAn8086WhereLaterCpusDiffer) {
  const std::string kDivide = " MOV AX,DX\n CWD\n IDIV BX\n MOV BX,AX\n";
  const std::string kShiftLeft = " MOV CL,BL\n SAL DX,CL\n MOV BX,DX\n XOR CX,CX\n";
  const std::string kShiftRight = " MOV CL,BL\n SAR DX,CL\n MOV BX,DX\n XOR CX,CX\n";
  struct Case {
    std::string body;
    const char* printed;  // nullptr: a divide error
  };
  const Case kCases[] = {
      {operands(-32768, 1) + kDivide, nullptr},  // the 8086 cannot deliver -32768
      {operands(-32768, 1) + kDivide + " XCHG BX,DX\n", nullptr},
      {operands(-32767, 1) + kDivide, "-32767"},
      {operands(1, 32) + kShiftLeft, "0"},  // the whole count is used
      {operands(3, 33) + kShiftLeft, "0"},
      {operands(-5, 40) + kShiftRight, "-1"},
      {operands(5, 32) + kShiftRight, "0"},
      {operands(1, 15) + kShiftLeft, "-32768"},
      {operands(-32768, 17) + kShiftRight, "-1"},
  };
  for (const Case& c : kCases) {
    runner_test::Run run = run_module(program(c.body + kPrintBx, "", {"_putnum"}));
    ASSERT_TRUE(run.built) << run.build_error;
    if (!c.printed) {
      expect_divide_error_exit(run, c.body);
      continue;
    }
    EXPECT_EQ(run.result.outcome, RunOutcome::kExited) << c.body << run.result.message;
    EXPECT_EQ(run.out, c.printed) << c.body;
  }
}

TEST(Emulator, ReportsFaultsWithWhereTheyHappened) {
  struct Case {
    const char* nasm;
    RunOutcome outcome;
    const char* message;
    int status;
  };
  const Case kCases[] = {
      {"nop\nint 05h\n", RunOutcome::kUnknownInterrupt,
       "unknown interrupt INT 05h at CS:IP 1000:0101", runner::kStatusUnknownInterrupt},
      {"mov ah,0\nint 10h\n", RunOutcome::kUnknownInterrupt,
       "unknown BIOS function INT 10h AH=00h at CS:IP 1000:0102", runner::kStatusUnknownInterrupt},
      {"mov ah,2Bh\nint 21h\n", RunOutcome::kUnknownInterrupt,
       "unknown DOS function INT 21h AH=2Bh at CS:IP 1000:0102", runner::kStatusUnknownInterrupt},
      {"int3\n", RunOutcome::kUnknownInterrupt, "unknown interrupt INT 03h at CS:IP 1000:0100",
       runner::kStatusUnknownInterrupt},
      {"mov ax,3000h\nmov ds,ax\nmov [0],al\n", RunOutcome::kBadMemory,
       "bad memory access (write at linear 30000h) at CS:IP 1000:0105", runner::kStatusBadMemory},
      {"mov ax,3000h\nmov ds,ax\nmov dx,0\nmov cx,4\nmov bx,1\nmov ah,40h\nint 21h\n",
       RunOutcome::kBadMemory,
       "bad memory access (DOS buffer at 3000:0000 outside the program's segment) at CS:IP "
       "1000:0110",
       runner::kStatusBadMemory},
      {"db 0Fh, 0FFh\n", RunOutcome::kCpuFault, "invalid instruction at CS:IP 1000:0100",
       runner::kStatusCpuFault},
  };
  // Under the strict option a service not provided ends the run.
  runner::RunOptions strict;
  strict.budget = 1000000;
  strict.strict = true;
  for (const Case& c : kCases) {
    runner_test::Run run = run_nasm_with(c.nasm, strict);
    ASSERT_TRUE(run.built) << run.build_error;
    EXPECT_EQ(run.result.outcome, c.outcome) << c.nasm;
    EXPECT_EQ(run.result.message, c.message) << c.nasm;
    EXPECT_EQ(runner::exit_status(run.result), c.status) << c.nasm;
  }
}

TEST(Emulator, DosServicesWriteReadAndEnd) {
  struct Case {
    const char* nasm;
    const char* input;
    const char* out;
    int status;
  };
  const Case kCases[] = {
      {"mov dl,'x'\nmov ah,2\nint 21h\nint 20h\n", "", "x", 0},
      {"mov dx,m\nmov ah,9\nint 21h\nmov ax,4C05h\nint 21h\nm: db 'ok$'\n", "", "ok", 5},
      // 01h echoes; 08h does not; at the end of input both give 1Ah.
      {"mov ah,1\nint 21h\nmov ah,8\nint 21h\nmov ah,8\nint 21h\nmov ah,4Ch\nint 21h\n", "pq", "p",
       0x1A},
      // A RET from the entry stack reaches the INT 20h in the PSP.
      {"ret\n", "", "", 0},
      // Writing to a handle that is not open fails with carry set, AX = 6.
      {"mov bx,5\nmov cx,1\nmov dx,0\nmov ah,40h\nint 21h\nmov ah,4Ch\nint 21h\n", "", "", 6},
  };
  for (const Case& c : kCases) {
    runner_test::Run run = run_nasm(c.nasm);
    ASSERT_TRUE(run.built) << run.build_error;
    runner::MemoryIo io(c.input);
    runner::RunResult result = runner::run_com(run.image, runner::RunOptions(), io);
    EXPECT_EQ(result.outcome, RunOutcome::kExited) << c.nasm << result.message;
    EXPECT_EQ(io.out(), c.out) << c.nasm;
    EXPECT_EQ(result.status, c.status) << c.nasm;
  }
}

TEST(Emulator, RefusesOversizedImagesAndTails) {
  runner::MemoryIo io;
  runner::RunResult result =
      runner::run_com(std::vector<uint8_t>(runner::kMaxImageSize + 1, 0x90), {}, io);
  EXPECT_EQ(result.outcome, RunOutcome::kLoadError);
  runner::RunOptions options;
  options.tail = std::string(runner::kMaxTail + 1, 'a');
  result = runner::run_com({0xC3}, options, io);
  EXPECT_EQ(result.outcome, RunOutcome::kLoadError);
  EXPECT_EQ(runner::exit_status(result), runner::kStatusUsage);
}

}  // namespace

namespace {

// Standard output that refuses every write, as a full disk or a closed
// descriptor does.
class FailingIo : public runner::DosIo {
 public:
  int read(uint8_t*, int) override { return 0; }
  bool write(int, const uint8_t*, int) override { return false; }
};

runner::RunResult run_bytes(const std::vector<uint8_t>& image, uint64_t budget = 1000000) {
  runner::MemoryIo io;
  runner::RunOptions options;
  options.budget = budget;
  return runner::run_com(image, options, io);
}

// Every opening of two bytes that made the CPU emulator abort the process:
// a far CALL or JMP through a register, and LOCK before CMP or CMPS.
TEST(Emulator, FormsTheEmulatorMistranslatesAreInvalidInstructions) {
  std::vector<std::vector<uint8_t>> openings;
  for (int modrm = 0xD8; modrm <= 0xDF; ++modrm) openings.push_back({0xFF, uint8_t(modrm)});
  for (int modrm = 0xE8; modrm <= 0xEF; ++modrm) openings.push_back({0xFF, uint8_t(modrm)});
  for (int op : {0x38, 0x39, 0xA6, 0xA7}) openings.push_back({0xF0, uint8_t(op), 0x07});
  ASSERT_EQ(openings.size(), 20u);
  for (std::vector<uint8_t> bytes : openings) {
    // At the start of a block, and after an instruction in the same block.
    for (bool after_nop : {false, true}) {
      std::vector<uint8_t> image = bytes;
      if (after_nop) image.insert(image.begin(), 0x90);
      runner::RunResult result = run_bytes(image);
      EXPECT_EQ(result.outcome, RunOutcome::kCpuFault) << int(bytes[0]) << " " << int(bytes[1]);
      EXPECT_EQ(result.message,
                std::string("invalid instruction at CS:IP 1000:010") + (after_nop ? "1" : "0"));
    }
  }
}

// Opcodes the 8086 lacks stop the run; the byte after a jump is never
// translated, so bad bytes there do not matter until they are reached.
TEST(Emulator, OnlyTheInstructionsReachedAreChecked) {
  struct Case {
    std::vector<uint8_t> image;
    RunOutcome outcome;
    const char* message;
  };
  const Case kCases[] = {
      {{0x66, 0x90}, RunOutcome::kCpuFault, "invalid instruction at CS:IP 1000:0100"},
      {{0x90, 0x0F, 0x0B}, RunOutcome::kCpuFault, "invalid instruction at CS:IP 1000:0101"},
      {{0x90, 0xD8, 0xC0}, RunOutcome::kCpuFault, "invalid instruction at CS:IP 1000:0101"},
      {{0x90, 0xC8, 0, 0, 0}, RunOutcome::kCpuFault, "invalid instruction at CS:IP 1000:0101"},
      // JMP SHORT over FF D8 to INT 20h.
      {{0xEB, 0x02, 0xFF, 0xD8, 0xCD, 0x20}, RunOutcome::kExited, ""},
      // Code written at run time over bytes checked ahead as invalid: MOV
      // WORD [0108h],20CDh; then FF D8 there has become INT 20h.
      {{0xC7, 0x06, 0x08, 0x01, 0xCD, 0x20, 0x90, 0x90, 0xFF, 0xD8}, RunOutcome::kExited, ""},
      // Far JMP through a memory word pair is a real instruction: to 1000:0109h.
      {{0xFF, 0x2E, 0x05, 0x01, 0x90, 0x09, 0x01, 0x00, 0x10, 0xCD, 0x20}, RunOutcome::kExited, ""},
  };
  for (const Case& c : kCases) {
    runner::RunResult result = run_bytes(c.image);
    EXPECT_EQ(result.outcome, c.outcome) << result.message;
    EXPECT_EQ(result.message, c.message);
  }
}

TEST(Emulator, HaltStackOverflowAndWrapsAt64K) {
  struct Case {
    const char* name;
    const char* nasm;
    RunOutcome outcome;
    const char* message;  // a part of the message, or for an exit its status
  };
  const Case kCases[] = {
      {"halt", "nop\nhlt\n", RunOutcome::kHalted, "halted at CS:IP 1000:0101"},
      {"runaway recursion", "f: push ax\ncall f\n", RunOutcome::kStackOverflow,
       "h, into the program ending at 0104h) at CS:IP 1000:010"},
      // The heap's end, as the library reports it, is a floor like the
      // image's; reported lower again, the stack may go deeper.
      {"recursion into the heap", "mov dx,0F000h\nmov ah,0FFh\nint 21h\nf: call f\n",
       RunOutcome::kStackOverflow, "h, into the heap ending at F000h) at CS:IP 1000:0107"},
      {"heap end lowered",
       "mov dx,0F000h\nmov ah,0FFh\nint 21h\nmov dx,0200h\nint 21h\n"
       "mov cx,3000h\nf: push ax\nloop f\nmov ax,4C07h\nint 21h\n",
       RunOutcome::kExited, "7"},
      // A stack placed below the image by the program, in the PSP, overflows
      // at its first push there, long before it would wrap below zero.
      {"stack in the PSP", "mov sp,80h\nf: call f\n", RunOutcome::kStackOverflow,
       "(SP 0080h -> 007Eh, into the program segment prefix) at CS:IP 1000:0103"},
      // A pop at FFFFh takes its high byte from offset 0 (CDh of INT 20h).
      {"SP wraps", "mov sp,0FFFFh\npop ax\nmov al,ah\nmov ah,4Ch\nint 21h\n", RunOutcome::kExited,
       "205"},
      // A NOP at FFFFh goes on at 0000h: INT 20h.
      {"IP wraps", "mov byte [0FFFFh],90h\njmp 0FFFFh\n", RunOutcome::kExited, "0"},
      // MOV AX,imm16 at FFFFh takes its operand from offsets 0 and 1 (CDh
      // 20h), and a JMP written at offset 2 comes back.
      {"instruction across FFFFh",
       "mov byte [0FFFFh],0B8h\nmov byte [2],0E9h\nmov word [3],back-5\njmp 0FFFFh\n"
       "back: mov al,ah\nmov ah,4Ch\nint 21h\n",
       RunOutcome::kExited, "32"},
  };
  for (const Case& c : kCases) {
    runner_test::Run run = run_nasm(c.nasm);
    ASSERT_TRUE(run.built) << run.build_error;
    EXPECT_EQ(run.result.outcome, c.outcome) << c.name << ": " << run.result.message;
    if (c.outcome == RunOutcome::kExited) {
      EXPECT_EQ(std::to_string(run.result.status), c.message) << c.name;
    } else {
      EXPECT_NE(run.result.message.find(c.message), std::string::npos)
          << c.name << ": " << run.result.message;
    }
  }
  runner::RunResult result;
  result.outcome = RunOutcome::kHalted;
  EXPECT_EQ(runner::exit_status(result), runner::kStatusHalted);
  result.outcome = RunOutcome::kStackOverflow;
  EXPECT_EQ(runner::exit_status(result), runner::kStatusStackOverflow);
}

// DOS services cost one instruction per byte they move or scan, so the
// budget bounds what a few instructions can make them do.
TEST(Emulator, DosWorkIsChargedToTheBudget) {
  const char* kWriteLoop = "l: mov bx,1\nmov cx,0FFFFh\nmov dx,0\nmov ah,40h\nint 21h\njmp l\n";
  runner_test::Run run = run_nasm(kWriteLoop, 1000000);
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.result.outcome, RunOutcome::kTimedOut);
  // 15 writes fit in a million; the 16th would pass it.
  EXPECT_EQ(run.out.size(), 15u * 0xFFFF);
  // The same budget without the writes' cost runs those instructions easily.
  run = run_nasm("mov cx,1000\nl: mov bx,1\nmov ax,0\nloop l\nint 20h\n", 5000);
  EXPECT_EQ(run.result.outcome, RunOutcome::kExited) << run.result.message;
}

// A store into the code being run has it translated anew each time; the
// budget charges that, so it bounds the time such a loop takes. The same
// loop storing into another page runs its 6,000 instructions well within.
TEST(Emulator, TranslatingCodeAgainIsChargedToTheBudget) {
  const char* kStoreInto[] = {"2000h", "here"};
  for (const char* target : kStoreInto) {
    std::string loop =
        std::string("mov cx,2000\nl: mov byte [") + target + "],90h\nhere: nop\nloop l\nint 20h\n";
    runner_test::Run run = run_nasm(loop, 1000000);
    ASSERT_TRUE(run.built) << run.build_error;
    EXPECT_EQ(run.result.outcome,
              target == kStoreInto[0] ? RunOutcome::kExited : RunOutcome::kTimedOut)
        << target << ": " << run.result.message;
  }
}

TEST(Emulator, DollarStringMustEndInsideTheSegment) {
  struct Case {
    const char* nasm;
    RunOutcome outcome;
    const char* message;
  };
  const Case kCases[] = {
      // No "$" from 0FF00h to the end: 256 bytes scanned, none written.
      {"mov dx,0FF00h\nmov ah,9\nint 21h\nint 20h\n", RunOutcome::kBadMemory,
       "bad memory access (DOS string at 1000:FF00 has no \"$\" in the program's segment) at "
       "CS:IP 1000:0105"},
      {"mov ax,3000h\nmov ds,ax\nmov dx,0\nmov ah,9\nint 21h\n", RunOutcome::kBadMemory,
       "bad memory access (DOS buffer at 3000:0000 outside the program's segment) at CS:IP "
       "1000:010A"},
      {"mov byte [0FFFFh],'$'\nmov dx,0FFF0h\nmov ah,9\nint 21h\nint 20h\n", RunOutcome::kExited,
       ""},
  };
  for (const Case& c : kCases) {
    runner_test::Run run = run_nasm(c.nasm);
    ASSERT_TRUE(run.built) << run.build_error;
    EXPECT_EQ(run.result.outcome, c.outcome) << c.nasm << run.result.message;
    EXPECT_EQ(run.result.message, c.message) << c.nasm;
  }
  runner_test::Run run =
      run_nasm("mov byte [0FFFFh],'$'\nmov dx,0FFF0h\nmov ah,9\nint 21h\nint 20h\n");
  EXPECT_EQ(run.out, std::string(15, '\0'));
}

TEST(Emulator, AFailedWriteOfTheOutputEndsTheRun) {
  const char* kCases[] = {
      "mov dl,'x'\nmov ah,2\nint 21h\nint 20h\n",
      "mov dx,m\nmov ah,9\nint 21h\nint 20h\nm: db 'ok$'\n",
      "mov bx,1\nmov cx,2\nmov dx,0\nmov ah,40h\nint 21h\nint 20h\n",
  };
  for (const char* nasm : kCases) {
    runner_test::Run run = run_nasm(nasm);
    ASSERT_TRUE(run.built) << run.build_error;
    FailingIo io;
    runner::RunResult result = runner::run_com(run.image, {}, io);
    EXPECT_EQ(result.outcome, RunOutcome::kOutputFailed) << nasm;
    EXPECT_EQ(result.message.substr(0, 42), "cannot write the program's standard output") << nasm;
    EXPECT_EQ(runner::exit_status(result), runner::kStatusOutputFailed);
  }
}

}  // namespace
