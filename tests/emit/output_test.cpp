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
    out_dec(*rig.c, k.n);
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
      StageMark m = staged ? set_stage(c) : StageMark{};
      out_unsigned(c, n);
      out_text(c, ";");
      if (staged) commit_stage(c, m);
      EXPECT_EQ(rig.out(), std::to_string(n) + ";") << n << (staged ? " staged" : "");
    }
  }
}

TEST(OutStr, StopsAtControlCharactersAndHighBytes) {
  Rig rig;
  out_str(*rig.c, "ab\ncd");
  out_str(*rig.c, "x\ty");
  out_str(*rig.c, "p\x80q");
  out_name(*rig.c, "x");
  EXPECT_EQ(rig.out(), "abxp_x");
}

TEST(Staging, DiscardsOrWritesTheStagedText) {
  Rig rig;
  Compilation& c = *rig.c;
  out_text(c, "a");
  StageMark m = set_stage(c);
  out_text(c, "dropped");
  discard_stage(c, m);
  EXPECT_EQ(c.emit.stage_next, 0);
  out_text(c, "b");
  m = set_stage(c);
  out_text(c, "kept");
  EXPECT_EQ(rig.out(), "ab");  // held until the stage closes
  commit_stage(c, m);
  out_text(c, "c");
  EXPECT_EQ(rig.out(), "abkeptc");
}

TEST(Staging, InnerDiscardRemovesOnlyTheInnerText) {
  Rig rig;
  Compilation& c = *rig.c;
  StageMark outer = set_stage(c);
  out_text(c, "outer1 ");
  StageMark inner = set_stage(c);
  EXPECT_EQ(inner.previous, inner.start);
  out_text(c, "inner ");
  discard_stage(c, inner);
  out_text(c, "outer2");
  EXPECT_EQ(rig.out(), "");
  commit_stage(c, outer);
  EXPECT_EQ(rig.out(), "outer1 outer2");
}

TEST(Staging, HoldsElevenHundredNinetyNineCharactersAndReportsTheNext) {
  Rig rig;
  Compilation& c = *rig.c;
  StageMark m = set_stage(c);
  for (int i = 0; i < 1199; ++i) EXPECT_EQ(out_byte(c, 'x'), 'x');
  EXPECT_EQ(rig.console(), "");
  EXPECT_EQ(out_byte(c, 'y'), 0);
  EXPECT_NE(rig.console().find("**** staging buffer overflow\n"), std::string::npos);
  commit_stage(c, m);
  EXPECT_EQ(rig.out(), std::string(1199, 'x'));
}

TEST(WriteChar, AFailedWriteStopsWithOutputErrorWhenTheBufferIsHandedOver) {
  Rig rig;
  rig.platform.fail_writes(dos::kStdout);
  out_text(*rig.c, "x");  // held in the output buffer
  try {
    flush_output(*rig.c);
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
  out_text(c, "held");
  write_str(c, "console", dos::kConsole);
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
