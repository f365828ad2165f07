// The peephole stage of -O: each rule on the exact text the code generator
// writes, the places where a rule must not apply, and the stage as the
// compiler runs it.
#include "compiler/emit/peephole.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/driver/driver.h"

namespace vek::test {
namespace {

struct RewriteCase {
  const char* name;
  const char* in;
  const char* out;
};

void expect_rewrites(const RewriteCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(peephole(cases[i].in), cases[i].out) << cases[i].name;
  }
}

TEST(Peephole, EachRuleWritesItsExactText) {
  const RewriteCase kCases[] = {
      {"local word read", " MOV BX,4\n ADD BX,SP\n MOV BX,[BX]\n", " MOV SI,SP\n MOV BX,[SI+4]\n"},
      {"local char read", " MOV BX,0\n ADD BX,SP\n MOV AL,[BX]\n CBW\n MOV BX,AX\n",
       " MOV SI,SP\n MOV AL,[SI+0]\n CBW\n MOV BX,AX\n"},
      {"constant stored in a local word",
       " MOV BX,2\n ADD BX,SP\n XCHG DX,BX\n MOV BX,-7\n MOV SI,DX\n MOV [SI],BX\n",
       " MOV BX,-7\n MOV SI,SP\n MOV [SI+2],BX\n"},
      {"constant stored in a local char",
       " MOV BX,1\n ADD BX,SP\n XCHG DX,BX\n MOV BX,65\n MOV SI,DX\n MOV [SI],BL\n",
       " MOV BX,65\n MOV SI,SP\n MOV [SI+1],BL\n"},
      {"global stored in a local word",
       " MOV BX,6\n ADD BX,SP\n XCHG DX,BX\n MOV BX,_g\n MOV SI,DX\n MOV [SI],BX\n",
       " MOV BX,_g\n MOV SI,SP\n MOV [SI+6],BX\n"},
      {"local i++ as a statement",
       " MOV BX,2\n ADD BX,SP\n MOV DX,BX\n MOV BX,[BX]\n INC BX\n MOV SI,DX\n"
       " MOV [SI],BX\n DEC BX\n MOV BX,_g\n",
       " MOV SI,SP\n INC WORD PTR [SI+2]\n MOV BX,_g\n"},
      {"local i-- as a statement",
       " MOV BX,2\n ADD BX,SP\n MOV DX,BX\n MOV BX,[BX]\n DEC BX\n MOV SI,DX\n"
       " MOV [SI],BX\n INC BX\n MOV BX,5\n",
       " MOV SI,SP\n DEC WORD PTR [SI+2]\n MOV BX,5\n"},
      {"local ++i as a statement",
       " MOV BX,2\n ADD BX,SP\n MOV DX,BX\n MOV BX,[BX]\n INC BX\n MOV SI,DX\n"
       " MOV [SI],BX\n MOV BX,5\n",
       " MOV SI,SP\n INC WORD PTR [SI+2]\n MOV BX,5\n"},
      {"global g++ then a jump to a loop test that loads BX",
       "_VEK5:\n MOV BX,_n\n MOV BX,_g\n INC BX\n MOV _g,BX\n DEC BX\n JMP _VEK5\n",
       "_VEK5:\n MOV BX,_n\n INC WORD PTR _g\n JMP _VEK5\n"},
      {"global --g", " MOV BX,_g\n DEC BX\n MOV _g,BX\n MOV BX,0\n",
       " DEC WORD PTR _g\n MOV BX,0\n"},
      {"compare with a constant", " XCHG DX,BX\n MOV BX,200\n CMP DX,BX\n MOV BX,CX\n",
       " CMP BX,200\n MOV BX,CX\n"},
      {"compare with a global", " XCHG DX,BX\n MOV BX,_g\n CMP DX,BX\n MOV BX,CX\n",
       " CMP BX,_g\n MOV BX,CX\n"},
      {"compare with a local",
       " XCHG DX,BX\n MOV BX,4\n ADD BX,SP\n MOV BX,[BX]\n CMP DX,BX\n MOV BX,CX\n",
       " MOV SI,SP\n CMP BX,[SI+4]\n MOV BX,CX\n"},
      {"add a constant", " XCHG DX,BX\n MOV BX,3\n ADD BX,DX\n", " ADD BX,3\n"},
      {"add a global", " XCHG DX,BX\n MOV BX,_g\n ADD BX,DX\n", " ADD BX,_g\n"},
      {"add a local", " XCHG DX,BX\n MOV BX,8\n ADD BX,SP\n MOV BX,[BX]\n ADD BX,DX\n",
       " MOV SI,SP\n ADD BX,[SI+8]\n"},
      {"subtract a constant", " XCHG DX,BX\n MOV BX,3\n SUB DX,BX\n MOV BX,DX\n", " SUB BX,3\n"},
      {"subtract a global", " XCHG DX,BX\n MOV BX,_g\n SUB DX,BX\n MOV BX,DX\n", " SUB BX,_g\n"},
      {"subtract a local",
       " XCHG DX,BX\n MOV BX,8\n ADD BX,SP\n MOV BX,[BX]\n SUB DX,BX\n MOV BX,DX\n",
       " MOV SI,SP\n SUB BX,[SI+8]\n"},
      {"and, or, xor with constants",
       " XCHG DX,BX\n MOV BX,7\n AND BX,DX\n XCHG DX,BX\n MOV BX,8\n OR BX,DX\n"
       " XCHG DX,BX\n MOV BX,-1\n XOR BX,DX\n",
       " AND BX,7\n OR BX,8\n XOR BX,-1\n"},
      {"a < b tested to jump when false",
       " CMP DX,BX\n MOV BX,CX\n JGE $+3\n INC BX\n OR BX,BX\n JNZ $+5\n JMP _VEK4\n",
       " CMP DX,BX\n JL $+5\n JMP _VEK4\n"},
      {"a == b tested to jump when true (||)",
       " CMP DX,BX\n MOV BX,CX\n JNZ $+3\n INC BX\n OR BX,BX\n JZ $+5\n JMP _VEK7\n",
       " CMP DX,BX\n JNZ $+5\n JMP _VEK7\n"},
      {"unsigned a > b tested to jump when false",
       " CMP DX,BX\n MOV BX,CX\n JBE $+3\n INC BX\n OR BX,BX\n JNZ $+5\n JMP _VEK4\n",
       " CMP DX,BX\n JA $+5\n JMP _VEK4\n"},
      {"!x tested: the jump reads OR BX,BX's flags",
       " OR BX,BX\n MOV BX,CX\n JNZ $+3\n INC BX\n OR BX,BX\n JNZ $+5\n JMP _VEK9\n",
       " OR BX,BX\n JZ $+5\n JMP _VEK9\n"},
      {"local = sum of locals: the address neither pushed nor in DX, offsets 2 smaller",
       " MOV BX,2\n ADD BX,SP\n PUSH BX  ;\n MOV BX,6\n ADD BX,SP\n MOV BX,[BX]\n"
       " XCHG DX,BX\n MOV BX,8\n ADD BX,SP\n MOV BX,[BX]\n ADD BX,DX\n POP DX\n"
       " MOV SI,DX\n MOV [SI],BX\n",
       " MOV SI,SP\n MOV BX,[SI+4]\n ADD BX,[SI+6]\n MOV [SI+2],BX\n"},
      {"local char = a global's address plus a constant, the address kept in DX",
       " MOV BX,1\n ADD BX,SP\n XCHG DX,BX\n MOV BX,OFFSET _t\n ADD BX,3\n MOV SI,DX\n"
       " MOV [SI],BL\n",
       " MOV BX,OFFSET _t\n ADD BX,3\n MOV SI,SP\n MOV [SI+1],BL\n"},
      {"local = address of another local, pushed",
       " MOV BX,0\n ADD BX,SP\n PUSH BX  ;\n MOV BX,6\n ADD BX,SP\n POP DX\n"
       " MOV SI,DX\n MOV [SI],BX\n",
       " MOV BX,4\n ADD BX,SP\n MOV SI,SP\n MOV [SI+0],BX\n"},
      {"local += local: the address stays for the read, which becomes a local read",
       " MOV BX,2\n ADD BX,SP\n PUSH BX  ;\n MOV BX,[BX]\n MOV SI,SP\n ADD BX,[SI+2]\n"
       " POP DX\n MOV SI,DX\n MOV [SI],BX\n",
       " MOV SI,SP\n MOV BX,[SI+2]\n ADD BX,[SI+0]\n MOV [SI+2],BX\n"},
      {"a left operand kept in DX, not pushed, around a right side without DX",
       " MOV BX,_g\n PUSH BX  ;\n MOV SI,SP\n MOV BX,[SI+6]\n POP DX\n MOV AX,DX\n IMUL BX\n",
       " MOV BX,_g\n MOV DX,BX\n MOV SI,SP\n MOV BX,[SI+4]\n MOV AX,DX\n IMUL BX\n"},
      {"a jump to a jump goes on; a jump to the next label goes",
       " JMP _VEK3\n JL $+5\n JMP _VEK3\n_VEK2:\n_VEK3:\n JMP _VEK4\n MOV BX,1\n JMP _VEK4\n"
       "_VEK4:\n RET\n",
       " JMP _VEK4\n JGE _VEK4\n_VEK2:\n_VEK3:\n JMP _VEK4\n MOV BX,1\n_VEK4:\n RET\n"},
      {"a jump to the first of several labels after it goes (this once looped)",
       " MOV BX,1\n JMP _VEK2\n_VEK2:\n_VEK3:\n RET\n", " MOV BX,1\n_VEK2:\n_VEK3:\n RET\n"},
      {"a skipped jump to the next label is kept, as one conditional jump",
       " JZ $+5\n JMP _VEK2\n_VEK2:\n RET\n", " JNZ _VEK2\n_VEK2:\n RET\n"},
      {"a loop's test at its bottom jumps back while it holds",
       "_VEK2:\n MOV BX,1\n JL $+5\n JMP _VEK4\n JMP _VEK2\n_VEK4:\n RET\n",
       "_VEK2:\n MOV BX,1\n JL _VEK2\n_VEK4:\n RET\n"},
      {"unsigned and sign tests turned", " JAE $+5\n JMP _VEK4\n JMP _VEK5\n_VEK4:\n",
       " JB $+5\n JMP _VEK5\n_VEK4:\n"},
      {"repeated MOV SI,SP dropped while SI holds SP",
       " MOV SI,SP\n MOV BX,[SI+2]\n ADD BX,[SI+4]\n MOV SI,SP\n MOV [SI+6],BX\n",
       " MOV SI,SP\n MOV BX,[SI+2]\n ADD BX,[SI+4]\n MOV [SI+6],BX\n"},
  };
  expect_rewrites(kCases, sizeof kCases / sizeof kCases[0]);
}

TEST(Peephole, LeavesCodeWhoseRegistersOrFlagsAreReadLater) {
  const char* const kKept[] = {
      // i++ whose value is used: BX is read (pushed) next.
      " MOV BX,2\n ADD BX,SP\n MOV DX,BX\n MOV BX,[BX]\n INC BX\n MOV SI,DX\n"
      " MOV [SI],BX\n DEC BX\n PUSH BX  ;\n",
      // g++ at the end of a function: the value reaches the caller.
      " MOV BX,_g\n INC BX\n MOV _g,BX\n DEC BX\n RET\n",
      // g++ before a label whose code reads BX.
      " MOV BX,_g\n INC BX\n MOV _g,BX\n JMP _VEK3\n MOV BX,2\n_VEK3:\n OR BX,BX\n",
      // The comparison's 0 or 1 is stored, not tested.
      " CMP DX,BX\n MOV BX,CX\n JGE $+3\n INC BX\n POP DX\n MOV SI,DX\n MOV [SI],BX\n",
      // A register, not a global, as the right operand.
      " XCHG DX,BX\n MOV BX,CX\n ADD BX,DX\n",
      // SI loaded again after SP moved, after a label, after SI took DX.
      " MOV SI,SP\n PUSH BX  ;\n MOV SI,SP\n",
      " MOV SI,SP\n_VEK2:\n MOV SI,SP\n",
      " MOV SI,SP\n MOV SI,DX\n MOV [SI],BX\n MOV SI,SP\n",
      " MOV SI,SP\n CALL _f\n MOV SI,SP\n",
      " MOV SI,SP\n JZ $+5\n MOV SI,SP\n",
      // A loop on itself; skips over jumps to labels out of the short
      // jump's reach, or past a line of unknown size, or to another module.
      "_VEK2:\n JMP _VEK2\n",
      " JZ $+5\n JMP _VEK2\n MOV BX,1\n PUTC\n_VEK2:\n RET\n",
      " JZ $+5\n JMP _far\n RET\n",
      // A push whose POP DX lies past the 48 lines a right side may have.
      " PUSH BX  ;\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n"
      " MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n"
      " MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n"
      " MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n"
      " MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n"
      " MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n"
      " MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n MOV BX,1\n"
      " MOV BX,1\n POP DX\n ADD BX,DX\n",
      // Right sides that keep the push or DX: a call, a jump, a read of BX
      // (the old DX) before it is loaded, a swap with the stack's top.
      " MOV BX,2\n ADD BX,SP\n XCHG DX,BX\n ADD BX,3\n MOV SI,DX\n MOV [SI],BX\n",
      " MOV BX,2\n ADD BX,SP\n PUSH BX  ;\n XOR AL,AL\n CALL _f\n POP DX\n MOV SI,DX\n"
      " MOV [SI],BX\n",
      " LEA BX,[BP-2]\n PUSH BX  ;\n MOV BX,_g\n XCHG [BP-4],BX\n POP DX\n MOV SI,DX\n"
      " MOV [SI],BX\n",
      " MOV BX,2\n ADD BX,SP\n PUSH BX  ;\n MOV BX,_g\n OR BX,BX\n JNZ $+5\n JMP _VEK2\n"
      " POP DX\n MOV SI,DX\n MOV [SI],BX\n",
  };
  for (const char* text : kKept) EXPECT_EQ(peephole(text), text) << text;
}

// A skip over a jump becomes one conditional jump only where the label is in
// reach by the most bytes the lines between can take: " MOV BX,1" counts
// six, and the 2-byte jump reaches 127 bytes on and 128 back from its end.
TEST(Peephole, ShortensSkippedJumpsOnlyWithinReach) {
  auto lines = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += " MOV BX,1\n";
    return text;
  };
  const std::string pair = " JZ $+5\n JMP _VEK2\n";
  const std::string ahead = pair + lines(21) + "_VEK2:\n";
  EXPECT_EQ(peephole(ahead), " JNZ _VEK2\n" + lines(21) + "_VEK2:\n");
  const std::string far_ahead = pair + lines(22) + "_VEK2:\n";
  EXPECT_EQ(peephole(far_ahead), far_ahead);
  const std::string back = "_VEK2:\n" + lines(21) + pair;
  EXPECT_EQ(peephole(back), "_VEK2:\n" + lines(21) + " JNZ _VEK2\n");
  const std::string far_back = "_VEK2:\n" + lines(22) + pair;
  EXPECT_EQ(peephole(far_back), far_back);
}

// Under -O a loop's test follows its body (and a for loop's step), entered
// by a jump; without -O the loop keeps the order it is read in.
TEST(Peephole, LoopsTestAtTheBottomUnderCapitalO) {
  const std::string source =
      "int g; f() { int i; for (i = 0; i < 9; i++) g = g + i; while (g) g = g - 1; }\n";
  const CompileResult plain = compile_string(source, {"-q"});
  const CompileResult optimised = compile_string(source, {"-q", "-O"});
  ASSERT_EQ(optimised.status, 0) << optimised.console;
  EXPECT_NE(plain.text.find("_VEK3:\n MOV BX,0\n"), std::string::npos) << plain.text;
  const std::string for_loop =
      " JMP _VEK5\n"
      "_VEK6:\n"
      " MOV BX,_g\n ADD BX,[BP-2]\n MOV _g,BX\n"
      "_VEK3:\n"
      " INC WORD PTR [BP-2]\n"
      "_VEK5:\n"
      " CMP WORD PTR [BP-2],9\n JL _VEK6\n";
  // g = g - 1 in memory; the test keeps BX, which the function's end may
  // return.
  const std::string while_loop =
      " JMP _VEK7\n_VEK9:\n SUB WORD PTR _g,1\n_VEK7:\n MOV BX,_g\n OR BX,BX\n JNZ _VEK9\n";
  EXPECT_NE(optimised.text.find(while_loop), std::string::npos) << optimised.text;
}

// The frame pointer: BP is SP after the entry's PUSH BP. A local at [SP+n]
// (n below the pushed bytes since the entry) lies 2 lower than it did, under
// the saved BP; the return address and the arguments stay where they were.
TEST(Peephole, LocalsAndArgumentsAtTheFramePointer) {
  const RewriteCase kCases[] = {
      {"a loop over a local and an argument; a pushed value; a case label's distance from the "
       "switch's call",
       " PUBLIC _f\n_f:\n SUB SP,2\n"
       "_VEK2:\n MOV SI,SP\n MOV BX,[SI+4]\n ADD BX,[SI+0]\n PUSH BX  ;\n"
       " MOV SI,SP\n XCHG [SI],BX\n POP DX\n MOV BX,0\n ADD BX,SP\n"
       " CALL _VEKSWITCH\n DW _VEK3,1\n DW 0\n JMP _VEK2\n"
       "_VEK3:\n MOV SI,SP\n MOV [SI+2],BX\n ADD SP,2\n RET\n",
       " PUBLIC _f\n_f:\n PUSH BP\n MOV BP,SP\n SUB SP,2\n"
       "_VEK2:\n MOV BX,[BP+4]\n ADD BX,[BP-2]\n PUSH BX  ;\n"
       " XCHG [BP-4],BX\n POP DX\n LEA BX,[BP-2]\n"
       " CALL _VEKSWITCH\n DW _VEK3,1\n DW 0\n JMP _VEK2\n"
       "_VEK3:\n MOV [BP+2],BX\n ADD SP,2\n POP BP\n RET\n"},
  };
  expect_rewrites(kCases, sizeof kCases / sizeof kCases[0]);
  // The rules on memory operands that follow the frame (a function of its
  // own each: the frame is not made for these few lines).
  const RewriteCase kOperands[] = {
      {"arguments pushed from memory before a call",
       " MOV BX,[BP+4]\n PUSH BX  ;\n"
       " MOV BX,_g\n PUSH BX  ;\n MOV AL,2\n CALL _f\n",
       " PUSH WORD PTR [BP+4]\n PUSH WORD PTR _g\n MOV AL,2\n CALL _f\n"},
      {"a store read back; constants stored (not -1: the XCHG after it reads BX)",
       " MOV [BP-2],BX\n MOV BX,[BP-2]\n MOV _g,BX\n"
       " MOV BX,_g\n MOV BX,7\n MOV [BP-4],BX\n MOV BX,-1\n MOV _g,BX\n"
       " XCHG DX,BX\n MOV BX,3\n MOV SI,DX\n MOV [SI],BX\n MOV BX,0\n",
       " MOV [BP-2],BX\n MOV _g,BX\n MOV WORD PTR [BP-4],7\n MOV BX,-1\n MOV _g,BX\n"
       " MOV WORD PTR [BX],3\n MOV BX,0\n"},
      {"words changed by constants in memory",
       " MOV BX,[BP-2]\n ADD BX,3\n MOV [BP-2],BX\n"
       " MOV BX,_g\n SUB BX,1\n MOV _g,BX\n MOV BX,1\n",
       " ADD WORD PTR [BP-2],3\n SUB WORD PTR _g,1\n MOV BX,1\n"},
      {"words and chars tested in memory (not _g: the code after its test reads BX)",
       " MOV BX,[BP-2]\n CMP BX,9\n JL $+5\n JMP _VEK2\n"
       " MOV BX,_g\n OR BX,BX\n JZ $+5\n JMP _VEK2\n MOV AL,[BX]\n CBW\n MOV BX,AX\n"
       " OR BX,BX\n JNZ $+5\n JMP _VEK2\n MOV BX,1\n"
       "_VEK2:\n MOV BX,2\n",
       " CMP WORD PTR [BP-2],9\n JGE _VEK2\n MOV BX,_g\n OR BX,BX\n JNZ _VEK2\n"
       " CMP BYTE PTR [BX],0\n JZ _VEK2\n MOV BX,1\n_VEK2:\n MOV BX,2\n"},
      {"a remainder by a constant, a product by a local",
       " XCHG DX,BX\n MOV BX,10\n MOV AX,DX\n CWD\n IDIV BX\n MOV BX,AX\n XCHG BX,DX\n"
       " XCHG DX,BX\n MOV BX,[BP+4]\n MOV AX,DX\n IMUL BX\n MOV BX,AX\n",
       " MOV AX,BX\n MOV BX,10\n CWD\n IDIV BX\n MOV BX,DX\n"
       " MOV AX,BX\n MOV BX,[BP+4]\n IMUL BX\n MOV BX,AX\n"},
      {"elements of a global array and through a pointer",
       " MOV BX,OFFSET _t\n XCHG DX,BX\n MOV BX,[BP-2]\n ADD BX,BX\n ADD BX,DX\n"
       " MOV BX,[BP+4]\n XCHG DX,BX\n MOV BX,[BP-2]\n ADD BX,BX\n ADD BX,DX\n"
       " MOV BX,OFFSET _c\n ADD BX,[BP-2]\n MOV AL,[BX]\n",
       " MOV BX,[BP-2]\n ADD BX,BX\n ADD BX,OFFSET _t\n"
       " MOV BX,[BP-2]\n ADD BX,BX\n ADD BX,[BP+4]\n"
       " MOV BX,[BP-2]\n MOV AL,[BX+_c]\n"},
      {"a store's address kept in SI, not pushed, around a division",
       " MOV BX,2\n ADD BX,SP\n PUSH BX  ;\n MOV BX,_g\n MOV AX,DX\n CWD\n IDIV BX\n"
       " POP DX\n MOV SI,DX\n MOV [SI],BX\n",
       " MOV BX,2\n ADD BX,SP\n MOV SI,BX\n MOV BX,_g\n MOV AX,DX\n CWD\n IDIV BX\n"
       " MOV [SI],BX\n"},
      {"a local's pushed address: the value (using DX), then the store at BP",
       " LEA BX,[BP-2]\n PUSH BX  ;\n MOV BX,[BP+4]\n MOV AX,DX\n CWD\n IDIV BX\n POP DX\n"
       " MOV SI,DX\n MOV [SI],BX\n",
       " MOV BX,[BP+4]\n MOV AX,DX\n CWD\n IDIV BX\n MOV [BP-2],BX\n"},
      {"a store through an address in BX, from memory; memory straight into DX",
       " XCHG DX,BX\n MOV BX,[BP-6]\n MOV SI,DX\n MOV [SI],BX\n MOV BX,[BP+6]\n MOV DX,BX\n"
       " MOV BX,_g\n",
       " MOV SI,BX\n MOV BX,[BP-6]\n MOV [SI],BX\n MOV DX,[BP+6]\n MOV BX,_g\n"},
  };
  expect_rewrites(kOperands, sizeof kOperands / sizeof kOperands[0]);
  // Left as they are: BX read by a call through it; SP used otherwise; a label reached at two
  // distances; a return with SP not back at the entry; a line of unknown size; a frame that costs
  // more than it saves (no loop, three loads of SI).
  const char* const kKept[] = {
      " MOV BX,[BP+4]\n PUSH BX  ;\n MOV AL,1\n CALL BX\n",
      "_f:\n SUB SP,2\n_VEK2:\n MOV SI,SP\n MOV BX,[SI+0]\n MOV DI,2\n ADD DI,SP\n"
      " JMP _VEK2\n",
      "_f:\n_VEK2:\n MOV SI,SP\n MOV BX,[SI+2]\n PUSH BX  ;\n JMP _VEK2\n",
      "_f:\n_VEK2:\n MOV SI,SP\n MOV BX,[SI+2]\n CALL _g\n JMP _VEK3\n JMP _VEK2\n_VEK3:\n"
      " PUSH BX  ;\n RET\n",
      "_f:\n_VEK2:\n MOV SI,SP\n MOV BX,[SI+2]\n PUTC\n JMP _VEK2\n",
      "_f:\n MOV SI,SP\n MOV BX,[SI+2]\n CALL _g\n MOV SI,SP\n MOV BX,[SI+2]\n CALL _g\n"
      " MOV SI,SP\n MOV BX,[SI+2]\n RET\n",
  };
  for (const char* text : kKept) EXPECT_EQ(peephole(text), text) << text;
}

// Calls of a module's function that never reads its argument count pass
// none under -O; a function that calls VEKARGC, or reads AL before it
// writes it (a variadic definition), or has #asm, still gets its count.
TEST(Peephole, CallsPassNoCountToFunctionsThatNeverReadIt) {
  const std::string source =
      "f(a) int a; { return a + 1; }\n"
      "g() { return VEKARGC(); }\n"
      "h(c) char *c; { return *c; }\n"
      "k() {\n#asm\n NOP\n#endasm\n}\n"
      "main() { f(1); g(); h(\"x\"); k(); return f(2); }\n";
  const CompileResult optimised = compile_string(source, {"-q", "-O"});
  ASSERT_EQ(optimised.status, 0) << optimised.console;
  const std::string main_text = optimised.text.substr(optimised.text.find("_main:"));
  EXPECT_NE(main_text.find(" PUSH BX  ;\n CALL _f\n"), std::string::npos) << main_text;
  EXPECT_NE(main_text.find(" XOR AL,AL\n CALL _g\n"), std::string::npos) << main_text;
  EXPECT_NE(main_text.find(" PUSH BX  ;\n CALL _h\n"), std::string::npos) << main_text;
  EXPECT_NE(main_text.find(" XOR AL,AL\n CALL _k\n"), std::string::npos) << main_text;
  const char* const kReaders[] = {
      "_f:\n CALL _VEKARGC\n RET\n",
      "_f:\n MOV BL,AL\n XOR BH,BH\n RET\n",
      "_f:\n_VEK2:\n CBW\n RET\n",
      "_f:\n MOV AL,[BX]\n JMP _VEK2\n_VEK2:\n CBW\n RET\n",
  };
  for (const char* text : kReaders) EXPECT_EQ(countless_function(text), "") << text;
  EXPECT_EQ(countless_function(" PUBLIC _f\n_f:\n_VEK2:\n MOV AL,[BX]\n CBW\n MOV BX,AX\n RET\n"),
            "_f");
}

TEST(Peephole, RunsOnlyUnderCapitalOAndNotOnAFunctionWithAsm) {
  const std::string source =
      "f(a) int a; { int i; i = a + 1; return i; }\n"
      "g(a) int a; { int i; i = a + 1;\n#asm\n MOV AX,BX\n#endasm\n return i; }\n";
  const CompileResult plain = compile_string(source, {"-q"});
  const CompileResult lower = compile_string(source, {"-q", "-o"});
  const CompileResult optimised = compile_string(source, {"-q", "-O"});
  ASSERT_EQ(plain.status, 0) << plain.console;
  EXPECT_EQ(lower.text, plain.text);
  EXPECT_EQ(optimised.status, 0);
  const std::string tail_g = plain.text.substr(plain.text.find(" PUBLIC _g"));
  const std::string head_f = plain.text.substr(0, plain.text.find(" PUBLIC _g"));
  // f is shorter, g exactly as without -O.
  EXPECT_NE(optimised.text.find(tail_g), std::string::npos) << optimised.text;
  const std::string optimised_f = optimised.text.substr(0, optimised.text.find(" PUBLIC _g"));
  EXPECT_LT(optimised_f.size(), head_f.size());
  // a lies 4 above SP (i at 0, the return address at 2); i's address is
  // neither pushed nor kept in DX.
  EXPECT_NE(optimised_f.find(" MOV SI,SP\n MOV BX,[SI+4]\n ADD BX,1\n MOV [SI+0],BX\n"),
            std::string::npos)
      << optimised_f;
}

}  // namespace
}  // namespace vek::test
