// The translator on every line form the compiler writes, its refusals, and
// the module-level checks and linking.
#include "runner/translate.h"

#include <gtest/gtest.h>

namespace {

using runner::LineKind;
using runner::translate_line;
using runner::translate_module;

struct LineCase {
  const char* module;
  const char* nasm;
};

// Every template and data form, as the compiler writes it, and its NASM text.
const LineCase kCodeLines[] = {
    // Loading, storing and addressing.
    {" MOV AL,_c", "    MOV AL,[_c]"},
    {" CBW", "    CBW"},
    {" MOV BX,AX", "    MOV BX,AX"},
    {" MOV BX,_x", "    MOV BX,[_x]"},
    {" MOV BX,-6", "    MOV BX,-6"},
    {" MOV BX,08", "    MOV BX,8"},
    {" MOV BX,65535", "    MOV BX,65535"},
    {" ADD BX,SP", "    ADD BX,SP"},
    {" MOV _c,BL", "    MOV [_c],BL"},
    {" MOV _x,BX", "    MOV [_x],BX"},
    {" MOV SI,DX", "    MOV SI,DX"},
    {" MOV [SI],BL", "    MOV [SI],BL"},
    {" MOV [SI],BX", "    MOV [SI],BX"},
    {" MOV AL,[BX]", "    MOV AL,[BX]"},
    {" MOV BX,[BX]", "    MOV BX,[BX]"},
    {" MOV DX,BX", "    MOV DX,BX"},
    {" XCHG BX,DX", "    XCHG BX,DX"},
    {" XCHG DX,BX", "    XCHG DX,BX"},
    {" MOV DX,-32768", "    MOV DX,-32768"},
    {" MOV BX,OFFSET _VEK2+14", "    MOV BX,_VEK2+14"},
    {" MOV BX,OFFSET _table", "    MOV BX,_table"},
    {" PUSH BX  ;", "    PUSH BX"},
    {" POP DX", "    POP DX"},
    {" MOV SI,SP", "    MOV SI,SP"},
    {" XCHG [SI],BX", "    XCHG [SI],BX"},
    {" ADD BX,BX", "    ADD BX,BX"},
    {" ADD SP,6", "    ADD SP,6"},
    {" SUB SP,4", "    SUB SP,4"},
    // Calls and jumps.
    {" MOV AL,3", "    MOV AL,3"},
    {" XOR AL,AL", "    XOR AL,AL"},
    {" CALL _f", "    CALL _f"},
    {" CALL BX", "    CALL BX"},
    {" CALL _VEKSWITCH", "    CALL _VEKSWITCH"},
    {" RET", "    RET"},
    {" JMP _VEK12", "    JMP NEAR _VEK12"},
    {" OR BX,BX", "    OR BX,BX"},
    {" JZ $+5", "    JZ SHORT $+5"},
    {" JNZ $+5", "    JNZ SHORT $+5"},
    {" JS $+5", "    JS SHORT $+5"},
    {" JLE $+5", "    JLE SHORT $+5"},
    {" JG $+5", "    JG SHORT $+5"},
    {" JGE $+5", "    JGE SHORT $+5"},
    {" JNZ $+3", "    JNZ SHORT $+3"},
    {" JE $+3", "    JE SHORT $+3"},
    {" JL $+3", "    JL SHORT $+3"},
    {" JA $+3", "    JA SHORT $+3"},
    {" JB $+3", "    JB SHORT $+3"},
    {" JAE $+3", "    JAE SHORT $+3"},
    {" JBE $+3", "    JBE SHORT $+3"},
    // Arithmetic, logic, shifts, comparisons.
    {" ADD BX,DX", "    ADD BX,DX"},
    {" SUB DX,BX", "    SUB DX,BX"},
    {" MOV BX,DX", "    MOV BX,DX"},
    {" MOV AX,DX", "    MOV AX,DX"},
    {" IMUL BX", "    IMUL BX"},
    {" CWD", "    CWD"},
    {" IDIV BX", "    IDIV BX"},
    {" OR BX,DX", "    OR BX,DX"},
    {" XOR BX,DX", "    XOR BX,DX"},
    {" AND BX,DX", "    AND BX,DX"},
    {" MOV CL,BL", "    MOV CL,BL"},
    {" SAR DX,CL", "    SAR DX,CL"},
    {" SAL DX,CL", "    SAL DX,CL"},
    {" XOR CX,CX", "    XOR CX,CX"},
    {" NEG BX", "    NEG BX"},
    {" NOT BX", "    NOT BX"},
    {" MOV BX,CX", "    MOV BX,CX"},
    {" INC BX", "    INC BX"},
    {" DEC BX", "    DEC BX"},
    {" ADD BX,300", "    ADD BX,300"},
    {" SUB BX,3", "    SUB BX,3"},
    {" CMP DX,BX", "    CMP DX,BX"},
    // Labels and data.
    {"_VEK12:", "_VEK12:"},
    {"_main:", "_main:"},
    {"_x DW 0", "_x: DW 0"},
    {"_t DB 1,2,-3", "_t: DB 1,2,-3"},
    {"_s DW $+2", "_s: DW $+2"},
    {" DB 97,98,0", "    DB 97,98,0"},
    {" DW 0,0,0", "    DW 0,0,0"},
    {" DW _VEK3,5", "    DW _VEK3,5"},
    {" DW _VEK3,-1", "    DW _VEK3,-1"},
    {" DW 0", "    DW 0"},
    // What hand-written #asm text may look like: case and spacing vary.
    {"\tmov  bx, _x ; load x", "    MOV BX,[_x]  ; load x"},
    {"  xchg bx , dx", "    XCHG BX,DX"},
};

TEST(TranslateLine, EveryCompilerFormHasItsNasmText) {
  for (const LineCase& c : kCodeLines) {
    runner::LineTranslation t = translate_line(c.module);
    EXPECT_EQ(t.kind, LineKind::kCode) << c.module << ": " << t.error;
    EXPECT_EQ(t.nasm, c.nasm) << c.module;
  }
}

TEST(TranslateLine, LabelsAndDataLinesNameWhatTheyDefine) {
  EXPECT_EQ(translate_line("_VEK7:").name, "_VEK7");
  EXPECT_EQ(translate_line("_buf DB 0,0").name, "_buf");
  EXPECT_EQ(translate_line(" MOV BX,_x").name, "");
}

TEST(TranslateLine, DirectivesAndComments) {
  struct Case {
    const char* module;
    LineKind kind;
    const char* name;
  };
  const Case kCases[] = {
      {" INCLUDE PROLOG.H", LineKind::kProlog, ""},
      {" INCLUDE EPILOG.H", LineKind::kEpilog, ""},
      {" PUBLIC _main", LineKind::kPublic, "_main"},
      {" EXTRN _f:NEAR", LineKind::kExtern, "_f"},
      {" EXTRN _buf:BYTE", LineKind::kExtern, "_buf"},
      {" EXTRN _p:WORD", LineKind::kExtern, "_p"},
      {" END", LineKind::kEnd, ""},
      {";main() {", LineKind::kComment, ""},
      {"", LineKind::kBlank, ""},
      {"   ", LineKind::kBlank, ""},
  };
  for (const Case& c : kCases) {
    runner::LineTranslation t = translate_line(c.module);
    EXPECT_EQ(t.kind, c.kind) << c.module;
    EXPECT_EQ(t.name, c.name) << c.module;
  }
}

TEST(TranslateLine, CommentEndingInBackslashDoesNotSwallowTheNextLine) {
  EXPECT_EQ(translate_line(";  c = '\\").nasm, ";  c = '\\ ");
}

TEST(TranslateLine, RefusesWhatTheCompilerDoesNotWrite) {
  const char* const kLines[] = {
      " MOV AX,BX",     // a register pair no template uses
      " INT 21h",       // no template writes an interrupt
      " JMP $+5",       // unconditional jumps go to labels
      " JNZ _VEK3",     // conditional jumps only skip forward by $+n
      " MOV BX,70000",  // out of 16 bits
      " MOV AL,300",    // out of 8 bits
      " MOV BX,0FFH",   // hex is not written by the compiler
      " MOV BX,[_x]",   // bracketed names are not the compiler's syntax
      " DB _x",         // bytes hold numbers only
      " DB 256",
      " DW $-2",
      " INCLUDE OTHER.H",
      " EXTRN _f:FAR",
      " EXTRN f:NEAR",
      "main:",  // names always carry their "_"
      "_x DQ 0",
      "_VEK3: RET",
      "**** missing token",  // an error report listed into the module
      "  /\\",
      " MOV BX,",
  };
  for (const char* line : kLines) {
    EXPECT_EQ(translate_line(line).kind, LineKind::kError) << line;
  }
}

const char* const kRuntime = RUNTIME_DIR;

TEST(TranslateModule, ErrorsNameTheLineNumberAndText) {
  runner::Translation t = translate_module(
      " INCLUDE PROLOG.H\n PUBLIC _main\n_main:\n MOV AX,BX\n RET\n EXTRN _Uend:NEAR\n"
      " INCLUDE EPILOG.H\n END\n",
      kRuntime);
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.error, "line 4: cannot translate (not a recognised instruction form):  MOV AX,BX");
}

TEST(TranslateModule, RefusesBadlyFramedModules) {
  struct Case {
    const char* name;
    const char* module;
    const char* error;
  };
  const Case kCases[] = {
      {"code before the head", " RET\n INCLUDE PROLOG.H\n", "line 1: text before INCLUDE PROLOG.H"},
      {"no tail (the compiler stopped)", " INCLUDE PROLOG.H\n PUBLIC _main\n_main:\n RET\n",
       "line 4: module is incomplete (it must run from INCLUDE PROLOG.H to END)"},
      {"text after END", " INCLUDE PROLOG.H\n EXTRN _Uend:NEAR\n INCLUDE EPILOG.H\n END\n RET\n",
       "line 5: text after END"},
      {"no main", " INCLUDE PROLOG.H\n INCLUDE EPILOG.H\n END\n",
       "line 3: the module defines no main (no EXTRN _Uend:NEAR), so it cannot run"},
      {"unknown external",
       " INCLUDE PROLOG.H\n EXTRN _printf:NEAR\n EXTRN _Uend:NEAR\n INCLUDE EPILOG.H\n END\n",
       "line 2: EXTRN of a routine that neither the module nor the run-time library defines"},
      {"name defined twice", " INCLUDE PROLOG.H\n_f:\n_f:\n", "line 3: name defined twice"},
  };
  for (const Case& c : kCases) {
    runner::Translation t = translate_module(c.module, kRuntime);
    EXPECT_FALSE(t.ok) << c.name;
    EXPECT_EQ(t.error.substr(0, std::string(c.error).size()), c.error) << c.name << ": " << t.error;
  }
}

std::string module_calling(const char* own_definitions) {
  return std::string(" INCLUDE PROLOG.H\n PUBLIC _main\n_main:\n RET\n") + own_definitions +
         " EXTRN _putchar:NEAR\n EXTRN _puts:NEAR\n EXTRN _Uend:NEAR\n INCLUDE EPILOG.H\n END\n";
}

TEST(TranslateModule, LinksTheLibraryFilesTheModuleNamesAndDoesNotDefine) {
  runner::Translation t = translate_module(module_calling(""), kRuntime);
  ASSERT_TRUE(t.ok) << t.error;
  std::vector<std::string> expected = {"PROLOG.H", "startup.asm", "putchar.asm",
                                       "puts.asm", "writez.asm",  "EPILOG.H"};
  EXPECT_EQ(t.linked, expected);

  // A program with its own putchar does not get the library's.
  t = translate_module(module_calling(" PUBLIC _putchar\n_putchar:\n RET\n"), kRuntime);
  ASSERT_TRUE(t.ok) << t.error;
  expected = {"PROLOG.H", "startup.asm", "puts.asm", "writez.asm", "EPILOG.H"};
  EXPECT_EQ(t.linked, expected);
}

TEST(TranslateModule, MissingRuntimeFolderIsReported) {
  runner::Translation t = translate_module(module_calling(""), "/nonexistent/runtime");
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.error, "run-time file missing: /nonexistent/runtime/PROLOG.H");
}

}  // namespace
