// The staging buffer and the text writers.
#include "compiler/emit/output.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/driver/driver.h"
#include "tests/support/compiler_rig.h"

namespace vek::test {
namespace {

TEST(OutDec, WritesSixteenBitSignedDecimal) {
  struct Case {
    int n;
    const char* text;
  };
  const Case kCases[] = {{0, "0"},           {7, "7"},         {-1, "-1"},
                         {100, "100"},       {10000, "10000"}, {32767, "32767"},
                         {-32768, "-32768"}, {65535, "-1"},    {40000, "-25536"}};
  for (const Case& k : kCases) {
    Rig rig;
    out_dec(rig.c->emit, k.n);
    EXPECT_EQ(rig.out(), k.text) << k.n;
  }
}

// Label numbers: up to ten digits, the ones of nine and ten with the zeros
// inside kept; the same into a stage and straight to the output.
TEST(OutUnsigned, WritesEveryDigitOfLabelNumbers) {
  const uint32_t kCases[] = {0u,         9u,         10u,         65535u,     99999999u,
                             100000000u, 100000007u, 1000000000u, 4294967295u};
  for (const uint32_t n : kCases) {
    for (bool staged : {false, true}) {
      Rig rig;
      Compilation& c = *rig.c;
      StageMark m = staged ? set_stage(c.emit) : StageMark{};
      out_unsigned(c.emit, n);
      out_text(c.emit, ";");
      if (staged) commit_stage(c.emit, m);
      EXPECT_EQ(rig.out(), std::to_string(n) + ";") << n << (staged ? " staged" : "");
    }
  }
}

// Whole lines of a template and a number, at the lengths where the number
// stops fitting the one store (seven digits and the colon, eight digits) and
// the output buffer's edge, where the line goes in pieces.
TEST(NumberLines, WriteTheTemplateTheNumberAndTheLineFeed) {
  const uint32_t kLabels[] = {0u, 9u, 9999999u, 10000000u, 99999999u, 100000000u, 4294967295u};
  for (const uint32_t n : kLabels) {
    for (bool staged : {false, true}) {
      Rig rig;
      Compilation& c = *rig.c;
      StageMark m = staged ? set_stage(c.emit) : StageMark{};
      label_line(c.emit, "_VEK", n, ':');
      label_line(c.emit, " JMP _VEK", n, 0);
      if (staged) commit_stage(c.emit, m);
      const std::string digits = std::to_string(n);
      EXPECT_EQ(rig.out(), "_VEK" + digits + ":\n JMP _VEK" + digits + "\n") << n;
    }
  }
  for (const int n : {0, -1, 32767, -32768, 65535}) {
    Rig rig;
    number_line(rig.c->emit, " MOV BX,", n);
    EXPECT_EQ(rig.out(), " MOV BX," + std::to_string(static_cast<int16_t>(n)) + "\n") << n;
  }
  // Lines across the edge of the output buffer, at every offset from it.
  Rig rig;
  Compilation& c = *rig.c;
  std::string expected;
  for (int i = 0; i < kOutputBufferSize / 10 + 40; ++i) {
    number_line(c.emit, " ADD SP,", i);
    expected += " ADD SP," + std::to_string(static_cast<int16_t>(i)) + "\n";
  }
  EXPECT_EQ(rig.out(), expected);
}

TEST(OutStr, StopsAtControlCharactersAndHighBytes) {
  Rig rig;
  out_str(rig.c->emit, "ab\ncd");
  out_str(rig.c->emit, "x\ty");
  out_str(rig.c->emit, "p\x80q");
  out_name(rig.c->emit, "x");
  EXPECT_EQ(rig.out(), "abxp_x");
}

TEST(Staging, DiscardsOrWritesTheStagedText) {
  Rig rig;
  Compilation& c = *rig.c;
  out_text(c.emit, "a");
  StageMark m = set_stage(c.emit);
  out_text(c.emit, "dropped");
  discard_stage(c.emit, m);
  EXPECT_EQ(c.emit.stage_next, 0);
  out_text(c.emit, "b");
  m = set_stage(c.emit);
  out_text(c.emit, "kept");
  EXPECT_EQ(rig.out(), "ab");  // held until the stage closes
  commit_stage(c.emit, m);
  out_text(c.emit, "c");
  EXPECT_EQ(rig.out(), "abkeptc");
}

TEST(Staging, InnerDiscardRemovesOnlyTheInnerText) {
  Rig rig;
  Compilation& c = *rig.c;
  StageMark outer = set_stage(c.emit);
  out_text(c.emit, "outer1 ");
  StageMark inner = set_stage(c.emit);
  EXPECT_EQ(inner.previous, inner.start);
  out_text(c.emit, "inner ");
  discard_stage(c.emit, inner);
  out_text(c.emit, "outer2");
  EXPECT_EQ(rig.out(), "");
  commit_stage(c.emit, outer);
  EXPECT_EQ(rig.out(), "outer1 outer2");
}

// The stage grows from its first 1200 bytes to 16 MiB: it holds
// kStageLimit - 1 characters (position 0 is never used), text written in
// pieces of any size among them, and reports the next.
TEST(Staging, GrowsToSixteenMebibytesAndReportsTheNextCharacter) {
  Rig rig;
  Compilation& c = *rig.c;
  StageMark m = set_stage(c.emit);
  const std::string piece = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string expected;
  while (expected.size() + piece.size() < size_t(kStageLimit - 1)) {
    out_text(c.emit, piece.c_str());
    expected += piece;
  }
  while (expected.size() < size_t(kStageLimit - 1)) {
    ASSERT_EQ(out_byte(c.emit, 'x'), 'x');
    expected += 'x';
  }
  EXPECT_EQ(rig.console(), "");
  EXPECT_EQ(out_byte(c.emit, 'y'), 0);
  EXPECT_NE(rig.console().find("**** staging buffer overflow\n"), std::string::npos);
  commit_stage(c.emit, m);
  EXPECT_EQ(rig.out(), expected);
}

TEST(WriteChar, AFailedWriteStopsWithOutputErrorWhenTheBufferIsHandedOver) {
  Rig rig;
  rig.platform.fail_writes(dos::kStdout);
  out_text(rig.c->emit, "x");  // held in the output buffer
  try {
    flush_output(rig.c->emit);
    FAIL() << "no stop";
  } catch (const StopRun& s) {
    EXPECT_EQ(s.code, kExitFatal);
  }
  EXPECT_EQ(rig.console(), "output error");
}

// Text written to another unit goes out after the output buffer, so the
// platform sees both in the order they were written.
TEST(WriteChar, AnotherUnitGetsItsTextAfterTheBufferedOutput) {
  Rig rig;
  Compilation& c = *rig.c;
  out_text(c.emit, "held");
  write_str(c.emit, "console", dos::kConsole);
  EXPECT_EQ(rig.platform.stdout_text(), "held");
  EXPECT_EQ(rig.console(), "console");
}

TEST(WriteChar, AWriteFailureInALongRunStopsItBeforeItsEnd) {
  // Far more text than the output buffer holds, then an error on the last
  // line: the failure must end the run before that line is reached.
  std::string source = "int g;\nt() {\n";
  for (int i = 0; i < 20000; ++i) source += "g = g + 1;\n";
  source += "}\n#endif\n";
  dos::MemoryPlatform platform;
  platform.set_arguments({"vek"});
  platform.set_stdin(source);
  platform.fail_writes(dos::kStdout);
  EXPECT_EQ(run_compiler(platform), kExitFatal);
  const std::string console = platform.console_text();
  EXPECT_NE(console.find("output error\a"), std::string::npos) << console;
  EXPECT_EQ(console.find("#endif"), std::string::npos) << console;
}

TEST(WriteChar, AStoppedRunStillDeliversTheTextWrittenBeforeTheStop) {
  std::string source = "int g;\nt() {\ng =\n";
  for (int i = 0; i < 3000; ++i) source += std::string(100, '(') + "\n";
  const CompileResult r = compile_string(source);  // stopped by the memory watch
  ASSERT_EQ(r.status, kExitMemory);
  EXPECT_EQ(r.text.compare(0, 17, " INCLUDE PROLOG.H"), 0) << r.text.substr(0, 200);
}

}  // namespace
}  // namespace vek::test
