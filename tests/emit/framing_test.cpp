// The module head and tail, function entries and data lines.
#include "compiler/emit/framing.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/driver/driver.h"
#include "compiler/emit/codegen.h"
#include "compiler/emit/output.h"
#include "compiler/symbols/symbols.h"
#include "tests/support/compiler_rig.h"

namespace vek::test {
namespace {

// A source with no item in it, however it says nothing, is a whole module
// and no error.
TEST(Framing, AnEmptySourceIsAWholeModule) {
  // The last source declares x only under an #ifdef of a name that is not defined, so the
  // declaration is skipped and the module stays empty.
  const char* const kSources[] = {"", "/* only a comment */\n", "\n   \n\t/* one\n two */  \n",
                                  "#ifdef X\nint x;\n#endif\n"};
  for (const char* source : kSources) {
    CompileResult r = compile_string(source);
    EXPECT_EQ(line_diff(" INCLUDE PROLOG.H\n INCLUDE EPILOG.H\n END\n", r.text), "") << source;
    EXPECT_EQ(r.status, 0) << source;
    // Other console text is allowed here; only the error marker must be absent.
    EXPECT_EQ(r.console.find("****"), std::string::npos) << source << r.console;
  }
}

TEST(Framing, TheHeadReservesTheFirstLabel) {
  Rig rig;
  module_head(*rig.c);
  // module_head takes label 1 for the literals, so the first new_label after it must give 2.
  EXPECT_EQ(rig.c->function.literal_label, 1);
  EXPECT_EQ(new_label(*rig.c), 2);
  EXPECT_EQ(rig.out(), " INCLUDE PROLOG.H\n");
}

TEST(Framing, TheTailDeclaresWhatTheModuleUses) {
  Rig rig;
  Compilation& c = *rig.c;
  // Slot order, not entry order: "AE" hashes to slot 0, "b" to 98.
  add_symbol(c, "b", kFunction, kIntType, 0, kGlobalTable, kImplicitExternal);
  add_symbol(c, "AE", kFunction, kIntType, 0, kGlobalTable, kImplicitExternal);
  // Of these four, only main adds a line to the tail: because it carries kDefinedMark, _Uend is
  // declared. The defined function, the explicit external and the variable get no EXTRN from
  // module_tail.
  add_symbol(c, "defd", kFunction, kIntType, kDefinedMark, kGlobalTable, kStatic);
  add_symbol(c, "ext", kFunction, kIntType, 1, kGlobalTable, kExternal);
  add_symbol(c, "v", kVariable, kIntType, 1, kGlobalTable, kStatic);
  add_symbol(c, "main", kFunction, kIntType, kDefinedMark, kGlobalTable, kStatic);
  // This writes the CALL and also marks the routine as used, so it must come before module_tail
  // for _VEKSWITCH to be declared.
  call_switch(c);
  module_tail(c);
  const char* expected =
      " CALL _VEKSWITCH\n"
      " EXTRN _AE:NEAR\n"
      " EXTRN _b:NEAR\n"
      " EXTRN _Uend:NEAR\n"
      " EXTRN _VEKSWITCH:NEAR\n"
      " INCLUDE EPILOG.H\n"
      " END\n";
  EXPECT_EQ(line_diff(expected, rig.out()), "");
}

TEST(Framing, MainOnlyDeclaredNamesNoStartUp) {
  Rig rig;
  // Offset 1 with kExternal stands for a declaration without a body, unlike the kDefinedMark entry
  // in the test above.
  add_symbol(*rig.c, "main", kFunction, kIntType, 1, kGlobalTable, kExternal);
  module_tail(*rig.c);
  EXPECT_EQ(line_diff(" INCLUDE EPILOG.H\n END\n", rig.out()), "");
}

TEST(Framing, FunctionEntryAndExternal) {
  Rig rig;
  function_entry(*rig.c, "f");
  external(*rig.c, "buf", kArray, kCharType, 10);
  external(*rig.c, "n", kArray, kIntType, 10);
  // A pointer is declared WORD even when it points to char, since the address itself is a word.
  external(*rig.c, "s", kPointer, kCharType, 0);
  // For functions the last argument decides the type: 1 gives NEAR, 0 gives WORD.
  external(*rig.c, "g", kFunction, kIntType, 1);
  external(*rig.c, "h", kFunction, kIntType, 0);
  pointer_to_next(*rig.c);
  EXPECT_EQ(line_diff(" PUBLIC _f\n_f:\n EXTRN _buf:BYTE\n EXTRN _n:WORD\n EXTRN _s:WORD\n"
                      " EXTRN _g:NEAR\n EXTRN _h:WORD\n DW $+2\n",
                      rig.out()),
            "");
}

TEST(Framing, ZerosGoThirtyToALine) {
  struct Case {
    int size, count;
    std::string text;
  };
  // Needs n of at least 1, as the first zero is written unconditionally; the empty cases below use
  // "" instead.
  auto zeros = [](int n) {
    std::string s = "0";
    for (int i = 1; i < n; ++i) s += ",0";
    return s;
  };
  // The count is in elements, not bytes: 31 words split into 30 and 1, and 60 bytes fill two lines
  // with no empty third.
  const Case kCases[] = {
      {2, 25, " DW " + zeros(25) + "\n"},
      {2, 31, " DW " + zeros(30) + "\n DW 0\n"},
      {1, 60, " DB " + zeros(30) + "\n DB " + zeros(30) + "\n"},
      {1, 0, ""},
      {2, -3, ""},
  };
  for (const Case& k : kCases) {
    Rig rig;
    dump_zeros(*rig.c, k.size, k.count);
    EXPECT_EQ(line_diff(k.text, rig.out()), "") << k.count;
  }
}

TEST(Framing, ValuesGoTenToALine) {
  Rig rig;
  Compilation& c = *rig.c;
  // Word v lands at byte 2 * (v - 1): v = 1 stores -600 at 0, v = 12 stores 500 at 22.
  for (int v = 1; v <= 12; ++v)
    put_value(v * 100 - 700, c.function.literals.data() + 2 * (v - 1), 2);
  // The index counts bytes, so 12 words make 24.
  c.function.literal_index = 24;
  dump_values(c, 2);
  const char* words =
      " DW -600,-500,-400,-300,-200,-100,0,100,200,300\n"
      " DW 400,500\n";
  EXPECT_EQ(line_diff(words, rig.out()), "");

  Rig bytes;
  // The -1 is held as byte 255 and must come back signed.
  const char kText[] = {'a', 'b', -1, 0};
  for (int i = 0; i < 4; ++i) bytes.c->function.literals[i] = static_cast<uint8_t>(kText[i]);
  bytes.c->function.literal_index = 4;
  dump_values(*bytes.c, 1);
  EXPECT_EQ(bytes.out(), " DB 97,98,-1,0\n");
}

}  // namespace
}  // namespace vek::test
