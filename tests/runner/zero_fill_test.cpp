// Zero-filled data out of the .COM image: which data lines become .bss
// reservations, the sections the NASM text switches between, and what a
// program whose data lies past its image sees when it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/tools.h"
#include "runner/translate/listing.h"
#include "runner/translate/translate.h"
#include "tests/runner/run_helpers.h"

namespace {

using runner::LineTranslation;
using runner::RunOutcome;

// Each line of `module` translated on its own, then laid out; returns the
// NASM text as translate_module writes it between its sections, one line per
// non-blank result, reservations marked "bss ".
std::string laid_out(const std::vector<std::string>& module) {
  std::vector<LineTranslation> lines;
  for (const std::string& line : module) lines.push_back(runner::translate_line(line));
  runner::reserve_zero_fill(&lines);
  std::string out;
  for (const LineTranslation& t : lines) {
    if (t.kind == runner::LineKind::kBlank) continue;
    out += (t.reserved ? "bss " : "") + t.nasm + "\n";
  }
  return out;
}

TEST(ZeroFill, NamedDataOfZerosOnlyBecomesOneReservation) {
  struct Case {
    const char* name;
    std::vector<std::string> module;
    const char* expected;
  };
  const Case kCases[] = {
      {"bytes continued on unnamed lines",
       {"_big DB 0,0,0", " DB 0,0", " MOV BX,1"},
       "bss _big: resb 5\n    MOV BX,1\n"},
      {"a word", {"_n DW 0"}, "bss _n: resb 2\n"},
      {"DUP of zero and of ?",
       {"_a DB 100 DUP (0)", "_b DW 3 DUP (?)"},
       "bss _a: resb 100\nbss _b: resb 6\n"},
      {"? among zeros", {"_q DW 0,?,0"}, "bss _q: resb 6\n"},
      {"a remark inside the item", {"_w DW 0", "; more", " DW 0"}, "bss _w: resb 4\n"},
      // One value that is not zero keeps the whole item in the image.
      {"zeros after values", {"_t DW 1,2,3", " DW 0,0"}, "_t: DW 1,2,3\n    DW 0,0\n"},
      {"a value after zeros", {"_x DB 0", " DB 5"}, "_x: DB 0\n    DB 5\n"},
      {"a string", {"_s DB 'a',0"}, "_s: DB 97,0\n"},
      {"an address", {"_p DW _s"}, "_p: DW _s\n"},
      {"DUP of a value", {"_d DB 4 DUP (1)"}, "_d: TIMES 4 DB 1\n"},
      // Unnamed zeros are reached from what comes before them: they stay.
      {"unnamed zeros", {" RET", " DB 0,0"}, "    RET\n    DB 0,0\n"},
      {"a label line before zeros", {"buf:", " DB 0"}, "$buf:\n    DB 0\n"},
      {"a block's own name", {"cnt DW 0"}, "bss $cnt: resb 2\n"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(laid_out(c.module), c.expected) << c.name;
  }
}

TEST(ZeroFill, TheModuleSwitchesToBssForReservationsAndBackForTheImage) {
  const std::string module =
      " INCLUDE PROLOG.H\n"
      " PUBLIC _big\n"
      "_big DB 0,0\n"
      " DB 0\n"
      " PUBLIC _n\n"
      "_n DW 0\n"
      " PUBLIC _t\n"
      "_t DW 7\n"
      " PUBLIC _main\n"
      "_main:\n"
      " RET\n"
      " EXTRN _Uend:NEAR\n"
      " INCLUDE EPILOG.H\n"
      " END\n";
  runner::Translation t = runner::translate_module(module, RUNTIME_DIR);
  ASSERT_TRUE(t.ok) << t.error;
  const std::string expected =
      "; PUBLIC _big\n"
      "section .bss\n"
      "_big: resb 3\n"
      "\n"
      "; PUBLIC _n\n"
      "_n: resb 2\n"
      "; PUBLIC _t\n"
      "section .text\n"
      "_t: DW 7\n"
      "; PUBLIC _main\n"
      "_main:\n"
      "    RET\n";
  EXPECT_NE(t.text.find(expected), std::string::npos) << t.text;
}

// The compiler's text for `char big[N];`: the name, then lines of 30 zeros.
std::string zero_array(const std::string& name, int bytes) {
  std::string text = " PUBLIC " + name + "\n" + name + " DB 0";
  for (int i = 1; i < bytes; ++i) text += i % 30 == 0 ? "\n DB 0" : ",0";
  return text + "\n";
}

// main returns big[N-1] + t: what it reads past the image and what it keeps.
std::string reading_program(int bytes) {
  return runner_test::program(" MOV BX,OFFSET _big+" + std::to_string(bytes - 1) +
                                  "\n MOV AL,[BX]\n CBW\n"
                                  " MOV BX,AX\n ADD BX,_t\n",
                              zero_array("_big", bytes) + " PUBLIC _t\n_t DW 7\n");
}

TEST(ZeroFill, TheImageHoldsNoneOfTheZeros) {
  runner_test::Run small = runner_test::run_module(reading_program(2));
  runner_test::Run large = runner_test::run_module(reading_program(20000));
  ASSERT_TRUE(small.built) << small.build_error;
  ASSERT_TRUE(large.built) << large.build_error;
  EXPECT_EQ(large.image.size(), small.image.size());
  EXPECT_LT(large.image.size(), 400u);
  EXPECT_EQ(large.result.outcome, RunOutcome::kExited) << large.result.message;
  EXPECT_EQ(large.result.status, 7);
}

// Data that would end past FF00h, where the largest image vek86 loads ends,
// leaves no room for a stack: the start-up says so and ends with 120.
TEST(ZeroFill, DataPastTheSegmentStopsTheStartUp) {
  runner_test::Run run = runner_test::run_module(reading_program(65000));
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.result.outcome, RunOutcome::kExited) << run.result.message;
  EXPECT_EQ(run.result.status, 120);
  EXPECT_EQ(run.err, "not enough memory for the program's data\n");
  EXPECT_EQ(run.out, "");
}

// The start-up tells the machine where the data ends, so a runaway recursion
// is stopped there, not after it has run down over the zero-filled data.
TEST(ZeroFill, TheStackMayNotComeDownIntoTheData) {
  runner_test::Run run =
      runner_test::run_module(runner_test::program(" CALL _main\n", zero_array("_big", 60000)));
  ASSERT_TRUE(run.built) << run.build_error;
  ASSERT_EQ(run.result.outcome, RunOutcome::kStackOverflow) << run.result.message;
  // The floor is the data's end: past the 60,000 bytes, not the image's end.
  size_t at = run.result.message.find("ending at ");
  ASSERT_NE(at, std::string::npos) << run.result.message;
  unsigned long floor = std::stoul(run.result.message.substr(at + 10, 4), nullptr, 16);
  EXPECT_GE(floor, 0x100u + 60000u) << run.result.message;
  EXPECT_LE(floor, 0xFF00u) << run.result.message;
}

// The profile's function labels come from the listing, whose offsets in
// .bss count from that section's start: labels there are data, never a
// function that code could run in.
TEST(ZeroFill, ReservationsAreNoFunctionsOfTheListing) {
  runner_test::Scratch scratch;
  runner::write_file(scratch.path("p.asm"),
                     "ORG 100h\n"
                     "section .bss nobits align=2\n"
                     "section .text\n"
                     "_@start: mov ax,4C00h\n"
                     "section .bss\n"
                     "_@argv: resw 4\n"
                     "section .text\n"
                     "_main: int 21h\n"
                     "section .bss\n"
                     "_big: resb 3\n"
                     "section .text\n"
                     "_@putchar: ret\n");
  ASSERT_EQ(runner::assemble(scratch.path("p.asm"), scratch.path("p.com"), scratch.path("p.lst"),
                             scratch.path("nasm.txt")),
            0);
  std::string listing;
  ASSERT_TRUE(runner::read_file(scratch.path("p.lst"), &listing));
  std::string found;
  for (const runner::FunctionLabel& label : runner::function_labels(listing)) {
    found += std::to_string(label.offset) + " " + label.name + "\n";
  }
  EXPECT_EQ(found, "256 start\n259 main\n261 putchar\n");
}

}  // namespace
