// The staging buffer and the text writers.
#include "compiler/codegen/output.h"

#include <gtest/gtest.h>

#include <string>

#include "support.h"

namespace vek::test {
namespace {

TEST(OutDec, WritesSixteenBitSignedDecimal) {
  struct Case {
    int n;
    const char* text;
  };
  // Values above 32767 wrap by 65536: 40000 - 65536 = -25536 and 65535 - 65536 = -1. -32768 is the
  // edge case, because its positive counterpart does not fit in 16 signed bits.
  const Case kCases[] = {{0, "0"},           {7, "7"},         {-1, "-1"},
                         {100, "100"},       {10000, "10000"}, {32767, "32767"},
                         {-32768, "-32768"}, {65535, "-1"},    {40000, "-25536"}};
  for (const Case& k : kCases) {
    Rig rig;
    out_dec(*rig.c, k.n);
    EXPECT_EQ(rig.out(), k.text) << k.n;
  }
}

// The three calls give "ab", "x" and "p", each cut at the first such byte, and out_name adds "_x".
// The escape \x80 ends before q, which is no hex digit.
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
  clear_stage(c, m.previous, 0);
  // With no stage open, text goes straight to the output again, as the "b" below does.
  EXPECT_EQ(c.stage_next, 0);
  out_text(c, "b");
  m = set_stage(c);
  out_text(c, "kept");
  EXPECT_EQ(rig.out(), "ab");  // held until the stage closes
  clear_stage(c, m);
  out_text(c, "c");
  EXPECT_EQ(rig.out(), "abkeptc");
}

TEST(Staging, InnerDiscardRemovesOnlyTheInnerText) {
  Rig rig;
  Compilation& c = *rig.c;
  StageMark outer = set_stage(c);
  out_text(c, "outer1 ");
  StageMark inner = set_stage(c);
  // Both marks are the place where the inner stage opened, so going back to previous keeps "outer1
  // ".
  EXPECT_EQ(inner.previous, inner.start);
  out_text(c, "inner ");
  clear_stage(c, inner.previous, 0);
  out_text(c, "outer2");
  EXPECT_EQ(rig.out(), "");
  clear_stage(c, outer);
  EXPECT_EQ(rig.out(), "outer1 outer2");
}

TEST(Staging, HoldsElevenHundredNinetyNineCharactersAndReportsTheNext) {
  Rig rig;
  Compilation& c = *rig.c;
  StageMark m = set_stage(c);
  for (int i = 0; i < 1199; ++i) EXPECT_EQ(out_byte(c, 'x'), 'x');
  EXPECT_EQ(rig.console(), "");
  // The refused character returns 0 and is not stored; the 1199 before it can still be written
  // when the stage closes.
  EXPECT_EQ(out_byte(c, 'y'), 0);
  EXPECT_NE(rig.console().find("**** staging buffer overflow\n"), std::string::npos);
  clear_stage(c, m);
  EXPECT_EQ(rig.out(), std::string(1199, 'x'));
}

TEST(WriteChar, AFailedWriteStopsWithOutputError) {
  Rig rig;
  rig.platform.fail_writes(dos::kStdout);
  try {
    out_text(*rig.c, "x");
    // Reached only if out_text returns normally instead of throwing StopRun.
    FAIL() << "no stop";
  } catch (const StopRun& s) {
    EXPECT_EQ(s.code, kExitFatal);
  }
  EXPECT_EQ(rig.console(), "output error");
}

}  // namespace
}  // namespace vek::test
